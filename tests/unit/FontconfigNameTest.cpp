/*
 * Checks the conversion between a family and style pair and fontconfig pattern text in both
 * directions. Text output is pinned to literal strings, parsing must then undo it, and last come
 * hand-typed patterns whose size and weight are dropped.
 */
#include "core/FontconfigName.h"

#include <gtest/gtest.h>

namespace stamplet {
namespace {

TEST(FontconfigNameTest, WritesFamilyAndStyleAsFontconfigDoes) {
    EXPECT_EQ((FontconfigName{"DejaVu Sans Mono", "Bold"}.text()), "DejaVu Sans Mono:style=Bold");
    EXPECT_EQ((FontconfigName{"DejaVu Sans", ""}.text()), "DejaVu Sans");
    // A backslash keeps - : , and = as plain characters; the later cases show that a bare hyphen
    // or comma ends the family.
    EXPECT_EQ((FontconfigName{"A-B:C,D", "x=y"}.text()), "A\\-B\\:C\\,D:style=x\\=y");
}

TEST(FontconfigNameTest, ReadsBackWhatItWrites) {
    const FontconfigName names[] = {
        {"DejaVu Sans Mono", "Bold"}, {"Noto Sans", ""}, {"A-B:C,D\\E", "Semi=Bold"}, {"", ""}};
    for (const FontconfigName& name : names)
        EXPECT_EQ(FontconfigName::parse(name.text()), name) << name.text();
}

TEST(FontconfigNameTest, ReadsHandWrittenNames) {
    struct Case {
        const char* text;
        FontconfigName expected;
    };
    const Case cases[] = {
        {"DejaVu Serif", {"DejaVu Serif", ""}},
        {"DejaVu Serif-12", {"DejaVu Serif", ""}},
        {"DejaVu Serif-12:style=Bold Italic", {"DejaVu Serif", "Bold Italic"}},
        {"First,Second:weight=200:style=Light", {"First", "Light"}},
        {"Family:style", {"Family", ""}},
        {":style=Bold", {"", "Bold"}},
        {"Trailing\\", {"Trailing\\", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontconfigName::parse(c.text), c.expected) << c.text;
}

} // namespace
} // namespace stamplet
