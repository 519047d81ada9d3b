#pragma once

#include "core/ports/Translator.h"

namespace stamplet {

// No catalogue at all: every text is its English source. For what never loads Qt (the command
// line) and for tests that read the English texts.
class EnglishTranslator : public Translator {
public:
    std::optional<std::string> find(const TranslatableText&) const override { return {}; }
    std::optional<std::string> findPlural(const TranslatablePlural&, int) const override {
        return {};
    }
};

} // namespace stamplet
