/*
 * Keeps every title, the latest menu and the controller's handlers in public members. Through
 * click and choose a test plays the user; both call straight into the stored handlers, so
 * setHandlers has to come first.
 */
#pragma once

#include "core/ports/StatusItem.h"

#include <string>
#include <vector>

namespace stamplet::testing {

// A tray item that records what the controller shows and lets a test click it.
class FakeStatusItem : public StatusItem {
public:
    void setTitle(const std::string& newTitle) override { titles.push_back(newTitle); }
    void setHandlers(Handlers newHandlers) override { handlers = std::move(newHandlers); }
    void setMenu(const std::vector<MenuEntry>& newEntries) override { entries = newEntries; }
    void setMenuEntryChecked(std::size_t index, bool checked) override {
        // at() throws for an index outside the current menu, so a stale index surfaces in the
        // test.
        entries.at(index).checked = checked;
    }
    void popUpMenu() override { ++menusShown; }

    std::string title() const { return titles.empty() ? std::string() : titles.back(); }
    void click(ClickKind kind) { handlers.clicked(kind); }
    void choose(MenuAction action) { handlers.menuActionChosen(action); }

    std::vector<std::string> titles;
    std::vector<MenuEntry> entries;
    Handlers handlers;
    int menusShown = 0;
};

} // namespace stamplet::testing
