// The recognizer and the display text take short cuts for the common shapes; here they must give
// exactly the answers of the plain ReferenceEpochParser over generated texts: every format at
// the edges of the window and of each millisecond, random instants, and the same texts mutated
// into near misses (other bytes, wrong case, invalid UTF-8, whitespace of every kind).
#include "ReferenceEpochParser.h"
#include "core/EpochParser.h"
#include "core/IsoText.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace stamplet {
namespace {

using namespace std::string_literals;

constexpr std::int64_t firstMillisecond = 978307200000; // 2001-01-01T00:00:00.000Z
constexpr std::int64_t lastMillisecond = 4102444799999; // 2099-12-31T23:59:59.999Z
constexpr std::int64_t twitterEpoch = 1288834974657;    // Snowflake ids count from here
constexpr std::int64_t gregorianToUnixTicks = 122192928000000000;

// A fixed seed: a failure names a text that the next run makes again.
class Generator {
public:
    std::uint64_t below(std::uint64_t bound) { return engine_() % bound; }
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename Items> const auto& pick(const Items& items) {
        return items[below(std::size(items))];
    }

private:
    std::mt19937_64 engine_{20231114};
};

std::string padded(std::uint64_t value, std::size_t width, unsigned radix = 10) {
    static constexpr std::string_view digits = "0123456789abcdef";
    std::string text(width, '0');
    for (std::size_t index = width; index-- > 0 && value != 0; value /= radix)
        text[index] = digits[value % radix];
    return text;
}

std::string randomDigits(Generator& random, std::size_t count, std::string_view alphabet) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += alphabet[random.below(alphabet.size())];
    return text;
}

std::string mixCase(Generator& random, std::string text) {
    for (char& character : text)
        if (random.chance(50) && character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    return text;
}

std::string ulidTime(std::uint64_t milliseconds) {
    std::string text(10, '0');
    for (std::size_t index = 10; index-- > 0; milliseconds >>= 5U)
        text[index] = EpochParser::ulidAlphabet[milliseconds & 31U];
    return text;
}

// Sixteen characters after the time of a ULID, some of them spelled with characters that
// upper-case into one or two letters of the alphabet (U+017F, U+00DF, U+FB06).
std::string ulidTailWithUpperCasing(Generator& random) {
    const std::string_view spellings[][2] = {
        {"\xC5\xBF", "S"}, {"\xC3\x9F", "SS"}, {"\xEF\xAC\x86", "ST"}};
    const auto percent = static_cast<unsigned>(random.below(101)); // texts of 26 to 42 bytes
    std::string tail;
    std::size_t letters = 0;
    while (letters < 16) {
        const auto& [spelling, upperCase] = random.pick(spellings);
        if (random.chance(percent) && letters + upperCase.size() <= 16) {
            tail += spelling;
            letters += upperCase.size();
        } else {
            tail += EpochParser::ulidAlphabet[random.below(32)];
            ++letters;
        }
    }
    return tail;
}

std::string hyphenated(const std::string& hex) {
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

constexpr std::string_view hexDigits = "0123456789abcdef";
constexpr std::string_view decimalDigits = "0123456789";

// Every form that can carry the given millisecond, with random digits where the form has room.
std::vector<std::string> formsOf(std::int64_t milliseconds, Generator& random) {
    const auto count = static_cast<std::uint64_t>(milliseconds);
    const std::uint64_t seconds = count / 1000;
    std::vector<std::string> forms = {
        padded(seconds, 10),
        padded(count, 13),
        padded(count * 1000 + random.below(1000), 16),
        padded(seconds, 10) + "." + padded(count % 1000, 3),
        padded(seconds, 10) + "." + randomDigits(random, 1 + random.below(25), decimalDigits),
        mixCase(random, padded(seconds, 8, 16) + randomDigits(random, 16, hexDigits)),
        mixCase(random, ulidTime(count) + randomDigits(random, 16, EpochParser::ulidAlphabet)),
        mixCase(random, ulidTime(count)) + ulidTailWithUpperCasing(random),
        mixCase(random,
                hyphenated(padded(count, 12, 16) + "7" + randomDigits(random, 19, hexDigits))),
    };
    const std::uint64_t ticks = count * 10000 + random.below(10000) + gregorianToUnixTicks;
    const std::string tickHex = padded(ticks, 15, 16);
    forms.push_back(
        mixCase(random, hyphenated(tickHex.substr(7, 8) + tickHex.substr(3, 4) + "1" +
                                   tickHex.substr(0, 3) + randomDigits(random, 16, hexDigits))));
    forms.push_back(mixCase(random, hyphenated(tickHex.substr(0, 12) + "6" + tickHex.substr(12, 3) +
                                               randomDigits(random, 16, hexDigits))));
    if (milliseconds >= twitterEpoch) {
        const std::uint64_t snowflake = ((count - twitterEpoch) << 22U) | random.below(1U << 22U);
        forms.push_back(std::to_string(snowflake));
        forms.push_back(padded(snowflake, 17 + random.below(3)));
    }
    forms.push_back(padded(count * 1000000 + random.below(1000000), 19));
    return forms;
}

// Pieces that a near miss is made of: every byte class the formats look at, the letters that
// Crockford's alphabet leaves out, characters that upper-case into letters, whitespace that is
// trimmed and blanks that are not, and broken UTF-8.
// The single bytes first ("\0" among them), then the characters of several bytes.
const std::string singleBytes =
    "0179afgAFZiluoILUO.-+e \t\n\r/:@`{\x7F\x80\xBF\xC0\xC2\xFF"s + '\0';

std::vector<std::string> makePieces() {
    std::vector<std::string> made;
    for (const char byte : singleBytes)
        made.emplace_back(1, byte);
    for (const char* character : {
             "\xC2\xA0",     // no-break space
             "\xC2\x85",     // next line
             "\xE3\x80\x80", // ideographic space
             "\xE2\x80\x8B", // zero-width space, not trimmed
             "\xEF\xBB\xBF", // byte order mark, not trimmed
             "\xC3\x9F",     // sharp s, upper-cases to SS
             "\xC5\xBF",     // long s, upper-cases to S
             "\xC4\xB1",     // dotless i, upper-cases to I
             "\xEF\xAC\x80", // ligature ff
             "\xEF\xAC\x86", // ligature st
             "\xC1\x93",     // overlong S
             "\xE0\x82\xA0", // overlong no-break space
             "\xED\xA0\x80", // surrogate
         })
        made.emplace_back(character);
    return made;
}

const std::vector<std::string> pieces = makePieces();

const std::vector<std::string> whitespace = {
    " ",
    "\t",
    "\r\n",
    "\v\f",
    "\xC2\xA0",
    "\xC2\x85",
    "\xE1\x9A\x80",
    "\xE2\x80\x83",
    "\xE2\x80\xA8",
    "\xE2\x80\xAF",
    "\xE3\x80\x80",
};

std::string mutated(std::string text, Generator& random) {
    const std::uint64_t changes = 1 + random.below(3);
    for (std::uint64_t change = 0; change < changes; ++change) {
        const std::size_t place = random.below(text.size() + 1);
        switch (random.below(7)) {
        case 0: // another byte or character in place of one
            if (place < text.size())
                text.replace(place, 1, random.pick(pieces));
            break;
        case 1:
            text.insert(place, random.pick(pieces));
            break;
        case 2:
            if (place < text.size())
                text.erase(place, 1);
            break;
        case 3: // the other case of every letter
            for (char& character : text)
                if ((character | 0x20) >= 'a' && (character | 0x20) <= 'z')
                    character = static_cast<char>(character ^ 0x20);
            break;
        case 4:
            text = random.pick(whitespace) + text + random.pick(whitespace);
            break;
        case 5:
            text.resize(place);
            break;
        default: // a character that upper-cases into letters, for ULIDs
            if (place < text.size())
                text.replace(place, random.chance(50) ? 1 : 2, random.pick(pieces));
            break;
        }
    }
    return text;
}

// Returns whether the text was recognised, so that a generator gone wrong shows.
bool expectAgreement(const std::string& text) {
    const auto expected = ReferenceEpochParser::parse(text);
    const auto parsed = EpochParser::parse(text);
    EXPECT_EQ(parsed, expected) << testing::PrintToString(text);
    if (parsed && expected) {
        EXPECT_EQ(isoString(*parsed), ReferenceEpochParser::isoString(*expected))
            << testing::PrintToString(text);
    }
    return expected.has_value();
}

std::vector<std::int64_t> edgeMilliseconds() {
    std::vector<std::int64_t> edges;
    for (const std::int64_t edge :
         {firstMillisecond, lastMillisecond + 1, twitterEpoch, std::int64_t{2160495055107},
          std::int64_t{1700000000000}, std::int64_t{4294967296000}, std::int64_t{1000000000000},
          std::int64_t{9999999999000}})
        for (const std::int64_t step : {-1001, -1000, -999, -1, 0, 1, 999, 1000})
            edges.push_back(edge + step);
    return edges;
}

TEST(EpochParserAgreementTest, EveryFormAtTheEdgesAndAtRandomInstants) {
    Generator random;
    std::vector<std::int64_t> instants = edgeMilliseconds();
    for (int index = 0; index < 3000; ++index)
        instants.push_back(firstMillisecond - 100000000000 +
                           static_cast<std::int64_t>(
                               random.below(lastMillisecond - firstMillisecond + 200000000000)));
    std::size_t forms = 0;
    std::size_t recognised = 0;
    for (const std::int64_t milliseconds : instants) {
        for (const std::string& form : formsOf(milliseconds, random)) {
            ++forms;
            recognised += expectAgreement(form) ? 1 : 0;
        }
    }
    EXPECT_GT(recognised, forms / 2);
}

TEST(EpochParserAgreementTest, NearMissesOfEveryForm) {
    Generator random;
    for (int index = 0; index < 4000; ++index) {
        const auto milliseconds =
            firstMillisecond +
            static_cast<std::int64_t>(random.below(lastMillisecond - firstMillisecond + 1));
        for (const std::string& form : formsOf(milliseconds, random))
            for (int variant = 0; variant < 4; ++variant)
                expectAgreement(mutated(form, random));
    }
}

TEST(EpochParserAgreementTest, TextsMadeOfThePieces) {
    Generator random;
    for (int index = 0; index < 100000; ++index) {
        std::string text;
        const std::uint64_t length = random.below(60);
        while (text.size() < length)
            text +=
                random.chance(80) ? std::string(1, random.pick(hexDigits)) : random.pick(pieces);
        expectAgreement(text);
    }
}

// Instants anywhere, also outside the window, before 1970 and past 9999, the way callers other
// than the recognizer may build them.
TEST(EpochParserAgreementTest, DisplayTextOfAnyInstant) {
    Generator random;
    std::vector<double> instants = {0.0,
                                    -0.0,
                                    -0.0005,
                                    4294967295.9995,
                                    4294967296.0,
                                    4102444800.0,
                                    4107542400.0,
                                    951782400.0,
                                    1e300,
                                    -1e300,
                                    std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::nextafter(0.0, -1.0),
                                    std::nextafter(4294967296.0, 0.0),
                                    std::nextafter(4102444800.0, 0.0)};
    for (int index = 0; index < 50000; ++index) {
        const auto milliseconds = static_cast<std::int64_t>(random.below(5000000000000)) -
                                  (random.chance(10) ? 1000000000000 : 0);
        instants.push_back(static_cast<double>(milliseconds) / 1000.0);
        instants.push_back(static_cast<double>(milliseconds * 1000 +
                                               static_cast<std::int64_t>(random.below(1000))) /
                           1000000.0);
        instants.push_back(std::ldexp(static_cast<double>(random.below(1U << 30U)),
                                      static_cast<int>(random.below(40)) - 10));
    }
    char text[maxIsoStringWithOffsetLength];
    for (const double instant : instants) {
        for (const bool hasSubSecond : {false, true}) {
            const ParsedEpoch parsed{instant, hasSubSecond};
            ASSERT_EQ(std::string_view(text, writeIsoString(parsed, text)),
                      ReferenceEpochParser::isoString(parsed))
                << instant;
            const int offset = static_cast<int>(random.below(28 * 3600)) - 14 * 3600;
            ASSERT_EQ(std::string_view(text, writeIsoStringWithOffset(parsed, offset, text)),
                      ReferenceEpochParser::isoStringWithOffset(parsed, offset))
                << instant << " at " << offset;
        }
    }
}

} // namespace
} // namespace stamplet
