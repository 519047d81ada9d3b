#include "core/FontconfigName.h"

namespace stamplet {

namespace {

constexpr std::string_view specialCharacters = "\\-:,=";

void appendEscaped(std::string& out, std::string_view value) {
    for (const char c : value) {
        if (specialCharacters.find(c) != std::string_view::npos)
            out.push_back('\\');
        out.push_back(c);
    }
}

// Takes characters up to the first unescaped one of `stops`, dropping the escapes, and leaves
// `text` at that stop character.
std::string takeUntil(std::string_view& text, std::string_view stops) {
    std::string value;
    while (!text.empty()) {
        const char c = text.front();
        if (c == '\\' && text.size() > 1) {
            value.push_back(text[1]);
            text.remove_prefix(2);
            continue;
        }
        if (stops.find(c) != std::string_view::npos)
            break;
        value.push_back(c);
        text.remove_prefix(1);
    }
    return value;
}

} // namespace

std::string FontconfigName::text() const {
    std::string out;
    appendEscaped(out, family);
    if (!style.empty()) {
        out += ":style=";
        appendEscaped(out, style);
    }
    return out;
}

FontconfigName FontconfigName::parse(std::string_view text) {
    FontconfigName name;
    name.family = takeUntil(text, "-:,");
    // Skip the rest of the family part (more families, a size) up to the first element.
    takeUntil(text, ":");
    while (!text.empty()) {
        text.remove_prefix(1); // the ":" in front of the element
        const std::string element = takeUntil(text, "=:");
        std::string value;
        if (!text.empty() && text.front() == '=') {
            text.remove_prefix(1);
            value = takeUntil(text, ":");
        }
        if (element == "style")
            name.style = value;
    }
    return name;
}

} // namespace stamplet
