/*
 * Checks that the tooltip settings survive the trip through an INI file and that reads give usable
 * values whatever the file holds. Preferences is called without an object, so the state that a
 * test shares with it is the file on disk. Tests come at that file from two sides: they set
 * through Preferences and look at the raw text or at a separate QSettings, or they write raw text
 * and read through Preferences. Snapshots of content, inode and time show whether an operation
 * touched the file. Malformed files run through a parameterised suite, and the last tests cover
 * paths that cannot be read or written.
 */
#include "ui/Preferences.h"

#include "TempConfigHome.h"

#include <QDataStream>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace stamplet {
namespace {

// The keys as spelled in the file. The reset test walks this list, so a key left out of it goes
// unchecked there.
const char* const allKeys[] = {"tooltipEnabled", "tooltipBackgroundColor", "tooltipTextColor",
                               "tooltipFontName", "tooltipFontSize"};

// QColor keeps 16 bits a channel, so 0.37 is held as 24248. The nearest 8-bit value, 94, would be
// held as 24158 and compare unequal, which is why the floats are spelled out.
QColor defaultBackground() {
    return QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.96f);
}

// QFontInfo gives the family that was actually matched, not the one asked for, so both sides of a
// comparison must go through it.
QString fixedFamily() {
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
}

// What identifies a file on disk: a rewrite through a temporary file changes the inode, an
// in-place write changes the time, and either may change the bytes.
struct FileState {
    QByteArray content;
    ino_t inode = 0;
    qint64 modifiedNs = 0;

    // Reports no error: a failed stat leaves inode and time at 0, and a failed open leaves the
    // content empty. stat needs no read permission on the file itself, so inode and time still
    // tell states apart for a file with mode 000.
    static FileState of(const QString& path) {
        FileState state;
        struct stat info {};
        if (::stat(path.toLocal8Bit().constData(), &info) == 0) {
            state.inode = info.st_ino;
            // Whole seconds would miss a rewrite within the same second. The LL suffix makes the
            // product at least 64 bits wide: 2 s and 5 ns give 2000000005.
            state.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
        }
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            state.content = file.readAll();
        return state;
    }

    bool operator==(const FileState&) const = default;
};

// The family is compared as matched by the font system, but weight and size as requested in the
// QFont, so the check does not depend on the fixed font having a Medium face.
void expectAllDefaults() {
    EXPECT_TRUE(Preferences::tooltipEnabled());
    EXPECT_EQ(Preferences::tooltipBackground(), defaultBackground());
    EXPECT_EQ(Preferences::tooltipForeground(), QColor(Qt::black));
    EXPECT_EQ(Preferences::tooltipFontSize(), 11.0);
    const QFont font = Preferences::tooltipFont();
    EXPECT_EQ(QFontInfo(font).family(), fixedFamily());
    EXPECT_EQ(font.weight(), QFont::Medium);
    EXPECT_EQ(font.pointSizeF(), 11.0);
}

// Reads every setting, as the tooltip and the settings window do.
void readEverything() {
    (void)Preferences::tooltipEnabled();
    (void)Preferences::tooltipBackground();
    (void)Preferences::tooltipForeground();
    (void)Preferences::tooltipFontSize();
    (void)Preferences::tooltipFont();
}

class PreferencesTest : public ::testing::Test {
protected:
    // The value as the file holds it, read past Preferences.
    QVariant stored(const char* key) const {
        // A key without a group is looked up in [General], while "Other/value" reaches into
        // [Other]. A key that is absent gives an invalid QVariant, which the reset and removal
        // tests rely on.
        return QSettings(config.settingsFile(), QSettings::IniFormat).value(key);
    }

    TempConfigHome config;
};

TEST_F(PreferencesTest, FreshStoreReadsDefaultsWithoutCreatingAFile) {
    expectAllDefaults();
    // QColor equality can hold between an extended RGB and a plain RGB colour, so the spec needs a
    // check of its own.
    EXPECT_EQ(Preferences::tooltipBackground().spec(), QColor::Rgb);
    // Comes after the reads, since it is reading that must not create the file.
    EXPECT_FALSE(config.exists());
}

TEST_F(PreferencesTest, SettingsLiveInOneIniFileUnderXdgConfigHome) {
    // The other tests write to this path and expect Preferences to read from it, so the two must
    // agree.
    EXPECT_EQ(Preferences::settingsFilePath(), config.settingsFile());
    Preferences::setTooltipEnabled(false);
    Preferences::setTooltipFontSize(14);
    // Looks at the raw text rather than through QSettings, so the format itself is pinned down.
    const QByteArray content = config.read();
    EXPECT_TRUE(content.contains("[General]")) << content.constData();
    EXPECT_TRUE(content.contains("tooltipEnabled=false")) << content.constData();
    EXPECT_TRUE(content.contains("tooltipFontSize=14")) << content.constData();
}

// Whether a size comes through the setter or was written into the file by hand, it reads
// within 8 to 36 points, and what is not a size above 0 reads as 11.
TEST_F(PreferencesTest, FontSizeKeepsToEightToThirtySixAndFallsBackWhenNotAboveZero) {
    // The same number in two forms, once for the setter and once as text in the file. Both must
    // lead to the expected size.
    struct Case {
        double stored;
        const char* handWritten;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The range is applied only to finite sizes above 0: 0.5 is raised to 8 and 48 lowered to 36,
    // but 0 and -5 give 11, not 8. Infinity also gives 11, not the upper limit of 36.
    const Case cases[] = {{0, "0", 11},
                          {-5, "-5", 11},
                          {nan, "nan", 11},
                          {0.5, "0.5", 8},
                          {48, "48", 36},
                          {500, "500", 36},
                          {12.5, "12.5", 12.5},
                          {infinity, "inf", 11},
                          {-infinity, "-inf", 11},
                          {36, "36", 36},
                          {8, "8", 8}};
    for (const Case& c : cases) {
        Preferences::setTooltipFontSize(c.stored);
        EXPECT_EQ(Preferences::tooltipFontSize(), c.expected) << c.stored;
        EXPECT_EQ(Preferences::tooltipFont().pointSizeF(), c.expected) << c.stored;
        // Replaces what the setter stored, so the second pair of checks sees only the hand-written
        // text.
        config.write(QByteArray("[General]\ntooltipFontSize=") + c.handWritten + "\n");
        EXPECT_EQ(Preferences::tooltipFontSize(), c.expected) << c.handWritten;
        EXPECT_EQ(Preferences::tooltipFont().pointSizeF(), c.expected) << c.handWritten;
    }
    // A font that comes with its own size keeps to the range as well.
    Preferences::setTooltipFont(QFontDatabase::font("DejaVu Sans Mono", "Book", 72));
    // The font's own 72 points come back as 36.
    EXPECT_EQ(Preferences::tooltipFontSize(), 36.0);
}

TEST_F(PreferencesTest, HandWrittenSizesAndFlagsOfTheWrongKindReadAsDefaults) {
    struct Case {
        const char* line;
        bool enabled;
        double size;
    };
    // The flag's default is true, so a rejected flag shows as true: "0" is not taken for false.
    // Text must be a number as a whole, so "12pt" is not 12. An unquoted comma makes QSettings
    // return a list, so "1, 2" is not 1. An @ByteArray value is refused although its bytes would
    // parse.
    const Case cases[] = {
        {"tooltipEnabled=false\ntooltipFontSize=20", false, 20},
        {"tooltipEnabled=TRUE\ntooltipFontSize= 9.5 ", true, 9.5},
        {"tooltipEnabled=maybe\ntooltipFontSize=big", true, 11},
        {"tooltipEnabled=0\ntooltipFontSize=12pt", true, 11},
        {"tooltipEnabled=\ntooltipFontSize=", true, 11},
        {"tooltipEnabled=\"false, true\"\ntooltipFontSize=1, 2", true, 11},
        {"tooltipEnabled=@ByteArray(false)\ntooltipFontSize=@ByteArray(12)", true, 11},
    };
    for (const Case& c : cases) {
        config.write(QByteArray("[General]\n") + c.line + "\n");
        EXPECT_EQ(Preferences::tooltipEnabled(), c.enabled) << c.line;
        EXPECT_EQ(Preferences::tooltipFontSize(), c.size) << c.line;
    }
}

TEST_F(PreferencesTest, EnabledFlagRoundTrips) {
    // False goes first because true is the default: only a false read back proves that something
    // was stored.
    Preferences::setTooltipEnabled(false);
    EXPECT_FALSE(Preferences::tooltipEnabled());
    Preferences::setTooltipEnabled(true);
    EXPECT_TRUE(Preferences::tooltipEnabled());
}

TEST_F(PreferencesTest, ColoursRoundTripInTheirOwnColourSpace) {
    // The list spans RGB, HSV, HSL, CMYK and extended RGB. Storing everything as RGB would lose
    // the spec, and with it the equality checked below.
    const QColor colours[] = {
        QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.4f),
        QColor::fromHsvF(0.5f, 0.25f, 0.75f, 1.0f),
        QColor::fromHslF(0.9f, 0.6f, 0.3f, 0.5f),
        QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f),
        QColor::fromRgbF(1.5f, -0.25f, 0.5f, 1.0f), // extended RGB keeps values beyond 0..1
        QColor(Qt::transparent)};
    for (const QColor& colour : colours) {
        Preferences::setTooltipBackground(colour);
        Preferences::setTooltipForeground(colour);
        EXPECT_EQ(Preferences::tooltipBackground(), colour) << colour.name(QColor::HexArgb).data();
        // Needed beside the equality check, which alone could accept plain RGB in place of
        // extended RGB.
        EXPECT_EQ(Preferences::tooltipBackground().spec(), colour.spec());
        EXPECT_EQ(Preferences::tooltipForeground(), colour);
    }
}

TEST_F(PreferencesTest, InvalidColourRemovesTheStoredOne) {
    // Puts a value in place first, so that the invalid colour has something to remove.
    Preferences::setTooltipForeground(Qt::red);
    Preferences::setTooltipForeground(QColor());
    EXPECT_FALSE(stored("tooltipTextColor").isValid());
    EXPECT_EQ(Preferences::tooltipForeground(), QColor(Qt::black));
}

// Builds bytes in the layout of QColor's stream operator: one byte for the spec, then five 16-bit
// numbers, the first of them alpha. That makes 1 + 5 * 2 = 11 bytes, so a test can have the right
// length and still carry impossible values.
QByteArray colourStream(qint8 spec, quint16 a, quint16 b, quint16 c, quint16 d, quint16 e) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << spec << a << b << c << d << e;
    return bytes;
}

TEST_F(PreferencesTest, BytesThatAreNoColourReadAsDefaultAndStayStored) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(20250101);
    // Some entries have the wrong length, others the right 11 bytes with content that is no
    // colour. QColor counts hue in hundredths of a degree, so 40000 stands for 400 degrees.
    QList<QByteArray> junk = {
        QByteArray(),
        QByteArray("red"),
        QByteArray(11, '\0'),
        QByteArray(64, '\xff'),
        colourStream(7, 0xFFFF, 1, 2, 3, 0),      // no such colour spec
        colourStream(2, 0xFFFF, 40000, 1, 2, 0),  // hue beyond 360 degrees
        colourStream(5, 0x7C00, 0x7E00, 0, 0, 0), // extended RGB with infinity and NaN
        colourStream(1, 0xFFFF, 1, 2, 3, 0) + "x" // one byte too many
    };
    // 10 and 12 lie just beside the valid length. At 11 only the content can rule the bytes out,
    // and another seed or another order of lengths could by chance draw a proper colour and fail
    // the test.
    for (int length : {1, 10, 11, 12, 200}) {
        QByteArray bytes(length, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        junk.append(bytes);
    }
    for (const QByteArray& bytes : junk) {
        // Goes past the setter, which takes only a QColor. The temporary QSettings writes its
        // change out when it is destroyed at the end of this statement, before Preferences reads.
        QSettings(config.settingsFile(), QSettings::IniFormat)
            .setValue("tooltipBackgroundColor", bytes);
        EXPECT_EQ(Preferences::tooltipBackground(), defaultBackground()) << bytes.toHex().data();
        // Falling back to the default must not replace or remove what is stored.
        EXPECT_EQ(stored("tooltipBackgroundColor").toByteArray(), bytes);
    }
}

TEST_F(PreferencesTest, ColourKeyHoldingTextReadsAsDefault) {
    // Both texts are names that QColor could parse, so this shows that colours are accepted as
    // stored bytes only.
    config.write("[General]\ntooltipBackgroundColor=#FF0000\ntooltipTextColor=red\n");
    EXPECT_EQ(Preferences::tooltipBackground(), defaultBackground());
    EXPECT_EQ(Preferences::tooltipForeground(), QColor(Qt::black));
}

TEST_F(PreferencesTest, FontIsStoredByFontconfigNameAndSize) {
    // One call fills two keys, the face as "family:style=..." and the size on its own. The test
    // needs DejaVu Serif to be installed.
    Preferences::setTooltipFont(QFontDatabase::font("DejaVu Serif", "Bold", 13));
    EXPECT_EQ(stored("tooltipFontName").toString(), "DejaVu Serif:style=Bold");
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 13.0);

    const QFont font = Preferences::tooltipFont();
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Serif");
    // Asks the matched font, so a name that was merely carried along without finding the bold face
    // would fail here.
    EXPECT_EQ(QFontInfo(font).styleName(), "Bold");
    EXPECT_EQ(font.pointSizeF(), 13.0);

    // A later size-only write keeps the face.
    Preferences::setTooltipFontSize(20);
    EXPECT_EQ(stored("tooltipFontName").toString(), "DejaVu Serif:style=Bold");
    EXPECT_EQ(QFontInfo(Preferences::tooltipFont()).styleName(), "Bold");
    EXPECT_EQ(Preferences::tooltipFont().pointSizeF(), 20.0);
}

TEST_F(PreferencesTest, FontThatIsNotInstalledFallsBackToFixedFontAtStoredSize) {
    struct Case {
        const char* file;
        double size;
    };
    // A name counts only as a whole: an installed family with an unknown style falls back to the
    // fixed font, not to another style of that family. The size is read separately, so 9 and 14
    // survive the fallback, and rows without a size line get 11.
    const Case cases[] = {
        {"tooltipFontName=\ntooltipFontSize=14", 14},
        {"tooltipFontName=No Such Family 9f2c", 11},
        {"tooltipFontName=DejaVu Serif:style=No Such Style\ntooltipFontSize=9", 9},
        {"tooltipFontName=@ByteArray(DejaVu Serif)", 11},
        {"tooltipFontName=\":style=Bold\"", 11},
    };
    for (const Case& c : cases) {
        config.write(QByteArray("[General]\n") + c.file + "\n");
        const QFont font = Preferences::tooltipFont();
        EXPECT_EQ(QFontInfo(font).family(), fixedFamily()) << c.file;
        EXPECT_EQ(font.weight(), QFont::Medium) << c.file;
        EXPECT_EQ(font.pointSizeF(), c.size) << c.file;
    }
    // The name stays stored, to be used again once such a font is installed.
    EXPECT_EQ(stored("tooltipFontName").toString(), ":style=Bold");
}

TEST_F(PreferencesTest, HandWrittenFamilyNamesAreFoundRegardlessOfCase) {
    // The lower-case name has to lead to the installed family, whose own spelling is what
    // QFontInfo reports.
    config.write("[General]\ntooltipFontName=dejavu serif\n");
    EXPECT_EQ(QFontInfo(Preferences::tooltipFont()).family(), "DejaVu Serif");
}

TEST_F(PreferencesTest, ResetRemovesTheFiveKeysAndKeepsEverythingElse) {
    // One foreign key shares [General] with the settings and one sits in a group of its own, so
    // neither clearing the group nor clearing the file would pass.
    config.write("[General]\nsomethingElse=kept\n\n[Other]\nvalue=42\n");
    Preferences::setTooltipEnabled(false);
    Preferences::setTooltipBackground(Qt::red);
    Preferences::setTooltipForeground(Qt::blue);
    // Sets the name and the size together, so these four calls fill all five keys.
    Preferences::setTooltipFont(QFontDatabase::font("DejaVu Serif", "Bold", 30));

    Preferences::resetAll();
    for (const char* key : allKeys)
        EXPECT_FALSE(stored(key).isValid()) << key;
    EXPECT_EQ(stored("somethingElse").toString(), "kept");
    EXPECT_EQ(stored("Other/value").toInt(), 42);
    expectAllDefaults();

    // A second reset finds none of its keys and must still leave the rest alone.
    Preferences::resetAll();
    expectAllDefaults();
    EXPECT_EQ(stored("Other/value").toInt(), 42);
}

TEST_F(PreferencesTest, ChangesMadeByAnotherProcessAreSeenAtTheNextRead) {
    Preferences::setTooltipFontSize(12);
    // This read matters: a value kept in memory from here on would show up as a stale 12 below.
    EXPECT_EQ(Preferences::tooltipFontSize(), 12);
    config.write("[General]\ntooltipFontSize=13.5\n");
    EXPECT_EQ(Preferences::tooltipFontSize(), 13.5);
    // A check by file size alone would take this for the 13.5 already read.
    config.write("[General]\ntooltipFontSize=14.5\n"); // same length as before
    EXPECT_EQ(Preferences::tooltipFontSize(), 14.5);
}

TEST_F(PreferencesTest, WriteReplacesTheFileInsteadOfRewritingItInPlace) {
    // Creates the file, so that the first snapshot holds a real inode. Without it the inode would
    // be 0 and differ from the second in any case.
    Preferences::setTooltipFontSize(12);
    const FileState before = FileState::of(config.settingsFile());
    Preferences::setTooltipFontSize(13);
    const FileState after = FileState::of(config.settingsFile());
    // A new inode: the content went to a temporary file that was renamed over the old one, so
    // a crash during the write leaves the old file whole.
    EXPECT_NE(after.inode, before.inode);
    EXPECT_TRUE(after.content.contains("tooltipFontSize=13"));
    // Hidden files are listed too, so a leftover temporary or lock file with a leading dot is also
    // caught.
    const QStringList leftovers =
        QDir(QFileInfo(config.settingsFile()).path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(leftovers, QStringList{"stamplet.conf"});
}

// Each bad file reads as the defaults and is left exactly as it was until a setting changes.
struct BadFile {
    // Becomes part of the test's name, so it must be unique in the list and made of characters
    // that GoogleTest accepts there.
    const char* name;
    QByteArray content;
};

class BadFileTest : public ::testing::TestWithParam<BadFile> {
protected:
    TempConfigHome config;
};

TEST_P(BadFileTest, ReadsAsDefaultsAndIsNotRewrittenByReading) {
    config.write(GetParam().content);
    // Taken after the test's own write and before the first read, so that any difference comes
    // from reading.
    const FileState before = FileState::of(config.settingsFile());
    expectAllDefaults();
    readEverything();
    EXPECT_TRUE(FileState::of(config.settingsFile()) == before);
}

TEST_P(BadFileTest, UsersNextChangeIsStored) {
    config.write(GetParam().content);
    Preferences::setTooltipFontSize(15);
    EXPECT_EQ(Preferences::tooltipFontSize(), 15);
    // The flag must still be the default: storing the size must not bring a bad value, or one from
    // another section, into effect.
    EXPECT_TRUE(Preferences::tooltipEnabled());
}

// The seed alone decides the bytes, so the same count and seed give the same file content each
// time.
QByteArray randomBytes(int count, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// The values differ in where reading has to give up: at the syntax, the kind of a value, the
// length of a colour or the section. In RandomColourBytes, toHex turns 11 bytes into 22
// characters, so the stored array is too long for a colour, and the 4 bytes for the text colour
// are too few. KeysInAnotherSection holds good values that do not count outside [General].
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
    // If either call fails, m_active stays false and the capabilities are left as they were. The
    // test using this therefore probes the file itself instead of relying on the change.
    WithoutPermissionOverride() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Both capabilities lie in the first 32-bit word. Only the effective set is cut: the
        // permitted set keeps them, and that is what allows the destructor to raise them again.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the saved set at its own end, while the first object is still meant to
    // hold it down.
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    // Process id 0 means the calling thread, so only reads made on this thread are affected.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    // This version of the interface splits the sets over two 32-bit entries, and the kernel fills
    // both.
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

TEST_F(PreferencesTest, UnreadableFileReadsAsDefaultsAndIsLeftAlone) {
    // Both values differ from the defaults, so a read that got through would show.
    config.write("[General]\ntooltipEnabled=false\ntooltipFontSize=30\n");
    ASSERT_TRUE(QFile::setPermissions(config.settingsFile(), QFileDevice::Permissions()));
    // Has to live until the end of the test. It is destroyed before the fixture, so the fixture
    // cleans up with the capabilities restored.
    const WithoutPermissionOverride asAUser;
    if (QFile file(config.settingsFile()); file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this process can read a file with mode 000";
    // The content is empty in both snapshots, as the file cannot be opened, so the comparison
    // rests on inode and time.
    const FileState before = FileState::of(config.settingsFile());
    expectAllDefaults();
    readEverything();
    EXPECT_TRUE(FileState::of(config.settingsFile()) == before);
}

TEST_F(PreferencesTest, SettingsPathThatIsNoFileReadsAsDefaults) {
    // What an unreadable file looks like even to root: the path cannot be opened as a file.
    QDir().mkpath(config.settingsFile());
    expectAllDefaults();
    // Cannot be stored: each write says so, and nothing crashes.
    EXPECT_FALSE(Preferences::setTooltipFontSize(15));
    EXPECT_FALSE(Preferences::setTooltipEnabled(false));
    EXPECT_FALSE(Preferences::setTooltipBackground(QColor(1, 2, 3)));
    EXPECT_FALSE(Preferences::resetAll());
    // A failed write must not have replaced the directory with a file.
    EXPECT_TRUE(QFileInfo(config.settingsFile()).isDir());

    // rmdir removes only an empty directory, so the writes below succeed only if the failed ones
    // left nothing inside. They also show that an earlier failure is not held against later
    // writes.
    QDir().rmdir(config.settingsFile());
    EXPECT_TRUE(Preferences::setTooltipFontSize(15));
    EXPECT_EQ(Preferences::tooltipFontSize(), 15.0);
}

} // namespace
} // namespace stamplet
