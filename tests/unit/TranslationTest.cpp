/*
 * Checks how Translation turns a source text into the text to show: it asks a Translator, falls
 * back to the English source when there is no entry, and writes counts and arguments into the
 * result. A fake catalogue supplies the translated forms and records the counts it is asked about,
 * so the tests can see both the final text and what reached the translator.
 */
#include "core/Translation.h"

#include "core/EnglishTranslator.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace stamplet {
namespace {

// A catalogue of one language with plural forms for one and for more.
class FakeCatalogue : public Translator {
public:
    // Looks up by the source text alone, so the context given to the macro, such as "TrayState",
    // plays no part here.
    std::optional<std::string> find(const TranslatableText& text) const override {
        const auto found = texts.find(text.source);
        return found != texts.end() ? std::optional(found->second) : std::nullopt;
    }
    std::optional<std::string> findPlural(const TranslatablePlural& text,
                                          int count) const override {
        // Recorded before the lookup, so a count is kept even when there is no entry. The method
        // is const, hence the mutable vector.
        counts.push_back(count);
        const auto found = plurals.find(text.source);
        if (found == plurals.end())
            return std::nullopt;
        return count == 1 ? found->second.first : found->second.second;
    }

    std::map<std::string, std::string> texts;
    // Keyed by the English plural source, "%n hours ago"; the pair holds the form for exactly one,
    // then the form for every other count.
    std::map<std::string, std::pair<std::string, std::string>> plurals;
    mutable std::vector<int> counts;
};

const TranslatablePlural hoursAgo =
    STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n hours ago", "%n hour ago");

TEST(TranslationTest, EnglishWhereTheCatalogueHasNothing) {
    const EnglishTranslator english;
    EXPECT_EQ(Translation::text(english, STAMPLET_TRANSLATE_NOOP("TrayState", "copied")), "copied");
    EXPECT_EQ(Translation::plural(english, hoursAgo, 1), "1 hour ago");
    // Zero takes the plural form in English; just 1 takes the singular.
    EXPECT_EQ(Translation::plural(english, hoursAgo, 0), "0 hours ago");
    EXPECT_EQ(Translation::plural(english, hoursAgo, 2), "2 hours ago");
}

TEST(TranslationTest, TheCataloguesFormWithTheCountWrittenIn) {
    FakeCatalogue german;
    german.texts["copied"] = "kopiert";
    german.plurals["%n hours ago"] = {"vor %n Stunde", "vor %n Stunden"};
    EXPECT_EQ(Translation::text(german, STAMPLET_TRANSLATE_NOOP("TrayState", "copied")), "kopiert");
    EXPECT_EQ(Translation::plural(german, hoursAgo, 1), "vor 1 Stunde");
    EXPECT_EQ(Translation::plural(german, hoursAgo, 23), "vor 23 Stunden");
    // A count beyond int picks the form of the largest int, and is still written in full.
    EXPECT_EQ(Translation::plural(german, hoursAgo, 5'000'000'000), "vor 5000000000 Stunden");
    // The translator takes an int, so 5000000000 must arrive as 2147483647 rather than wrapped to
    // some other number that could choose the wrong form.
    EXPECT_EQ(german.counts.back(), 2147483647);
}

TEST(TranslationTest, FillPutsTheArgumentsWhereThePatternSays) {
    struct Case {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* filled;
    };
    const std::vector<Case> cases = {
        {"Kind: %1", {"Unix seconds"}, "Kind: Unix seconds"},
        {"Or as %1: %2", {"ULID", "2023-11-14T22:13:20Z"}, "Or as ULID: 2023-11-14T22:13:20Z"},
        {"%2 (%1)", {"one", "two"}, "two (one)"}, // a translation reorders them
        {"%1 and %1", {"x"}, "x and x"},          // or repeats one
        {"%1 %3", {"a", "b"}, "a %3"},            // no third argument: left as it is
        {"100% and %", {"a"}, "100% and %"},      // a lone % is text
        {"%1", {"%2 stays"}, "%2 stays"},         // arguments are not filled again
        {"at %1%", {"50"}, "at 50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        std::string filled;
        // The length of a braced list is fixed where it is written, so each number of arguments
        // needs its own call. A case must therefore have one or two arguments: an empty list would
        // reach the else branch and read past its end.
        if (c.arguments.size() == 1)
            filled = Translation::fill(c.pattern, {c.arguments[0]});
        else
            filled = Translation::fill(c.pattern, {c.arguments[0], c.arguments[1]});
        EXPECT_EQ(filled, c.filled);
    }
}

} // namespace
} // namespace stamplet
