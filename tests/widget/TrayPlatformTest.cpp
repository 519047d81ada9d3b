/*
 * Checks the parts that touch the desktop: the autostart entry, the single-instance lock, the
 * alert for a second copy and the clipboard. The autostart and lock tests work on real files in
 * temporary folders, so the user's own are left alone. For autostart, an entry is written, its
 * Exec line is split as a launcher would split it, and the resulting program is really started.
 * The clipboard tests share the application's one clipboard, so each puts its own content there
 * before reading.
 */
#include "core/ports/TextLimits.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/SingleInstanceLock.h"
#include "platform/qt/XdgAutostartLoginItem.h"
#include "ui/AlreadyRunningAlert.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace stamplet {
namespace {

// Splits an Exec value the way desktop-entry launchers do: string escapes first, then quoted
// arguments with backslash escapes for " ` $ \ inside quotes, and %% for a literal %.
QStringList parseExec(const QString& value) {
    // A dollar sign written as \\$ inside quotes becomes \$ in this pass and $ in the next; a real
    // backslash takes four in the file. A lone backslash at the very end is kept.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n'   ? QChar(u'\n')
                         : next == u't' ? QChar(u'\t')
                         : next == u'r' ? QChar(u'\r')
                         : next == u's' ? QChar(u' ')
                                        : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    // inArgument is kept apart from the text so that "" yields an empty argument while a run of
    // spaces yields none.
    bool quoted = false, inArgument = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            // Quotes may open in the middle of an argument: ab"c d"e gives the single argument abc
            // de.
            quoted = inArgument = true;
        } else if (c == u' ') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'%' && i + 1 < unescaped.size() && unescaped[i + 1] == u'%') {
            current += u'%';
            ++i;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

// Returns what follows "Exec=" on the first line that begins with it, so a TryExec line does not
// match. Without such a line the result is empty, which parseExec turns into no arguments at all.
QString execLine(const QString& entryPath) {
    QFile file(entryPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    }
    return {};
}

class AutostartEntryTest : public ::testing::TestWithParam<const char*> {};

// Each path runs exactly that program with no arguments, and nothing in it reaches a shell.
TEST_P(AutostartEntryTest, ExecStartsExactlyTheBinaryWhateverItsPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The odd characters go into the folder name, and the program itself is always called
    // stamplet.
    const QString binaryDir = dir.path() + u'/' + QString::fromUtf8(GetParam());
    ASSERT_TRUE(QDir().mkpath(binaryDir));
    const QString binary = binaryDir + QStringLiteral("/stamplet");
    const QString marker = dir.path() + QStringLiteral("/ran");
    {
        // The scope closes the script before it is run: closing writes out buffered data, and
        // Linux refuses to execute a file that is still open for writing.
        QFile script(binary);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments to the marker file. The marker lies
        // outside the oddly named folder, so its path fits in plain single quotes.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$#\" > '%1'\n").arg(marker).toUtf8());
    }
    QFile::setPermissions(binary, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    XdgAutostartLoginItem item(binary, dir.path() + QStringLiteral("/config"));
    ASSERT_TRUE(item.registerItem().ok);
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);

    const QStringList arguments = parseExec(execLine(item.entryPath()));
    // Stops here on a mismatch, so that a wrongly split line never starts some other program. A
    // path broken at its space, for instance, would give two entries.
    ASSERT_EQ(arguments, QStringList{binary});
    QProcess process;
    // "touch pwned" names a relative path, so if a shell ran it the file would appear in this
    // folder, where the last check looks.
    process.setWorkingDirectory(dir.path());
    // QProcess starts the program directly, without a shell that could expand the path a second
    // time.
    process.start(arguments.first(), arguments.mid(1));
    ASSERT_TRUE(process.waitForFinished(10000));
    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << "the program did not run";
    EXPECT_EQ(ran.readAll(), "0");
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/pwned")));
}

// Each name but the first and last holds a character with a meaning to a launcher or a shell, such
// as %u, which a launcher replaces with a URL. The last one checks text beyond ASCII.
INSTANTIATE_TEST_SUITE_P(Paths, AutostartEntryTest,
                         ::testing::Values("plain", "with space", "double\"quote", "single'quote",
                                           "dollar$HOME", "$(touch pwned)", "`touch pwned`",
                                           "back\\slash", "percent%u", "semi;touch pwned",
                                           "tab\there", "\u00fcnic\u00f6de"));

TEST(AutostartEntry, UnregisterRemovesTheEntryAndDisabledEntriesDoNotCount) {
    QTemporaryDir dir;
    XdgAutostartLoginItem item(QStringLiteral("/usr/bin/stamplet"), dir.path());
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    ASSERT_TRUE(item.registerItem().ok);
    ASSERT_TRUE(item.unregisterItem().ok);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);

    ASSERT_TRUE(item.registerItem().ok);
    QFile file(item.entryPath());
    ASSERT_TRUE(file.open(QIODevice::Append | QIODevice::Text));
    // Hidden=true in a desktop entry means that it counts as deleted, so the status must follow
    // the content and not merely the presence of the file.
    file.write("Hidden=true\n");
    file.close();
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
}

TEST(AutostartEntry, UnwritableFolderReportsAnError) {
    QTemporaryDir dir;
    // A file in the way also stops root, whom missing write permission would not.
    QFile blocker(dir.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    XdgAutostartLoginItem item(QStringLiteral("/usr/bin/stamplet"), dir.path());
    const auto result = item.registerItem();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.errorDescription.find("autostart"), std::string::npos);
}

TEST(SingleInstanceLockTest, SecondHolderIsRefusedUntilTheFirstIsGone) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/stamplet.lock");
    // Held by pointer so that it can be destroyed halfway through, which is what has to free the
    // lock.
    auto first = std::make_unique<SingleInstanceLock>(path);
    ASSERT_EQ(first->tryLock(), SingleInstanceLock::Outcome::Acquired);
    SingleInstanceLock second(path);
    EXPECT_EQ(second.tryLock(), SingleInstanceLock::Outcome::HeldByAnotherCopy);
    first.reset();
    // The same object that was refused tries again, so a refusal must not be final.
    EXPECT_EQ(second.tryLock(), SingleInstanceLock::Outcome::Acquired);
}

TEST(SingleInstanceLockTest, LockOfAProcessThatNoLongerExistsIsTakenOver) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/stamplet.lock");
    {
        // The format QLockFile writes: pid, application name, host name.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The pid is above the highest that Linux hands out (4194304), so no running process can
        // have it. The host line is empty, so the lock does not claim to come from another
        // machine, where the pid could not be looked up.
        file.write("999999999\nstamplet\n\n");
    }
    SingleInstanceLock lock(path);
    EXPECT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::Acquired);
}

// A lock that cannot be used is not another copy: the caller says why instead of claiming one.
TEST(SingleInstanceLockTest, UnusableLockSaysWhyAndIsNotAnotherCopy) {
    QTemporaryDir dir;
    const QString missingFolder = dir.path() + QStringLiteral("/missing/stamplet.lock");
    const QString folderInTheWay = dir.path() + QStringLiteral("/stamplet.lock");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("stamplet.lock")));
    // In the first case the folder for the lock does not exist; in the second a folder already has
    // the lock's name. The reasons are the system's own wording for these errors.
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {missingFolder, QStringLiteral("No such file or directory")},
        {folderInTheWay, QStringLiteral("Is a directory")},
    };
    for (const auto& c : cases) {
        SingleInstanceLock lock(c.path);
        EXPECT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::Unusable) << c.path.toStdString();
        EXPECT_EQ(lock.problem(),
                  QStringLiteral("cannot use the lock file %1: %2").arg(c.path, c.reason));
    }
}

TEST(AlreadyRunningAlertTest, HasTheWarningAndBothTexts) {
    // The box is only inspected and never run, so nobody has to press OK.
    const auto alert = AlreadyRunningAlert::build();
    EXPECT_EQ(alert->icon(), QMessageBox::Warning);
    EXPECT_EQ(alert->text(), QStringLiteral("Stamplet is already running"));
    EXPECT_EQ(
        alert->informativeText(),
        QStringLiteral("Another copy of Stamplet is already running; its clock is in the tray "
                       "or panel. This one will now quit."));
    EXPECT_EQ(alert->standardButtons(), QMessageBox::Ok);
}

// What the clipboard answers now; the Qt realisation answers before readPlainText returns.
std::optional<std::string> readNow(QtClipboard& clipboard) {
    // The starting text tells a callback that never came from one that answered with no text. The
    // callback writes to this local variable, so it must not be called after the return.
    std::optional<std::string> text = "no answer";
    clipboard.readPlainText([&text](std::optional<std::string> answer) { text = answer; });
    return text;
}

void putOnClipboard(const QString& text, const QByteArray& hint) {
    // The clipboard takes ownership of the data in setMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), hint);
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST(QtClipboardTest, CountsAndReportsChangesAndReadsItsText) {
    QtClipboard clipboard(QGuiApplication::clipboard());
    int notices = 0;
    clipboard.setChangeHandler([&notices] { ++notices; });
    const auto before = clipboard.changeCount();
    clipboard.writePlainText("1700000000");
    EXPECT_GT(clipboard.changeCount(), before);
    // One write may be announced more than once, so only a minimum is checked.
    EXPECT_GE(notices, 1);
    EXPECT_EQ(readNow(clipboard), "1700000000");

    // An empty handler turns notices off; the second write must then leave the counter alone.
    clipboard.setChangeHandler({});
    const int noticesBefore = notices;
    clipboard.writePlainText("1700000001");
    EXPECT_EQ(notices, noticesBefore);
}

TEST(QtClipboardTest, SecretsImagesAndOversizedTextReadAsNoText) {
    QtClipboard clipboard(QGuiApplication::clipboard());
    // The hint still counts with spaces or line ends around it. The text contains a valid
    // timestamp, so an empty answer can only be due to the hint.
    for (const QByteArray& hint :
         {QByteArray("secret"), QByteArray("secret\n"), QByteArray(" secret\r\n")}) {
        putOnClipboard(QStringLiteral("hunter2 1700000000"), hint);
        EXPECT_EQ(readNow(clipboard), std::nullopt) << hint.toStdString();
    }
    // The value of the hint decides, not its presence: any text marked "public" here stays
    // readable.
    putOnClipboard(QStringLiteral("1700000000"), "public");
    EXPECT_EQ(readNow(clipboard), "1700000000");

    auto* image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    QGuiApplication::clipboard()->setMimeData(image);
    EXPECT_EQ(readNow(clipboard), std::nullopt);

    // The limit itself is still allowed, and one byte more gives no text at all instead of a
    // shortened one. The digit 1 takes one byte in UTF-8, so characters and bytes agree.
    const std::string longest(kMaxReadableTextBytes, '1');
    clipboard.writePlainText(longest);
    EXPECT_EQ(readNow(clipboard), longest);
    clipboard.writePlainText(longest + "1");
    EXPECT_EQ(readNow(clipboard), std::nullopt);
}

} // namespace
} // namespace stamplet
