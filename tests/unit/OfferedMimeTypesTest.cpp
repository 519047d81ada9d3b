/*
 * Checks how a set of offered type names is judged: which plain text type to ask for, whether a
 * password manager hint is among them, and which type needs converting from Latin-1. Each case
 * builds the set by adding names one at a time and then queries it.
 */
#include "platform/wayland/OfferedMimeTypes.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {
namespace {

OfferedMimeTypes typesOf(const std::vector<std::string>& offered) {
    OfferedMimeTypes types;
    for (const auto& type : offered)
        types.add(type);
    return types;
}

struct TextTypeCase {
    std::vector<std::string> offered;
    std::optional<std::string> chosen;
};

TEST(OfferedMimeTypesTest, ChoosesTheBestPlainTextTypeAsTheOfferSpellsIt) {
    // Rank decides, not the order of the offer: STRING comes first in the first row and still
    // loses. The chosen name keeps the offer's own spelling, as with charset=UTF-8. TEXT, HTML and
    // a UTF-16 charset are not accepted, so an offer of only those gives no type, as does an empty
    // one.
    const std::vector<TextTypeCase> cases = {
        {{"STRING", "UTF8_STRING", "text/plain", "text/plain;charset=utf-8"},
         "text/plain;charset=utf-8"},
        {{"TEXT", "STRING", "text/plain"}, "text/plain"},
        {{"STRING", "UTF8_STRING"}, "UTF8_STRING"},
        {{"TEXT", "STRING"}, "STRING"},
        {{"text/html", "text/plain;charset=UTF-8"}, "text/plain;charset=UTF-8"},
        {{"image/png", "text/html", "TEXT", "text/plain;charset=utf-16"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(typesOf(c.offered).textType(), c.chosen) << ::testing::PrintToString(c.offered);
}

TEST(OfferedMimeTypesTest, NoticesThePasswordManagerHintOnly) {
    EXPECT_TRUE(typesOf({"text/plain", "x-kde-passwordManagerHint"}).carriesPasswordManagerHint());
    // A longer name that merely resembles the hint must not count as one.
    EXPECT_FALSE(
        typesOf({"text/plain", "x-kde-passwordmanagerhint-other"}).carriesPasswordManagerHint());
}

TEST(OfferedMimeTypesTest, OnlyStringIsLatin1) {
    EXPECT_TRUE(OfferedMimeTypes::isLatin1("STRING"));
    EXPECT_FALSE(OfferedMimeTypes::isLatin1("UTF8_STRING"));
    EXPECT_FALSE(OfferedMimeTypes::isLatin1("text/plain"));
}

} // namespace
} // namespace stamplet
