#include "platform/qt/PanelIcon.h"

#include "platform/qt/LabelPadding.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <gtest/gtest.h>

namespace stamplet {
namespace {

TEST(PanelIconTest, TheStateDecidesTheCueAndTheIconName) {
    struct Case {
        TrayState state;
        PanelIconCue cue;
        const char* iconName;
    };
    const Case cases[] = {
        {TrayState::empty(), PanelIconCue::None, "stamplet-symbolic"},
        {TrayState::showing("2023-11-14T22:13:20Z", {}), PanelIconCue::ValueReady,
         "stamplet-ready-symbolic"},
        {TrayState::copied("2023-11-14T22:13:20Z", {}), PanelIconCue::Copied,
         "stamplet-copied-symbolic"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelIcon::cueFor(c.state), c.cue) << c.iconName;
        EXPECT_EQ(PanelIcon::iconName(c.cue), QString::fromLatin1(c.iconName));
    }
}

// The icon is drawn again at every change of the title: each drawing is the clock in the
// colour asked for, and none leaves anything behind in Qt's global pixmap cache (a QIcon made
// per drawing left a new copy there each time, until the cache held 10 MB of them).
TEST(PanelIconTest, DrawingTheIconAgainAndAgainLeavesNothingInQtsPixmapCache) {
    // A small cache holding one picture of its own: anything the drawings put there pushes
    // that picture out.
    const int limitKb = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(100);
    QPixmap sentinel(100, 100);
    sentinel.fill(Qt::red);
    const QPixmapCache::Key sentinelKey = QPixmapCache::insert(sentinel);
    const QColor colour(0x2e, 0x34, 0x36);
    for (int round = 0; round < 50; ++round) {
        for (const PanelIconCue cue :
             {PanelIconCue::None, PanelIconCue::ValueReady, PanelIconCue::Copied}) {
            for (const int size : {16, 22, 24, 32, 48, 64}) {
                const QImage image = PanelIcon::render(cue, colour, size);
                ASSERT_EQ(image.size(), QSize(size, size));
                if (round > 0 || size != 32)
                    continue;
                int drawn = 0;
                for (int y = 0; y < size; ++y) {
                    for (int x = 0; x < size; ++x) {
                        const QColor pixel = image.pixelColor(x, y);
                        if (pixel.alpha() == 0)
                            continue;
                        ++drawn;
                        // Edge pixels are partly covered; their colour is rounded with them.
                        if (pixel.alpha() == 255) {
                            EXPECT_EQ(pixel.rgb(), colour.rgb());
                        }
                    }
                }
                EXPECT_GT(drawn, size * size / 20) << "the clock is drawn";
            }
        }
    }
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(sentinelKey, &found)) << "the drawings filled the cache";
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(limitKb);
}

TEST(PanelIconTest, TheClockStandsOutOnTheBackground) {
    EXPECT_GT(PanelIcon::colourFor(QColor(0x30, 0x30, 0x30)).lightness(), 200);
    EXPECT_LT(PanelIcon::colourFor(QColor(0xf0, 0xf0, 0xf0)).lightness(), 80);
}

// Measured as the top bar measures it, the padded confirmation is as wide as the value, to less
// than a hair space; it still reads the same, and a text already as wide stays as it is.
TEST(LabelPaddingTest, TheConfirmationTakesTheWidthOfTheValue) {
    QFont font(QStringLiteral("Cantarell"));
    font.setPointSizeF(11);
    font.setBold(true);
    const QFontMetricsF metrics(font);
    const QString value = QStringLiteral(" 2023-11-14T22:13:20.500Z");
    const QString confirmation = QStringLiteral(" \u2713 copied");

    const QString padded = LabelPadding::padToWidthOf(confirmation, value);
    EXPECT_TRUE(padded.startsWith(confirmation));
    EXPECT_EQ(padded.mid(confirmation.size()).trimmed(), QString());
    EXPECT_NEAR(metrics.horizontalAdvance(padded), metrics.horizontalAdvance(value),
                metrics.horizontalAdvance(QChar(u'\u200A')) + 0.5);

    EXPECT_EQ(LabelPadding::padToWidthOf(value, confirmation), value);
}

} // namespace
} // namespace stamplet
