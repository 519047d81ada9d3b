#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stamplet {

// The languages a person wants messages in, taken from the environment as gettext takes them:
// LANGUAGE, a list such as "fr_CA:fr:de", unless the locale of messages is C or POSIX; else that
// locale, the first of LC_ALL, LC_MESSAGES and LANG that is set. A locale need not exist on the
// system for its language to count.
class MessageLanguages {
public:
    using Environment = std::function<const char*(const char*)>; // like std::getenv

    // The catalogue names to look for, most wanted first: each language as given (without its
    // character set and modifier), then its language alone ("pt_BR", "pt", "de"). English ends
    // the list, since the program's own texts are English; so does a list that asks for none.
    static std::vector<std::string> fromEnvironment(const Environment& environment);
};

} // namespace stamplet
