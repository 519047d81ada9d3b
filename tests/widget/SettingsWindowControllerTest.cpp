#include "ui/SettingsWindowController.h"

#include "TempSettingsFile.h"
#include "platform/qt/QSettingsStore.h"
#include "ui/ColorButton.h"
#include "ui/ElidedLabel.h"
#include "ui/RoundedBox.h"
#include "ui/Stepper.h"
#include "ui/TooltipStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace stamplet {
namespace {

QColor defaultBackground() {
    return QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.96f);
}

QString defaultFontLabel(const QString& size) {
    const QString family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    return family + QStringLiteral(" \u00B7 ") + size + QStringLiteral("pt");
}

// Collects what Qt warns about while it lives.
class QtWarnings {
public:
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::collect); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> collected;
        return collected;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
        // The offscreen platform cannot pass a fixed size on to a window manager, and says so.
        if (type != QtDebugMsg && type != QtInfoMsg &&
            !message.startsWith(QLatin1String("This plugin does not support")))
            lines().push_back(message.toStdString());
    }

    QtMessageHandler previous_ = nullptr;
};

class SettingsWindowControllerTest : public ::testing::Test {
protected:
    // Builds the window against the test's own settings file, as it stands at that moment.
    SettingsWindowController& open() {
        controller = std::make_unique<SettingsWindowController>(preferences);
        controller->setBeepHandler([this] { ++beeps; });
        return *controller;
    }

    QVariant stored(const char* key) const {
        return QSettings(config.settingsFile(), QSettings::IniFormat).value(key);
    }

    // Replaces the field's text as a user would, then presses Return.
    static void typeAndCommit(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    static QListView* fontListHolding(QFontDialog* dialog, const QString& entry) {
        for (QListView* list : dialog->findChildren<QListView*>()) {
            if (!list->model()
                     ->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1,
                             Qt::MatchExactly)
                     .isEmpty())
                return list;
        }
        return nullptr;
    }

    // Picks an entry in one of the font dialog's lists, as a click there would.
    static void pickInFontDialog(QFontDialog* dialog, const QString& entry) {
        QListView* list = fontListHolding(dialog, entry);
        ASSERT_NE(list, nullptr) << entry.toStdString();
        const QModelIndex index =
            list->model()
                ->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly)
                .first();
        list->setCurrentIndex(index);
    }

    TempSettingsFile config;
    QSettingsStore store{config.settingsFile()};
    Preferences preferences{store};
    std::unique_ptr<SettingsWindowController> controller;
    int beeps = 0;
};

// The controls as a fresh store (or a reset) leaves them.
void expectDefaultControls(SettingsWindowController& c) {
    EXPECT_TRUE(c.enabledSwitch()->isChecked());
    EXPECT_EQ(c.bgWell()->color(), defaultBackground());
    EXPECT_EQ(c.fgWell()->color(), QColor(Qt::black));
    EXPECT_EQ(c.bgHexField()->text(), "#5EEBD4F5");
    EXPECT_EQ(c.fgHexField()->text(), "#000000");
    EXPECT_EQ(c.sizeField()->text(), "11");
    EXPECT_EQ(c.sizeStepper()->value(), 11.0);
    EXPECT_EQ(c.fontLabel()->text(), defaultFontLabel("11"));
}

TEST_F(SettingsWindowControllerTest, FreshStoreShowsTheDefaults) {
    SettingsWindowController& c = open();
    EXPECT_EQ(c.window()->windowTitle(), "Stamplet Settings");
    expectDefaultControls(c);
    EXPECT_EQ(c.previewLabel()->text(), "2025-01-01T00:00:00Z");
    EXPECT_EQ(c.previewPill()->fillColor(), defaultBackground());
    EXPECT_EQ(c.previewLabel()->font().pointSizeF(), 11.0);
    EXPECT_FALSE(config.exists()); // opening the window writes nothing
}

TEST_F(SettingsWindowControllerTest, LayoutHasTheRowsCaptionsAndSizes) {
    SettingsWindowController& c = open();
    c.showWindow();
    QWidget* window = c.window();
    EXPECT_EQ(window->width(), 440);
    EXPECT_GE(window->height(), 360);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable

    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        texts << label->text();
        if (QStringList{"Background", "Text", "Font", "Size"}.contains(label->text())) {
            EXPECT_EQ(label->width(), 110) << label->text().toStdString();
        }
    }
    for (const char* text : {"Show tooltip on selection", "Appearance", "Background", "Text",
                             "Font", "Size", "2025-01-01T00:00:00Z"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_EQ(c.chooseFontButton()->text(), QString::fromUtf8("Choose\u2026"));
    EXPECT_EQ(c.resetButton()->text(), "Reset all to defaults");
    EXPECT_EQ(c.bgWell()->size(), QSize(44, 26));
    EXPECT_EQ(c.fgWell()->size(), QSize(44, 26));
    EXPECT_EQ(c.bgHexField()->width(), 108);
    EXPECT_EQ(c.bgHexField()->placeholderText(), "#RRGGBB");
    EXPECT_EQ(c.sizeField()->width(), 56);
    EXPECT_EQ(c.previewContainer()->height(), 56);
    EXPECT_EQ(c.previewContainer()->width(), 440 - 48);
    EXPECT_EQ(c.sizeStepper()->minimum(), 8.0);
    EXPECT_EQ(c.sizeStepper()->maximum(), 36.0);

    // The pill is the label's natural size plus 10 by 5 on each side, centred in the backdrop.
    const QSize labelSize = c.previewLabel()->sizeHint();
    EXPECT_EQ(c.previewPill()->size(), labelSize + QSize(20, 10));
    EXPECT_EQ(c.previewPill()->geometry().center().x(), c.previewContainer()->rect().center().x());
}

TEST_F(SettingsWindowControllerTest, StoredSizesAreShownUnclamped) {
    struct Case {
        std::optional<double> stored;
        QString field;
        double stepper;
        QString label;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {{std::nullopt, "11", 11, "11"}, {0, "11", 11, "11"},
                          {-5, "11", 11, "11"},           {nan, "11", 11, "11"},
                          {48, "36", 36, "36"},           {12.5, "12", 12.5, "12"},
                          {12.7, "13", 12.7, "12"},       {0.5, "8", 8, "8"}};
    for (const Case& sample : cases) {
        if (sample.stored)
            preferences.setTooltipFontSize(*sample.stored);
        SettingsWindowController& c = open();
        EXPECT_EQ(c.sizeField()->text(), sample.field);
        EXPECT_EQ(c.sizeStepper()->value(), sample.stepper);
        EXPECT_TRUE(
            c.fontLabel()->text().endsWith(QStringLiteral(" \u00B7 ") + sample.label + "pt"))
            << c.fontLabel()->text().toStdString();
    }
}

TEST_F(SettingsWindowControllerTest, UninstalledFontNamesTheFallbackFontInTheLabel) {
    config.write("[General]\ntooltipFontName=Uninstalled Family:style=Bold\ntooltipFontSize=16\n");
    SettingsWindowController& c = open();
    EXPECT_EQ(c.fontLabel()->text(), defaultFontLabel("16"));
    EXPECT_EQ(c.previewLabel()->font().weight(), QFont::Medium);
}

TEST_F(SettingsWindowControllerTest, SwitchStoresTheFlagAndNothingElse) {
    SettingsWindowController& c = open();
    const QString labelBefore = c.fontLabel()->text();
    c.enabledSwitch()->click();
    EXPECT_EQ(stored("tooltipEnabled"), QVariant(false));
    EXPECT_FALSE(preferences.tooltipEnabled());
    EXPECT_EQ(c.fontLabel()->text(), labelBefore);
    EXPECT_EQ(c.previewPill()->fillColor(), defaultBackground());
    EXPECT_EQ(c.bgHexField()->text(), "#5EEBD4F5");
    for (const char* key :
         {"tooltipBackgroundColor", "tooltipTextColor", "tooltipFontName", "tooltipFontSize"})
        EXPECT_FALSE(stored(key).isValid()) << key;
    c.enabledSwitch()->click();
    EXPECT_TRUE(preferences.tooltipEnabled());
}

TEST_F(SettingsWindowControllerTest, PickingInTheColourDialogAppliesAtOnce) {
    SettingsWindowController& c = open();
    QTest::mouseClick(c.bgWell(), Qt::LeftButton);
    QColorDialog* dialog = c.bgWell()->colorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog->currentColor().rgba(), defaultBackground().rgba()); // 8 bits a channel

    const QColor picked(10, 20, 30, 128);
    dialog->setCurrentColor(picked); // what dragging in the dialog reports
    EXPECT_EQ(TooltipStyle::background(preferences), picked);
    EXPECT_EQ(c.bgWell()->color(), picked);
    EXPECT_EQ(c.bgHexField()->text(), "#0A141E80");
    EXPECT_EQ(c.previewPill()->fillColor(), picked);
    EXPECT_TRUE(dialog->isVisible()); // still open for more changes

    dialog->setCurrentColor(QColor::fromHsv(120, 255, 255));
    EXPECT_EQ(TooltipStyle::background(preferences).rgba(), qRgb(0, 255, 0));
    EXPECT_EQ(c.bgHexField()->text(), "#00FF00");

    // The text row is untouched.
    EXPECT_FALSE(stored("tooltipTextColor").isValid());
    EXPECT_EQ(c.fgHexField()->text(), "#000000");
}

TEST_F(SettingsWindowControllerTest, RefusedHexBeepsRestoresTheTextAndStoresNothing) {
    SettingsWindowController& c = open();
    for (const QString& text : {QString("#GGG"), QString("#FFFF"), QString("0xFFF"), QString()}) {
        typeAndCommit(c.fgHexField(), text);
        EXPECT_EQ(c.fgHexField()->text(), "#000000") << text.toStdString();
    }
    EXPECT_EQ(beeps, 4);
    EXPECT_FALSE(stored("tooltipTextColor").isValid());
    EXPECT_EQ(c.fgWell()->color(), QColor(Qt::black));

    typeAndCommit(c.bgHexField(), "#12345");
    EXPECT_EQ(beeps, 5);
    EXPECT_EQ(c.bgHexField()->text(), "#5EEBD4F5");
    EXPECT_FALSE(stored("tooltipBackgroundColor").isValid());
    EXPECT_EQ(c.previewPill()->fillColor(), defaultBackground());
}

TEST_F(SettingsWindowControllerTest, AcceptedHexIsShownInCanonicalForm) {
    SettingsWindowController& c = open();
    typeAndCommit(c.bgHexField(), "  #abc ");
    const QColor expected = QColor::fromRgbF(170 / 255.0f, 187 / 255.0f, 204 / 255.0f);
    EXPECT_EQ(c.bgHexField()->text(), "#AABBCC");
    EXPECT_EQ(c.bgWell()->color(), expected);
    EXPECT_EQ(TooltipStyle::background(preferences), expected);
    EXPECT_EQ(c.previewPill()->fillColor(), expected);

    typeAndCommit(c.fgHexField(), "ff000080");
    EXPECT_EQ(c.fgHexField()->text(), "#FF000080");
    EXPECT_EQ(TooltipStyle::foreground(preferences), QColor(255, 0, 0, 128));
    EXPECT_EQ(c.previewLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0, 128));
    EXPECT_EQ(beeps, 0);
}

TEST_F(SettingsWindowControllerTest, UntouchedHexFieldStoresNothingOnReturn) {
    TooltipStyle::setBackground(preferences, QColor::fromRgbF(0.1234f, 0.5f, 0.5f));
    SettingsWindowController& c = open();
    QTest::keyClick(c.bgHexField(), Qt::Key_Return);
    EXPECT_EQ(TooltipStyle::background(preferences), QColor::fromRgbF(0.1234f, 0.5f, 0.5f));
}

TEST_F(SettingsWindowControllerTest, StepperFrom11To12) {
    SettingsWindowController& c = open();
    c.showWindow();
    const QSize pillBefore = c.previewPill()->size();
    Stepper* stepper = c.sizeStepper();
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, 3));
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 12.0);
    EXPECT_EQ(c.sizeField()->text(), "12");
    EXPECT_EQ(stepper->value(), 12.0);
    EXPECT_EQ(c.fontLabel()->text(), defaultFontLabel("12"));
    EXPECT_EQ(c.previewLabel()->font().pointSizeF(), 12.0);
    EXPECT_GT(c.previewPill()->width(), pillBefore.width());
    EXPECT_GT(c.previewPill()->height(), pillBefore.height());

    QTest::mouseClick(stepper, Qt::LeftButton, {},
                      QPoint(stepper->width() / 2, stepper->height() - 3));
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 11.0);
    EXPECT_EQ(c.sizeField()->text(), "11");
}

// The preview shows the whole pill at any size, however large: the backdrop and the window
// grow with it, and shrink back.
void expectWholePreviewInTheWindow(SettingsWindowController& c) {
    QWidget* window = c.window();
    const QRect pill = c.previewPill()->geometry();
    EXPECT_TRUE(c.previewContainer()->rect().contains(pill))
        << pill.width() << "x" << pill.height() << " in " << c.previewContainer()->width() << "x"
        << c.previewContainer()->height();
    const QRect container(c.previewContainer()->mapTo(window, QPoint(0, 0)),
                          c.previewContainer()->size());
    EXPECT_TRUE(window->rect().contains(container));
    EXPECT_EQ(c.previewPill()->size(), c.previewLabel()->sizeHint() + QSize(20, 10));
}

TEST_F(SettingsWindowControllerTest, HandWrittenHugeSizeShowsAndPreviewsAtThirtySix) {
    config.write("[General]\ntooltipFontSize=500\n");
    SettingsWindowController& c = open();
    c.showWindow();
    EXPECT_EQ(c.sizeField()->text(), "36");
    EXPECT_EQ(c.sizeStepper()->value(), 36.0);
    EXPECT_EQ(c.fontLabel()->text(), defaultFontLabel("36"));
    EXPECT_EQ(c.previewLabel()->font().pointSizeF(), 36.0);
    expectWholePreviewInTheWindow(c);

    for (int i = 0; i < 28; ++i)
        c.sizeStepper()->stepDown();
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 8.0);
    expectWholePreviewInTheWindow(c);
    EXPECT_EQ(c.window()->width(), 440);
    EXPECT_EQ(c.previewContainer()->height(), 56);
}

TEST_F(SettingsWindowControllerTest, SizeFieldStoresAcceptedEntriesAndRefusesOthers) {
    SettingsWindowController& c = open();
    typeAndCommit(c.sizeField(), "20");
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 20.0);
    EXPECT_EQ(c.sizeStepper()->value(), 20.0);
    EXPECT_EQ(c.fontLabel()->text(), defaultFontLabel("20"));
    EXPECT_EQ(c.previewLabel()->font().pointSizeF(), 20.0);
    EXPECT_EQ(beeps, 0);

    typeAndCommit(c.sizeField(), "5"); // below the field's 8
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(c.sizeField()->text(), "20");
    typeAndCommit(c.sizeField(), "");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(c.sizeField()->text(), "20");
    typeAndCommit(c.sizeField(), "99"); // the validator takes no second 9
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 20.0);
    EXPECT_EQ(c.sizeStepper()->value(), 20.0);
}

TEST_F(SettingsWindowControllerTest, FontDialogAt72PointsStoresThirtySix) {
    SettingsWindowController& c = open();
    c.chooseFontButton()->click();
    QFontDialog* dialog = c.fontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->currentFont().pointSizeF(), 11.0);

    pickInFontDialog(dialog, "72");
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 36.0);
    EXPECT_FALSE(stored("tooltipFontName").toString().isEmpty());
    EXPECT_EQ(c.sizeField()->text(), "36");
    EXPECT_EQ(c.sizeStepper()->value(), 36.0);
    EXPECT_TRUE(c.fontLabel()->text().endsWith(QString::fromUtf8(" \u00B7 36pt")));
    EXPECT_EQ(c.previewLabel()->font().pointSizeF(), 36.0);
}

TEST_F(SettingsWindowControllerTest, FamilyChangeInTheFontDialogKeepsTheCurrentSize) {
    TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Sans Mono", "Book", 14));
    SettingsWindowController& c = open();
    c.chooseFontButton()->click();
    QFontDialog* dialog = c.fontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QFontInfo(dialog->currentFont()).family(), "DejaVu Sans Mono");

    // Resized meanwhile in the window; the dialog still shows 14.
    c.sizeStepper()->stepUp();
    ASSERT_EQ(preferences.tooltipFontSize(), 15.0);

    pickInFontDialog(dialog, "DejaVu Serif");
    EXPECT_TRUE(stored("tooltipFontName").toString().startsWith("DejaVu Serif"))
        << stored("tooltipFontName").toString().toStdString();
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 15.0);
    EXPECT_EQ(QFontInfo(TooltipStyle::font(preferences)).family(), "DejaVu Serif");
    EXPECT_EQ(c.sizeField()->text(), "15");
    EXPECT_EQ(c.sizeStepper()->value(), 15.0);
    EXPECT_TRUE(c.fontLabel()->text().startsWith("DejaVu Serif"))
        << c.fontLabel()->text().toStdString();
    EXPECT_EQ(QFontInfo(c.previewLabel()->font()).family(), "DejaVu Serif");
}

TEST_F(SettingsWindowControllerTest, ReopeningTheFontDialogStartsFromTheCurrentFont) {
    SettingsWindowController& c = open();
    c.chooseFontButton()->click();
    pickInFontDialog(c.fontDialog(), "DejaVu Serif");
    c.fontDialog()->close();
    typeAndCommit(c.sizeField(), "30");
    c.chooseFontButton()->click();
    EXPECT_EQ(QFontInfo(c.fontDialog()->currentFont()).family(), "DejaVu Serif");
    EXPECT_EQ(c.fontDialog()->currentFont().pointSizeF(), 30.0);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 30.0); // opening stored nothing new
}

TEST_F(SettingsWindowControllerTest, ResetBringsBackEveryDefault) {
    SettingsWindowController& c = open();
    c.enabledSwitch()->click();
    typeAndCommit(c.bgHexField(), "#102030");
    typeAndCommit(c.fgHexField(), "#FFFFFF");
    c.sizeStepper()->stepUp();
    c.chooseFontButton()->click();
    pickInFontDialog(c.fontDialog(), "DejaVu Serif");

    c.resetButton()->click();
    for (const char* key : {"tooltipEnabled", "tooltipBackgroundColor", "tooltipTextColor",
                            "tooltipFontName", "tooltipFontSize"})
        EXPECT_FALSE(stored(key).isValid()) << key;
    expectDefaultControls(c);
    EXPECT_EQ(c.previewPill()->fillColor(), defaultBackground());
    EXPECT_EQ(c.previewLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(c.previewLabel()->font().pointSizeF(), 11.0);
}

TEST_F(SettingsWindowControllerTest, ClosingHidesAndShowingAgainReusesTheSameWindow) {
    SettingsWindowController& c = open();
    QWidget* window = c.window();
    ASSERT_NE(window, nullptr);
    // Tells whether closing destroyed the window; the raw pointer is only used while it lives.
    const QPointer<QWidget> alive(window);
    c.showWindow();
    c.raiseAndActivate();
    EXPECT_TRUE(window->isVisible());
    typeAndCommit(c.sizeField(), "20");

    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(window->isVisible());

    preferences.setTooltipFontSize(30); // changed elsewhere meanwhile
    c.showWindow();
    c.raiseAndActivate();
    EXPECT_EQ(c.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(c.sizeField()->text(), "20");
}

TEST_F(SettingsWindowControllerTest, TabFollowsTheLayoutAndEscapeHidesTheWindow) {
    SettingsWindowController& c = open();
    c.showWindow();
    c.raiseAndActivate();
    QWidget* window = c.window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const std::vector<QWidget*> expected = {
        c.enabledSwitch(),    c.bgWell(),    c.bgHexField(),  c.fgWell(),     c.fgHexField(),
        c.chooseFontButton(), c.sizeField(), c.sizeStepper(), c.resetButton()};
    c.enabledSwitch()->setFocus();
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "after " << i << " tabs";
    }

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    c.showWindow();
    EXPECT_TRUE(window->isVisible()); // hidden, not destroyed
}

TEST_F(SettingsWindowControllerTest, UpAndDownInTheSizeFieldStepTheSize) {
    SettingsWindowController& c = open();
    QLineEdit* field = c.sizeField();
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 12.0);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(c.sizeStepper()->value(), 12.0);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 10.0);
    EXPECT_EQ(field->text(), "10");

    // From a size just typed, not yet committed.
    field->selectAll();
    QTest::keyClicks(field, "30");
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 31.0);
    EXPECT_EQ(field->text(), "31");

    // Not past the range.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 36.0);
    EXPECT_EQ(beeps, 0);
}

TEST_F(SettingsWindowControllerTest, EveryControlHasAnAccessibleName) {
    SettingsWindowController& c = open();
    c.showWindow();
    const std::vector<QWidget*> controls = {
        c.enabledSwitch(),    c.bgWell(),    c.bgHexField(),  c.fgWell(),     c.fgHexField(),
        c.chooseFontButton(), c.sizeField(), c.sizeStepper(), c.resetButton()};
    for (QWidget* control : controls) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << control->metaObject()->className();
    }
    // "Choose…" keeps its short text on screen and says what it chooses to a screen reader.
    EXPECT_EQ(c.chooseFontButton()->text(), QString::fromUtf8("Choose\u2026"));
    QAccessibleInterface* choose = QAccessible::queryAccessibleInterface(c.chooseFontButton());
    EXPECT_TRUE(choose->text(QAccessible::Name).contains(QStringLiteral("tooltip font")));
    EXPECT_FALSE(choose->text(QAccessible::Description).isEmpty());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(c.sizeStepper())
                    ->text(QAccessible::Name)
                    .contains(QStringLiteral("Font size")));
}

TEST_F(SettingsWindowControllerTest, GoingAwayWithAnUnfinishedEntryIsQuiet) {
    SettingsWindowController& c = open();
    c.showWindow();
    c.raiseAndActivate();
    c.sizeField()->setFocus();
    c.sizeField()->selectAll();
    QTest::keyClicks(c.sizeField(), "5");
    typeAndCommit(c.bgHexField(), "#1");
    c.bgHexField()->setFocus();
    QTest::keyClicks(c.bgHexField(), "2");
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.window()));
    ASSERT_TRUE(c.bgHexField()->hasFocus());
    const int beepsBefore = beeps;
    controller.reset();
    EXPECT_EQ(beeps, beepsBefore);
    EXPECT_FALSE(stored("tooltipBackgroundColor").isValid());
}

// Renders the window as it looks; with STAMPLET_SCREENSHOT set, saves the picture there.
TEST_F(SettingsWindowControllerTest, PreviewPaintsThePillInTheTooltipColours) {
    SettingsWindowController& c = open();
    c.showWindow();
    const QImage image = c.window()->grab().toImage();
    const QRect pill(c.previewPill()->mapTo(c.window(), QPoint(0, 0)), c.previewPill()->size());
    const QColor inside =
        image.pixelColor(QPoint(pill.left() + 4, pill.center().y()) * image.devicePixelRatio());
    const QColor expected = defaultBackground();
    EXPECT_NEAR(inside.red(), expected.red(), 12);
    EXPECT_NEAR(inside.green(), expected.green(), 12);
    EXPECT_NEAR(inside.blue(), expected.blue(), 12);

    const QString path = qEnvironmentVariable("STAMPLET_SCREENSHOT");
    if (!path.isEmpty()) {
        EXPECT_TRUE(image.save(path));
    }
}

TEST_F(SettingsWindowControllerTest, AChangeTheFileDidNotTakeIsSaidInTheWindowUntilOneDoes) {
    SettingsWindowController& c = open();
    c.showWindow();
    EXPECT_FALSE(c.writeFailedLabel()->isVisible());

    QDir().mkpath(config.settingsFile()); // the path cannot be written as a file, even by root
    c.enabledSwitch()->click();
    EXPECT_TRUE(c.writeFailedLabel()->isVisible());
    EXPECT_TRUE(c.writeFailedLabel()->text().startsWith(QStringLiteral("Could not save to ")));
    EXPECT_TRUE(c.writeFailedLabel()->text().endsWith(config.settingsFile()));

    QDir().rmdir(config.settingsFile());
    c.enabledSwitch()->click();
    EXPECT_FALSE(c.writeFailedLabel()->isVisible());
    EXPECT_EQ(stored("tooltipEnabled").toString(), QStringLiteral("true"));
}

// The line under the switch says why the tooltip does not work; it follows the session while the
// window is open, and the window keeps room for the rows beneath.
TEST_F(SettingsWindowControllerTest, TooltipNoticeShowsUnderTheSwitchOnlyWithAText) {
    QtWarnings::lines().clear();
    const QtWarnings warnings;
    SettingsWindowController& c = open();
    c.setTooltipNotice(QString()); // as the program does when the window is made
    c.showWindow();
    QLabel* notice = c.tooltipNoticeLabel();
    EXPECT_FALSE(notice->isVisible()) << "nothing to say while the tooltip works";
    const int plainHeight = c.window()->height();

    const QString hint = QStringLiteral("The selection tooltip needs Stamplet's GNOME Shell "
                                        "extension: gnome-extensions enable "
                                        "stamplet-pointer@stamplet.github.io");
    c.setTooltipNotice(hint);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), hint);
    EXPECT_GT(notice->geometry().top(), c.enabledSwitch()->parentWidget()->geometry().top())
        << "under the switch";
    EXPECT_EQ(c.window()->width(), 440);
    // Wrapped within the window, and the reset button still fully inside it.
    EXPECT_LE(notice->mapTo(c.window(), notice->rect().bottomRight()).x(), 440 - 24);
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    EXPECT_LE(c.resetButton()->mapTo(c.window(), c.resetButton()->rect().bottomLeft()).y(),
              c.window()->height());

    c.setTooltipNotice(QString()); // the extension answered after all
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(c.window()->height(), plainHeight);
    // Such as "QWidget::setMinimumSize: (/QLabel) Negative sizes (0,-1) are not possible".
    EXPECT_EQ(QtWarnings::lines(), std::vector<std::string>{});
}

} // namespace
} // namespace stamplet
