/*
 * Turns the locale variables of an environment into a list of catalogue names without duplicates,
 * in order of preference. The first non-empty of LC_ALL, LC_MESSAGES and LANG decides whether
 * there is a list at all; LANGUAGE, when set, then replaces it as the text to walk.
 */
#include "core/MessageLanguages.h"

#include <algorithm>
#include <string_view>

namespace stamplet {

namespace {

// Unset and empty variables look the same to the caller. The view borrows the characters, so they
// must last until addOnce copies them.
std::string_view variable(const MessageLanguages::Environment& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// "de_DE.UTF-8@euro" → "de_DE": the character set and the modifier name no other catalogue.
std::string_view withoutCodesetAndModifier(std::string_view locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

bool isCLocale(std::string_view locale) {
    const std::string_view name = withoutCodesetAndModifier(locale);
    return name.empty() || name == "C" || name == "POSIX";
}

bool isEnglish(std::string_view language) {
    return language == "en" || language.substr(0, 3) == "en_";
}

bool isPlausibleName(std::string_view name) {
    // Language, territory and the underscore between: anything else is no catalogue's name, and
    // could reach outside the folder of catalogues.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

void addOnce(std::vector<std::string>& names, std::string_view name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.emplace_back(name);
}

} // namespace

std::vector<std::string> MessageLanguages::fromEnvironment(const Environment& environment) {
    std::string_view locale = variable(environment, "LC_ALL");
    if (locale.empty())
        locale = variable(environment, "LC_MESSAGES");
    if (locale.empty())
        locale = variable(environment, "LANG");
    // Tested before LANGUAGE is read, so LANG=C.UTF-8 with LANGUAGE=de still gives an empty list.
    if (isCLocale(locale))
        return {};
    std::string_view wanted = variable(environment, "LANGUAGE");
    if (wanted.empty())
        wanted = locale;

    std::vector<std::string> names;
    while (!wanted.empty()) {
        const std::size_t colon = wanted.find(':');
        const std::string_view entry = withoutCodesetAndModifier(wanted.substr(0, colon));
        // Moved on before the entry is judged, so that `continue` cannot meet the same entry
        // again.
        wanted = colon == std::string_view::npos ? std::string_view() : wanted.substr(colon + 1);
        if (entry.empty() || !isPlausibleName(entry))
            continue;
        // English ends the walk, not just its own entry: "de:en:fr" gives de alone.
        if (isEnglish(entry) || isCLocale(entry))
            break;
        addOnce(names, entry);
        // The bare language follows its regional form as a fallback: "de_AT:de_DE" gives de_AT,
        // de, de_DE.
        if (const std::size_t underscore = entry.find('_'); underscore != std::string_view::npos)
            addOnce(names, entry.substr(0, underscore));
    }
    return names;
}

} // namespace stamplet
