/*
 * Checks how DBusMenuExporter turns a list of MenuEntry values into numbered items and answers a
 * panel's questions about them. The fixture builds the exporter on an unconnected bus, loads a
 * six-entry menu and installs handlers that write into the fixture's own fields, so a test calls
 * the exporter directly and then reads those fields. Ids follow position, with 0 for the root and
 * 1 for the first entry. A chosen command is recorded only once the event loop has run, so the
 * click tests call processEvents before they look for it.
 */
#include "platform/dbus/DBusMenuExporter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTest>
#include <gtest/gtest.h>

namespace stamplet {
namespace {

// Position decides the id: "Launch at login" is item 1, the separators are 2 and 5, and "Quit
// Stamplet" is 6. The tests use these numbers literally, so an entry added in the middle shifts
// them.
std::vector<MenuEntry> statusMenu() {
    return {
        {false, "Launch at login", MenuAction::ToggleLaunchAtLogin, true, false},
        {true, "", MenuAction::None, false, false},
        {false, "Settings…", MenuAction::ShowSettings, false, false},
        {false, "About Stamplet", MenuAction::ShowAbout, false, false},
        {true, "", MenuAction::None, false, false},
        {false, "Quit Stamplet", MenuAction::Quit, false, false},
    };
}

// The exporter's answers need no bus; the D-Bus side is covered end to end.
class DBusMenuExporterTest : public ::testing::Test {
protected:
    // A connection made from a name that was never connected is valid to hold but not connected,
    // so the exporter can be built and queried without a bus daemon.
    DBusMenuExporterTest()
        : exporter(QDBusConnection(QStringLiteral("not-connected")), QStringLiteral("/MenuBar")) {
        exporter.setEntries(statusMenu());
        // The second handler calls back into the exporter while aboutToShow is still running. It
        // names the entry by its index, 0, whereas the panel knows the same entry as item 1.
        exporter.setHandlers({[this](MenuAction action) { activated.push_back(action); },
                              [this] {
                                  ++aboutToShowCalls;
                                  exporter.setChecked(0, loginItemEnabled);
                              }});
        // One list is appended per signal, so the outer size counts signals and the inner size
        // counts the items in one signal. The removed keys are ignored.
        QObject::connect(&exporter, &DBusMenuExporter::itemsPropertiesUpdated,
                         [this](const DBusMenuItemList& updated, const DBusMenuItemKeysList&) {
                             propertyUpdates.append(updated);
                         });
    }

    DBusMenuExporter exporter;
    std::vector<MenuAction> activated;
    int aboutToShowCalls = 0;
    // Plays the login setting that the about-to-show handler copies to the check mark. It starts
    // equal to the unchecked entry in statusMenu, so the first refresh finds nothing to change.
    bool loginItemEnabled = false;
    QList<DBusMenuItemList> propertyUpdates;
};

TEST_F(DBusMenuExporterTest, LayoutListsTheEntriesInOrderUnderTheRoot) {
    // Parent 0 is the root, depth -1 means every level below it, and an empty list of names asks
    // for all properties.
    const auto layout = exporter.layout(0, -1, {});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->id, 0);
    EXPECT_EQ(layout->properties.value(QStringLiteral("children-display")).toString(),
              QStringLiteral("submenu"));
    // This must stop the test on a mismatch, because the loop below indexes six children without
    // checking.
    ASSERT_EQ(layout->children.size(), 6);

    struct Expected {
        const char* type;
        const char* label;
        const char* toggleType;
    };
    // An empty string also stands for a property that is absent: value() then gives an invalid
    // QVariant, whose toString() is empty.
    const Expected expected[] = {
        {"", "Launch at login", "checkmark"}, {"separator", "", ""}, {"", "Settings…", ""},
        {"", "About Stamplet", ""},           {"separator", "", ""}, {"", "Quit Stamplet", ""},
    };
    for (int i = 0; i < 6; ++i) {
        const DBusMenuLayoutItem& child = layout->children[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(child.id, i + 1);
        EXPECT_TRUE(child.children.isEmpty());
        EXPECT_EQ(child.properties.value(QStringLiteral("type")).toString(),
                  QString::fromUtf8(expected[i].type));
        EXPECT_EQ(child.properties.value(QStringLiteral("label")).toString(),
                  QString::fromUtf8(expected[i].label));
        EXPECT_EQ(child.properties.value(QStringLiteral("toggle-type")).toString(),
                  QString::fromUtf8(expected[i].toggleType));
    }
    EXPECT_EQ(layout->children[0].properties.value(QStringLiteral("toggle-state")), QVariant(0));
    // A panel would show a shortcut but never send us its key.
    for (const DBusMenuLayoutItem& child : layout->children)
        EXPECT_FALSE(child.properties.contains(QStringLiteral("shortcut")));
}

TEST_F(DBusMenuExporterTest, LayoutHonoursDepthParentAndPropertyNames) {
    EXPECT_TRUE(exporter.layout(0, 0, {})->children.isEmpty());

    // The unknown name is left out of the answer and does not make the call fail, so the whole map
    // equals the label alone.
    const auto quit = exporter.layout(6, -1, {QStringLiteral("label"), QStringLiteral("nope")});
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->properties,
              (QVariantMap{{QStringLiteral("label"), QStringLiteral("Quit Stamplet")}}));

    // The valid ids are 0 to 6, so -1 and 7 test both edges.
    for (const int id : {-1, 7, 1000}) {
        EXPECT_FALSE(exporter.layout(id, -1, {})) << id;
        EXPECT_FALSE(exporter.property(id, QStringLiteral("label"))) << id;
        EXPECT_FALSE(exporter.handleEvent(id, QStringLiteral("clicked"))) << id;
    }
    EXPECT_FALSE(exporter.property(2, QStringLiteral("label"))); // separators have no label
    // A group query skips ids it does not know: 4 is answered and 99 dropped, which leaves one
    // result.
    EXPECT_EQ(exporter.groupProperties({4, 99}, {QStringLiteral("label")}).size(), 1);
}

TEST_F(DBusMenuExporterTest, UnderscoresAreNotTakenForMnemonics) {
    // In this menu protocol a single underscore in a label marks the access key and a doubled one
    // shows a plain underscore, so the exporter has to double those in a title. setEntries
    // replaces the old menu, which makes this entry item 1.
    exporter.setEntries({{false, "Copy_as_ISO", MenuAction::None, false, false}});
    EXPECT_EQ(exporter.property(1, QStringLiteral("label"))->toString(),
              QStringLiteral("Copy__as__ISO"));
}

TEST_F(DBusMenuExporterTest, AboutToShowRefreshesTheCheckMarkAndSaysWhetherItChanged) {
    // The handler sets the mark to false, which it already was, so there is neither a change to
    // report nor a signal.
    EXPECT_FALSE(exporter.aboutToShow(0));
    EXPECT_TRUE(propertyUpdates.isEmpty());

    loginItemEnabled = true;
    const uint revision = exporter.revision();
    EXPECT_TRUE(exporter.aboutToShow(0));
    // A higher revision lets a panel see that what it fetched earlier is out of date.
    EXPECT_GT(exporter.revision(), revision);
    EXPECT_EQ(exporter.property(1, QStringLiteral("toggle-state")), QVariant(1));
    ASSERT_EQ(propertyUpdates.size(), 1);
    ASSERT_EQ(propertyUpdates[0].size(), 1);
    EXPECT_EQ(propertyUpdates[0][0].id, 1);
    // The update carries just the property that changed, not the whole item.
    EXPECT_EQ(propertyUpdates[0][0].properties, (QVariantMap{{QStringLiteral("toggle-state"), 1}}));

    EXPECT_FALSE(exporter.aboutToShow(0)); // nothing new
    EXPECT_FALSE(exporter.aboutToShow(1)); // an entry's opening refreshes nothing
    // Of the four calls above, the three for the root reached the handler; the one for item 1 did
    // not.
    EXPECT_EQ(aboutToShowCalls, 3);
}

TEST_F(DBusMenuExporterTest, ClickedRunsTheCommandAfterTheCallReturns) {
    // The click is only queued here. A command such as Quit therefore does not run while the
    // panel's call is still being answered.
    EXPECT_TRUE(exporter.handleEvent(6, QStringLiteral("clicked")));
    EXPECT_TRUE(activated.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(activated, std::vector<MenuAction>{MenuAction::Quit});

    // Other events, and clicks on separators or the root, choose nothing.
    EXPECT_TRUE(exporter.handleEvent(1, QStringLiteral("hovered")));
    // True means that the id exists, not that something was chosen, so a separator and the root
    // also give true.
    EXPECT_TRUE(exporter.handleEvent(2, QStringLiteral("clicked")));
    EXPECT_TRUE(exporter.handleEvent(0, QStringLiteral("clicked")));
    QCoreApplication::processEvents();
    EXPECT_EQ(activated, std::vector<MenuAction>{MenuAction::Quit});
}

// "Copy as" ▸ its forms, greyed out while there is no value: the submenu's entries are numbered
// from the submenu's id times 1000, so the entries of the top level keep their ids.
std::vector<MenuEntry> menuWithSubmenus(bool valueShown) {
    // The ids here are 1 for "Copy as", 2 for "Copy current time", 3 for the separator and 4 for
    // "Quit Stamplet". Without a value the first entry is disabled and also has no children.
    MenuEntry copyAs(false, "Copy as", MenuAction::None);
    copyAs.enabled = valueShown;
    if (valueShown)
        copyAs.children = {{false, "2023-11-14T22:13:20Z", MenuAction::CopyValueAsIsoUtc},
                           {false, "1700000000", MenuAction::CopyValueAsUnixSeconds}};
    MenuEntry copyNow(false, "Copy current time", MenuAction::None);
    copyNow.children = {{false, "Unix seconds", MenuAction::CopyNowAsUnixSeconds}};
    return {
        copyAs, copyNow, {true, "", MenuAction::None}, {false, "Quit Stamplet", MenuAction::Quit}};
}

TEST_F(DBusMenuExporterTest, SubmenusAreItemsWithChildrenNumberedInOrder) {
    exporter.setEntries(menuWithSubmenus(true));
    // Asking for labels alone limits the properties; ids and children come regardless.
    const auto whole = exporter.layout(0, -1, {QStringLiteral("label")});
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->children.size(), 4);
    const DBusMenuLayoutItem& copyAs = whole->children[0];
    EXPECT_EQ(copyAs.id, 1);
    ASSERT_EQ(copyAs.children.size(), 2);
    // The first child of item 1 is 1 * 1000 + 1 = 1001, and the first child of item 2 is 2001.
    EXPECT_EQ(copyAs.children[0].id, 1001);
    EXPECT_EQ(copyAs.children[0].properties.value(QStringLiteral("label")),
              QStringLiteral("2023-11-14T22:13:20Z"));
    EXPECT_EQ(copyAs.children[1].id, 1002);
    EXPECT_EQ(whole->children[1].id, 2);
    EXPECT_EQ(whole->children[1].children.at(0).id, 2001);
    EXPECT_EQ(whole->children[3].id, 4);
    EXPECT_EQ(exporter.property(1, QStringLiteral("children-display")),
              QVariant(QStringLiteral("submenu")));
    EXPECT_FALSE(exporter.property(1001, QStringLiteral("children-display")));

    // Depth 1 gives the children without theirs; a submenu is a parent of its own.
    const auto top = exporter.layout(0, 1, {});
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->children[0].children.isEmpty());
    const auto submenu = exporter.layout(1, -1, {});
    ASSERT_TRUE(submenu);
    EXPECT_EQ(submenu->children.size(), 2);
    EXPECT_TRUE(exporter.layout(1001, -1, {})->children.isEmpty());
    // Each id is one step past something real: four top-level entries, two children of item 1, one
    // child of item 2, and a child of the childless item 1001.
    for (const int id : {5, 1003, 2002, 1001001})
        EXPECT_FALSE(exporter.layout(id, -1, {})) << id;

    // A click on a submenu's entry runs its command; on the submenu itself, nothing.
    EXPECT_TRUE(exporter.handleEvent(1002, QStringLiteral("clicked")));
    EXPECT_TRUE(exporter.handleEvent(1, QStringLiteral("clicked")));
    EXPECT_TRUE(exporter.handleEvent(2001, QStringLiteral("clicked")));
    QCoreApplication::processEvents();
    // The commands run in the order of the clicks, and the click on item 1 between them leaves no
    // trace.
    EXPECT_EQ(activated, (std::vector<MenuAction>{MenuAction::CopyValueAsUnixSeconds,
                                                  MenuAction::CopyNowAsUnixSeconds}));
}

TEST_F(DBusMenuExporterTest, AGreyedOutEntryIsDisabledAndChoosesNothing) {
    const uint revision = exporter.revision();
    exporter.setEntries(menuWithSubmenus(false));
    EXPECT_GT(exporter.revision(), revision);
    EXPECT_EQ(exporter.property(1, QStringLiteral("enabled")), QVariant(false));
    // With no children the entry is a plain item, so a panel is not told to draw a submenu for it.
    EXPECT_FALSE(exporter.property(1, QStringLiteral("children-display")));
    EXPECT_EQ(exporter.property(2, QStringLiteral("enabled")), QVariant(true));
    EXPECT_EQ(exporter.property(2, QStringLiteral("label")),
              QVariant(QStringLiteral("Copy current time")));
    // The call still succeeds for a disabled entry, since its id is known, but no command is
    // queued.
    EXPECT_TRUE(exporter.handleEvent(1, QStringLiteral("clicked")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(activated.empty());
}

} // namespace
} // namespace stamplet
