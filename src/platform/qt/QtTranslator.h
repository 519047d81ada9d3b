#pragma once

#include "core/ports/Translator.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class QTranslator;

namespace stamplet {

// The program's catalogue for the first of the user's languages it has one for, and Qt's own
// for the same language (the buttons and labels of Qt's dialogs), installed in the application
// for tr() while this lives. It also answers the core's look-ups, from the program's catalogue
// alone, so that a text it lacks is told apart from its translation and stays English.
class QtTranslator : public Translator {
public:
    // `languages` as MessageLanguages gives them; `programFolder` holds stamplet_<language>.qm,
    // `qtFolder` Qt's qtbase_<language>.qm. A language the program has no catalogue for leaves
    // everything English, Qt's texts too, so that a window never mixes two languages.
    // Needs the application object.
    QtTranslator(const std::vector<std::string>& languages, const QString& programFolder,
                 const QString& qtFolder);
    ~QtTranslator() override;

    QtTranslator(const QtTranslator&) = delete;
    QtTranslator& operator=(const QtTranslator&) = delete;

    // The language whose catalogue is loaded ("de", "fr"), or empty while the texts are English.
    const QString& language() const { return language_; }
    // Whether Qt's own catalogue for that language was found too.
    bool hasQtCatalogue() const { return qt_ != nullptr; }

    std::optional<std::string> find(const TranslatableText& text) const override;
    std::optional<std::string> findPlural(const TranslatablePlural& text, int count) const override;

private:
    void loadQtCatalogue(const QString& qtFolder);

    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
    QString language_;
};

} // namespace stamplet
