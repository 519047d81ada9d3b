#include "platform/qt/PanelIcon.h"

#include "core/EnglishTranslator.h"
#include "platform/qt/LabelPadding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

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
        {TrayState::copied("2023-11-14T22:13:20Z", {}, EnglishTranslator()), PanelIconCue::Copied,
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

const PanelIconCue allCues[] = {PanelIconCue::None, PanelIconCue::ValueReady, PanelIconCue::Copied};

// Panels the icon is drawn on, light and dark: plain white and black, GTK's Adwaita, Plasma's
// Breeze and Breeze Dark, the grey of MATE's and XFCE's default panels, GNOME's top bar and the
// tint of the XEmbed tray in the tests.
const QColor lightPanels[] = {QColor(QRgb{0xffffff}), QColor(QRgb{0xf6f5f4}),
                              QColor(QRgb{0xeff0f1}), QColor(QRgb{0xdcdcdc})};
const QColor darkPanels[] = {QColor(QRgb{0x000000}), QColor(QRgb{0x242424}), QColor(QRgb{0x303030}),
                             QColor(QRgb{0x31363b}), QColor(QRgb{0x3c3c3c})};

double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage onPanel(const QImage& icon, const QColor& panel) {
    QImage drawn(icon.size(), QImage::Format_RGB32);
    drawn.fill(panel);
    QPainter painter(&drawn);
    painter.drawImage(0, 0, icon);
    return drawn;
}

// How the icon stands out: of its pixels that are not the panel's colour, the contrast with the
// panel that at least a quarter of them reach (the lines, not the blend at their edges). The same
// measure as the end-to-end tests take from screenshots of real panels.
double iconContrast(const QImage& drawn, const QColor& panel) {
    std::vector<double> contrasts;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            if (pixel.rgb() != panel.rgb())
                contrasts.push_back(contrastRatio(pixel, panel));
        }
    }
    std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
    return contrasts.empty() ? 1.0 : contrasts[contrasts.size() / 4];
}

bool between(const QColor& pixel, const QColor& a, const QColor& b) {
    const auto within = [](int value, int one, int other) {
        return value >= std::min(one, other) - 1 && value <= std::max(one, other) + 1;
    };
    return within(pixel.red(), a.red(), b.red()) && within(pixel.green(), a.green(), b.green()) &&
           within(pixel.blue(), a.blue(), b.blue());
}

QString svgOf(PanelIconCue cue) {
    QFile file(QStringLiteral(":/stamplet/panel/hicolor/scalable/apps/%1.svg")
                   .arg(PanelIcon::iconName(cue)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QImage renderSvg(const QString& svg, int size) {
    QSvgRenderer renderer(svg.toUtf8());
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// KDE draws a named SVG icon in its colour scheme by replacing the content of the style sheet
// named current-color-scheme: every shape then takes the panel's text colour or its background
// colour (the halo), nothing keeps a colour of its own, and the icon reads as Plasma's own do.
TEST(PanelIconTest, PlasmaDrawsEveryShapeInItsColourScheme) {
    struct Scheme {
        const char* name;
        QColor text;
        QColor panel;
    };
    const Scheme schemes[] = {{"Breeze", QColor(QRgb{0x232629}), QColor(QRgb{0xeff0f1})},
                              {"Breeze Dark", QColor(QRgb{0xfcfcfc}), QColor(QRgb{0x31363b})}};
    const QRegularExpression schemeStyle(
        QStringLiteral("(<style[^>]*id=\"current-color-scheme\"[^>]*>)[^<]*(</style>)"));
    for (const Scheme& scheme : schemes) {
        for (const PanelIconCue cue : allCues) {
            const std::string where = PanelIcon::iconName(cue).toStdString() + " in " + scheme.name;
            QString svg = svgOf(cue);
            ASSERT_TRUE(schemeStyle.match(svg).hasMatch()) << where;
            svg.replace(schemeStyle, QStringLiteral("\\1.ColorScheme-Text { color:%1; } "
                                                    ".ColorScheme-Background { color:%2; }\\2")
                                         .arg(scheme.text.name(), scheme.panel.name()));
            const QImage icon = renderSvg(svg, 64);
            int inText = 0;
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x) {
                    const QColor pixel = icon.pixelColor(x, y);
                    if (pixel.alpha() < 255)
                        continue;
                    // The text colour, the panel's, or a blend of the two at an edge.
                    EXPECT_TRUE(between(pixel, scheme.text, scheme.panel))
                        << where << " at " << x << "," << y;
                    inText += pixel.rgb() == scheme.text.rgb() ? 1 : 0;
                }
            }
            EXPECT_GT(inText, 64 * 64 / 20) << where;
            EXPECT_GE(iconContrast(onPanel(renderSvg(svg, 22), scheme.panel), scheme.panel), 4.5)
                << where;
        }
    }
}

// Where nothing recolours the icon (the PNGs, which GTK panels without an SVG loader and Plasma
// at the sizes it finds them draw as they are, and the SVG on panels that follow neither
// convention), it still stands out on light and dark panels alike.
TEST(PanelIconTest, DrawnAsItIsTheIconStandsOutOnLightAndDarkPanels) {
    std::vector<std::pair<std::string, QImage>> drawings;
    for (const PanelIconCue cue : allCues) {
        const QString name = PanelIcon::iconName(cue);
        for (const int size : {16, 22, 24, 32})
            drawings.emplace_back(name.toStdString() + ".svg at " + std::to_string(size),
                                  renderSvg(svgOf(cue), size));
        QDirIterator pngs(QStringLiteral(":/stamplet/panel/hicolor"),
                          {name + QStringLiteral(".png")}, QDir::Files,
                          QDirIterator::Subdirectories);
        int found = 0;
        while (pngs.hasNext()) {
            const QString path = pngs.next();
            drawings.emplace_back(path.toStdString(), QImage(path));
            ++found;
        }
        EXPECT_GE(found, 8) << name.toStdString() << ": a PNG in every size";
    }
    for (const auto& [what, icon] : drawings) {
        ASSERT_FALSE(icon.isNull()) << what;
        for (const QColor& panel : lightPanels)
            EXPECT_GE(iconContrast(onPanel(icon, panel), panel), 4.5)
                << what << " on " << panel.name().toStdString();
        for (const QColor& panel : darkPanels)
            EXPECT_GE(iconContrast(onPanel(icon, panel), panel), 4.5)
                << what << " on " << panel.name().toStdString();
    }
}

// The XEmbed tray draws the icon itself, in the colour that stands out on the tray's background.
TEST(PanelIconTest, TheXEmbedIconStandsOutOnItsTray) {
    for (const PanelIconCue cue : allCues) {
        std::vector<QColor> panels(std::begin(lightPanels), std::end(lightPanels));
        panels.insert(panels.end(), std::begin(darkPanels), std::end(darkPanels));
        for (const QColor& panel : panels) {
            const QImage icon = PanelIcon::render(cue, PanelIcon::colourFor(panel), 22);
            EXPECT_GE(iconContrast(onPanel(icon, panel), panel), 4.5)
                << PanelIcon::iconName(cue).toStdString() << " on " << panel.name().toStdString();
        }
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
