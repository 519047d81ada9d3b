#pragma once

#include "core/ports/StatusItem.h"
#include "platform/qt/PanelIcon.h"
#include "platform/qt/QtStatusMenu.h"

#include <QColor>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

namespace stamplet {

// The tray item on an XEmbed system tray. Such trays draw only an icon, so the title is shown
// as the icon's tooltip, and the icon itself shows that a value is ready (a dot) and that it was
// copied (a check mark). The icon takes the colour the tray asks for, or one that stands out on
// the tray's background.
class TrayIconStatusItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    TrayIconStatusItem();
    ~TrayIconStatusItem() override;

    void setTitle(const std::string& title) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void matchTheTray();
    void updateIcon();

    QSystemTrayIcon trayIcon_;
    Handlers handlers_;
    QtStatusMenu menu_;
    PanelIconCue cue_ = PanelIconCue::None;
    QColor colour_;
    int trayChecksLeft_ = 0;
    QTimer trayCheck_;
};

} // namespace stamplet
