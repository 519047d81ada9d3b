/*
 * Compares the German and French texts that the compiled catalogues yield with exact expected
 * strings, from single phrases up to whole tooltips and the tray menu. A test loads a translator
 * for a list of languages, passes it to the core code and compares the UTF-8 result. Clocks, time
 * zones and "now" are fixed, so the results do not depend on the machine's time. Loading a
 * catalogue also changes what QCoreApplication::translate returns, so a translator's lifetime
 * matters: it has to outlive the objects that use it, and its texts go when it is destroyed.
 */
#include "FakeClipboard.h"
#include "FakeDesktop.h"
#include "FakeStatusItem.h"
#include "FixedTimeZone.h"
#include "ManualClock.h"
#include "ManualScheduler.h"
#include "ShippedCatalogues.h"
#include "core/EpochParser.h"
#include "core/InstantDetails.h"
#include "core/RelativeTime.h"
#include "core/StatusItemController.h"
#include "core/Translation.h"
#include "core/TrayState.h"

#include <QCoreApplication>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace stamplet::testing;

std::chrono::system_clock::time_point at(std::int64_t seconds) {
    return std::chrono::system_clock::time_point{std::chrono::seconds{seconds}};
}

struct RelativeCase {
    double distance; // instant minus now, in seconds
    const char* text;
};

// A year here is the mean Gregorian one, 31556952 seconds, and a twelfth of it is 2629746 seconds
// or about 30.44 days. That is why 29 days are still told in days and year / 12 is the first
// distance told as a month.
constexpr double day = 86400;
constexpr double year = 365.2425 * day;

// "now" is a constant, so a case depends on its distance alone. A double near 1.765e9 still
// resolves well under a microsecond, so adding 0.5 loses nothing. The trace names the distance of
// a failing case, and EXPECT lets the remaining cases run.
void expectDistances(const Translator& translator, const std::vector<RelativeCase>& cases) {
    const double now = 1765000000.0;
    for (const auto& [distance, text] : cases) {
        SCOPED_TRACE(distance);
        EXPECT_EQ(RelativeTime::describe(now + distance, now, translator), text);
    }
}

// Each unit in the past and the future, one and many of it, in the language's own order and
// case; German has the dative plural after "vor" and "in".
TEST(TranslatedTextsTest, RelativeTimeInGerman) {
    // The regional name comes first and the plain language second, as in a user's list of
    // preferences; the plain one is what gets loaded. The assertion ends the test if it is not,
    // since the cases below would then fail one by one in English.
    const auto german = shippedCatalogues({"de_DE", "de"});
    ASSERT_EQ(german->language(), QStringLiteral("de"));
    expectDistances(*german, {
                                 {0.5, "jetzt"},
                                 {-1, "vor 1 Sekunde"},
                                 {-59, "vor 59 Sekunden"},
                                 {60, "in 1 Minute"},
                                 {-180, "vor 3 Minuten"},
                                 {3600, "in 1 Stunde"},
                                 {-2 * 3600, "vor 2 Stunden"},
                                 {-day, "vor 1 Tag"},
                                 {29 * day, "in 29 Tagen"},
                                 {year / 12, "in 1 Monat"},
                                 {-11 * year / 12 - day, "vor 11 Monaten"},
                                 {-year, "vor 1 Jahr"},
                                 {75 * year, "in 75 Jahren"},
                             });
}

TEST(TranslatedTextsTest, RelativeTimeInFrench) {
    const auto french = shippedCatalogues({"fr_FR", "fr"});
    ASSERT_EQ(french->language(), QStringLiteral("fr"));
    // The cases with months and years test the rounding as well: three years and seven days is
    // still "3 ans".
    expectDistances(*french, {
                                 {0.5, "maintenant"},
                                 {-1, "il y a 1 seconde"},
                                 {-59, "il y a 59 secondes"},
                                 {60, "dans 1 minute"},
                                 {-180, "il y a 3 minutes"},
                                 {2 * 3600, "dans 2 heures"},
                                 {-day, "il y a 1 jour"},
                                 {-3 * year / 12, "il y a 3 mois"},
                                 {year, "dans 1 an"},
                                 {-3 * year - 7 * day, "il y a 3 ans"},
                             });
}

// The plural forms follow each language's rule, not English's: French takes the singular for
// nought as well as for one.
TEST(TranslatedTextsTest, PluralFormsFollowTheLanguagesRules) {
    // The many form comes first and the form for one second. Context and source text together are
    // the key into the catalogue, so they have to match the program's own wording exactly;
    // otherwise the lookup falls back to English.
    const TranslatablePlural minutesAgo =
        STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n minutes ago", "%n minute ago");
    const auto french = shippedCatalogues({"fr"});
    EXPECT_EQ(Translation::plural(*french, minutesAgo, 0), "il y a 0 minute");
    EXPECT_EQ(Translation::plural(*french, minutesAgo, 1), "il y a 1 minute");
    EXPECT_EQ(Translation::plural(*french, minutesAgo, 2), "il y a 2 minutes");
    // French has been checked by now, so the catalogue loaded last is the one being asked.
    const auto german = shippedCatalogues({"de"});
    EXPECT_EQ(Translation::plural(*german, minutesAgo, 0), "vor 0 Minuten");
    EXPECT_EQ(Translation::plural(*german, minutesAgo, 1), "vor 1 Minute");
    // 21 ends in one, which takes the singular in some languages but not in German.
    EXPECT_EQ(Translation::plural(*german, minutesAgo, 21), "vor 21 Minuten");
}

// The tooltip's lines: the kind, the local time, the distance, the other readings; the times
// themselves stay ISO text.
TEST(TranslatedTextsTest, TooltipDetailsInGermanAndFrench) {
    // 19800 seconds are 5 h 30 min east of UTC, so 1700000000 (22:13:20 UTC on 14 November) falls
    // on the next day in local time, at 03:43:20.
    const FixedTimeZone kolkata(19800, "IST");
    const auto seconds = EpochParser::parse("1700000000");
    const auto nanoseconds = EpochParser::parse("1700000000000000000");
    // Both results are dereferenced below, so the test has to stop here if either failed to parse.
    ASSERT_TRUE(seconds && nanoseconds);

    const auto german = shippedCatalogues({"de"});
    const InstantDetails inGerman(kolkata, *german);
    EXPECT_EQ(
        inGerman.lines(*seconds, at(1700000000 + 60)),
        (std::vector<std::string>{"Art: Unix-Sekunden", "Ortszeit: 2023-11-15T03:43:20+05:30 (IST)",
                                  "Wann: vor 1 Minute"}));
    // The 19 digits have several readings, and the Snowflake one leads. "Now" lies before it:
    // 1694146559 - 1590000000 is 104146559 seconds, about 3.3 years, which gives "in 3 Jahren".
    EXPECT_EQ(inGerman.lines(*nanoseconds, at(1590000000)),
              (std::vector<std::string>{
                  "Art: Snowflake-ID (Twitter-Epoche)",
                  "Ortszeit: 2023-09-08T09:45:59.129+05:30 (IST)",
                  "Wann: in 3 Jahren",
                  "Oder als Unix-Nanosekunden: 2023-11-14T22:13:20.000Z",
                  "Oder als Snowflake-ID (Discord-Epoche): 2027-11-05T02:33:04.472Z",
              }));

    // French sets a colon off with a no-break space.
    const auto french = shippedCatalogues({"fr"});
    const InstantDetails inFrench(kolkata, *french);
    EXPECT_EQ(inFrench.lines(*seconds, at(1700000000 + 3 * 3600)),
              (std::vector<std::string>{"Type\u00a0: secondes Unix",
                                        "Heure locale\u00a0: 2023-11-15T03:43:20+05:30 (IST)",
                                        "Quand\u00a0: il y a 3 heures"}));
    // Only the fourth line is compared, the first of the other readings. With fewer lines at()
    // throws, which fails the test instead of reading past the end.
    EXPECT_EQ(inFrench.lines(*nanoseconds, at(1590000000)).at(3),
              "Ou en nanosecondes Unix\u00a0: 2023-11-14T22:13:20.000Z");
    EXPECT_EQ(inFrench.lines(*seconds, at(1700000000 - 86400)).at(2), "Quand\u00a0: dans 1 jour");
}

// What the tray item shows and its menu, from the controller that writes them.
TEST(TranslatedTextsTest, TrayTitleAndMenuInGermanAndFrench) {
    struct Case {
        const char* language;
        const char* copied;
        std::vector<std::string> menu; // without the separators
    };
    const std::vector<Case> cases = {
        {"de",
         " \u2713 kopiert",
         {"Kopieren als", "Aktuelle Zeit kopieren", "Beim Anmelden starten", "Einstellungen\u2026",
          "\u00dcber Stamplet", "Stamplet beenden"}},
        {"fr",
         " \u2713 copi\u00e9",
         {"Copier comme", "Copier l'heure actuelle", "Lancer \u00e0 la connexion",
          "Param\u00e8tres\u2026", "\u00c0 propos de Stamplet", "Quitter Stamplet"}},
    };
    // Everything is built anew for each language. The controller is declared last and so destroyed
    // first, while the fakes and the translator it was given still exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const auto translator = shippedCatalogues({c.language});
        FakeStatusItem item;
        FakeClipboard clipboard;
        ManualScheduler scheduler;
        FakeLoginItem loginItem;
        FakeSystemLog log;
        FakeApplication application;
        ManualClock clock(at(1700000000));
        const FixedTimeZone utc(0, "UTC");
        auto watcher = std::make_shared<ClipboardWatcher>(clipboard, scheduler);
        // The braced list is matched by position, so its order has to follow the members of the
        // type it fills.
        StatusItemController controller(
            watcher,
            {item, clipboard, scheduler, loginItem, log, application, {}, clock, utc, *translator});
        watcher->start();

        // The menu is read before anything has been copied.
        std::vector<std::string> titles;
        for (const MenuEntry& entry : item.entries)
            if (!entry.separator)
                titles.push_back(entry.title);
        EXPECT_EQ(titles, c.menu);

        clipboard.copy("1700000000");
        // One poll interval has to pass before the click, so that the watcher can pick up the
        // copied text.
        scheduler.advance(ClipboardWatcher::pollInterval);
        item.click(ClickKind::Left);
        // The click swaps the shown title for the confirmation, while the state still holds the
        // value's title, checked below.
        EXPECT_EQ(item.title(), c.copied);
        // The width kept for the value is the value's own, in every language.
        EXPECT_EQ(item.state().valueTitle(), " 2023-11-14T22:13:20Z");
    }
}

// Nothing of the catalogues is left in the application once the translator goes, and a
// language without a catalogue is English throughout, Qt's own texts too.
TEST(TranslatedTextsTest, CataloguesComeAndGoWithTheTranslator) {
    // Both lambdas look the text up anew at each call, so they show which catalogues are installed
    // at that moment. The German results need a QCoreApplication object; without one the source
    // text comes back.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const auto settings = [] {
        return QCoreApplication::translate("stamplet::SettingsWindowController",
                                           "Stamplet Settings");
    };
    {
        const auto german = shippedCatalogues({"xx", "de_AT", "de"});
        EXPECT_EQ(german->language(), QStringLiteral("de"));
        EXPECT_EQ(settings(), QStringLiteral("Stamplet-Einstellungen"));
        // The skip returns from the whole test, so without Qt's German catalogue the checks after
        // this block do not run either.
        if (!german->hasQtCatalogue())
            GTEST_SKIP() << "no qtbase_de.qm (qt6-translations-l10n) where Qt keeps them";
        EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    }
    // The block's end has destroyed the German translator.
    EXPECT_EQ(settings(), QStringLiteral("Stamplet Settings"));
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));

    const auto unknown = shippedCatalogues({"xx_YY", "xx"});
    EXPECT_TRUE(unknown->language().isEmpty());
    EXPECT_FALSE(unknown->hasQtCatalogue());
    EXPECT_EQ(settings(), QStringLiteral("Stamplet Settings"));
    EXPECT_EQ(Translation::text(*unknown, STAMPLET_TRANSLATE_NOOP("TrayState", "copied")),
              "copied");
}

// A text the catalogue lacks (a new one, not yet translated) stays English, in the plural too.
TEST(TranslatedTextsTest, ATextTheCatalogueLacksStaysEnglish) {
    const auto german = shippedCatalogues({"de"});
    EXPECT_EQ(Translation::text(*german, STAMPLET_TRANSLATE_NOOP("StatusMenu", "Not yet a text")),
              "Not yet a text");
    const TranslatablePlural fortnights =
        STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n fortnights ago", "%n fortnight ago");
    // With no entry found, the count still chooses between the two English forms, and %n is still
    // replaced by the number.
    EXPECT_EQ(Translation::plural(*german, fortnights, 1), "1 fortnight ago");
    EXPECT_EQ(Translation::plural(*german, fortnights, 2), "2 fortnights ago");
}

} // namespace
} // namespace stamplet
