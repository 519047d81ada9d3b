#pragma once

#include "core/ports/Translator.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The texts of the core in the user's language: the catalogue's translation where it has one,
// else the English source.
namespace stamplet::Translation {

std::string text(const Translator& translator, const TranslatableText& text);

// The form for `count`, with the count written in decimal where %n stands. Counts beyond the
// range of int are told in the form of the largest int.
std::string plural(const Translator& translator, const TranslatablePlural& text,
                   std::int64_t count);

// `pattern` with %1 … %9 replaced by the arguments in order, as Qt's QString::arg does for a
// translated pattern: translations may move the places about. A % followed by anything else, or
// by a number beyond the arguments, stays as it is, and nothing in an argument is replaced again.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace stamplet::Translation
