#include "app/cli/BoundedLine.h"

#include "core/UnicodeWhitespace.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::string_literals;

// What decode must see of a line, from the whole line in memory: the line itself up to the
// bound, else the value between the whitespace the recognizer trims, if that fits.
std::optional<std::string> expectedText(const std::string& line, std::size_t bound) {
    if (line.size() <= bound)
        return line;
    const std::string_view value = UnicodeWhitespace::trim(line);
    if (value.size() > bound)
        return std::nullopt;
    return std::string(value);
}

// The line fed in parts that end at the given offsets.
std::optional<std::string> keptText(BoundedLine& kept, const std::string& line,
                                    const std::vector<std::size_t>& cuts) {
    kept.clear();
    std::size_t start = 0;
    for (const std::size_t cut : cuts) {
        kept.append(std::string_view(line).substr(start, cut - start));
        start = cut;
    }
    kept.append(std::string_view(line).substr(start));
    const auto text = kept.text();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

TEST(BoundedLineTest, KeepsShortLinesWholeAndLongLinesByTheirValue) {
    struct Case {
        const char* name;
        std::string line;
        std::optional<std::string> text;
    };
    const std::string value = "1700000000";
    const Case cases[] = {
        {"short line kept with its whitespace", "  " + value + " ", "  " + value + " "},
        {"exactly the bound", std::string(6, ' ') + value, std::string(6, ' ') + value},
        {"spaces before", std::string(100000, ' ') + value, value},
        {"spaces after", value + std::string(100000, ' '), value},
        {"tabs, CR and Unicode spaces around",
         "\t\xC2\xA0\xE3\x80\x80"s + std::string(50, ' ') + value + "\xE2\x80\xA8\r", value},
        {"only whitespace", std::string(1000, ' ') + "\xE2\x80\x89", ""},
        {"value longer than the bound", std::string(17, '1'), std::nullopt},
        {"whitespace inside that does not fit", value + std::string(10, ' ') + "1", std::nullopt},
        {"whitespace inside that fits", " " + value + "  1" + std::string(20, ' '), value + "  1"},
        {"a format character is no whitespace", "\xE2\x80\x8B"s + std::string(20, ' ') + value,
         std::nullopt},
        {"invalid bytes are no whitespace", std::string(20, ' ') + "\xFF" + value, "\xFF" + value},
        {"a character cut off at the end", std::string(20, ' ') + value + "\xE3\x80",
         value + "\xE3\x80"},
    };
    BoundedLine kept(16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(expectedText(c.line, 16), c.text); // the cases mean what they say
        EXPECT_EQ(keptText(kept, c.line, {}), c.text);
        // A character split between two parts, at every place.
        for (std::size_t cut = 1; cut < c.line.size() && cut < 64; ++cut)
            EXPECT_EQ(keptText(kept, c.line, {cut}), c.text) << "cut at " << cut;
    }
}

// Random lines of whitespace (ASCII and Unicode), digits, format characters and broken UTF-8,
// around the bound, in random parts: what is kept is what the recognizer would read of the
// whole line.
TEST(BoundedLineTest, AgreesWithTrimmingTheWholeLineHoweverItIsCut) {
    const std::vector<std::string> pieces = {" ",
                                             "\t",
                                             "\r",
                                             "\xC2\xA0",
                                             "\xE3\x80\x80",
                                             "\xE2\x80\xA9",
                                             "\xC2\x85",
                                             "\xE2\x80\x8B",
                                             "\xEF\xBB\xBF",
                                             "1",
                                             "7",
                                             "x",
                                             "\xFF",
                                             "\xE3\x80",
                                             "\xC2",
                                             "\x80",
                                             "\xF0\x9F\x98",
                                             "\xF0\x9F\x98\x80"};
    constexpr std::size_t bound = 24;
    std::mt19937 random(20);
    BoundedLine kept(bound);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const std::size_t length = random() % (3 * bound);
        // Long runs of one piece, as real padding comes.
        while (line.size() < length) {
            const std::string& piece = pieces[random() % pieces.size()];
            for (std::size_t repeat = 1 + random() % 12; repeat > 0; --repeat)
                line += piece;
        }
        std::vector<std::size_t> cuts;
        for (std::size_t at = 0; !line.empty() && (at += 1 + random() % 9) < line.size();)
            cuts.push_back(at);
        ASSERT_EQ(keptText(kept, line, cuts), expectedText(line, bound)) << "round " << round;
    }
}

} // namespace
} // namespace stamplet
