#pragma once

#include "core/ports/StatusItem.h"
#include "platform/qt/QtStatusMenu.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <memory>

namespace stamplet {

// The tray item on an XEmbed system tray. Such trays draw only an icon, so the title is shown
// as the icon's tooltip.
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

    // The clock icon in the variant that stands out on the current panel palette.
    static QIcon clockIcon();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon trayIcon_;
    Handlers handlers_;
    QtStatusMenu menu_;
};

} // namespace stamplet
