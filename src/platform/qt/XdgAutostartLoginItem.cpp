#include "platform/qt/XdgAutostartLoginItem.h"

#include "platform/qt/AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>
#include <climits>
#include <unistd.h>

namespace stamplet {

namespace {

QString defaultConfigHome() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Relative values are invalid and must be ignored.
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The binary's own path, byte for byte: Qt's applicationFilePath() is text, and loses a path
// that is not UTF-8.
QByteArray thisBinary() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return {};
    return QByteArray(path, length);
}

bool isControlCharacter(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Characters that make an Exec argument need quoting.
bool needsQuoting(const QString& argument) {
    static const QString reserved = QStringLiteral(" \"'\\><~|&;$*?#()`");
    if (argument.isEmpty())
        return true;
    for (QChar c : argument)
        if (reserved.contains(c) || isControlCharacter(c))
            return true;
    return false;
}

// Inside double quotes, ", `, $ and \ must be escaped with a backslash.
QString quoteArgument(const QString& argument) {
    if (!needsQuoting(argument))
        return argument;
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// The string-value escapes apply on top of the quoting; a literal % would start a field code.
QString escapeStringValue(const QString& value) {
    QString escaped;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'%':
            escaped += QStringLiteral("%%");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

LoginItemResult failure(const QString& description) {
    return {false, description.toStdString()};
}

// Reads one key of the [Desktop Entry] group; enough for the flags that disable an entry.
QString readKey(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const auto equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QByteArray executable, QString configHome)
    : executable_(executable.isEmpty() ? thisBinary() : std::move(executable)),
      configHome_(configHome.isEmpty() ? defaultConfigHome() : std::move(configHome)) {}

QString XdgAutostartLoginItem::entryPath() const {
    return configHome_ + QStringLiteral("/autostart/stamplet.desktop");
}

QString XdgAutostartLoginItem::execValue(const QString& program) {
    return escapeStringValue(quoteArgument(program));
}

std::optional<QString> XdgAutostartLoginItem::whyNoEntryCanStart(const QByteArray& program) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(program);
    // Desktop entries are UTF-8 text; GLib and systemd skip an entry that is not.
    if (decoder.hasError())
        return QStringLiteral("its path is not UTF-8 text, and desktop entries hold nothing else");
    // Both check that the program exists before they expand the %% that spells a percent sign
    // in an Exec line, so neither finds it; written as one %, it would start a field code.
    if (text.contains(u'%'))
        return QStringLiteral("its path holds a percent sign, which no launcher reads back");
    // systemd decodes backslash escapes once more than the desktop-entry rules say, so no
    // spelling of a backslash reaches both it and GLib intact.
    if (text.contains(u'\\'))
        return QStringLiteral("its path holds a backslash, which systemd reads differently");
    // Tab, line feed and carriage return have escapes in desktop entries; others have none.
    for (QChar c : text) {
        if (isControlCharacter(c) && c != u'\t' && c != u'\n' && c != u'\r')
            return QStringLiteral("its path holds a control character");
    }
    return std::nullopt;
}

LoginItemStatus XdgAutostartLoginItem::status() const {
    const QString path = entryPath();
    if (!QFile::exists(path))
        return LoginItemStatus::NotRegistered;
    // Desktops honour both flags; an entry switched off in the desktop's own settings is not
    // enabled.
    if (readKey(path, QStringLiteral("Hidden")) == QStringLiteral("true") ||
        readKey(path, QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false"))
        return LoginItemStatus::NotRegistered;
    return LoginItemStatus::Enabled;
}

LoginItemResult XdgAutostartLoginItem::registerItem() {
    // An entry that desktops skip or that starts nothing would look enabled in the menu and do
    // nothing at login; saying so now lets the user move the program.
    if (executable_.isEmpty())
        return failure(QStringLiteral("cannot find the path of this program"));
    if (const auto reason = whyNoEntryCanStart(executable_)) {
        return failure(QStringLiteral("cannot write an autostart entry for %1: %2")
                           .arg(QFile::decodeName(executable_), *reason));
    }
    const QString path = entryPath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return failure(QStringLiteral("cannot create the folder %1").arg(folder));
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Stamplet\n"
                                         "Comment=Shows copied timestamps as ISO-8601 text in the "
                                         "tray\n"
                                         "Exec=%1\n"
                                         "Icon=stamplet\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(execValue(QString::fromUtf8(executable_)));
    // Written in full beside the old entry and renamed over it only then: a full disk leaves
    // the previous state, never an empty entry that would read as enabled.
    if (const auto error = AtomicFileWriter::write(path, entry.toUtf8()))
        return failure(*error);
    return {};
}

LoginItemResult XdgAutostartLoginItem::unregisterItem() {
    QFile file(entryPath());
    if (!file.exists())
        return {};
    if (!file.remove())
        return failure(QStringLiteral("cannot remove %1: %2").arg(entryPath(), file.errorString()));
    return {};
}

} // namespace stamplet
