/*
 * Loads translation catalogues and looks texts up in them. The constructor takes the first
 * language whose program catalogue loads, and only then tries Qt's for that language; what it
 * installs stays in the application until the destructor removes it. Look-ups ask the program's
 * catalogue directly and answer nullopt for a text it lacks.
 */
#include "platform/qt/QtTranslator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace stamplet {

namespace {

std::unique_ptr<QTranslator> loaded(const QString& name, const QString& folder) {
    // Only the file of that name: QTranslator::load would go on to shorter names.
    const QString path = folder + QLatin1Char('/') + name + QLatin1String(".qm");
    if (folder.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    auto catalogue = std::make_unique<QTranslator>();
    // A file that loads but holds no translations counts as absent, so the caller moves on to its
    // next candidate.
    if (!catalogue->load(path) || catalogue->isEmpty())
        return nullptr;
    return catalogue;
}

// QTranslator answers a null string for a text it does not have; an empty but non-null string
// still counts as found.
std::optional<std::string> found(const QString& translation) {
    if (translation.isNull())
        return std::nullopt;
    return translation.toStdString();
}

} // namespace

QtTranslator::QtTranslator(const std::vector<std::string>& languages, const QString& programFolder,
                           const QString& qtFolder) {
    for (const std::string& language : languages) {
        const QString name = QString::fromStdString(language);
        program_ = loaded(QLatin1String("stamplet_") + name, programFolder);
        if (program_) {
            language_ = name;
            break;
        }
    }
    if (!program_)
        return;
    loadQtCatalogue(qtFolder);
    // Installed last, so looked at first: the program's texts are its own.
    QCoreApplication::installTranslator(program_.get());
}

QtTranslator::~QtTranslator() {
    if (program_)
        QCoreApplication::removeTranslator(program_.get());
    if (qt_)
        QCoreApplication::removeTranslator(qt_.get());
}

void QtTranslator::loadQtCatalogue(const QString& qtFolder) {
    // Qt has "pt_BR" and "de", but not "de_AT": the language alone will do.
    QStringList names = {language_};
    // "pt_BR" gives the names "pt_BR" and then "pt", while "de" has no underscore and gives only
    // itself.
    if (const qsizetype underscore = language_.indexOf(u'_'); underscore > 0)
        names.append(language_.left(underscore));
    for (const QString& name : names) {
        qt_ = loaded(QLatin1String("qtbase_") + name, qtFolder);
        if (qt_) {
            QCoreApplication::installTranslator(qt_.get());
            return;
        }
    }
}

std::optional<std::string> QtTranslator::find(const TranslatableText& text) const {
    if (!program_)
        return std::nullopt;
    return found(program_->translate(text.context, text.source));
}

std::optional<std::string> QtTranslator::findPlural(const TranslatablePlural& text,
                                                    int count) const {
    if (!program_)
        return std::nullopt;
    // The count selects the plural form, and englishOne is passed as the disambiguation, so it
    // must match the catalogue's. QTranslator leaves a %n in the result unreplaced.
    return found(program_->translate(text.context, text.source, text.englishOne, count));
}

} // namespace stamplet
