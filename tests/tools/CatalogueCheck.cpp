// Checks Qt Linguist catalogues (.ts) for what would show a person a wrong or an English text:
// a message still unfinished (a new or changed source text lupdate brought in), an obsolete or
// vanished one (a text the sources no longer have), an empty translation or plural form, and a
// translation that lost what the program fills in or relies on: the placeholders (%1 … %99, %n),
// the spaces at either end, a mnemonic's & and a closing ellipsis.
//
// Usage: catalogue_check FILE.ts...   Prints one line per fault; exit status 1 if there is any.
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <cstdio>
#include <map>

namespace {

struct Message {
    QString context;
    QString source;
    QString comment;
    bool numerus = false;
    QString type; // of the translation: "", "unfinished", "obsolete" or "vanished"
    QStringList forms;
};

int faults = 0;

void report(const QString& file, const Message& message, const QString& fault) {
    ++faults;
    std::printf("%s: %s: \"%s\": %s\n", qPrintable(file), qPrintable(message.context),
                qPrintable(message.source), qPrintable(fault));
}

// Each placeholder with how often it occurs: %1 may stand twice, but none may go or come.
std::map<QString, int> placeholders(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("%(L?n|[1-9][0-9]?)"));
    std::map<QString, int> found;
    for (const auto& match : pattern.globalMatch(text))
        ++found[match.captured(0) == QLatin1String("%Ln") ? QStringLiteral("%n")
                                                          : match.captured(0)];
    return found;
}

QString leadingSpace(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isSpace())
        ++end;
    return text.left(end);
}

QString trailingSpace(const QString& text) {
    qsizetype start = text.size();
    while (start > 0 && text.at(start - 1).isSpace())
        --start;
    return text.mid(start);
}

// A single & marks the mnemonic; && is a literal one.
int mnemonics(const QString& text) {
    return static_cast<int>(QString(text).remove(QStringLiteral("&&")).count(u'&'));
}

void check(const QString& file, const Message& message) {
    if (message.type == QLatin1String("obsolete") || message.type == QLatin1String("vanished")) {
        report(file, message, QStringLiteral("the sources no longer have this text"));
        return;
    }
    if (message.type == QLatin1String("unfinished")) {
        report(file, message, QStringLiteral("not translated, or the translation is unfinished"));
        return;
    }
    for (const QString& form : message.forms) {
        if (form.isEmpty()) {
            report(file, message, QStringLiteral("an empty translation"));
            continue;
        }
        if (placeholders(form) != placeholders(message.source))
            report(file, message,
                   QStringLiteral("\"%1\" does not keep the placeholders").arg(form));
        if (leadingSpace(form) != leadingSpace(message.source) ||
            trailingSpace(form) != trailingSpace(message.source))
            report(file, message,
                   QStringLiteral("\"%1\" does not keep the spaces at its ends").arg(form));
        if (mnemonics(form) != mnemonics(message.source))
            report(file, message, QStringLiteral("\"%1\" does not keep the mnemonic").arg(form));
        if (message.source.endsWith(u'\u2026') != form.endsWith(u'\u2026'))
            report(file, message,
                   QStringLiteral("\"%1\" does not keep the closing ellipsis").arg(form));
    }
}

bool checkFile(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        std::printf("%s: cannot be read: %s\n", qPrintable(file), qPrintable(input.errorString()));
        return false;
    }
    QXmlStreamReader xml(&input);
    QString context;
    Message message;
    int messages = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            message = Message{
                context, {},
                {},      xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes"),
                {},      {}};
        } else if (name == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            message.type = xml.attributes().value(QLatin1String("type")).toString();
            if (message.numerus) {
                while (xml.readNextStartElement())
                    message.forms.append(xml.readElementText());
            } else {
                message.forms.append(xml.readElementText());
            }
            ++messages;
            check(file, message);
        }
    }
    if (xml.hasError()) {
        std::printf("%s: not a catalogue: %s\n", qPrintable(file), qPrintable(xml.errorString()));
        return false;
    }
    if (messages == 0) {
        std::printf("%s: holds no messages\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: catalogue_check FILE.ts...\n");
        return 2;
    }
    bool readable = true;
    for (const QString& file : files)
        readable = checkFile(file) && readable;
    return readable && faults == 0 ? 0 : 1;
}
