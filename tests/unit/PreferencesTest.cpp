/*
 * Exercises the typed preferences on top of a key-value store: each getter must turn whatever is
 * stored into a usable value or a default, and each setter must say whether the store took the
 * write. The fixture joins one fake store to one Preferences object. Tests either go through a
 * setter and look at the raw entry, or put a raw entry into store.values and read it through a
 * getter. The second way skips the setters and leaves the store's write counter alone, so that
 * counter shows whether a getter wrote anything.
 */
#include "core/Preferences.h"

#include "FakeSettingsStore.h"
#include "core/StoredColor.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace stamplet {
namespace {

using testing::FakeSettingsStore;

// The reset test walks this list to see that each key is gone, so a preference added later is
// checked there only once its key is listed here.
const char* const allKeys[] = {"tooltipEnabled",  "tooltipBackgroundColor", "tooltipTextColor",
                               "tooltipFontName", "tooltipFontSize",        "timeZone"};

class PreferencesTest : public ::testing::Test {
protected:
    // Shared by the tests for a fresh store, for values of the wrong kind and for a reset, which
    // must all look the same to a reader. The font face is optional: with no usable name stored it
    // is empty, while the size still has a number, 11.
    void expectAllDefaults() const {
        EXPECT_TRUE(preferences.tooltipEnabled());
        EXPECT_EQ(preferences.tooltipBackground(), (RgbaColor{0.37, 0.92, 0.83, 0.96}));
        EXPECT_EQ(preferences.tooltipForeground(), (RgbaColor{0, 0, 0, 1}));
        EXPECT_EQ(preferences.tooltipFontSize(), 11.0);
        EXPECT_FALSE(preferences.tooltipFontFace());
        EXPECT_EQ(preferences.timeZoneChoice(), TimeZoneChoice::utc());
    }

    // Must stay declared before preferences, because members are built in order of declaration and
    // preferences takes the store in its initialiser.
    FakeSettingsStore store;
    Preferences preferences{store};
};

TEST_F(PreferencesTest, FreshStoreReadsDefaultsAndReadingWritesNothing) {
    expectAllDefaults();
    // A getter that saved the default it returns would fix today's default in the user's store, so
    // reading has to leave no trace.
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(store.values.empty());
}

// Whether a size comes through the setter or is already in the store (a file written by hand),
// it reads within 8 to 36 points, and what is not a size above 0 reads as 11.
TEST_F(PreferencesTest, FontSizeKeepsToEightToThirtySixAndFallsBackWhenNotAboveZero) {
    struct Case {
        double size;
        double expected;
    };
    // NaN compares false with every number, so a check written as "size <= 0" would let it
    // through. It needs its own case.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Positive infinity is above 0 and still gives 11, not 36: it counts as no size at all,
    // whereas a finite 500 is pulled down to 36 and 0.5 up to 8. The ends 8 and 36 belong to the
    // range, and 8.0001 shows that sizes are not rounded.
    const Case cases[] = {{0, 11},         {-5, 11},  {nan, 11},    {0.5, 8},
                          {48, 36},        {500, 36}, {12.5, 12.5}, {infinity, 11},
                          {-infinity, 11}, {36, 36},  {8, 8},       {8.0001, 8.0001}};
    for (const Case& c : cases) {
        // The setter succeeds even for 0 or NaN: it stores the fitted size instead of refusing the
        // call. For 48 the store then holds 36.
        ASSERT_TRUE(preferences.setTooltipFontSize(c.size));
        EXPECT_EQ(preferences.tooltipFontSize(), c.expected) << c.size;
        EXPECT_EQ(store.doubleValue("tooltipFontSize"), c.expected) << "stored fitted: " << c.size;
        // Puts the unfitted number over the fitted one, so the getter has to fit it again by
        // itself. Without this step a getter that trusted the store would pass.
        store.values["tooltipFontSize"] = c.size;
        EXPECT_EQ(preferences.tooltipFontSize(), c.expected) << "in the store: " << c.size;
    }
    EXPECT_EQ(Preferences::fontSizeWithinRange(72), 36.0);
}

TEST_F(PreferencesTest, ValuesOfTheWrongKindReadAsDefaults) {
    // The text would mean false if it were parsed, and the default is true, so a lenient reader
    // would show up here. The "12" below works the same way against the default of 11.
    store.values["tooltipEnabled"] = std::string("false");
    store.values["tooltipBackgroundColor"] = 1.5;
    store.values["tooltipTextColor"] = std::string("red");
    store.values["tooltipFontName"] = FakeSettingsStore::Bytes{'D', 'e', 'j', 'a'};
    store.values["tooltipFontSize"] = std::string("12");
    expectAllDefaults();
}

TEST_F(PreferencesTest, EnabledFlagRoundTrips) {
    // False comes first because true is the default: a setter that stored nothing would be caught
    // at once. Setting true afterwards shows that a stored false can be replaced.
    EXPECT_TRUE(preferences.setTooltipEnabled(false));
    EXPECT_FALSE(preferences.tooltipEnabled());
    EXPECT_TRUE(preferences.setTooltipEnabled(true));
    EXPECT_TRUE(preferences.tooltipEnabled());
}

TEST_F(PreferencesTest, ColoursAreStoredAsHexTextAndReadBack) {
    // Channels that are whole 255ths survive the trip through two hex digits: 10, 20, 30 and 128
    // become 0A, 14, 1E and 80, and dividing by 255 again gives the same colour.
    const RgbaColor colour{10 / 255.0, 20 / 255.0, 30 / 255.0, 128 / 255.0};
    EXPECT_TRUE(preferences.setTooltipBackground(colour));
    EXPECT_TRUE(preferences.setTooltipForeground({1, 1, 1, 1}));
    EXPECT_EQ(store.stringValue("tooltipBackgroundColor"), "#0A141E80");
    // An opaque colour is written with six digits; the alpha pair appears only when alpha is below
    // 1, as in the line above.
    EXPECT_EQ(store.stringValue("tooltipTextColor"), "#FFFFFF");
    EXPECT_EQ(preferences.tooltipBackground(), colour);
    EXPECT_EQ(preferences.tooltipBackground().sl_hexString(), "#0A141E80");
    EXPECT_EQ(preferences.tooltipForeground(), (RgbaColor{1, 1, 1, 1}));
    // The two keys are apart.
    EXPECT_TRUE(preferences.setTooltipForeground({0, 0, 1, 1}));
    EXPECT_EQ(preferences.tooltipBackground().sl_hexString(), "#0A141E80");
}

// A colour written by hand reads in every form the hex field takes; other text reads as the
// default and stays as it is.
TEST_F(PreferencesTest, ColoursReadFromEveryHexForm) {
    struct Case {
        const char* text;
        std::optional<std::string> hex; // nothing: the default
    };
    // The short form doubles each digit, so #f00 is #FF0000. Spaces around the text are ignored,
    // and a full alpha of FF drops out when the colour is printed again. Four digits, a colour
    // name, empty text and digits outside hex give the default.
    const Case cases[] = {
        {"#FF0000", "#FF0000"},       {"ff0000", "#FF0000"},    {"#f00", "#FF0000"},
        {" #FF000080 ", "#FF000080"}, {"#FF0000FF", "#FF0000"}, {"red", std::nullopt},
        {"#FF00", std::nullopt},      {"", std::nullopt},       {"#GG0000", std::nullopt},
    };
    for (const Case& c : cases) {
        store.values["tooltipBackgroundColor"] = std::string(c.text);
        store.values["tooltipTextColor"] = std::string(c.text);
        // Taken after the entries are planted, so only a write made by the getters below could
        // change the count.
        const int writesBefore = store.writes;
        EXPECT_EQ(preferences.tooltipBackground().sl_hexString(),
                  c.hex.value_or(Preferences::defaultBackground.sl_hexString()))
            << c.text;
        EXPECT_EQ(preferences.tooltipForeground().sl_hexString(),
                  c.hex.value_or(Preferences::defaultForeground.sl_hexString()))
            << c.text;
        EXPECT_EQ(store.stringValue("tooltipTextColor"), c.text);
        EXPECT_EQ(store.writes, writesBefore);
    }
}

// Earlier versions kept colours in Qt's byte form; such a value still reads.
TEST_F(PreferencesTest, ColoursInTheByteFormOfEarlierVersionsStillRead) {
    const RgbaColor colour{10 / 255.0, 20 / 255.0, 30 / 255.0, 128 / 255.0};
    // Plants the byte form directly, since the setter writes text and could not produce it.
    store.values["tooltipBackgroundColor"] = StoredColor::encode(colour);
    EXPECT_EQ(preferences.tooltipBackground().sl_hexString(), "#0A141E80");
    // Passing the colour just read back through the setter is what replaces the bytes with text;
    // the colour must come through unchanged.
    EXPECT_TRUE(preferences.setTooltipBackground(preferences.tooltipBackground()));
    EXPECT_EQ(store.stringValue("tooltipBackgroundColor"), "#0A141E80"); // rewritten as text
}

TEST_F(PreferencesTest, BytesThatAreNoColourReadAsDefaultAndStayStored) {
    // Lengths of 0, 3, 11 and 64 bytes are tried. Three entries are 11 bytes long and differ only
    // in content, so what the bytes say is tested as well as how many there are.
    const FakeSettingsStore::Bytes junk[] = {
        {},
        {'r', 'e', 'd'},
        FakeSettingsStore::Bytes(11, 0x00),
        FakeSettingsStore::Bytes(64, 0xff),
        {0x07, 0xff, 0xff, 0, 1, 0, 2, 0, 3, 0, 0},       // no such colour model
        {0x05, 0x7c, 0x00, 0x7e, 0x00, 0, 0, 0, 0, 0, 0}, // extended RGB: infinity and NaN
    };
    for (const FakeSettingsStore::Bytes& bytes : junk) {
        store.values["tooltipBackgroundColor"] = bytes;
        store.values["tooltipTextColor"] = bytes;
        EXPECT_EQ(preferences.tooltipBackground(), Preferences::defaultBackground);
        EXPECT_EQ(preferences.tooltipForeground(), Preferences::defaultForeground);
        EXPECT_EQ(store.bytesValue("tooltipBackgroundColor"), bytes);
    }
    // Holds over the whole loop: planting entries does not count as a write, so 0 means that no
    // getter replaced the junk with a default.
    EXPECT_EQ(store.writes, 0);
}

TEST_F(PreferencesTest, FontIsStoredByFontconfigNameAndSize) {
    EXPECT_TRUE(preferences.setTooltipFont({"DejaVu Serif", "Bold"}, 13));
    // Family and style share one string, while the size lives under its own key. That is why a
    // later size change cannot disturb the face.
    EXPECT_EQ(store.stringValue("tooltipFontName"), "DejaVu Serif:style=Bold");
    EXPECT_EQ(store.doubleValue("tooltipFontSize"), 13.0);
    EXPECT_EQ(preferences.tooltipFontFace(), (FontconfigName{"DejaVu Serif", "Bold"}));

    // A later size-only write keeps the face; a font's own size keeps to the range.
    EXPECT_TRUE(preferences.setTooltipFontSize(20));
    EXPECT_EQ(preferences.tooltipFontFace(), (FontconfigName{"DejaVu Serif", "Bold"}));
    // An empty style is allowed, and the size passed along with a font goes through the same
    // fitting as one set alone: 72 becomes 36.
    EXPECT_TRUE(preferences.setTooltipFont({"DejaVu Sans Mono", ""}, 72));
    EXPECT_EQ(preferences.tooltipFontSize(), 36.0);
}

TEST_F(PreferencesTest, StoredFontNamesAreReadAsFontconfigWritesThem) {
    struct Case {
        const char* stored;
        std::optional<FontconfigName> face;
    };
    // The family keeps the case it was written in. A size inside the name, the -12 here, is
    // dropped from the face, and a name without a family gives no face even if it has a style.
    const Case cases[] = {
        {"dejavu serif", FontconfigName{"dejavu serif", ""}},
        {"DejaVu Serif-12:style=Bold Italic", FontconfigName{"DejaVu Serif", "Bold Italic"}},
        {"", std::nullopt},
        {":style=Bold", std::nullopt},
    };
    for (const Case& c : cases) {
        store.values["tooltipFontName"] = std::string(c.stored);
        EXPECT_EQ(preferences.tooltipFontFace(), c.face) << c.stored;
        EXPECT_EQ(store.stringValue("tooltipFontName"), c.stored) << "left as it is";
    }
}

TEST_F(PreferencesTest, ResetRemovesTheSixKeysAndKeepsEverythingElse) {
    // A key the preferences do not own stands for whatever else shares the store; the reset must
    // leave it alone.
    store.values["somethingElse"] = std::string("kept");
    // These five calls fill all six keys, as setTooltipFont writes both name and size, and each
    // value differs from its default. A key the reset missed would therefore show.
    preferences.setTimeZoneChoice(TimeZoneChoice::named("Asia/Kolkata"));
    preferences.setTooltipEnabled(false);
    preferences.setTooltipBackground({1, 0, 0, 1});
    preferences.setTooltipForeground({0, 0, 1, 1});
    preferences.setTooltipFont({"DejaVu Serif", "Bold"}, 30);

    EXPECT_TRUE(preferences.resetAll());
    for (const char* key : allKeys)
        EXPECT_FALSE(store.contains(key)) << key;
    EXPECT_EQ(store.stringValue("somethingElse"), "kept");
    expectAllDefaults();

    // With nothing left to remove, a reset still counts as a success.
    EXPECT_TRUE(preferences.resetAll());
    expectAllDefaults();
    // Only the foreign key remains, so the reset removed entries and did not write defaults in
    // their place.
    EXPECT_EQ(store.values.size(), 1u);
}

// "timeZone" holds "UTC", "local" or a zone's name; anything else, and a value of another kind,
// reads as UTC, and a name is only ever one that stays inside the zone database.
TEST_F(PreferencesTest, TimeZoneChoiceRoundTripsAndDamagedValuesReadAsUtc) {
    // UTC comes last so that the check after the loop finds "UTC" in the store, replacing the zone
    // name set just before it.
    for (const TimeZoneChoice& choice :
         {TimeZoneChoice::local(), TimeZoneChoice::named("Asia/Kolkata"),
          TimeZoneChoice::named("Etc/GMT+12"), TimeZoneChoice::utc()}) {
        EXPECT_TRUE(preferences.setTimeZoneChoice(choice));
        EXPECT_EQ(preferences.timeZoneChoice(), choice) << choice.stored();
    }
    EXPECT_EQ(store.stringValue("timeZone"), "UTC");

    // Only the exact words "UTC" and "local" are special; "utc" and "Local" differ in case and
    // pass as names. Paths that climb or start at the root, doubled slashes, a leading dash and
    // trailing white space all fall back to UTC.
    const std::pair<const char*, TimeZoneChoice> stored[] = {
        {"local", TimeZoneChoice::local()},
        {"America/Argentina/Buenos_Aires", TimeZoneChoice::named("America/Argentina/Buenos_Aires")},
        {"utc", TimeZoneChoice::named("utc")}, // a name; the database decides whether it is one
        {"", TimeZoneChoice::utc()},
        {"Local", TimeZoneChoice::named("Local")},
        {"../../etc/passwd", TimeZoneChoice::utc()},
        {"/etc/localtime", TimeZoneChoice::utc()},
        {"Europe/../../x", TimeZoneChoice::utc()},
        {"Europe//Berlin", TimeZoneChoice::utc()},
        {"Europe/Berlin ", TimeZoneChoice::utc()},
        {"-rf", TimeZoneChoice::utc()},
        {"Europe/Berlin\n", TimeZoneChoice::utc()},
    };
    for (const auto& [text, choice] : stored) {
        store.setString("timeZone", text);
        EXPECT_EQ(preferences.timeZoneChoice(), choice) << text;
    }
    store.setDouble("timeZone", 5.5);
    EXPECT_EQ(preferences.timeZoneChoice(), TimeZoneChoice::utc());
    // A run of plain letters has nothing wrong with it but its length: 256 characters is too long
    // for a name.
    store.setString("timeZone", std::string(256, 'a'));
    EXPECT_EQ(preferences.timeZoneChoice(), TimeZoneChoice::utc());
}

TEST_F(PreferencesTest, EveryWriteTheStoreRefusesIsReported) {
    // Stored while writes still work, so that 14 can be told from both the default 11 and the
    // refused 15 further down.
    preferences.setTooltipFontSize(14);
    store.failWrites = true;
    EXPECT_FALSE(preferences.setTooltipEnabled(false));
    EXPECT_FALSE(preferences.setTooltipBackground({1, 2, 3, 1}));
    EXPECT_FALSE(preferences.setTooltipForeground({1, 2, 3, 1}));
    EXPECT_FALSE(preferences.setTooltipFontSize(15));
    EXPECT_FALSE(preferences.setTooltipFont({"DejaVu Serif", ""}, 15));
    EXPECT_FALSE(preferences.setTimeZoneChoice(TimeZoneChoice::local()));
    EXPECT_FALSE(preferences.resetAll());
    // The old size is still read after the refused writes and the refused reset, so a failed call
    // leaves no new value behind in memory.
    EXPECT_EQ(preferences.tooltipFontSize(), 14.0);
    EXPECT_EQ(preferences.storeLocation(), "/fake/stamplet.conf");

    store.failWrites = false;
    // A refusal is not remembered: the same call succeeds as soon as the store accepts writes
    // again.
    EXPECT_TRUE(preferences.setTooltipFontSize(15));
    EXPECT_EQ(preferences.tooltipFontSize(), 15.0);
}

// One refused part of a font change is a failed change, though the other part was stored.
class SizeRefusingStore : public FakeSettingsStore {
public:
    // Only numbers are refused. Text still goes to the inherited store, so in a font change the
    // name is kept and the size fails.
    bool setDouble(std::string_view, double) override { return false; }
};

TEST(PreferencesFontWriteTest, AFontChangeIsReportedAsFailedWhenItsSizeIsRefused) {
    SizeRefusingStore store;
    Preferences preferences(store);
    EXPECT_FALSE(preferences.setTooltipFont({"DejaVu Serif", ""}, 15));
    // The name is not rolled back when the size fails, so a caller that gets false may still find
    // the new face in use.
    EXPECT_EQ(preferences.tooltipFontFace(), (FontconfigName{"DejaVu Serif", ""}));
}

// Nothing is cached: a value changed behind the preferences' back (by the settings window, or
// in the file by another process) is what the next read gives.
TEST_F(PreferencesTest, EveryReadAsksTheStore) {
    preferences.setTooltipFontSize(12);
    EXPECT_EQ(preferences.tooltipFontSize(), 12);
    store.values["tooltipFontSize"] = 13.5;
    store.values["tooltipEnabled"] = false;
    store.values["tooltipTextColor"] = StoredColor::encode({1, 0, 0, 1});
    EXPECT_EQ(preferences.tooltipFontSize(), 13.5);
    EXPECT_FALSE(preferences.tooltipEnabled());
    EXPECT_EQ(preferences.tooltipForeground(), (RgbaColor{1, 0, 0, 1}));
}

} // namespace
} // namespace stamplet
