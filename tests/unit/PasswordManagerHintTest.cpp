/*
 * Checks which hint values mark a clipboard as secret. White space around the word is ignored, but
 * the word itself must match exactly: "Secret" differs in case, "sec ret" has a space inside, and
 * a lone newline leaves nothing to match.
 */
#include "core/PasswordManagerHint.h"

#include <gtest/gtest.h>
#include <string_view>

namespace stamplet {
namespace {

TEST(PasswordManagerHintTest, OnlySecretWithWhiteSpaceAroundItMarksASecret) {
    struct Case {
        std::string_view value;
        bool secret;
    };
    const Case cases[] = {
        {"secret", true},   {"secret\n", true}, {" secret\r\n", true}, {"\tsecret ", true},
        {"", false},        {"Secret", false},  {"secrets", false},    {"not secret", false},
        {"sec ret", false}, {"public", false},  {"\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordManagerHint::marksSecret(c.value), c.secret) << '"' << c.value << '"';
}

} // namespace
} // namespace stamplet
