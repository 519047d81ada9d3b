#pragma once

#include "core/ports/StatusItem.h"
#include "platform/qt/QtStatusMenu.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>
#include <memory>

namespace stamplet {

// The tray item on an XEmbed system tray. Such trays draw only an icon, so the title is shown
// as the icon's tooltip, with the details below it.
class TrayIconStatusItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    TrayIconStatusItem();
    ~TrayIconStatusItem() override;

    void setTitle(const std::string& title) override;
    void setToolTipDetails(ToolTipDetails details) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

    // The clock icon in the variant that stands out on the current panel palette.
    static QIcon clockIcon();

    // What the icon's tooltip says now.
    QString toolTip() const { return trayIcon_.toolTip(); }

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void refreshToolTip();

    QSystemTrayIcon trayIcon_;
    Handlers handlers_;
    QtStatusMenu menu_;
    QString title_;
    ToolTipDetails toolTipDetails_;
    // Qt gives no notice before the tray shows the tooltip, so the details are asked for
    // again on a timer, which runs only while there are any.
    QTimer toolTipRefreshTimer_;
};

} // namespace stamplet
