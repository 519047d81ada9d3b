/*
 * Builds a QMenu from a list of entries and passes the chosen entry's action to one callback.
 * setEntries rebuilds the whole menu, and addEntry calls itself for children, so submenus can
 * nest. Top-level actions are kept in entry order, which lets setChecked find one by index.
 */
#include "platform/qt/QtStatusMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <utility>

namespace stamplet {

QtStatusMenu::QtStatusMenu(Chosen chosen)
    : menu_(std::make_unique<QMenu>()), chosen_(std::move(chosen)) {}

QtStatusMenu::~QtStatusMenu() = default;

void QtStatusMenu::setEntries(const std::vector<MenuEntry>& entries) {
    // Deletes the plain actions the menu owns, so the pointers in actions_ must be dropped right
    // after.
    menu_->clear();
    actions_.clear();
    // The submenus' own actions stay with them; they go with the submenus.
    submenus_.clear();
    for (const auto& entry : entries)
        actions_.push_back(addEntry(*menu_, entry));
}

QAction* QtStatusMenu::addEntry(QMenu& menu, const MenuEntry& entry) {
    if (entry.separator)
        return menu.addSeparator();
    const QString title = QString::fromStdString(entry.title);
    if (!entry.children.empty()) {
        auto submenu = std::make_unique<QMenu>(title);
        for (const auto& child : entry.children)
            addEntry(*submenu, child);
        QAction* opener = menu.addMenu(submenu.get());
        opener->setEnabled(entry.enabled);
        // addMenu does not take ownership; submenus_ keeps the submenu alive.
        submenus_.push_back(std::move(submenu));
        return opener;
    }
    QAction* action = menu.addAction(title);
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    action->setEnabled(entry.enabled);
    const MenuAction menuAction = entry.action;
    QObject::connect(action, &QAction::triggered, menu_.get(), [this, menuAction] {
        if (chosen_)
            chosen_(menuAction);
    });
    return action;
}

// Separators and submenus count: in {item, separator, item} the last is index 2. An index past the
// end is ignored, and no triggered signal follows, so chosen_ is not called.
void QtStatusMenu::setChecked(std::size_t index, bool checked) {
    if (index < actions_.size())
        actions_[index]->setChecked(checked);
}

void QtStatusMenu::popup(QPoint at) {
    menu_->popup(at);
}

} // namespace stamplet
