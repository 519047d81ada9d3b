#pragma once

#include "core/ports/StatusItem.h"

#include <string>
#include <vector>

namespace stamplet::testing {

// A tray item that records what the controller shows and lets a test click it.
class FakeStatusItem : public StatusItem {
public:
    void setState(const TrayState& newState) override { states.push_back(newState); }
    void setHandlers(Handlers newHandlers) override { handlers = std::move(newHandlers); }
    void setMenu(const std::vector<MenuEntry>& newEntries) override { entries = newEntries; }
    void setMenuEntryChecked(std::size_t index, bool checked) override {
        entries.at(index).checked = checked;
    }
    void popUpMenu() override { ++menusShown; }

    // What the item shows now; empty before anything was set.
    TrayState state() const { return states.empty() ? TrayState::empty() : states.back(); }
    std::string title() const { return state().title(); }
    // The details as the tooltip would show them now; none when there are none.
    std::vector<std::string> toolTipLines() const {
        const TrayState::Details details = state().details;
        return details ? details() : std::vector<std::string>();
    }
    void click(ClickKind kind) { handlers.clicked(kind); }
    void choose(MenuAction action) { handlers.menuActionChosen(action); }

    std::vector<TrayState> states;
    std::vector<MenuEntry> entries;
    Handlers handlers;
    int menusShown = 0;
};

} // namespace stamplet::testing
