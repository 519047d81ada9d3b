/*
 * Checks that the tooltip's colours and font survive the trip through the preferences, and that
 * the core's colour bytes agree with Qt's own. The fixture's tests either write through
 * `TooltipStyle` and read back, or place raw values in the fake store and see what `TooltipStyle`
 * makes of them. The `StoredColor` tests need no preferences: one gives the same bytes to Qt's
 * reader and the core's, the other lets Qt read what the core encoded. The font tests by name
 * count on the DejaVu fonts being installed.
 */
#include "ui/TooltipStyle.h"

#include "FakeSettingsStore.h"
#include "core/StoredColor.h"
#include "ui/HexColor.h"

#include <QDataStream>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace stamplet {
namespace {

using testing::FakeSettingsStore;

// Goes through QFontInfo because a QFont only reports the family asked for, which may be an alias;
// QFontInfo names the family really used, so both sides of a comparison must be resolved this way.
QString fixedFamily() {
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
}

class TooltipStyleTest : public ::testing::Test {
protected:
    // Declared before `preferences`, which is constructed from it and is destroyed first.
    FakeSettingsStore store;
    Preferences preferences{store};
};

TEST_F(TooltipStyleTest, DefaultsAreTheBlueGreenPillWithBlackFixedPitchText) {
    EXPECT_EQ(TooltipStyle::background(preferences), QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.96f));
    EXPECT_EQ(TooltipStyle::foreground(preferences), QColor(Qt::black));
    const QFont font = TooltipStyle::font(preferences);
    EXPECT_EQ(QFontInfo(font).family(), fixedFamily());
    EXPECT_EQ(font.weight(), QFont::Medium);
    EXPECT_EQ(font.pointSizeF(), 11.0);
}

// What the colour dialog or the hex field hands over comes back as the same RGB colour, at the
// 8 bits a channel of the hex text it is stored as.
TEST_F(TooltipStyleTest, ColoursOfEveryModelComeBackAsTheirRgb) {
    // Covers each colour model of QColor; the components 1.5 and -0.25 lie outside 0..1, which
    // makes that one extended RGB.
    const QColor colours[] = {QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.4f),
                              QColor::fromRgbF(0.1234f, 0.5f, 0.5f),
                              QColor::fromHsvF(0.5f, 0.25f, 0.75f, 1.0f),
                              QColor::fromHslF(0.9f, 0.6f, 0.3f, 0.5f),
                              QColor::fromCmykF(0.1f, 0.2f, 0.3f, 0.4f),
                              QColor::fromRgbF(1.5f, -0.25f, 0.5f, 1.0f),
                              QColor(Qt::transparent),
                              QColor(10, 20, 30, 128)};
    for (const QColor& colour : colours) {
        EXPECT_TRUE(TooltipStyle::setBackground(preferences, colour));
        EXPECT_TRUE(TooltipStyle::setForeground(preferences, colour));
        // Comparing with `colour` itself would fail: QColor's equality also compares the model,
        // and it holds 16 bits a channel. Red 0.1234, for one, falls between 31/255 and 32/255 and
        // cannot be kept exactly in 8 bits.
        const QColor expected = *HexColor::parse(HexColor::text(colour));
        EXPECT_EQ(TooltipStyle::background(preferences), expected)
            << colour.name(QColor::HexArgb).toStdString();
        EXPECT_EQ(TooltipStyle::foreground(preferences), expected);
    }
}

// Lays out a colour as QDataStream does: a model byte, then five big-endian 16-bit words with
// alpha first, 11 bytes in all.
QByteArray streamOf(qint8 model, const std::array<quint16, 5>& words) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << model;
    for (const quint16 word : words)
        stream << word;
    return bytes;
}

// The core reads the colour bytes without Qt; what it makes of any colour Qt could have written
// is what Qt itself shows for them, to within one step of 65535.
TEST(StoredColorAgainstQtTest, EveryModelReadsAsQColorConvertsIt) {
    // A fixed seed repeats the same colours on each run, so a failure can be reproduced.
    QRandomGenerator random(20251216);
    for (int round = 0; round < 20000; ++round) {
        // Cycles through 1 to 5, the values of Rgb, Hsv, Cmyk, Hsl and ExtendedRgb, giving each
        // 4000 rounds.
        const auto model = static_cast<qint8>(1 + round % 5);
        std::array<quint16, 5> words{};
        // All five words are random, though only CMYK uses the last one; for the other models it
        // is padding that must not affect the result.
        for (quint16& word : words)
            word = static_cast<quint16>(random.bounded(65536));
        // Here the second word is the hue in hundredths of a degree, 0 to 35999, or 0xFFFF for a
        // grey that has none.
        if (model == QColor::Hsv || model == QColor::Hsl)
            words[1] = round % 7 == 0 ? 0xFFFF : static_cast<quint16>(random.bounded(36000));
        // 0x7C00 is infinity as a half float, so the largest magnitude drawn is 0x7BFF, or 65504;
        // the word's earlier top bit supplies the sign.
        if (model == QColor::ExtendedRgb) {
            // Finite half floats of either sign; alpha within 0..1, as Qt writes it.
            for (quint16& word : words)
                word = static_cast<quint16>(random.bounded(0x7C00) | (word & 0x8000));
            // Must follow the loop, which gives alpha a sign and a wide range too. 0x3C00 is 1.0,
            // and the bound is exclusive, so full opacity can occur.
            words[0] = static_cast<quint16>(random.bounded(0x3C01));
        }
        const QByteArray bytes = streamOf(model, words);

        QDataStream stream(bytes);
        QColor qtColour;
        stream >> qtColour;
        const QRgba64 qt = qtColour.rgba64();
        const std::optional<RgbaColor> ours =
            StoredColor::decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        // Stops before the empty optional would be dereferenced, and prints the bytes to reproduce
        // the case.
        ASSERT_TRUE(ours) << bytes.toHex().toStdString();
        const QRgba64 mine = TooltipStyle::toQColor(*ours).rgba64();
        ASSERT_NEAR(mine.red(), qt.red(), 1) << bytes.toHex().toStdString();
        ASSERT_NEAR(mine.green(), qt.green(), 1) << bytes.toHex().toStdString();
        ASSERT_NEAR(mine.blue(), qt.blue(), 1) << bytes.toHex().toStdString();
        ASSERT_NEAR(mine.alpha(), qt.alpha(), 1) << bytes.toHex().toStdString();
    }
}

// And what the core writes, Qt reads as the same colour: files stay readable both ways.
TEST(StoredColorAgainstQtTest, QtReadsWhatTheCoreWrites) {
    // The channels 1, 65534 and 32768 are not multiples of 257, so a detour through 8 bits would
    // change them and fail the exact comparison.
    for (const QColor& colour :
         {QColor(10, 20, 30, 128), QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.96f),
          QColor::fromRgba64(1, 65534, 32768, 0)}) {
        const std::vector<std::uint8_t> bytes =
            StoredColor::encode(TooltipStyle::toRgbaColor(colour));
        QDataStream stream(QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<qsizetype>(bytes.size())));
        stream.setVersion(QDataStream::Qt_6_0);
        QColor read;
        stream >> read;
        // Reading past the end would set another status, so this catches an encoding that is too
        // short.
        EXPECT_EQ(stream.status(), QDataStream::Ok);
        EXPECT_EQ(read, colour);
    }
}

TEST_F(TooltipStyleTest, FontIsStoredByFontconfigNameAndResolvedToThatFace) {
    EXPECT_TRUE(
        TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Serif", "Bold", 13)));
    EXPECT_EQ(store.stringValue("tooltipFontName"), "DejaVu Serif:style=Bold");
    EXPECT_EQ(store.doubleValue("tooltipFontSize"), 13.0);

    const QFont font = TooltipStyle::font(preferences);
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Serif");
    EXPECT_EQ(QFontInfo(font).styleName(), "Bold");
    EXPECT_EQ(font.pointSizeF(), 13.0);

    // Changes the size alone: the stored face name must still resolve to Bold.
    preferences.setTooltipFontSize(20);
    EXPECT_EQ(QFontInfo(TooltipStyle::font(preferences)).styleName(), "Bold");
    EXPECT_EQ(TooltipStyle::font(preferences).pointSizeF(), 20.0);

    // A font that comes with its own size keeps to the range as well.
    TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Sans Mono", "Book", 72));
    // The 72 points asked for are stored as 36, the upper limit, and the font is then built from
    // that.
    EXPECT_EQ(preferences.tooltipFontSize(), 36.0);
    EXPECT_EQ(TooltipStyle::font(preferences).pointSizeF(), 36.0);
}

TEST_F(TooltipStyleTest, FontThatIsNotInstalledFallsBackToFixedFontAtStoredSize) {
    struct Case {
        const char* name;
        double size;
    };
    // A name counts only as a whole: an installed family with an unknown style, or a style with no
    // family, also gives the fixed font rather than a near match. The sizes vary to show that the
    // stored size outlives the fallback.
    const Case cases[] = {
        {"", 14},
        {"No Such Family 9f2c", 11},
        {"DejaVu Serif:style=No Such Style", 9},
        {":style=Bold", 11},
    };
    for (const Case& c : cases) {
        // Written straight to the store, past `setFont`, as a hand-edited settings file would be;
        // the existing `preferences` must pick up each change.
        store.values["tooltipFontName"] = std::string(c.name);
        store.values["tooltipFontSize"] = c.size;
        const QFont font = TooltipStyle::font(preferences);
        EXPECT_EQ(QFontInfo(font).family(), fixedFamily()) << c.name;
        EXPECT_EQ(font.weight(), QFont::Medium) << c.name;
        EXPECT_EQ(font.pointSizeF(), c.size) << c.name;
    }
}

TEST_F(TooltipStyleTest, HandWrittenFamilyNamesAreFoundRegardlessOfCase) {
    store.values["tooltipFontName"] = std::string("dejavu serif");
    EXPECT_EQ(QFontInfo(TooltipStyle::font(preferences)).family(), "DejaVu Serif");
    // The style is matched regardless of case too: `bold` finds the face that calls itself `Bold`.
    store.values["tooltipFontName"] = std::string("DEJAVU SERIF:style=bold");
    EXPECT_EQ(QFontInfo(TooltipStyle::font(preferences)).styleName(), "Bold");
}

} // namespace
} // namespace stamplet
