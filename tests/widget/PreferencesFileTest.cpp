#include "TempSettingsFile.h"
#include "core/Preferences.h"
#include "platform/qt/QSettingsStore.h"
#include "ui/TooltipStyle.h"

#include <QDataStream>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace stamplet {
namespace {

const char* const allKeys[] = {"tooltipEnabled", "tooltipBackgroundColor", "tooltipTextColor",
                               "tooltipFontName", "tooltipFontSize"};

QColor defaultBackground() {
    return QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.96f);
}

QString fixedFamily() {
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
}

// What identifies a file on disk: a rewrite through a temporary file changes the inode, an
// in-place write changes the time, and either may change the bytes.
struct FileState {
    QByteArray content;
    ino_t inode = 0;
    qint64 modifiedNs = 0;

    static FileState of(const QString& path) {
        FileState state;
        struct stat info {};
        if (::stat(path.toLocal8Bit().constData(), &info) == 0) {
            state.inode = info.st_ino;
            state.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.content = file.readAll();
        return state;
    }

    bool operator==(const FileState&) const = default;
};

// The preferences over a QSettingsStore on a file of the test's own.
class PreferencesFile {
public:
    QString path() const { return file.settingsFile(); }

    TempSettingsFile file;
    QSettingsStore store{file.settingsFile()};
    Preferences preferences{store};
};

void expectAllDefaults(const Preferences& preferences) {
    EXPECT_TRUE(preferences.tooltipEnabled());
    EXPECT_EQ(TooltipStyle::background(preferences), defaultBackground());
    EXPECT_EQ(TooltipStyle::foreground(preferences), QColor(Qt::black));
    EXPECT_EQ(preferences.tooltipFontSize(), 11.0);
    const QFont font = TooltipStyle::font(preferences);
    EXPECT_EQ(QFontInfo(font).family(), fixedFamily());
    EXPECT_EQ(font.weight(), QFont::Medium);
    EXPECT_EQ(font.pointSizeF(), 11.0);
}

// Reads every setting, as the tooltip and the settings window do.
void readEverything(const Preferences& preferences) {
    (void)preferences.tooltipEnabled();
    (void)TooltipStyle::background(preferences);
    (void)TooltipStyle::foreground(preferences);
    (void)preferences.tooltipFontSize();
    (void)TooltipStyle::font(preferences);
}

class PreferencesFileTest : public ::testing::Test, protected PreferencesFile {
protected:
    // The value as the file holds it, read past Preferences.
    QVariant stored(const char* key) const {
        return QSettings(path(), QSettings::IniFormat).value(key);
    }
};

TEST_F(PreferencesFileTest, FreshFileReadsDefaultsWithoutBeingCreated) {
    expectAllDefaults(preferences);
    EXPECT_FALSE(file.exists());
}

TEST_F(PreferencesFileTest, SettingsLiveInOneIniFile) {
    EXPECT_EQ(preferences.storeLocation(), path().toStdString());
    preferences.setTooltipEnabled(false);
    preferences.setTooltipFontSize(14);
    const QByteArray content = file.read();
    EXPECT_TRUE(content.contains("[General]")) << content.constData();
    EXPECT_TRUE(content.contains("tooltipEnabled=false")) << content.constData();
    EXPECT_TRUE(content.contains("tooltipFontSize=14")) << content.constData();
}

// A file as earlier versions wrote it, colours as QColor's own data-stream bytes (the text
// colour in HSV, as a colour dialog may hand it over), reads as it was meant; a colour this
// version writes replaces its bytes with hex text, and the other keys stay as they were.
TEST_F(PreferencesFileTest, FileWrittenByEarlierVersionsKeepsWorkingBothWays) {
    const QByteArray earlier =
        "[General]\n"
        "tooltipBackgroundColor=@ByteArray(\\x1\\xf5\\xc2^\\xb8\\xeb\\x84\\xd4z\\0\\0)\n"
        "tooltipEnabled=false\n"
        "tooltipFontName=\"DejaVu Serif:style=Bold\"\n"
        "tooltipFontSize=13\n"
        "tooltipTextColor=@ByteArray(\\x2\\xff\\xff\\x46P@\\0\\xbf\\xff\\0\\0)\n";
    file.write(earlier);
    EXPECT_FALSE(preferences.tooltipEnabled());
    EXPECT_EQ(TooltipStyle::background(preferences), defaultBackground());
    EXPECT_EQ(TooltipStyle::foreground(preferences), QColor::fromHsvF(0.5f, 0.25f, 0.75f).toRgb());
    EXPECT_EQ(preferences.tooltipFontSize(), 13.0);
    const QFont font = TooltipStyle::font(preferences);
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Serif");
    EXPECT_EQ(QFontInfo(font).styleName(), "Bold");

    TooltipStyle::setForeground(preferences, QColor(10, 20, 30, 128));
    const QByteArray now = file.read();
    EXPECT_TRUE(now.contains("tooltipTextColor=#0A141E80\n")) << now.constData();
    EXPECT_TRUE(now.contains(earlier.split('\n')[1])) << now.constData();
    EXPECT_EQ(TooltipStyle::foreground(preferences), QColor(10, 20, 30, 128));
    EXPECT_EQ(TooltipStyle::background(preferences), defaultBackground());
}

// Colours written by hand read in each form the hex field takes, quoted or not, as the file
// shows them from now on.
TEST_F(PreferencesFileTest, HandWrittenHexColoursRead) {
    struct Case {
        const char* line;
        QRgb expected;
    };
    const Case cases[] = {
        {"#FF0000", qRgb(255, 0, 0)},          {"#ff0000", qRgb(255, 0, 0)},
        {"FF0000", qRgb(255, 0, 0)},           {"#0F0", qRgb(0, 255, 0)},
        {"\"#0000FF\"", qRgb(0, 0, 255)},      {"#FF000080", qRgba(255, 0, 0, 128)},
        {" #102030 ", qRgb(0x10, 0x20, 0x30)},
    };
    for (const Case& c : cases) {
        file.write(QByteArray("[General]\ntooltipBackgroundColor=") + c.line +
                   "\ntooltipTextColor=" + c.line + "\n");
        EXPECT_EQ(TooltipStyle::background(preferences).rgba(), c.expected) << c.line;
        EXPECT_EQ(TooltipStyle::foreground(preferences).rgba(), c.expected) << c.line;
    }
}

// However a size or a flag was written into the file by hand, it reads within the range, and
// what is not a value of its kind reads as the default.
TEST_F(PreferencesFileTest, HandWrittenSizesAndFlagsReadAsValuesOfTheirKindOrDefaults) {
    struct Case {
        const char* line;
        bool enabled;
        double size;
    };
    const Case cases[] = {
        {"tooltipEnabled=false\ntooltipFontSize=20", false, 20},
        {"tooltipEnabled=TRUE\ntooltipFontSize= 9.5 ", true, 9.5},
        {"tooltipFontSize=0", true, 11},
        {"tooltipFontSize=-5", true, 11},
        {"tooltipFontSize=nan", true, 11},
        {"tooltipFontSize=inf", true, 11},
        {"tooltipFontSize=-inf", true, 11},
        {"tooltipFontSize=0.5", true, 8},
        {"tooltipFontSize=500", true, 36},
        {"tooltipEnabled=maybe\ntooltipFontSize=big", true, 11},
        {"tooltipEnabled=0\ntooltipFontSize=12pt", true, 11},
        {"tooltipEnabled=\ntooltipFontSize=", true, 11},
        {"tooltipEnabled=\"false, true\"\ntooltipFontSize=1, 2", true, 11},
        {"tooltipEnabled=@ByteArray(false)\ntooltipFontSize=@ByteArray(12)", true, 11},
    };
    for (const Case& c : cases) {
        file.write(QByteArray("[General]\n") + c.line + "\n");
        EXPECT_EQ(preferences.tooltipEnabled(), c.enabled) << c.line;
        EXPECT_EQ(preferences.tooltipFontSize(), c.size) << c.line;
        EXPECT_EQ(TooltipStyle::font(preferences).pointSizeF(), c.size) << c.line;
    }
}

TEST_F(PreferencesFileTest, ColourOrFontKeysHoldingTextOfAnotherKindReadAsDefaults) {
    file.write("[General]\ntooltipBackgroundColor=#FF00\ntooltipTextColor=red\n"
               "tooltipFontName=@ByteArray(DejaVu Serif)\n");
    expectAllDefaults(preferences);
}

TEST_F(PreferencesFileTest, ResetRemovesTheFiveKeysAndKeepsEverythingElse) {
    file.write("[General]\nsomethingElse=kept\n\n[Other]\nvalue=42\n");
    preferences.setTooltipEnabled(false);
    TooltipStyle::setBackground(preferences, Qt::red);
    TooltipStyle::setForeground(preferences, Qt::blue);
    TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Serif", "Bold", 30));

    EXPECT_TRUE(preferences.resetAll());
    for (const char* key : allKeys)
        EXPECT_FALSE(stored(key).isValid()) << key;
    EXPECT_EQ(stored("somethingElse").toString(), "kept");
    EXPECT_EQ(stored("Other/value").toInt(), 42);
    expectAllDefaults(preferences);
}

TEST_F(PreferencesFileTest, ChangesMadeByAnotherProcessAreSeenAtTheNextRead) {
    preferences.setTooltipFontSize(12);
    EXPECT_EQ(preferences.tooltipFontSize(), 12);
    file.write("[General]\ntooltipFontSize=13.5\n");
    EXPECT_EQ(preferences.tooltipFontSize(), 13.5);
    file.write("[General]\ntooltipFontSize=14.5\n"); // same length as before
    EXPECT_EQ(preferences.tooltipFontSize(), 14.5);
}

// Writes made one right after the other land within one tick of the file system's clock, so the
// file keeps its size and time stamp when a value is replaced by one of the same length (one
// colour for another, as typing in a hex field does); each read still sees the newest value.
// Most likely to show on a tmpfs, which a pristine machine's /tmp is.
TEST(PreferencesQuickWritesTest, EachReadSeesTheNewestOfWritesInQuickSuccession) {
    const QString tmpfs = QStringLiteral("/dev/shm");
    TempSettingsFile file(QFileInfo(tmpfs).isDir() && QFileInfo(tmpfs).isWritable() ? tmpfs
                                                                                    : QString());
    QSettingsStore store{file.settingsFile()};
    Preferences preferences{store};
    const QColor colours[] = {QColor(0x11, 0x22, 0x33), QColor(0x12, 0x34, 0x56)};
    for (int round = 0; round < 200; ++round) {
        const QColor& colour = colours[round % 2];
        ASSERT_TRUE(TooltipStyle::setBackground(preferences, colour));
        ASSERT_EQ(TooltipStyle::background(preferences), colour) << "round " << round;
    }
}

TEST_F(PreferencesFileTest, WriteReplacesTheFileInsteadOfRewritingItInPlace) {
    preferences.setTooltipFontSize(12);
    const FileState before = FileState::of(path());
    preferences.setTooltipFontSize(13);
    const FileState after = FileState::of(path());
    // A new inode: the content went to a temporary file that was renamed over the old one, so
    // a crash during the write leaves the old file whole.
    EXPECT_NE(after.inode, before.inode);
    EXPECT_TRUE(after.content.contains("tooltipFontSize=13"));
    const QStringList leftovers =
        QDir(QFileInfo(path()).path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList{"stamplet.conf"});
}

// Each bad file reads as the defaults and is left exactly as it was until a setting changes.
struct BadFile {
    const char* name;
    QByteArray content;
};

class BadFileTest : public ::testing::TestWithParam<BadFile>, protected PreferencesFile {};

TEST_P(BadFileTest, ReadsAsDefaultsAndIsNotRewrittenByReading) {
    file.write(GetParam().content);
    const FileState before = FileState::of(path());
    expectAllDefaults(preferences);
    readEverything(preferences);
    EXPECT_TRUE(FileState::of(path()) == before);
}

TEST_P(BadFileTest, UsersNextChangeIsStored) {
    file.write(GetParam().content);
    EXPECT_TRUE(preferences.setTooltipFontSize(15));
    EXPECT_EQ(preferences.tooltipFontSize(), 15);
    EXPECT_TRUE(preferences.tooltipEnabled());
}

QByteArray randomBytes(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"Empty", QByteArray()}, BadFile{"Garbage", randomBytes(4096, 7)},
        BadFile{"BrokenIni", "\x01\x02[[[General\n=\n\xff\xfe]]]\ntooltipEnabled\n[Gen"},
        BadFile{"WrongKinds", "[General]\ntooltipEnabled=sometimes\ntooltipBackgroundColor=1.5\n"
                              "tooltipTextColor=true\ntooltipFontName=@ByteArray(\\0\\x1)\n"
                              "tooltipFontSize=large\n"},
        BadFile{"RandomColourBytes", "[General]\ntooltipBackgroundColor=@ByteArray(" +
                                         randomBytes(11, 3).toHex() +
                                         ")\ntooltipTextColor=@ByteArray(\\x1\\0\\0\\x2)\n"},
        BadFile{"KeysInAnotherSection", "[Tooltip]\ntooltipEnabled=false\ntooltipFontSize=30\n"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return param.param.name; });

// Root reads files whatever their mode. While this lives, the process does without the
// capabilities that let it, so that a file with mode 000 is unreadable to it as to a user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

TEST_F(PreferencesFileTest, UnreadableFileReadsAsDefaultsAndIsLeftAlone) {
    file.write("[General]\ntooltipEnabled=false\ntooltipFontSize=30\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::Permissions()));
    const WithoutPermissionOverride asAUser;
    if (QFile opened(path()); opened.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this process can read a file with mode 000";
    const FileState before = FileState::of(path());
    expectAllDefaults(preferences);
    readEverything(preferences);
    EXPECT_TRUE(FileState::of(path()) == before);
}

TEST_F(PreferencesFileTest, SettingsPathThatIsNoFileReadsAsDefaultsAndRefusesWrites) {
    // What an unreadable file looks like even to root: the path cannot be opened as a file.
    QDir().mkpath(path());
    expectAllDefaults(preferences);
    // Cannot be stored: each write says so, and nothing crashes.
    EXPECT_FALSE(preferences.setTooltipFontSize(15));
    EXPECT_FALSE(preferences.setTooltipEnabled(false));
    EXPECT_FALSE(TooltipStyle::setBackground(preferences, QColor(1, 2, 3)));
    EXPECT_FALSE(
        TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Serif", "Bold", 13)));
    EXPECT_FALSE(preferences.resetAll());
    EXPECT_TRUE(QFileInfo(path()).isDir());

    QDir().rmdir(path());
    EXPECT_TRUE(preferences.setTooltipFontSize(15));
    EXPECT_EQ(preferences.tooltipFontSize(), 15.0);
}

// Only a regular file (also through a link) of at most 64 KiB is read. Anything else at the path
// is never opened or read, so a read neither blocks (a FIFO would wait for a writer for ever)
// nor stalls (a device, a huge file); it reads as the defaults, and since it is nothing the
// program wrote, a change is refused rather than put in its place.
TEST_F(PreferencesFileTest, AnythingButARegularFileOfAtMost64KiBReadsAsDefaultsAndIsKept) {
    const QByteArray settings = "[General]\ntooltipEnabled=false\ntooltipFontSize=20\n";
    const auto paddedTo = [&settings](qsizetype size) {
        return settings + "; " + QByteArray(size - settings.size() - 3, 'x') + "\n";
    };
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        bool readable;
    };
    const QString elsewhere = QFileInfo(path()).path() + QStringLiteral("/../elsewhere.conf");
    const Case cases[] = {
        {"fifo", [](const QString& at) { mkfifo(QFile::encodeName(at).constData(), 0600); }, false},
        {"link to /dev/zero", [](const QString& at) { QFile::link("/dev/zero", at); }, false},
        {"one byte over 64 KiB", [&](const QString&) { file.write(paddedTo(64 * 1024 + 1)); },
         false},
        {"exactly 64 KiB", [&](const QString&) { file.write(paddedTo(64 * 1024)); }, true},
        {"link to a settings file",
         [&](const QString& at) {
             QFile target(elsewhere);
             if (target.open(QIODevice::WriteOnly))
                 target.write(settings);
             target.close();
             QFile::link(elsewhere, at);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        QDir().mkpath(QFileInfo(path()).path());
        c.make(path());
        struct stat before = {};
        ASSERT_EQ(lstat(QFile::encodeName(path()).constData(), &before), 0);
        if (c.readable) {
            EXPECT_FALSE(preferences.tooltipEnabled());
            EXPECT_EQ(preferences.tooltipFontSize(), 20);
            continue;
        }
        expectAllDefaults(preferences);
        EXPECT_FALSE(preferences.setTooltipFontSize(15));
        EXPECT_FALSE(preferences.resetAll());
        struct stat after = {};
        ASSERT_EQ(lstat(QFile::encodeName(path()).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// A write holds QSettings' lock file beside the settings meanwhile; something other than a file
// there would block the write for good, so the write is refused instead.
TEST_F(PreferencesFileTest, WriteWithAFifoInPlaceOfTheLockFileIsRefusedAtOnce) {
    file.write("[General]\ntooltipFontSize=20\n");
    const QByteArray lock = QFile::encodeName(path() + QStringLiteral(".lock"));
    ASSERT_EQ(mkfifo(lock.constData(), 0600), 0);
    EXPECT_FALSE(preferences.setTooltipFontSize(15));
    EXPECT_EQ(preferences.tooltipFontSize(), 20);
    ::unlink(lock.constData());
    EXPECT_TRUE(preferences.setTooltipFontSize(15));
    EXPECT_EQ(preferences.tooltipFontSize(), 15);
}

} // namespace
} // namespace stamplet
