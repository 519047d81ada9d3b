#include "core/Translation.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace stamplet::Translation {

namespace {

std::string withCount(std::string_view pattern, std::int64_t count) {
    const std::string number = std::to_string(count);
    std::string result;
    result.reserve(pattern.size() + number.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'n') {
            result += number;
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

} // namespace

std::string text(const Translator& translator, const TranslatableText& text) {
    if (auto translated = translator.find(text))
        return std::move(*translated);
    return text.source;
}

std::string plural(const Translator& translator, const TranslatablePlural& text,
                   std::int64_t count) {
    const auto limited = static_cast<int>(std::clamp<std::int64_t>(
        count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (const auto translated = translator.findPlural(text, limited))
        return withCount(*translated, count);
    return withCount(count == 1 ? text.englishOne : text.source, count);
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
    const std::vector<std::string_view> values(arguments);
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                result += values[index];
                ++i;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

} // namespace stamplet::Translation
