#include "FakeTimeZoneDatabase.h"
#include "FixedTimeZone.h"
#include "ShippedCatalogues.h"
#include "TempSettingsFile.h"
#include "core/Preferences.h"
#include "platform/qt/QSettingsStore.h"
#include "ui/ElidedLabel.h"
#include "ui/SettingsWindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace stamplet {
namespace {

// The settings window built in one of the shipped languages, as a new user first sees it.
class SettingsWindowTranslationTest : public ::testing::Test {
protected:
    QWidget* openIn(const std::string& language) {
        translator = testing::shippedCatalogues({language});
        controller = std::make_unique<SettingsWindowController>(preferences, zones, systemZone);
        controller->showWindow();
        QCoreApplication::processEvents();
        return controller->window();
    }

    QWidget* control(const char* name) const {
        return controller->window()->findChild<QWidget*>(QLatin1String(name));
    }
    std::string buttonText(const char* name) const {
        const auto* button = qobject_cast<QAbstractButton*>(control(name));
        return button != nullptr ? button->text().toStdString() : std::string();
    }
    std::string accessibleName(const char* name) const {
        const QWidget* widget = control(name);
        return widget != nullptr ? widget->accessibleName().toStdString() : std::string();
    }

    // No text is cut: each label and button is at least as wide as its text needs, a wrapped
    // line as high as its text needs at its width, and all of it lies inside the window. The
    // font's name is the one label that may end in an ellipsis: it is the user's font, and the
    // label says it in full as its tooltip.
    static void expectEveryTextWhole(QWidget* window) {
        const QRect inside = window->rect();
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (!widget->isVisible())
                continue;
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            if ((label == nullptr && button == nullptr) || qobject_cast<ElidedLabel*>(widget))
                continue;
            const QString text = label != nullptr ? label->text() : button->text();
            SCOPED_TRACE(text.toStdString());
            if (label != nullptr && label->wordWrap()) {
                EXPECT_GE(widget->height(), widget->heightForWidth(widget->width()));
            } else {
                EXPECT_GE(widget->width(), widget->sizeHint().width());
            }
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height());
            const QRect placed(widget->mapTo(window, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(inside.contains(placed)) << "outside the window";
        }
    }

    static void saveScreenshotIfAsked(QWidget* window) {
        const QString path = qEnvironmentVariable("STAMPLET_SCREENSHOT");
        if (!path.isEmpty()) {
            EXPECT_TRUE(window->grab().toImage().save(path));
        }
    }

    TempSettingsFile config;
    QSettingsStore store{config.settingsFile()};
    Preferences preferences{store};
    testing::FakeTimeZoneDatabase zones;
    testing::FixedTimeZone systemZone{3600, "CET", "Europe/Berlin"};
    std::unique_ptr<QtTranslator> translator;
    std::unique_ptr<SettingsWindowController> controller;
};

// German's texts are the longest; the window grows to them instead of cutting any off. With
// STAMPLET_SCREENSHOT set, saves the window there (scripts/docs/settings-window.sh --language de).
TEST_F(SettingsWindowTranslationTest, GermanWindowShowsEveryTextWhole) {
    QWidget* window = openIn("de");
    ASSERT_EQ(translator->language(), QStringLiteral("de"));
    EXPECT_EQ(window->windowTitle().toStdString(), "Stamplet-Einstellungen");
    EXPECT_EQ(buttonText("resetButton"), "Alles auf Standardwerte zur\u00fccksetzen");
    EXPECT_EQ(buttonText("chooseFontButton"), "Ausw\u00e4hlen\u2026");
    EXPECT_EQ(accessibleName("sizeSpinBox"), "Schriftgr\u00f6\u00dfe");
    EXPECT_EQ(accessibleName("backgroundWell"), "Hintergrundfarbe");
    EXPECT_EQ(accessibleName("textHexField"), "Textfarbe als Hex-Wert");
    expectEveryTextWhole(window);
    EXPECT_GE(window->width(), 440);
    EXPECT_GE(window->height(), 360);
    saveScreenshotIfAsked(window);
}

TEST_F(SettingsWindowTranslationTest, FrenchWindowShowsEveryTextWhole) {
    QWidget* window = openIn("fr");
    ASSERT_EQ(translator->language(), QStringLiteral("fr"));
    EXPECT_EQ(window->windowTitle().toStdString(), "Param\u00e8tres de Stamplet");
    EXPECT_EQ(buttonText("resetButton"), "Tout r\u00e9tablir par d\u00e9faut");
    EXPECT_EQ(accessibleName("enabledSwitch"), "Afficher une infobulle \u00e0 la s\u00e9lection");
    expectEveryTextWhole(window);
    saveScreenshotIfAsked(window);
}

} // namespace
} // namespace stamplet
