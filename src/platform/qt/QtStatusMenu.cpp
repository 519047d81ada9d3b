/*
 * Rebuilds a QMenu from a list of entries and reports the chosen one through a single callback.
 * setEntries keeps actions_ in step with the list, and setChecked relies on that order to find an
 * entry by index.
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
    menu_->clear();
    actions_.clear();
    for (const auto& entry : entries) {
        if (entry.separator) {
            actions_.push_back(menu_->addSeparator());
            continue;
        }
        QAction* action = menu_->addAction(QString::fromStdString(entry.title));
        action->setCheckable(entry.checkable);
        // setChecked emits toggled, not triggered, so restoring a tick does not call chosen_.
        action->setChecked(entry.checked);
        const MenuAction menuAction = entry.action;
        QObject::connect(action, &QAction::triggered, menu_.get(), [this, menuAction] {
            if (chosen_)
                chosen_(menuAction);
        });
        actions_.push_back(action);
    }
}

void QtStatusMenu::setChecked(std::size_t index, bool checked) {
    if (index < actions_.size())
        actions_[index]->setChecked(checked);
}

void QtStatusMenu::popup(QPoint at) {
    menu_->popup(at);
}

} // namespace stamplet
