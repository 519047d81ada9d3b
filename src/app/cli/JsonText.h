#pragma once

#include <string>
#include <string_view>

namespace stamplet {

// JSON string literals for any bytes: quotes, backslashes and control characters are escaped,
// and bytes that are not valid UTF-8 become U+FFFD, so every line stays valid JSON.
class JsonText {
public:
    static void appendQuoted(std::string& out, std::string_view text);
};

} // namespace stamplet
