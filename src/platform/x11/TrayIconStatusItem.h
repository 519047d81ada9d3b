#pragma once

#include "core/ports/StatusItem.h"
#include "platform/qt/PanelIcon.h"
#include "platform/qt/QtStatusMenu.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <array>

namespace stamplet {

// The tray item on an XEmbed system tray. Such trays draw only an icon, so the title is shown
// as the icon's tooltip with the details below it, and the icon itself shows that a value is
// ready (a dot) and that it was copied (a check mark). The icon takes the colour the tray asks
// for, or one that stands out on the tray's background.
class TrayIconStatusItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    TrayIconStatusItem();
    ~TrayIconStatusItem() override;

    void setState(const TrayState& state) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

    // What the icon's tooltip says now.
    QString toolTip() const { return trayIcon_.toolTip(); }
    // The icon the tray draws now.
    QIcon icon() const { return trayIcon_.icon(); }

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void matchTheTray();
    void updateIcon();
    void refreshToolTip();

    QSystemTrayIcon trayIcon_;
    Handlers handlers_;
    QtStatusMenu menu_;
    TrayState state_;
    // Qt gives no notice before the tray shows the tooltip, so the details are asked for
    // again on a timer, which runs only while there are any.
    QTimer toolTipRefreshTimer_;
    PanelIconCue cue_ = PanelIconCue::None;
    QColor colour_;
    // The icon of each cue in colour_, made once. The tray draws it at a size of its own, which
    // Qt keeps in its global pixmap cache under the icon's pixmaps: a new icon at every change
    // of the clipboard left a new copy there each time, until the cache held 10 MB of them.
    std::array<QIcon, 3> icons_;
    int trayChecksLeft_ = 0;
    QTimer trayCheck_;
};

} // namespace stamplet
