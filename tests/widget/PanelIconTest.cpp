#include "platform/qt/PanelIcon.h"

#include "platform/qt/LabelPadding.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <string>

namespace stamplet {
namespace {

TEST(PanelIconTest, TheTitleDecidesTheCueAndTheIconName) {
    struct Case {
        std::string title;
        PanelIconCue cue;
        const char* iconName;
    };
    const Case cases[] = {
        {"", PanelIconCue::None, "stamplet-symbolic"},
        {" 2023-11-14T22:13:20Z", PanelIconCue::ValueReady, "stamplet-ready-symbolic"},
        {" \u2713 copied", PanelIconCue::Copied, "stamplet-copied-symbolic"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelIcon::cueForTitle(c.title), c.cue) << c.title;
        EXPECT_EQ(PanelIcon::iconName(c.cue), QString::fromLatin1(c.iconName)) << c.title;
    }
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
