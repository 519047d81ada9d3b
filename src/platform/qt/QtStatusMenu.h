#pragma once

#include "core/ports/StatusItem.h"

#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace stamplet {

// The tray item's menu as a QMenu of our own, for the realisations that draw it themselves: the
// XEmbed tray icon, and a StatusNotifierItem whose panel asks the item to show its menu. An entry
// with children is a submenu.
class QtStatusMenu {
public:
    using Chosen = std::function<void(MenuAction)>;

    explicit QtStatusMenu(Chosen chosen);
    ~QtStatusMenu();

    QtStatusMenu(const QtStatusMenu&) = delete;
    QtStatusMenu& operator=(const QtStatusMenu&) = delete;

    void setEntries(const std::vector<MenuEntry>& entries);
    void setChecked(std::size_t index, bool checked);
    // Opens the menu at `at` (Qt keeps it on screen) and returns once it is shown.
    void popup(QPoint at);

    QMenu& menu() { return *menu_; }

private:
    QAction* addEntry(QMenu& menu, const MenuEntry& entry);

    std::unique_ptr<QMenu> menu_;
    std::vector<QAction*> actions_; // one per entry of the top level, separators included
    std::vector<std::unique_ptr<QMenu>> submenus_;
    Chosen chosen_;
};

} // namespace stamplet
