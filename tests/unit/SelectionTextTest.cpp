/*
 * Pins down how a selected text is measured and trimmed: length counts code points, not bytes, and
 * a candidate is the text without surrounding white space, or nothing when fewer than ten
 * characters remain.
 */
#include "core/SelectionText.h"

#include <gtest/gtest.h>
#include <string>

namespace stamplet {
namespace {

TEST(SelectionTextTest, CountsCodePoints) {
    EXPECT_EQ(SelectionText::characterCount("1700000123"), 10u);
    // Two, three and four bytes: nine in all, but three characters.
    EXPECT_EQ(SelectionText::characterCount("\u00e9\u4e2d\U0001F600"), 3u);
    EXPECT_EQ(SelectionText::characterCount("\xff\xc3"), 2u);     // each invalid byte counts once
    EXPECT_EQ(SelectionText::characterCount("\xf0\x9f\x98"), 3u); // truncated four-byte form
}

TEST(SelectionTextTest, CandidateNeedsTenCharactersAfterTrimming) {
    EXPECT_EQ(SelectionText::candidate(" 1700000123\n"), "1700000123");
    EXPECT_EQ(SelectionText::candidate("\u00a0\u30001700000123\u2028\r\n"), "1700000123");
    EXPECT_EQ(SelectionText::candidate("\t\n \u3000"), std::nullopt);
    // Twelve characters as selected but nine once trimmed, so the length must be taken after
    // trimming.
    EXPECT_EQ(SelectionText::candidate(" 170000012 \n"), std::nullopt);
    EXPECT_EQ(SelectionText::candidate("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
              std::nullopt)
        << "nine characters in eighteen bytes";
    EXPECT_EQ(
        SelectionText::candidate("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"),
        "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
}

} // namespace
} // namespace stamplet
