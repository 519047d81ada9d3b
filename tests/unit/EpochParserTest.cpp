/*
 * Pins down which texts EpochParser::parse accepts and which instant, flag and kind it gives them.
 * Many tests are tables of literal texts: expectRecognised parses a row and compares its
 * isoString, while expectRefused wants no value at all. Accepted instants lie between
 * 2001-01-01T00:00:00Z and 2099-12-31T23:59:59Z, both included, and the tables hold rows on both
 * sides of those edges. The later tests compare whole ParsedEpoch values, the other readings of
 * ambiguous digits and the names of the kinds, and finish with very long texts.
 */
#include "core/EpochParser.h"

#include "core/IsoText.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stamplet {
namespace {

using namespace std::string_literals;

// UTF-8 spellings of the characters the cases need. Kept as separate strings because a hex
// escape in a literal would swallow a digit that follows it.
const std::string noBreakSpace = "\xC2\xA0";                // U+00A0, space separator
const std::string nextLine = "\xC2\x85";                    // U+0085
const std::string ogham = "\xE1\x9A\x80";                   // U+1680, space separator
const std::string emSpace = "\xE2\x80\x83";                 // U+2003
const std::string lineSeparator = "\xE2\x80\xA8";           // U+2028
const std::string paragraphSeparator = "\xE2\x80\xA9";      // U+2029
const std::string narrowNoBreak = "\xE2\x80\xAF";           // U+202F
const std::string mathSpace = "\xE2\x81\x9F";               // U+205F
const std::string ideographicSpace = "\xE3\x80\x80";        // U+3000
// This and the next two are invisible but lack Unicode's White_Space property, so next to a number
// they get the text refused instead of being trimmed.
const std::string zeroWidthSpace = "\xE2\x80\x8B";          // U+200B, a format character
const std::string byteOrderMark = "\xEF\xBB\xBF";           // U+FEFF
const std::string mongolianVowelSeparator = "\xE1\xA0\x8E"; // U+180E
const std::string sharpS = "\xC3\x9F";                      // U+00DF -> "SS"
const std::string dotlessI = "\xC4\xB1";                    // U+0131 -> "I"
const std::string longS = "\xC5\xBF";                       // U+017F -> "S"
const std::string ligatureFF = "\xEF\xAC\x80";              // U+FB00 -> "FF"
const std::string ligatureFI = "\xEF\xAC\x81";              // U+FB01 -> "FI"
const std::string ligatureFL = "\xEF\xAC\x82";              // U+FB02 -> "FL"
const std::string ligatureFFI = "\xEF\xAC\x83";             // U+FB03 -> "FFI"
const std::string ligatureFFL = "\xEF\xAC\x84";             // U+FB04 -> "FFL"
const std::string ligatureLongST = "\xEF\xAC\x85";          // U+FB05 -> "ST"
const std::string ligatureST = "\xEF\xAC\x86";              // U+FB06 -> "ST"
const std::string capitalSharpS = "\xE1\xBA\x9E";           // U+1E9E, stays itself
// Lower-cases to an ordinary k but upper-cases to itself, so a comparison that folds case by
// lowering would take it for the K of a ULID.
const std::string kelvinSign = "\xE2\x84\xAA";              // U+212A, looks like K
// Compatibility normalization would turn it into a plain A; upper-casing does not, so a ULID
// spelled with it is refused.
const std::string fullwidthA = "\xEF\xBC\xA1";              // U+FF21

// Serves pieces of several bytes, which the std::string(count, character) constructor cannot
// repeat. Zero times gives an empty string.
std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t index = 0; index < times; ++index)
        text += piece;
    return text;
}

// Spells ASCII digits as U+0660 to U+0669, two bytes each: '5' becomes D9 A5. The sum is made as
// an int and cast back, which gives the right byte whether char is signed or not. The input must
// hold nothing but ASCII digits, or the second byte leaves that range.
std::string arabicIndicDigits(const std::string& asciiDigits) {
    std::string text;
    for (const char digit : asciiDigits) {
        text += '\xD9';
        text += static_cast<char>('\xA0' + (digit - '0'));
    }
    return text;
}

// Does the same for U+FF10 to U+FF19, three bytes each: '7' becomes EF BC 97, and ten digits take
// 30 bytes.
std::string fullwidthDigits(const std::string& asciiDigits) {
    std::string text;
    for (const char digit : asciiDigits) {
        text += "\xEF\xBC";
        text += static_cast<char>('\x90' + (digit - '0'));
    }
    return text;
}

// One row of a table. The name shows up in the trace of a failure, and iso checks the instant and
// the sub-second flag together, because a whole second is shown as 20Z without the flag and as
// 20.000Z with it.
struct RecognisedCase {
    const char* name;
    std::string text;
    std::string iso;
};

// Each table runs as one test: a process per case would cost more than the cases themselves.
void expectRecognised(const std::vector<RecognisedCase>& cases) {
    for (const auto& [name, text, iso] : cases) {
        SCOPED_TRACE(name);
        const auto parsed = EpochParser::parse(text);
        // EXPECT with a guard instead of ASSERT: a fatal failure would leave the function and skip
        // the remaining rows.
        EXPECT_TRUE(parsed.has_value());
        if (parsed) {
            EXPECT_EQ(isoString(*parsed), iso);
        }
    }
}

// The first ten characters are the time in base 32: 01HF7YAT00 is 1700000000000 ms. The other
// sixteen are arbitrary letters of the alphabet and do not affect the result.
const std::string ulid1700 = "01HF7YAT00ABCDEFGHJKMNPQRS";
const std::string ulid1700Lower = "01hf7yat00abcdefghjkmnpqrs";

// The number of digits picks the unit: 10 are seconds, 13 milliseconds, 16 microseconds. A point
// makes it seconds with a fraction, whatever the total length. The display cuts off and never
// rounds up, so .9999 shows .999. For 2160495055107 the nearest double to 2160495055.107,
// multiplied by 1000 again, lands just below the whole count, and plain truncation would show
// .106.
TEST(EpochParserTest, DecimalIsRecognised) {
    expectRecognised(
        {RecognisedCase{"seconds", "1700000000", "2023-11-14T22:13:20Z"},
         RecognisedCase{"fraction", "1700000000.5", "2023-11-14T22:13:20.500Z"},
         // As long as a millisecond or microsecond count, but with a point.
         RecognisedCase{"fractionOfThirteenCharacters", "1700000000.12",
                        "2023-11-14T22:13:20.120Z"},
         RecognisedCase{"fractionOfSixteenCharacters", "1700000000.12345",
                        "2023-11-14T22:13:20.123Z"},
         RecognisedCase{"longFractionTruncates", "1700000000.9999", "2023-11-14T22:13:20.999Z"},
         RecognisedCase{"milliseconds", "1700000000123", "2023-11-14T22:13:20.123Z"},
         RecognisedCase{"microseconds", "1700000000123456", "2023-11-14T22:13:20.123Z"},
         RecognisedCase{"millisecondsOnWholeSecond", "1700000000000", "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"leadingZeroMinimum", "0978307200", "2001-01-01T00:00:00Z"},
         RecognisedCase{"maximum", "4102444799", "2099-12-31T23:59:59Z"},
         RecognisedCase{"maximumInMilliseconds", "4102444799000", "2099-12-31T23:59:59.000Z"},
         RecognisedCase{"maximumInMicroseconds", "4102444799000000", "2099-12-31T23:59:59.000Z"},
         RecognisedCase{"maximumWithZeroFraction", "4102444799.000", "2099-12-31T23:59:59.000Z"},
         RecognisedCase{"millisecondCountThatMultipliesBackShort", "2160495055107",
                        "2038-06-18T17:30:55.107Z"},
         RecognisedCase{"leapDay", "1709164800", "2024-02-29T00:00:00Z"},
         RecognisedCase{"endOfLeapYear", "1735689599", "2024-12-31T23:59:59Z"}});
}

// Trimming has to come before any test of length or shape, and it works on whole characters, not
// bytes. The last row puts 1,048,576 spaces before the ten digits and 3,000 bytes of ideographic
// spaces after them.
TEST(EpochParserTest, SurroundingWhitespaceIsTrimmed) {
    expectRecognised(
        {RecognisedCase{"spacesAndLineFeed", "  1700000000\n", "2023-11-14T22:13:20Z"},
         RecognisedCase{"crlf", "1700000000\r\n", "2023-11-14T22:13:20Z"},
         RecognisedCase{"asciiControls", "\t\v\f\r\n1700000000\t\v\f\r\n", "2023-11-14T22:13:20Z"},
         RecognisedCase{"noBreakSpaceAfter", "1700000000" + noBreakSpace, "2023-11-14T22:13:20Z"},
         RecognisedCase{"nextLineBefore", nextLine + "1700000000", "2023-11-14T22:13:20Z"},
         RecognisedCase{"lineAndParagraphSeparators",
                        lineSeparator + "1700000000" + paragraphSeparator, "2023-11-14T22:13:20Z"},
         RecognisedCase{"ideographicSpace", ideographicSpace + "1700000000" + ideographicSpace,
                        "2023-11-14T22:13:20Z"},
         RecognisedCase{"otherSpaceSeparators",
                        ogham + emSpace + narrowNoBreak + "1700000000" + mathSpace + emSpace,
                        "2023-11-14T22:13:20Z"},
         RecognisedCase{"aroundUuid", " \t018bcfe5-6800-7abc-8def-0123456789ab\r\n",
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"megabyteOfWhitespace",
                        std::string(1 << 20, ' ') + "1700000000" + repeat(ideographicSpace, 1000),
                        "2023-11-14T22:13:20Z"}});
}

// The first eight of the 24 hex digits are whole seconds, so no fraction is shown: 6553f100 is
// 1700000000. A text of 24 decimal digits is still read as hex: 60000000 gives 1610612736, in
// 2021. The maximum, f48656ff, does not fit a signed 32-bit integer, so the seconds need a wider
// or unsigned type.
TEST(EpochParserTest, ObjectIdIsRecognised) {
    expectRecognised(
        {RecognisedCase{"lowerCase", "6553f1000000000000000000", "2023-11-14T22:13:20Z"},
         RecognisedCase{"upperCase", "6553F1000000000000000000", "2023-11-14T22:13:20Z"},
         RecognisedCase{"minimum", "3a4fc880" + std::string(16, '0'), "2001-01-01T00:00:00Z"},
         RecognisedCase{"maximum", "f48656ff" + std::string(16, '0'), "2099-12-31T23:59:59Z"},
         RecognisedCase{"decimalDigitsOnly", "600000000000000000000000", "2021-01-14T08:25:36Z"},
         RecognisedCase{"tailIsIgnored", "6553f100ffffffffFFFFFFFF", "2023-11-14T22:13:20Z"}});
}

// Length is counted in letters after upper-casing, not in bytes: 24 letters and a sharp s make 26,
// and the row with sixteen long s takes 42 bytes for its 26 letters. Digits alone are a valid ULID
// too: 0170000000 is 39 * 32^7 = 1340029796352 ms, in 2012. The maximum row ends its time in R;
// the next character, S, is one millisecond more and is refused further down.
TEST(EpochParserTest, UlidIsRecognised) {
    expectRecognised(
        {RecognisedCase{"upperCase", ulid1700, "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"lowerCase", ulid1700Lower, "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"mixedCase", "01Hf7yAT00aBcDeFgHjKmNpQrS", "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"allDigits", "01700000000000000000000000", "2012-06-18T14:29:56.352Z"},
         RecognisedCase{"millisecondCountThatMultipliesBackShort", "01YW3RMM83ABCDEFGHJKMNPQRS",
                        "2038-06-18T17:30:55.107Z"},
         RecognisedCase{"minimum", "00WF3TED00ABCDEFGHJKMNPQRS", "2001-01-01T00:00:00.000Z"},
         RecognisedCase{"maximum", "03QCPC7N0RABCDEFGHJKMNPQRS", "2099-12-31T23:59:59.000Z"},
         // Full upper-casing: characters that become several letters count as several.
         RecognisedCase{"sharpSBecomesTwoLetters", "01HF7YAT00ABCDEFGHJKMNPQ" + sharpS,
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"longSBecomesOneLetter", "01HF7YAT00ABCDEFGHJKMNPQR" + longS,
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"ligatureFF", "01HF7YAT00ABCDE" + ligatureFF + "HJKMNPQRS",
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"ligatureLongST", "01HF7YAT00ABCDEFGHJKMNPQ" + ligatureLongST,
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"ligatureST", "01HF7YAT00ABCDEFGHJKMNPQ" + ligatureST,
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"longSInTimePart", "01HF7YAT00" + repeat(longS, 16),
                        "2023-11-14T22:13:20.000Z"}});
}

// Version 7 starts with 48 bits of milliseconds: 018bcfe56800 is 1700000000000. Versions 1 and 6
// count 100 ns ticks from 1582-10-15 and hold the same digits in a different order:
// 04c29687-833b-11ee and 1ee833b0-4c29-6687 both give the tick count 1ee833b04c29687 once the
// version digit is taken out. The variant digits do not matter, as the row with 0000 in their
// place shows.
TEST(EpochParserTest, UuidIsRecognised) {
    expectRecognised(
        {RecognisedCase{"version7", "018bcfe5-6800-7abc-8def-0123456789ab",
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"version7UpperCase", "018BCFE5-6800-7ABC-8DEF-0123456789AB",
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"version7MixedCase", "018bCfE5-6800-7aBc-8DeF-0123456789aB",
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"version7MultipliesBackShort", "01f7078a-5103-7abc-8def-0123456789ab",
                        "2038-06-18T17:30:55.107Z"},
         RecognisedCase{"version1", "04c29687-833b-11ee-8def-0123456789ab",
                        "2023-11-14T22:13:20.123Z"},
         RecognisedCase{"version6", "1ee833b0-4c29-6687-8def-0123456789ab",
                        "2023-11-14T22:13:20.123Z"},
         // Made at exactly 1700000000001 ms: rounding the whole tick count to a double first
         // would show .000.
         RecognisedCase{"version1AtExactMillisecond", "04afe710-833b-11ee-8def-0123456789ab",
                        "2023-11-14T22:13:20.001Z"},
         RecognisedCase{"version6AtExactMillisecond", "1ee833b0-4afe-6710-8def-0123456789ab",
                        "2023-11-14T22:13:20.001Z"},
         RecognisedCase{"version1AtExactSecond", "04afc000-833b-11ee-8def-0123456789ab",
                        "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"version1UpperCaseVariantIgnored", "04AFE710-833B-11EE-0000-0123456789AB",
                        "2023-11-14T22:13:20.001Z"}});
}

// Texts of 17 to 19 digits. The value shifted right by 22 bits is a count of milliseconds from
// 1288834974657: 10000000000000000 gives 2384185791, hence 1291219160448 ms. Leading zeros count
// as digits, so a value of one is accepted when padded to 17 and shows the epoch itself. The
// largest row exceeds a signed 64-bit integer and needs an unsigned one.
TEST(EpochParserTest, SnowflakeIsRecognised) {
    expectRecognised(
        {RecognisedCase{"nineteenDigits", "1724551110456246272", "2023-11-14T22:13:20.000Z"},
         RecognisedCase{"valueOneIsTheEpoch", "00000000000000001", "2010-11-04T01:42:54.657Z"},
         RecognisedCase{"seventeenDigits", "10000000000000000", "2010-12-01T15:59:20.448Z"},
         RecognisedCase{"largest", "9999999999999999999", "2086-05-23T19:32:45.672Z"},
         RecognisedCase{"nanosecondCountIsReadAsSnowflake", "1700000000000000000",
                        "2023-09-08T04:15:59.129Z"},
         RecognisedCase{"multipliesBackShort", "3656007362071756800", "2038-06-18T17:30:55.107Z"}});
}

// Here text has to be a std::string: some rows contain a NUL byte, at which a plain C string would
// end.
struct RefusedCase {
    const char* name;
    std::string text;
};

void expectRefused(const std::vector<RefusedCase>& cases) {
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(EpochParser::parse(text).has_value());
    }
}

// Nothing is left after trimming, and an empty text is no instant.
TEST(EpochParserTest, BlankIsRefused) {
    expectRefused({RefusedCase{"empty", ""}, RefusedCase{"threeSpaces", "   "},
                   RefusedCase{"lineFeedAndTab", "\n\t"},
                   RefusedCase{"onlyUnicodeSpaces", noBreakSpace + ideographicSpace}});
}

// Lengths that belong to no unit, such as 11, 12, 14 or 15 digits, are refused rather than guessed
// at. The upper edge is the second 4102444799 itself: .000 after it is accepted above, .001 is
// not. In the NUL rows the s suffix keeps the bytes after the NUL, and the literal is split
// because "\00000" would be read as an octal escape. The nulInside text has ten bytes, as long as
// a count of seconds.
TEST(EpochParserTest, DecimalIsRefused) {
    expectRefused(
        {RefusedCase{"innerSpace", "1700 000000"},
         RefusedCase{"elevenDigits", "17000000001"},
         RefusedCase{"twelveDigits", "170000000012"},
         RefusedCase{"fourteenDigits", "17000000001234"},
         RefusedCase{"fifteenDigits", "170000000012345"},
         RefusedCase{"plusSign", "+1700000000"},
         RefusedCase{"minusSign", "-1700000000"},
         RefusedCase{"exponent", "1.7e9"},
         RefusedCase{"pointWithoutFraction", "1700000000."},
         RefusedCase{"fractionWithoutInteger", ".5"},
         RefusedCase{"nineIntegerDigits", "170000000.5"},
         RefusedCase{"elevenIntegerDigits", "17000000000.5"},
         RefusedCase{"twoPoints", "1700000000.5.5"},
         RefusedCase{"fractionExponent", "1700000000.5e1"},
         RefusedCase{"thousandsSeparators", "1,700,000,000"},
         RefusedCase{"beforeMinimum", "0978307199"},
         RefusedCase{"afterMaximum", "4102444800"},
         RefusedCase{"fractionAfterMaximum", "4102444799.001"},
         RefusedCase{"millisecondAfterMaximum", "4102444799001"},
         RefusedCase{"microsecondAfterMaximum", "4102444799000001"},
         RefusedCase{"arabicIndicDigits", arabicIndicDigits("1700000000")},
         RefusedCase{"fullwidthDigits", fullwidthDigits("1700000000")},
         RefusedCase{"fullwidthMilliseconds", fullwidthDigits("1700000000000")},
         RefusedCase{"nonAsciiFraction", "1700000000." + arabicIndicDigits("5")},
         RefusedCase{"nonAsciiInteger", arabicIndicDigits("1") + "700000000.5"},
         RefusedCase{"zeroWidthSpaceIsNotTrimmed", zeroWidthSpace + "1700000000"},
         RefusedCase{"byteOrderMarkIsNotTrimmed", byteOrderMark + "1700000000"},
         RefusedCase{"mongolianVowelSeparatorIsNotTrimmed", "1700000000" + mongolianVowelSeparator},
         RefusedCase{"nulByte", "1700000000\0"s},
         RefusedCase{"nulInside", "17000\0"
                                  "0000"s},
         RefusedCase{"twentyDigits", "17000000000000000000"}});
}

// A lenient decoder would accept several of these: C0 A0 decodes to a space, E0 82 A0 to U+00A0,
// C1 93 to S and E0 83 9F to U+00DF. UTF-8 allows just the shortest spelling of a character, so
// the whole text is refused instead of trimmed or upper-cased.
TEST(EpochParserTest, InvalidUtf8IsRefused) {
    expectRefused({RefusedCase{"strayContinuationByte", "1700000000\x80"},
                   RefusedCase{"loneLeadByte", "\xC2"
                                               "1700000000"},
                   RefusedCase{"truncatedNoBreakSpace", "1700000000\xC2"},
                   // Overlong and surrogate spellings of whitespace must not be trimmed.
                   RefusedCase{"overlongSpace", "\xC0\xA0"
                                                "1700000000"},
                   RefusedCase{"overlongNoBreakSpace", "1700000000\xE0\x82\xA0"},
                   RefusedCase{"surrogate", "1700000000\xED\xA0\x80"},
                   RefusedCase{"aboveUnicode", "1700000000\xF4\x90\x80\x80"},
                   RefusedCase{"continuationAfterSpace", "1700000000 \x80"},
                   RefusedCase{"ulidWithInvalidByte", "01HF7YAT00ABCDEFGHJKMNPQR\xFF"},
                   // An overlong "S" and an overlong sharp s must not upper-case to letters.
                   RefusedCase{"ulidWithOverlongLetter", "01HF7YAT00ABCDEFGHJKMNPQR\xC1\x93"},
                   RefusedCase{"ulidWithOverlongSharpS", "01HF7YAT00ABCDEFGHJKMNPQ\xE0\x83\x9F"}});
}

// With its prefix the hexPrefix row has 26 characters, the length of a ULID, and x is in that
// alphabet. It fails as a ULID because its time comes to about 3.2 * 10^13 ms, far past 2099.
// f4865700 is 4102444800, one second after the last accepted one.
TEST(EpochParserTest, ObjectIdIsRefused) {
    expectRefused({RefusedCase{"twentyThreeDigits", "6553f100000000000000000"},
                   RefusedCase{"twentyFiveDigits", "6553f10000000000000000000"},
                   RefusedCase{"hexPrefix", "0x6553f1000000000000000000"},
                   RefusedCase{"letterOutsideHex", "6553f100000000000000000g"},
                   RefusedCase{"beforeMinimum", "3a4fc87f" + std::string(16, '0')},
                   RefusedCase{"afterMaximum", "f4865700" + std::string(16, '0')},
                   RefusedCase{"largest", "ffffffff" + std::string(16, '0')}});
}

TEST(EpochParserTest, UlidIsRefused) {
    expectRefused(
        {RefusedCase{"letterI", "01HF7YAT00ABCDEFGHJKMNPQRI"},
         RefusedCase{"letterL", "01HF7YAT00ABCDEFGHJKMNPQRL"},
         RefusedCase{"letterO", "01HF7YAT00ABCDEFGHJKMNPQRO"},
         RefusedCase{"letterU", "01HF7YAT00ABCDEFGHJKMNPQRU"},
         RefusedCase{"lowerL", "01hf7yat00abcdefghjkmnpqrl"},
         RefusedCase{"hyphen", "01HF7YAT00-BCDEFGHJKMNPQRS"},
         RefusedCase{"twentyFive", "01HF7YAT00ABCDEFGHJKMNPQR"},
         RefusedCase{"twentySeven", "01HF7YAT00ABCDEFGHJKMNPQRST"},
         RefusedCase{"sharpSMakesTwentySeven", "01HF7YAT00ABCDEFGHJKMNPQR" + sharpS},
         RefusedCase{"dotlessIBecomesI", "01HF7YAT00ABCDEFGHJKMNPQR" + dotlessI},
         RefusedCase{"ligatureFIHasI", "01HF7YAT00ABCDEFGHJKMNPQ" + ligatureFI},
         RefusedCase{"ligatureFLHasL", "01HF7YAT00ABCDEFGHJKMNPQ" + ligatureFL},
         RefusedCase{"ligatureFFIHasI", "01HF7YAT00ABCDEFGHJKMNP" + ligatureFFI},
         RefusedCase{"ligatureFFLHasL", "01HF7YAT00ABCDEFGHJKMNP" + ligatureFFL},
         RefusedCase{"capitalSharpSStaysItself", "01HF7YAT00ABCDEFGHJKMNPQR" + capitalSharpS},
         RefusedCase{"kelvinSignIsNotK", "01HF7YAT00ABCDEFGHJ" + kelvinSign + "MNPQRS"},
         RefusedCase{"fullwidthLetter", "01HF7YAT00" + fullwidthA + "BCDEFGHJKMNPQRS"},
         RefusedCase{"zeroWidthSpaceInside", "01HF7YAT00ABCDEFGHJKMNPQR" + zeroWidthSpace + "S"},
         RefusedCase{"epochZero", "00000000000000000000000000"},
         RefusedCase{"largest", "7ZZZZZZZZZZZZZZZZZZZZZZZZZ"},
         RefusedCase{"afterMaximum", "03QCPC7N0SABCDEFGHJKMNPQRS"},
         RefusedCase{"beforeMinimum", "00WF3TECZZABCDEFGHJKMNPQRS"},
         RefusedCase{"fiftyThreeBytes", repeat(longS, 26) + "0"}});
}

// Of the versions tried here just 1, 6 and 7 are read as times; the others are refused even where
// the leading digits would make a plausible date. The hyphenMoved row keeps the usual 36
// characters, so the places of the hyphens have to be checked, not the length alone. Zero ticks in
// version 1 mean 1582, long before the window.
TEST(EpochParserTest, UuidIsRefused) {
    expectRefused({RefusedCase{"version4", "123e4567-e89b-42d3-a456-426614174000"},
                   RefusedCase{"version2", "123e4567-e89b-22d3-a456-426614174000"},
                   RefusedCase{"version3", "123e4567-e89b-32d3-a456-426614174000"},
                   RefusedCase{"version5", "123e4567-e89b-52d3-a456-426614174000"},
                   RefusedCase{"version0", "018bcfe5-6800-0abc-8def-0123456789ab"},
                   RefusedCase{"version8", "018bcfe5-6800-8abc-8def-0123456789ab"},
                   RefusedCase{"version9", "018bcfe5-6800-9abc-8def-0123456789ab"},
                   RefusedCase{"versionLetter", "018bcfe5-6800-aabc-8def-0123456789ab"},
                   RefusedCase{"noHyphens", "018bcfe568007abc8def0123456789ab"},
                   RefusedCase{"braces", "{018bcfe5-6800-7abc-8def-0123456789ab}"},
                   RefusedCase{"urn", "urn:uuid:018bcfe5-6800-7abc-8def-0123456789ab"},
                   RefusedCase{"hyphenMoved", "018bcfe56-800-7abc-8def-0123456789ab"},
                   RefusedCase{"nonHexDigit", "018bcfe5-6800-7abc-8def-0123456789ag"},
                   RefusedCase{"version7AllZero", "00000000-0000-7abc-8def-0123456789ab"},
                   RefusedCase{"version1Before2001", "00000000-0000-1000-8def-0123456789ab"},
                   RefusedCase{"version7After2099", "ffffffff-ffff-7abc-8def-0123456789ab"}});
}

// Twenty digits are refused although this value would fit an unsigned 64-bit integer: the limit is
// the number of digits. The last row has 17 characters but 34 bytes, and digits outside ASCII do
// not count.
TEST(EpochParserTest, SnowflakeIsRefused) {
    expectRefused({RefusedCase{"twentyDigits", "17245511104562462720"},
                   RefusedCase{"withLetter", "172455111045624627a"},
                   RefusedCase{"nonAscii", arabicIndicDigits("17245511104562462")}});
}

// Exact instants, not only their display.
TEST(EpochParserTest, RecordsCarryExactInstantFormatFlagAndKind) {
    using enum EpochKind;
    EXPECT_EQ(EpochParser::parse("  1700000000\n"),
              (ParsedEpoch{1700000000.0, false, unixSeconds}));
    EXPECT_EQ(EpochParser::parse("1700000000000"),
              (ParsedEpoch{1700000000.0, true, unixMilliseconds}));
    // Both ends belong to the window: these two texts are exactly minDate and maxDate.
    EXPECT_EQ(EpochParser::parse("0978307200"), (ParsedEpoch{EpochParser::minDate, false}));
    EXPECT_EQ(EpochParser::parse("4102444799"), (ParsedEpoch{EpochParser::maxDate, false}));
    EXPECT_EQ(EpochParser::parse("4102444799000"),
              (ParsedEpoch{EpochParser::maxDate, true, unixMilliseconds}));
    // The count is below 2^53 and converts to double exactly, so a single division gives the
    // correctly rounded seconds. Adding whole seconds and a separate fraction could end on a
    // neighbouring double, which this comparison would report.
    EXPECT_EQ(EpochParser::parse("1700000000123"),
              (ParsedEpoch{1700000000123 / 1000.0, true, unixMilliseconds}));
    EXPECT_EQ(EpochParser::parse("1700000000123456"),
              (ParsedEpoch{1700000000123456 / 1000000.0, true, unixMicroseconds}));
    // The record keeps more than the three decimals that are displayed. Doubles of this size lie
    // about 0.00000024 apart, and the parser has to find the same one as the compiler does for the
    // literal.
    EXPECT_EQ(EpochParser::parse("1700000000.123456789"),
              (ParsedEpoch{1700000000.123456789, true, unixSecondsWithFraction}));
    // The no-break space adds two bytes, so this ULID has 28 bytes before trimming.
    EXPECT_EQ(EpochParser::parse(ulid1700 + noBreakSpace), (ParsedEpoch{1700000000.0, true, ulid}));
}

// One text with the kind and display that parse should give it.
struct KindCase {
    const char* text;
    EpochKind kind;
    const char* iso;
    // Further kinds with their displays, in the order otherReadings() gives them; empty where the
    // text has a single meaning.
    std::vector<std::pair<EpochKind, const char*>> others;
};

// What each text is read as, and what else the same digits commonly mean.
TEST(EpochParserTest, ReportsTheKindAndTheOtherReadings) {
    using enum EpochKind;
    // Both snowflake kinds use the same shifted count and differ in the epoch added, Discord's
    // being 1420070400000. For 10000000000000000 the count is 2384185791, so Twitter's epoch gives
    // 1291219160448 ms in 2010 and Discord's 1422454585791 ms in 2015. A reading that falls
    // outside the window is left out, which is why 9999999999999999999 has no nanosecond reading.
    const KindCase cases[] = {
        {"1700000000", unixSeconds, "2023-11-14T22:13:20Z", {}},
        {"1700000000.5", unixSecondsWithFraction, "2023-11-14T22:13:20.500Z", {}},
        {"1700000000123", unixMilliseconds, "2023-11-14T22:13:20.123Z", {}},
        {"1700000000123456", unixMicroseconds, "2023-11-14T22:13:20.123Z", {}},
        {"6553f1000000000000000000", objectId, "2023-11-14T22:13:20Z", {}},
        {"01HF7YAT00ABCDEFGHJKMNPQRS", ulid, "2023-11-14T22:13:20.000Z", {}},
        {"04c29687-833b-11ee-8def-0123456789ab", uuidVersion1, "2023-11-14T22:13:20.123Z", {}},
        {"1ee833b0-4c29-6687-8def-0123456789ab", uuidVersion6, "2023-11-14T22:13:20.123Z", {}},
        {"018bcfe5-6800-7abc-8def-0123456789ab", uuidVersion7, "2023-11-14T22:13:20.000Z", {}},
        // Nanoseconds as Go, Prometheus and OpenTelemetry print them.
        {"1700000000000000000",
         snowflakeTwitter,
         "2023-09-08T04:15:59.129Z",
         {{unixNanoseconds, "2023-11-14T22:13:20.000Z"},
          {snowflakeDiscord, "2027-11-05T02:33:04.472Z"}}},
        {"1700000000123456789",
         snowflakeTwitter,
         "2023-09-08T04:15:59.159Z",
         {{unixNanoseconds, "2023-11-14T22:13:20.123Z"},
          {snowflakeDiscord, "2027-11-05T02:33:04.502Z"}}},
        // The example id of Discord's developer documentation.
        {"175928847299117063",
         snowflakeTwitter,
         "2012-03-03T13:01:20.453Z",
         {{snowflakeDiscord, "2016-04-30T11:18:25.796Z"}}},
        // 17 digits: Discord's epoch still falls inside the window, nanoseconds need 19 digits.
        {"10000000000000000",
         snowflakeTwitter,
         "2010-12-01T15:59:20.448Z",
         {{snowflakeDiscord, "2015-01-28T14:16:25.791Z"}}},
        // Past 2099 as nanoseconds (2286) and as a Discord id (2090 is inside).
        {"9999999999999999999",
         snowflakeTwitter,
         "2086-05-23T19:32:45.672Z",
         {{snowflakeDiscord, "2090-07-20T17:49:51.015Z"}}},
    };
    for (const KindCase& expected : cases) {
        SCOPED_TRACE(expected.text);
        const auto parsed = EpochParser::parse(expected.text);
        // Fatal here, because the lines below dereference parsed; the texts after a refused one
        // are then not tried.
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->kind, expected.kind);
        EXPECT_EQ(isoString(*parsed), expected.iso);
        std::vector<std::pair<EpochKind, std::string>> others;
        // A reading carries a date and a kind but goes through isoString as a ParsedEpoch. The
        // flag is set to true so that the milliseconds are shown and compared as well.
        for (const OtherReading& other : parsed->otherReadings())
            others.emplace_back(other.kind, isoString(ParsedEpoch{other.date, true, other.kind}));
        std::vector<std::pair<EpochKind, std::string>> expectedOthers;
        for (const auto& [kind, iso] : expected.others)
            expectedOthers.emplace_back(kind, iso);
        // Comparing whole vectors makes a surplus reading fail as well as a missing one, and fixes
        // the order: nanoseconds before Discord.
        EXPECT_EQ(others, expectedOthers);
    }
}

TEST(EpochParserTest, KindsHaveNamesForPeopleAndForPrograms) {
    // The name is text to be read, with spaces and capitals; the identifier is a fixed token for
    // scripts, so changing one would break whoever compares against it.
    EXPECT_EQ(kindName(EpochKind::snowflakeDiscord), "Snowflake id (Discord epoch)");
    EXPECT_EQ(kindIdentifier(EpochKind::uuidVersion7), "uuid-v7");
    EXPECT_EQ(kindIdentifier(EpochKind::unixNanoseconds), "unix-nanoseconds");
}

// Names come from one table by position: a row out of place would give a kind another's name.
TEST(EpochParserTest, EveryKindHasItsOwnNameAndIdentifier) {
    std::set<std::string_view> names;
    std::set<std::string_view> identifiers;
    // The loop relies on snowflakeDiscord being the last enumerator and on values that run from 0
    // without gaps. A kind added after it needs this line changed, or the loop would not reach it.
    const auto last = static_cast<std::uint8_t>(EpochKind::snowflakeDiscord);
    for (std::uint8_t value = 0; value <= last; ++value) {
        const auto kind = static_cast<EpochKind>(value);
        // insert reports false in second when the set already holds the value, so two kinds
        // sharing a name fail here.
        EXPECT_TRUE(names.insert(kindName(kind)).second) << kindName(kind);
        EXPECT_TRUE(identifiers.insert(kindIdentifier(kind)).second) << kindIdentifier(kind);
        // Lower-case letters, digits and hyphens are the whole permitted set; a space, capital or
        // underscore fails.
        EXPECT_EQ(kindIdentifier(kind).find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
                  std::string_view::npos)
            << kindIdentifier(kind);
    }
    EXPECT_EQ(kindName(EpochKind::unixSeconds), "Unix seconds");
    EXPECT_EQ(kindIdentifier(EpochKind::unixSeconds), "unix-seconds");
    EXPECT_EQ(kindName(EpochKind::ulid), "ULID");
    EXPECT_EQ(kindIdentifier(EpochKind::objectId), "object-id");
    // One past the last kind must give the fallback instead of reading beyond the end of the
    // table.
    EXPECT_EQ(kindName(static_cast<EpochKind>(last + 1)), "Unknown");
    EXPECT_EQ(kindIdentifier(static_cast<EpochKind>(last + 1)), "unknown");
}

// The flag takes part in equality because it changes the display: the same instant shows as
// 22:13:20Z without it and as 22:13:20.000Z with it.
TEST(EpochParserTest, SameInstantWithDifferentFlagIsADifferentValue) {
    EXPECT_NE((ParsedEpoch{1700000000.0, false}), (ParsedEpoch{1700000000.0, true}));
    EXPECT_EQ((ParsedEpoch{1700000000.0, true}), (ParsedEpoch{1700000000.0, true}));
}

TEST(EpochParserTest, LongFractionRoundsToTheNearestDouble) {
    // A million fraction digits: the value is the nearest double to the whole decimal text.
    const std::string text = "1700000000.4" + std::string(1000000, '9');
    // The text is below 1700000000.5 by 10^-1000001, far less than half the distance between
    // neighbouring doubles, so the nearest one is .5 exactly. Cutting the fraction to milliseconds
    // before the conversion would give .499 instead.
    EXPECT_EQ(EpochParser::parse(text),
              (ParsedEpoch{1700000000.5, true, EpochKind::unixSecondsWithFraction}));
}

TEST(EpochParserTest, HugeTextsAreRefused) {
    // 10,485,760 bytes. The texts below are made of bytes that some format accepts as well as
    // bytes that none does, so that length alone has to be enough for a refusal.
    const std::size_t tenMegabytes = 10u << 20;
    EXPECT_FALSE(EpochParser::parse(std::string(tenMegabytes, 'a')));
    EXPECT_FALSE(EpochParser::parse(std::string(tenMegabytes, '1')));
    EXPECT_FALSE(EpochParser::parse(std::string(tenMegabytes, '\0')));
    EXPECT_FALSE(EpochParser::parse(std::string(tenMegabytes, '\xFF')));
    // Everything before the x is a valid fraction, so the fault appears at the very end of the
    // text.
    EXPECT_FALSE(EpochParser::parse("1700000000." + std::string(tenMegabytes, '1') + "x"));
    // Here the last byte is a digit again: looking at the final character alone would miss the x
    // before it.
    EXPECT_FALSE(EpochParser::parse("1700000000." + std::string(tenMegabytes, '1') + "x1"));
    // Each sharp s upper-cases to two letters that a ULID allows, so this text is refused for its
    // length, 2,097,152 letters, and not for a wrong character.
    EXPECT_FALSE(EpochParser::parse(repeat(sharpS, 1 << 20)));
    // Trimming removes ten megabytes and leaves a single x, which has none of the accepted shapes.
    EXPECT_FALSE(EpochParser::parse(std::string(tenMegabytes, ' ') + "x"));
}

} // namespace
} // namespace stamplet
