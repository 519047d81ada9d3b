/*
 * Trims ASCII white space from both ends of a hint value, then compares the rest exactly and
 * case-sensitively, so an empty or all-blank value gives false.
 */
#include "core/PasswordManagerHint.h"

namespace stamplet::PasswordManagerHint {

namespace {

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

bool marksSecret(std::string_view hintValue) {
    while (!hintValue.empty() && isAsciiSpace(hintValue.front()))
        hintValue.remove_prefix(1);
    while (!hintValue.empty() && isAsciiSpace(hintValue.back()))
        hintValue.remove_suffix(1);
    return hintValue == "secret";
}

} // namespace stamplet::PasswordManagerHint
