#pragma once

#include <optional>
#include <string>

// Marks a text a person reads for the catalogues, without translating it: a context (the part
// of the program that says it) and the English source text. The build's lupdate knows these
// markers by name (-tr-function-alias, in translations/CMakeLists.txt), so the texts of the core
// reach the catalogues although the core includes no Qt header. A comment starting with "//:"
// just before a marker reaches the translators with it.
#define STAMPLET_TRANSLATE_NOOP(context, source) (::stamplet::TranslatableText{context, source})
// A text with a count in it, at %n: `source` is the English form for every count but one, and
// `englishOne` the English form for one. The catalogues have a form for each of their language's
// plural rules; translators see the English one form as the message's comment, which is also
// part of its key.
#define STAMPLET_TRANSLATE_N_NOOP(context, source, englishOne)                                     \
    (::stamplet::TranslatablePlural{context, source, englishOne})

namespace stamplet {

// Both hold string literals, which live as long as the program.
struct TranslatableText {
    const char* context;
    const char* source;
};

struct TranslatablePlural {
    const char* context;
    const char* source;
    const char* englishOne;
};

// The catalogue of the user's language. Its texts are looked up by their context and English
// source text; where the language has no catalogue, or the catalogue no entry, the English source
// stands (core/Translation.h puts the two together).
class Translator {
public:
    virtual ~Translator() = default;

    // The translation of `text`, or nothing.
    virtual std::optional<std::string> find(const TranslatableText& text) const = 0;
    // The form of `text` for `count` in the user's language, %n left in it; or nothing.
    virtual std::optional<std::string> findPlural(const TranslatablePlural& text,
                                                  int count) const = 0;
};

} // namespace stamplet
