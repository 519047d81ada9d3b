/*
 * Checks that a QtStatusMenu turns a list of entries into rows, submenus and greyed rows, and that
 * triggering a row hands its action to the callback given at construction. One helper builds a
 * five-entry list with or without a value; another flattens the resulting QMenu into strings, so a
 * whole menu is compared in one expectation. The same menu object is filled again and again,
 * because rows left from an earlier filling would show in the comparison or in the final count.
 */
#include "platform/qt/QtStatusMenu.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>
#include <vector>

namespace stamplet {
namespace {

// A null valueText gives a disabled "Copy as" without children; any other text becomes its first
// child. The order of the entries matters, since the test reaches rows by index: 0 for "Copy as",
// 3 for the check mark, 4 for quitting.
std::vector<MenuEntry> menuWithCopyAs(const char* valueText) {
    MenuEntry copyAs(false, "Copy as", MenuAction::None);
    copyAs.enabled = valueText != nullptr;
    if (valueText != nullptr)
        copyAs.children = {{false, valueText, MenuAction::CopyValueAsIsoUtc},
                           {false, "1700000000", MenuAction::CopyValueAsUnixSeconds}};
    MenuEntry copyNow(false, "Copy current time", MenuAction::None);
    copyNow.children = {{false, "Unix seconds", MenuAction::CopyNowAsUnixSeconds}};
    return {copyAs,
            copyNow,
            {true, "", MenuAction::None},
            {false, "Launch at login", MenuAction::ToggleLaunchAtLogin, true, false},
            {false, "Quit Stamplet", MenuAction::Quit}};
}

// What the menu shows: a row per entry, an arrow and its own menu for an entry with children.
QStringList rows(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        QString text = action->isSeparator() ? QStringLiteral("--") : action->text();
        if (action->menu() != nullptr)
            text += QStringLiteral(" > [") + rows(*action->menu()).join(QStringLiteral(", ")) +
                    QStringLiteral("]");
        if (!action->isEnabled())
            text += QStringLiteral(" (greyed)");
        texts << text;
    }
    return texts;
}

TEST(QtStatusMenuTest, DrawsSubmenusAndGreyedEntriesAndRunsTheChosenCommand) {
    std::vector<MenuAction> chosen;
    QtStatusMenu menu([&chosen](MenuAction action) { chosen.push_back(action); });
    menu.setEntries(menuWithCopyAs(nullptr));
    EXPECT_EQ(rows(menu.menu()),
              (QStringList{"Copy as (greyed)", "Copy current time > [Unix seconds]", "--",
                           "Launch at login", "Quit Stamplet"}));

    // Drawn again for a value; the check mark is the top level's fourth entry's.
    menu.setEntries(menuWithCopyAs("2023-11-14T22:13:20Z"));
    menu.setChecked(3, true);
    EXPECT_EQ(rows(menu.menu()), (QStringList{"Copy as > [2023-11-14T22:13:20Z, 1700000000]",
                                              "Copy current time > [Unix seconds]", "--",
                                              "Launch at login", "Quit Stamplet"}));
    EXPECT_TRUE(menu.menu().actions().at(3)->isChecked());

    // Fetched after the second filling, because the first one gave this row no submenu.
    QMenu* copyAs = menu.menu().actions().at(0)->menu();
    ASSERT_NE(copyAs, nullptr);
    copyAs->actions().at(1)->trigger();
    menu.menu().actions().at(4)->trigger();
    EXPECT_EQ(chosen,
              (std::vector<MenuAction>{MenuAction::CopyValueAsUnixSeconds, MenuAction::Quit}));

    // Drawn again and again, as the value changes: nothing of the old menus stays behind.
    for (int i = 0; i < 50; ++i)
        menu.setEntries(menuWithCopyAs(i % 2 == 0 ? "a" : nullptr));
    // Five entries went in each time, the separator included, so leftovers would raise the count.
    EXPECT_EQ(menu.menu().actions().size(), 5);
}

} // namespace
} // namespace stamplet
