#pragma once

#include "core/TrayState.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace stamplet {

enum class ClickKind {
    Left,  // the primary activation of the item: copies
    Right, // opens the menu
    Other, // any other button; treated like a left click
};

enum class MenuAction {
    None,
    ToggleLaunchAtLogin,
    ShowSettings,
    ShowAbout,
    Quit,
    // "Copy as": the current value in one form.
    CopyValueAsIsoUtc,
    CopyValueAsIsoInZone,
    CopyValueAsUnixSeconds,
    CopyValueAsUnixMilliseconds,
    CopyValueAsHttpDate,
    // "Copy current time".
    CopyNowAsUnixSeconds,
    CopyNowAsUnixMilliseconds,
    CopyNowAsIsoUtc,
};

// One entry of the tray menu, as plain data that every realisation draws in its own way.
struct MenuEntry {
    MenuEntry() = default;
    MenuEntry(bool isSeparator, std::string entryTitle, MenuAction entryAction,
              bool isCheckable = false, bool isChecked = false, bool isEnabled = true,
              std::vector<MenuEntry> entryChildren = {})
        : separator(isSeparator), title(std::move(entryTitle)), action(entryAction),
          checkable(isCheckable), checked(isChecked), enabled(isEnabled),
          children(std::move(entryChildren)) {}

    bool separator = false;
    // No shortcuts: a tray menu has no window that could own one, and panels that draw the
    // menu themselves (dbusmenu) show a shortcut but never deliver the key to the program.
    std::string title;
    MenuAction action = MenuAction::None;
    bool checkable = false;
    bool checked = false;
    // An entry that cannot be chosen now is shown greyed out, not left out, so that the menu
    // keeps its shape.
    bool enabled = true;
    // A submenu: the entry opens these (one level deep) and has no action of its own.
    std::vector<MenuEntry> children;

    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// The tray item: a clock icon, a title next to it (or as its tooltip where the panel cannot
// show text), a tooltip with details below the title, click events and a menu.
class StatusItem {
public:
    // How often an item whose panel keeps a copy of the tooltip asks for the details again
    // while there are any. Distances are told in whole units, so this keeps them current.
    static constexpr std::chrono::seconds toolTipRefreshInterval{30};

    struct Handlers {
        std::function<void(ClickKind)> clicked;
        std::function<void(MenuAction)> menuActionChosen;
        // The panel is about to show the menu on its own (for example a D-Bus menu host);
        // the receiver refreshes the entries' state before it is drawn.
        std::function<void()> menuAboutToShow;
    };

    virtual ~StatusItem() = default;

    // What the item shows: its title, icon and tooltip all follow from the state.
    virtual void setState(const TrayState& state) = 0;
    virtual void setHandlers(Handlers handlers) = 0;

    // The menu model; set again whenever it changes (the texts of "Copy as" follow the value).
    virtual void setMenu(const std::vector<MenuEntry>& entries) = 0;
    // The check mark of one entry of the top level, which alone changes while the menu shows.
    virtual void setMenuEntryChecked(std::size_t index, bool checked) = 0;

    // Opens the menu at the item now and returns once it is shown.
    virtual void popUpMenu() = 0;
};

} // namespace stamplet
