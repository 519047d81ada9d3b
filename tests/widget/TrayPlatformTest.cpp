#include "core/ports/TextLimits.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/SingleInstanceLock.h"
#include "platform/qt/XdgAutostartLoginItem.h"
#include "ui/AlreadyRunningAlert.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace stamplet {
namespace {

// The launchers that read autostart entries: GLib's (GNOME, XFCE, Cinnamon, MATE start
// programs through it) and systemd's generator, which turns them into services in systemd
// sessions of GNOME and KDE Plasma.
const QString systemdGenerator =
    QStringLiteral("/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator");

bool haveGio() {
    return !QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty();
}

bool haveSystemdGenerator() {
    return QFileInfo(systemdGenerator).isExecutable();
}

// A folder of the test's own with a program in a subfolder named `folder` (any bytes), which
// records how many arguments it was started with.
class ProgramInOddFolder {
public:
    explicit ProgramInOddFolder(const QByteArray& folder) {
        const QByteArray folderPath = QFile::encodeName(dir_.path()) + '/' + folder;
        program_ = folderPath + "/stamplet";
        if (mkdir(folderPath.constData(), 0700) != 0)
            return;
        const QByteArray script =
            "#!/bin/sh\nprintf '%s' \"$#\" > '" + QFile::encodeName(marker()) + "'\n";
        const int fd = open(program_.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0700);
        if (fd < 0)
            return;
        ready_ =
            write(fd, script.constData(), static_cast<std::size_t>(script.size())) == script.size();
        close(fd);
    }

    bool ready() const { return ready_ && dir_.isValid(); }
    const QByteArray& program() const { return program_; }
    QString configHome() const { return dir_.path() + QStringLiteral("/config"); }
    QString marker() const { return dir_.path() + QStringLiteral("/ran"); }
    QString path(const char* name) const { return dir_.path() + u'/' + QLatin1String(name); }

    // GLib's launcher started the program, with no arguments, and nothing reached a shell.
    void expectGioStartsIt(const QString& entry) const {
        QProcess gio;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No session bus and no display: nothing is launched on the test's behalf.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent"));
        environment.remove(QStringLiteral("DISPLAY"));
        gio.setProcessEnvironment(environment);
        gio.setWorkingDirectory(dir_.path());
        gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
        ASSERT_TRUE(gio.waitForFinished(30000));
        EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
        // gio returns once the program is started, not once it has run.
        const QDeadlineTimer deadline(30000);
        while (!QFileInfo(marker()).size() && !deadline.hasExpired())
            QThread::msleep(10);
        QFile ran(marker());
        ASSERT_TRUE(ran.open(QIODevice::ReadOnly)) << "gio launch did not start the program";
        EXPECT_EQ(ran.readAll(), "0");
        EXPECT_FALSE(QFile::exists(path("pwned")));
    }

    // The names of the services systemd's generator made of the autostart entries.
    QStringList systemdServices() const {
        const QString out = path("generated");
        QDir().mkpath(out);
        QDir().mkpath(path("no-system-entries"));
        QProcess generator;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
        environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), path("no-system-entries"));
        generator.setProcessEnvironment(environment);
        generator.start(systemdGenerator, {out});
        EXPECT_TRUE(generator.waitForFinished(30000));
        return QDir(out).entryList({QStringLiteral("*.service")}, QDir::Files);
    }

private:
    QTemporaryDir dir_;
    QByteArray program_;
    bool ready_ = false;
};

struct AutostartPath {
    const char* name;
    QByteArray folder;
};

std::string pathName(const ::testing::TestParamInfo<AutostartPath>& param) {
    return param.param.name;
}

void PrintTo(const AutostartPath& path, std::ostream* out) {
    *out << path.name;
}

class StartableAutostartPathTest : public ::testing::TestWithParam<AutostartPath> {};

// Both launchers start exactly the program from the entry written for it, with no arguments,
// and nothing in its path reaches a shell.
TEST_P(StartableAutostartPathTest, TheRealLaunchersStartExactlyTheBinary) {
    if (!haveGio() && !haveSystemdGenerator())
        GTEST_SKIP() << "neither gio (libglib2.0-bin) nor systemd's autostart generator here";
    const ProgramInOddFolder folder(GetParam().folder);
    ASSERT_TRUE(folder.ready());
    XdgAutostartLoginItem item(folder.program(), folder.configHome());
    ASSERT_TRUE(item.registerItem().ok);
    EXPECT_EQ(item.status(), LoginItemStatus::Enabled);
    if (haveSystemdGenerator()) {
        // The generator makes a service only when the program exists at the path it reads.
        EXPECT_EQ(folder.systemdServices(), QStringList{"app-stamplet@autostart.service"});
    }
    if (haveGio())
        folder.expectGioStartsIt(item.entryPath());
}

INSTANTIATE_TEST_SUITE_P(Paths, StartableAutostartPathTest,
                         ::testing::Values(AutostartPath{"plain", "plain"},
                                           AutostartPath{"space", "with space"},
                                           AutostartPath{"doubleQuote", "double\"quote"},
                                           AutostartPath{"singleQuote", "single'quote"},
                                           AutostartPath{"dollar", "dollar$HOME"},
                                           AutostartPath{"commandSubstitution", "$(touch pwned)"},
                                           AutostartPath{"backticks", "`touch pwned`"},
                                           AutostartPath{"semicolon", "semi;touch pwned"},
                                           AutostartPath{"globAndTilde", "~glob*?[x]#"},
                                           AutostartPath{"tab", "tab\there"},
                                           AutostartPath{"lineFeed", "line\nfeed"},
                                           AutostartPath{"unicode", "\u00fcnic\u00f6de \u3000"}),
                         pathName);

class RefusedAutostartPathTest : public ::testing::TestWithParam<AutostartPath> {};

// No entry is written where no entry would start the program: the toggle fails with the
// reason, and an entry already there stays as it was.
TEST_P(RefusedAutostartPathTest, FailsAndKeepsThePreviousEntry) {
    const ProgramInOddFolder folder(GetParam().folder);
    ASSERT_TRUE(folder.ready());
    XdgAutostartLoginItem item(folder.program(), folder.configHome());
    const QByteArray earlier = "[Desktop Entry]\nType=Application\nExec=/old/stamplet\n"
                               "Hidden=true\n";
    QDir().mkpath(QFileInfo(item.entryPath()).path());
    QFile old(item.entryPath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(earlier);
    old.close();
    const LoginItemResult result = item.registerItem();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errorDescription.rfind("cannot write an autostart entry for ", 0), 0u)
        << result.errorDescription;
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), earlier);
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
}

// What the refusals rest on: written by the desktop-entry rules alone, the path makes an
// invalid entry, or one that a real launcher does not start.
TEST_P(RefusedAutostartPathTest, NoEntryStartsItUnderBothLaunchers) {
    if (!haveGio() || !haveSystemdGenerator() ||
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "needs gio, systemd's autostart generator and desktop-file-validate";
    const ProgramInOddFolder folder(GetParam().folder);
    ASSERT_TRUE(folder.ready());
    const QString entry = folder.configHome() + QStringLiteral("/autostart/stamplet.desktop");
    QDir().mkpath(QFileInfo(entry).path());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A path that is not UTF-8 goes into the entry byte for byte: there is no other spelling.
    const bool isUtf8 = QString::fromUtf8(folder.program()).toUtf8() == folder.program();
    file.write("[Desktop Entry]\nType=Application\nName=Stamplet\nExec=" +
               (isUtf8
                    ? XdgAutostartLoginItem::execValue(QString::fromUtf8(folder.program())).toUtf8()
                    : folder.program()) +
               "\n");
    file.close();

    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    ASSERT_TRUE(validate.waitForFinished(30000));
    if (validate.exitCode() != 0)
        return; // an invalid entry: launchers may refuse it or read it as they please
    const bool systemdStartsIt = !folder.systemdServices().isEmpty();
    QProcess gio;
    gio.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
    ASSERT_TRUE(gio.waitForFinished(30000));
    // gio returns once the program is started; a refused entry fails before that.
    bool gioStartsIt = false;
    for (const QDeadlineTimer deadline(gio.exitCode() == 0 ? 30000 : 0);
         !gioStartsIt && !deadline.hasExpired(); QThread::msleep(10)) {
        gioStartsIt = QFileInfo::exists(folder.marker());
    }
    EXPECT_FALSE(systemdStartsIt && gioStartsIt);
}

INSTANTIATE_TEST_SUITE_P(Paths, RefusedAutostartPathTest,
                         ::testing::Values(AutostartPath{"backslash", "back\\slash"},
                                           AutostartPath{"percent", "percent%u"},
                                           AutostartPath{"fieldCodes", "pct%u%%f"},
                                           AutostartPath{"notUtf8", "latin1-\xe9t\xe9"},
                                           AutostartPath{"controlCharacter", "bell\a"}),
                         pathName);

TEST(AutostartEntry, UnregisterRemovesTheEntryAndDisabledEntriesDoNotCount) {
    QTemporaryDir dir;
    XdgAutostartLoginItem item("/usr/bin/stamplet", dir.path());
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
    ASSERT_TRUE(item.registerItem().ok);
    ASSERT_TRUE(item.unregisterItem().ok);
    EXPECT_FALSE(QFile::exists(item.entryPath()));
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);

    ASSERT_TRUE(item.registerItem().ok);
    QFile file(item.entryPath());
    ASSERT_TRUE(file.open(QIODevice::Append | QIODevice::Text));
    file.write("Hidden=true\n");
    file.close();
    EXPECT_EQ(item.status(), LoginItemStatus::NotRegistered);
}

TEST(AutostartEntry, UnwritableFolderReportsAnError) {
    QTemporaryDir dir;
    QFile blocker(dir.path() + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    XdgAutostartLoginItem item("/usr/bin/stamplet", dir.path());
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

// Whatever sits at the lock's path, taking the lock returns at once (a FIFO does not block it, a
// link to a device is not followed into it) and only a live holder means another copy.
TEST(SingleInstanceLockTest, HostileLockPathsAreUnusableAtOnceAndNeverAnotherCopy) {
    QTemporaryDir dir;
    const auto at = [&dir](const char* name) { return dir.path() + u'/' + QLatin1String(name); };
    ASSERT_EQ(mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero")));
    QFile regular(at("regular"));
    ASSERT_TRUE(regular.open(QIODevice::WriteOnly));
    regular.close();
    ASSERT_TRUE(QFile::link(at("regular"), at("link-to-a-file")));
    ASSERT_TRUE(QFile::link(at("nowhere"), at("dangling")));
    const struct {
        const char* name;
        QString reason;
    } cases[] = {
        {"fifo", QStringLiteral("it is not a regular file")},
        {"zero", QStringLiteral("it is a symbolic link")},
        {"link-to-a-file", QStringLiteral("it is a symbolic link")},
        {"dangling", QStringLiteral("it is a symbolic link")},
    };
    for (const auto& c : cases) {
        SingleInstanceLock lock(at(c.name));
        EXPECT_EQ(lock.tryLock(), SingleInstanceLock::Outcome::Unusable) << c.name;
        EXPECT_EQ(lock.problem(),
                  QStringLiteral("cannot use the lock file %1: %2").arg(at(c.name), c.reason));
    }
    EXPECT_FALSE(QFileInfo::exists(at("nowhere"))) << "the dangling link was followed";
}

// A lock file of ours that cannot be opened (mode 000) is no sign of a running copy: a user
// cannot use it; root, who can, takes the lock.
TEST(SingleInstanceLockTest, LockFileWithoutPermissionsIsNotAnotherCopy) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/stamplet.lock");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    SingleInstanceLock lock(path);
    const auto outcome = lock.tryLock();
    EXPECT_NE(outcome, SingleInstanceLock::Outcome::HeldByAnotherCopy);
    if (outcome == SingleInstanceLock::Outcome::Unusable) {
        EXPECT_EQ(lock.problem(),
                  QStringLiteral("cannot use the lock file %1: Permission denied").arg(path));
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
