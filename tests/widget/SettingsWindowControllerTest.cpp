#include "ui/SettingsWindowController.h"

#include "FakeTimeZoneDatabase.h"
#include "TempSettingsFile.h"
#include "platform/qt/QSettingsStore.h"
#include "ui/ColorButton.h"
#include "ui/ElidedLabel.h"
#include "ui/HexColor.h"
#include "ui/RoundedBox.h"
#include "ui/TooltipStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace stamplet {
namespace {

// Built from fractions, so its channels are finer than the hex text can express: 0.37 of 255 is
// 94.35, which the field shows as 5E, that is 94. Once a colour has gone through 8 bits a channel,
// compare it by rgba() and not as a QColor.
QColor defaultBackground() {
    return QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.96f);
}

// The family comes from QFontInfo, not from the QFont itself, because the system's fixed font can
// be a generic name that resolves to an installed face. The window's label is expected to name the
// resolved face.
QString defaultFontLabel(const QString& size) {
    const QString family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    return family + QStringLiteral(" \u00B7 ") + size + QStringLiteral("pt");
}

// Collects what Qt warns about while it lives.
class QtWarnings {
public:
    // The message handler is one for the whole process, so the previous one is kept here and put
    // back by the destructor. Instances must therefore end in the reverse order of their creation.
    QtWarnings() { previous_ = qInstallMessageHandler(&QtWarnings::collect); }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // Static, because Qt takes a plain function as its handler and that function has no object to
    // write to. The list outlives the instance that filled it, so a test clears it before it
    // starts collecting.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> collected;
        return collected;
    }

private:
    // Keeps warnings and anything graver; debug and info messages are dropped. Nothing is passed
    // on to the previous handler, so while an instance lives these messages do not reach the usual
    // output.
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
        // The new controller is complete before the assignment destroys the old one, so a
        // reference returned by an earlier open() dangles afterwards, and so does every widget
        // pointer taken from that window.
        controller = std::make_unique<SettingsWindowController>(preferences, zones, systemZone);
        // The count belongs to the fixture and is not reset here, so it adds up over several
        // windows opened in one test.
        controller->setBeepHandler([this] { ++beeps; });
        return *controller;
    }

    // Goes through its own QSettings object instead of the preferences under test. A missing key
    // gives an invalid QVariant, which lets a test tell "nothing was stored" from "the default was
    // stored".
    QVariant stored(const char* key) const {
        return QSettings(config.settingsFile(), QSettings::IniFormat).value(key);
    }

    // Replaces the field's text as a user would, then presses Return.
    static void typeAndCommit(QLineEdit* field, const QString& text) {
        // Backspace on the selection empties the field first, so an empty text counts as an edit
        // too. The keys then arrive one by one and the window sees every text in between:
        // "#102030" passes through "#102", which is a valid colour of its own.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The spin box checks each key itself, so the number that Return commits can be shorter than
    // the text passed in: with a maximum of 36, "99" commits 9.
    static void typeAndCommit(QAbstractSpinBox* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Clicks the spin box's up or down arrow.
    static void clickArrow(QSpinBox* box, QStyle::SubControl arrow) {
        // The box does not tell where its arrows are, so the style is asked, with an option filled
        // in the way the box would do it. Button symbols and frame are copied because they move
        // the arrows.
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = box->buttonSymbols();
        option.frame = box->hasFrame();
        // Both directions are marked as possible whatever the value is; the option serves only to
        // compute a rectangle and paints nothing.
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect rect = box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box);
        // A failed ASSERT leaves only this helper. The calling test goes on without the click and
        // fails at its own expectations as well.
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(box, Qt::LeftButton, {}, rect.center());
    }

    // Tells the font dialog's family, style and size lists apart by their content: the first list
    // with a row of exactly this text is taken, so "72" finds the sizes and "Bold Italic" the
    // styles. Null if no list has such a row.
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
        // Must come before the lookup below, whose first() needs a match to exist.
        ASSERT_NE(list, nullptr) << entry.toStdString();
        const QModelIndex index =
            list->model()
                ->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly)
                .first();
        // Moves the current row through the list itself, without a mouse position, so entries
        // scrolled out of view can be picked as well.
        list->setCurrentIndex(index);
    }

    // Presses OK or Cancel in a dialog, as a click there would.
    static void press(QDialog* dialog, QDialogButtonBox::StandardButton which) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        // Null when the dialog was set up without that button, which is why it is checked before
        // the click.
        QPushButton* button = buttons->button(which);
        ASSERT_NE(button, nullptr);
        button->click();
    }

    // The font dialog's changes as the user makes them, with what the dialog does between two
    // clicks (selecting a style it prefers) done.
    static void settle() { QCoreApplication::processEvents(); }

    // A control of the window, found by its object name as Qt tests and tools find widgets.
    template <typename Control> Control* control(const char* name) const {
        // Searches the window at every depth and matches the type as well as the name, so a
        // control that was renamed or replaced by another class ends in the exception below. Needs
        // a controller, so open() has to come first.
        auto* found = controller->window()->findChild<Control*>(QLatin1String(name));
        // Throwing makes GoogleTest report a failed test that names the control, where a null
        // pointer would bring down the whole test program in the caller.
        if (found == nullptr)
            throw std::logic_error(std::string("the settings window has no control named ") + name);
        return found;
    }

    QComboBox* zoneModeBox() const { return control<QComboBox>("timeZoneModeBox"); }
    QComboBox* zoneNameBox() const { return control<QComboBox>("timeZoneNameBox"); }
    QCheckBox* enabledSwitch() const { return control<QCheckBox>("enabledSwitch"); }
    ColorButton* backgroundWell() const { return control<ColorButton>("backgroundWell"); }
    ColorButton* textWell() const { return control<ColorButton>("textWell"); }
    QLineEdit* backgroundHexField() const { return control<QLineEdit>("backgroundHexField"); }
    QLineEdit* textHexField() const { return control<QLineEdit>("textHexField"); }
    ElidedLabel* fontLabel() const { return control<ElidedLabel>("fontLabel"); }
    QSpinBox* sizeBox() const { return control<QSpinBox>("sizeSpinBox"); }
    RoundedBox* previewContainer() const { return control<RoundedBox>("previewContainer"); }
    RoundedBox* previewPill() const { return control<RoundedBox>("previewPill"); }
    QLabel* previewLabel() const { return control<QLabel>("previewLabel"); }
    QPushButton* chooseFontButton() const { return control<QPushButton>("chooseFontButton"); }
    QPushButton* resetButton() const { return control<QPushButton>("resetButton"); }
    QLabel* writeFailedLabel() const { return control<QLabel>("writeFailedLabel"); }
    QLabel* tooltipNoticeLabel() const { return control<QLabel>("tooltipNoticeLabel"); }
    // Made by the first "Choose…"; null before.
    QFontDialog* fontDialog() const {
        // Does not use control(), because here a missing dialog is a valid answer and not an
        // error.
        return controller->window()->findChild<QFontDialog*>(QStringLiteral("fontDialog"));
    }

    // The controls as a fresh store (or a reset) leaves them.
    void expectDefaultControls() const {
        // Covers the controls alone. The preview's colours and font, and whether the file exists,
        // are left to the calling test, because those differ in what they should prove.
        EXPECT_EQ(zoneModeBox()->currentText(), "UTC");
        EXPECT_FALSE(zoneNameBox()->isEnabled());
        EXPECT_TRUE(enabledSwitch()->isChecked());
        EXPECT_EQ(backgroundWell()->color(), defaultBackground());
        EXPECT_EQ(textWell()->color(), QColor(Qt::black));
        // Eight digits, because the default is not opaque: 0.96 of 255 is 244.8, shown as F5. The
        // opaque black below needs only six.
        EXPECT_EQ(backgroundHexField()->text(), "#5EEBD4F5");
        EXPECT_EQ(textHexField()->text(), "#000000");
        EXPECT_EQ(sizeBox()->text(), "11");
        EXPECT_EQ(sizeBox()->value(), 11);
        EXPECT_EQ(fontLabel()->text(), defaultFontLabel("11"));
    }

    // The preview shows the whole pill at any size, with room around it in the backdrop.
    void expectWholePreviewInTheWindow() const {
        QWidget* window = controller->window();
        const QRect pill = previewPill()->geometry();
        // At least 8 pixels must stay free on each side. In the backdrop of 392 by 56 that leaves
        // 376 by 40 for the pill.
        EXPECT_TRUE(previewContainer()->rect().adjusted(8, 8, -8, -8).contains(pill))
            << pill.width() << "x" << pill.height() << " in " << previewContainer()->width() << "x"
            << previewContainer()->height();
        // The backdrop's corner is converted to window coordinates first, since its own geometry
        // is relative to its parent and could not be compared with the window's rectangle.
        const QRect container(previewContainer()->mapTo(window, QPoint(0, 0)),
                              previewContainer()->size());
        EXPECT_TRUE(window->rect().contains(container));
        // Holds for a preview that was scaled down too: the label's size hint follows the smaller
        // font, while the 10 pixels at the sides and the 5 above and below stay as they are.
        EXPECT_EQ(previewPill()->size(), previewLabel()->sizeHint() + QSize(20, 10));
    }

    // The order of these members matters. The store is built from the file's path, the preferences
    // from the store, and the controller gets the preferences and the zones; destruction runs in
    // reverse, so the window goes before the things it was built on.
    TempSettingsFile config;
    QSettingsStore store{config.settingsFile()};
    Preferences preferences{store};
    testing::FakeTimeZoneDatabase zones;
    // The system's zone is 3600 seconds, one hour, ahead of UTC, so the preview's midnight reads
    // 01:00:00+01:00 CET in it.
    testing::FixedTimeZone systemZone{3600, "CET", "Europe/Berlin"};
    std::unique_ptr<SettingsWindowController> controller;
    int beeps = 0;
};

TEST_F(SettingsWindowControllerTest, FreshStoreShowsTheDefaults) {
    SettingsWindowController& c = open();
    EXPECT_EQ(c.window()->windowTitle(), "Stamplet Settings");
    expectDefaultControls();
    // The preview shows one fixed moment and not the current time, so the tests can compare its
    // whole text and see a change of zone in it.
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T00:00:00Z");
    EXPECT_EQ(previewPill()->fillColor(), defaultBackground());
    EXPECT_EQ(previewLabel()->font().pointSizeF(), 11.0);
    EXPECT_FALSE(config.exists()); // opening the window writes nothing
}

TEST_F(SettingsWindowControllerTest, LayoutHasTheRowsCaptionsAndSizes) {
    SettingsWindowController& c = open();
    // Shown before anything is measured, because layouts give the widgets their final sizes when
    // the window is shown.
    c.showWindow();
    QWidget* window = c.window();
    EXPECT_EQ(window->width(), 440);
    EXPECT_GE(window->height(), 360);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable

    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        texts << label->text();
        // Only these four captions share the column of 110 pixels; the other labels are collected
        // for their text and may have any width.
        if (QStringList{"Background", "Text", "Font", "Size"}.contains(label->text())) {
            EXPECT_EQ(label->width(), 110) << label->text().toStdString();
        }
    }
    for (const char* text : {"Show tooltip on selection", "Appearance", "Background", "Text",
                             "Font", "Size", "2025-01-01T00:00:00Z"})
        EXPECT_TRUE(texts.contains(text)) << text;
    EXPECT_EQ(chooseFontButton()->text(), QString::fromUtf8("Choose\u2026"));
    EXPECT_EQ(resetButton()->text(), "Reset all to defaults");
    EXPECT_EQ(backgroundWell()->size(), QSize(44, 26));
    EXPECT_EQ(textWell()->size(), QSize(44, 26));
    EXPECT_EQ(backgroundHexField()->width(), 108);
    EXPECT_EQ(backgroundHexField()->placeholderText(), "#RRGGBB");
    EXPECT_EQ(sizeBox()->width(), 80);
    EXPECT_EQ(previewContainer()->height(), 56);
    // The window's width less a margin of 24 on each side.
    EXPECT_EQ(previewContainer()->width(), 440 - 48);
    EXPECT_EQ(sizeBox()->minimum(), 8);
    EXPECT_EQ(sizeBox()->maximum(), 36);

    // The pill is the label's natural size plus 10 by 5 on each side, centred in the backdrop.
    const QSize labelSize = previewLabel()->sizeHint();
    EXPECT_EQ(previewPill()->size(), labelSize + QSize(20, 10));
    EXPECT_EQ(previewPill()->geometry().center().x(), previewContainer()->rect().center().x());
}

TEST_F(SettingsWindowControllerTest, StoredSizesAreShownUnclamped) {
    struct Case {
        std::optional<double> stored;
        QString field;
        int box;
        QString label;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Nothing stored, zero, a negative number and NaN all give 11, and sizes outside the range go
    // to the nearer end: 48 to 36, 0.5 to 8. A fraction may read differently in the two places:
    // 12.7 is 13 in the box but 12 in the label.
    const Case cases[] = {{std::nullopt, "11", 11, "11"}, {0, "11", 11, "11"},
                          {-5, "11", 11, "11"},           {nan, "11", 11, "11"},
                          {48, "36", 36, "36"},           {12.5, "12", 12, "12"},
                          {12.7, "13", 13, "12"},         {0.5, "8", 8, "8"}};
    for (const Case& sample : cases) {
        // The case without a value has to stay first. All cases share one settings file, so after
        // the second case a size is always stored.
        if (sample.stored)
            preferences.setTooltipFontSize(*sample.stored);
        // A new window for each case, so that every size is read by a window starting up and not
        // by one already open.
        open();
        EXPECT_EQ(sizeBox()->text(), sample.field);
        EXPECT_EQ(sizeBox()->value(), sample.box);
        // The separator is part of the comparison, so that "12pt" does not also match the end of a
        // longer number such as 112pt.
        EXPECT_TRUE(fontLabel()->text().endsWith(QStringLiteral(" \u00B7 ") + sample.label + "pt"))
            << fontLabel()->text().toStdString();
    }
}

TEST_F(SettingsWindowControllerTest, UninstalledFontNamesTheFallbackFontInTheLabel) {
    // Family and style are both given, but the family is not installed. The expectations below
    // want the default face at the stored 16 points.
    config.write("[General]\ntooltipFontName=Uninstalled Family:style=Bold\ntooltipFontSize=16\n");
    open();
    EXPECT_EQ(fontLabel()->text(), defaultFontLabel("16"));
    // Medium is the weight of the fallback; the Bold asked for in the unusable name must not be
    // carried over to it.
    EXPECT_EQ(previewLabel()->font().weight(), QFont::Medium);
}

TEST_F(SettingsWindowControllerTest, SwitchStoresTheFlagAndNothingElse) {
    open();
    const QString labelBefore = fontLabel()->text();
    enabledSwitch()->click();
    EXPECT_EQ(stored("tooltipEnabled"), QVariant(false));
    EXPECT_FALSE(preferences.tooltipEnabled());
    EXPECT_EQ(fontLabel()->text(), labelBefore);
    EXPECT_EQ(previewPill()->fillColor(), defaultBackground());
    EXPECT_EQ(backgroundHexField()->text(), "#5EEBD4F5");
    // Each of the other keys must still be missing. A switch that wrote all current values along
    // with its own would fix today's defaults in the user's file.
    for (const char* key :
         {"tooltipBackgroundColor", "tooltipTextColor", "tooltipFontName", "tooltipFontSize"})
        EXPECT_FALSE(stored(key).isValid()) << key;
    enabledSwitch()->click();
    EXPECT_TRUE(preferences.tooltipEnabled());
}

TEST_F(SettingsWindowControllerTest, ColourDialogPreviewsWhileOpenAndStoresOnOk) {
    SettingsWindowController& c = open();
    c.showWindow();
    QTest::mouseClick(backgroundWell(), Qt::LeftButton);
    QColorDialog* dialog = backgroundWell()->colorDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(dialog->currentColor().rgba(), defaultBackground().rgba()); // 8 bits a channel
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
        ASSERT_NE(buttons->button(which), nullptr);
        EXPECT_TRUE(buttons->button(which)->isVisible());
        EXPECT_FALSE(buttons->button(which)->size().isEmpty());
    }

    const QColor picked(10, 20, 30, 128);
    dialog->setCurrentColor(picked); // what dragging in the dialog reports
    EXPECT_EQ(backgroundWell()->color(), picked);
    // The alpha of 128 is 80 in hex, and because it is below 255 the text has eight digits.
    EXPECT_EQ(backgroundHexField()->text(), "#0A141E80");
    EXPECT_EQ(previewPill()->fillColor(), picked);
    EXPECT_FALSE(stored("tooltipBackgroundColor").isValid()) << "not before OK";
    EXPECT_TRUE(dialog->isVisible()); // still open for more changes

    // A second change in the same open dialog, this time to an opaque colour: the hex text drops
    // back to six digits, and OK must store this colour and not the one picked first.
    dialog->setCurrentColor(QColor::fromHsv(120, 255, 255));
    EXPECT_EQ(backgroundHexField()->text(), "#00FF00");
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(TooltipStyle::background(preferences).rgba(), qRgb(0, 255, 0));
    EXPECT_EQ(previewPill()->fillColor().rgba(), qRgb(0, 255, 0));

    // The text row is untouched.
    EXPECT_FALSE(stored("tooltipTextColor").isValid());
    EXPECT_EQ(textHexField()->text(), "#000000");
}

// Cancel, Escape and the dialog's close button all put back the colour from before the dialog:
// in the well, the hex field, the preview and the file.
TEST_F(SettingsWindowControllerTest, CancellingTheColourDialogRestoresTheColour) {
    enum class Way { cancelButton, escape, close };
    for (const Way way : {Way::cancelButton, Way::escape, Way::close}) {
        for (const bool background : {true, false}) {
            // Written anew in each of the six rounds, three ways of leaving times two wells, so
            // that each starts from the same file. Both colours are set, so the row that was not
            // opened can be checked as well.
            config.write("[General]\ntooltipBackgroundColor=#102030\ntooltipTextColor=#405060\n");
            SettingsWindowController& c = open();
            c.showWindow();
            ColorButton* well = background ? backgroundWell() : textWell();
            QLineEdit* hexField = background ? backgroundHexField() : textHexField();
            const QString before = background ? "#102030" : "#405060";
            // The raw bytes are compared later, so even writing the same values back in another
            // form would be noticed.
            const QByteArray fileBefore = config.read();
            QTest::mouseClick(well, Qt::LeftButton);
            QColorDialog* dialog = well->colorDialog();
            ASSERT_NE(dialog, nullptr);
            // Two changes before leaving, so that undoing only the last one would show: the field
            // would then read #C86432 instead of the colour from before the dialog.
            dialog->setCurrentColor(QColor(200, 100, 50));
            dialog->setCurrentColor(QColor(250, 0, 0));
            ASSERT_EQ(hexField->text(), "#FA0000");

            if (way == Way::cancelButton)
                press(dialog, QDialogButtonBox::Cancel);
            else if (way == Way::escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(HexColor::text(well->color()), before);
            EXPECT_EQ(hexField->text(), before);
            EXPECT_EQ(config.read(), fileBefore);
            // Both colours of the preview are checked in every round, whichever well was opened,
            // because cancelling one must not disturb the other.
            EXPECT_EQ(HexColor::text(previewPill()->fillColor()), "#102030");
            EXPECT_EQ(HexColor::text(previewLabel()->palette().color(QPalette::WindowText)),
                      "#405060");

            // Opened again, the dialog starts from the colour restored.
            QTest::mouseClick(well, Qt::LeftButton);
            // The pointer from the first opening is used again, so the test relies on the well
            // keeping one dialog and showing it again.
            EXPECT_EQ(HexColor::text(dialog->currentColor()), before);
            press(dialog, QDialogButtonBox::Ok); // on the colour it had: nothing to store
            EXPECT_EQ(config.read(), fileBefore);
        }
    }
}

// Text that is no colour stays as typed for the user to correct, marked in red and to a screen
// reader; Return beeps, and nothing is stored.
TEST_F(SettingsWindowControllerTest, RefusedHexIsMarkedAndKeptAndStoresNothing) {
    open();
    QLineEdit* field = textHexField();
    // Taken before the first refusal, as the reference for the red mark and for its removal at the
    // end.
    const QColor normalText = field->palette().color(QPalette::Text);
    int expectedBeeps = 0;
    // None of them passes through a valid colour as it is typed.
    for (const QString& text : {QString("#GGG"), QString("#FF"), QString("0xFFF"), QString()}) {
        typeAndCommit(field, text);
        // One beep for each Return and none for the keys before it: although the text is invalid
        // at every key here, the count grows by exactly one per entry.
        EXPECT_EQ(beeps, ++expectedBeeps) << text.toStdString();
        EXPECT_EQ(field->text(), text);
        EXPECT_TRUE(field->property("invalidEntry").toBool()) << text.toStdString();
        EXPECT_NE(field->palette().color(QPalette::Text), normalText);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(field)
                        ->text(QAccessible::Description)
                        .startsWith(QStringLiteral("Not a colour")));
    }
    EXPECT_FALSE(stored("tooltipTextColor").isValid());
    EXPECT_EQ(textWell()->color(), QColor(Qt::black));
    EXPECT_EQ(previewLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The background row behaves the same way. Its preview keeps the default fill, since the
    // refused text must not replace the colour in force.
    typeAndCommit(backgroundHexField(), "#12");
    EXPECT_EQ(beeps, ++expectedBeeps);
    EXPECT_EQ(backgroundHexField()->text(), "#12");
    EXPECT_FALSE(stored("tooltipBackgroundColor").isValid());
    EXPECT_EQ(previewPill()->fillColor(), defaultBackground());

    // Corrected, the mark goes.
    typeAndCommit(field, "#123");
    EXPECT_FALSE(field->property("invalidEntry").toBool());
    EXPECT_EQ(field->palette().color(QPalette::Text), normalText);
    // The short form doubles each digit, so #123 is rewritten as #112233, and an accepted entry
    // adds no beep.
    EXPECT_EQ(field->text(), "#112233");
    EXPECT_EQ(beeps, expectedBeeps);
}

// A valid colour takes effect as it is typed, without waiting for Return, and without the text
// being rewritten under the user's fingers.
TEST_F(SettingsWindowControllerTest, HexAppliesAsItIsTyped) {
    open();
    QLineEdit* field = backgroundHexField();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // One step of typing: the keys sent, the whole text then in the field, the colour expected to
    // be stored by then, empty as long as none is, and whether the field is marked as invalid.
    struct Step {
        const char* keys;
        const char* shown;
        std::optional<QRgb> stored;
        bool marked;
    };
    // Each step adds to the text of the one before, so their order is fixed. An invalid text in
    // between keeps the last valid colour: at "#1234" the field is marked while the file, the well
    // and the preview stay at 112233. "56" is two keys, so "#12345" is passed through but not
    // checked.
    const Step steps[] = {
        {"#1", "#1", std::nullopt, true},
        {"2", "#12", std::nullopt, true},
        {"3", "#123", qRgb(0x11, 0x22, 0x33), false},
        {"4", "#1234", qRgb(0x11, 0x22, 0x33), true},
        {"56", "#123456", qRgb(0x12, 0x34, 0x56), false},
        {"80", "#12345680", qRgba(0x12, 0x34, 0x56, 0x80), false},
    };
    for (const Step& step : steps) {
        QTest::keyClicks(field, step.keys);
        EXPECT_EQ(field->text(), step.shown);
        EXPECT_EQ(field->property("invalidEntry").toBool(), step.marked) << step.shown;
        if (step.stored) {
            EXPECT_EQ(TooltipStyle::background(preferences).rgba(), *step.stored) << step.shown;
            EXPECT_EQ(previewPill()->fillColor().rgba(), *step.stored) << step.shown;
            EXPECT_EQ(backgroundWell()->color().rgba(), *step.stored) << step.shown;
        } else {
            // Before the first valid text the key must be missing altogether; a stored default
            // would fail here.
            EXPECT_FALSE(stored("tooltipBackgroundColor").isValid()) << step.shown;
        }
    }
    // The last text was stored without a Return, its alpha digits included.
    EXPECT_EQ(stored("tooltipBackgroundColor").toString(), "#12345680");
    EXPECT_EQ(beeps, 0);
}

TEST_F(SettingsWindowControllerTest, HexFieldsNameEveryAcceptedForm) {
    open();
    for (QLineEdit* field : {backgroundHexField(), textHexField()}) {
        const QString description =
            QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description);
        // The placeholder shows only one of these forms, so the description is where a screen
        // reader's user learns of the short form, the one with alpha, and the one without the
        // sign.
        for (const char* form : {"#RGB", "#RRGGBB", "#RRGGBBAA", "without the #"})
            EXPECT_TRUE(description.contains(QLatin1String(form)))
                << form << " in " << description.toStdString();
    }
}

TEST_F(SettingsWindowControllerTest, AcceptedHexIsShownInCanonicalForm) {
    open();
    // Blanks at either end are ignored, and lower case and three digits are accepted: a, b and c
    // are doubled to AA, BB and CC, which are 170, 187 and 204.
    typeAndCommit(backgroundHexField(), "  #abc ");
    const QColor expected = QColor::fromRgbF(170 / 255.0f, 187 / 255.0f, 204 / 255.0f);
    EXPECT_EQ(backgroundHexField()->text(), "#AABBCC");
    EXPECT_EQ(backgroundWell()->color(), expected);
    EXPECT_EQ(TooltipStyle::background(preferences), expected);
    EXPECT_EQ(previewPill()->fillColor(), expected);

    // No leading sign and lower case. The last two digits are the alpha: 80 in hex is 128.
    typeAndCommit(textHexField(), "ff000080");
    EXPECT_EQ(textHexField()->text(), "#FF000080");
    EXPECT_EQ(TooltipStyle::foreground(preferences), QColor(255, 0, 0, 128));
    EXPECT_EQ(previewLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0, 128));
    EXPECT_EQ(beeps, 0);
}

// Re-reading the shown text would only round a colour of 16 bits a channel (as earlier versions
// stored) to 8 bits.
TEST_F(SettingsWindowControllerTest, UntouchedHexFieldStoresNothingOnReturn) {
    config.write("[General]\ntooltipBackgroundColor=@ByteArray(\\x1\\xff\\xff\\x1f\\x97"
                 "\\x80\\0\\x80\\0\\0\\0)\n");
    const QByteArray before = config.read();
    open();
    // Return and the loss of focus are the two moments when a line edit reports that editing has
    // finished. Nothing was typed, so neither may write to the file.
    QTest::keyClick(backgroundHexField(), Qt::Key_Return);
    backgroundHexField()->clearFocus();
    EXPECT_EQ(config.read(), before);
}

TEST_F(SettingsWindowControllerTest, SizeArrowsFrom11To12) {
    SettingsWindowController& c = open();
    c.showWindow();
    const QSize labelBefore = previewLabel()->sizeHint();
    clickArrow(sizeBox(), QStyle::SC_SpinBoxUp);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 12.0);
    EXPECT_EQ(sizeBox()->text(), "12");
    EXPECT_EQ(fontLabel()->text(), defaultFontLabel("12"));
    EXPECT_EQ(previewLabel()->font().pointSizeF(), 12.0);
    // A wider size hint shows that the new size reached the label's text metrics, on which the
    // pill's size depends, and not just the font it reports.
    EXPECT_GT(previewLabel()->sizeHint().width(), labelBefore.width());

    clickArrow(sizeBox(), QStyle::SC_SpinBoxDown);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 11.0);
    EXPECT_EQ(sizeBox()->text(), "11");
}

TEST_F(SettingsWindowControllerTest, HandWrittenHugeSizeShowsAtThirtySix) {
    config.write("[General]\ntooltipFontSize=500\n");
    SettingsWindowController& c = open();
    c.showWindow();
    EXPECT_EQ(sizeBox()->text(), "36");
    EXPECT_EQ(sizeBox()->value(), 36);
    EXPECT_EQ(fontLabel()->text(), defaultFontLabel("36"));
    // The box and the label say 36, which is too large for the backdrop, so the pill must have
    // been scaled down to pass this check.
    expectWholePreviewInTheWindow();
}

// From 8 to 36 points the window keeps its size; a pill too large for the backdrop is shown
// scaled down, never cut off, and says so.
TEST_F(SettingsWindowControllerTest, WindowKeepsItsSizeAsTheFontGrowsTo36) {
    QtWarnings::lines().clear();
    // Made before the window, so that warnings from building it are collected along with those
    // from showing and resizing.
    const QtWarnings warnings;
    SettingsWindowController& c = open();
    c.showWindow();
    const QSize windowAt11 = c.window()->size();
    EXPECT_EQ(previewLabel()->font().pointSizeF(), 11.0); // true size while it fits
    EXPECT_TRUE(previewContainer()->toolTip().isEmpty());
    int previousWidth = 0;
    for (int size = 8; size <= 36; ++size) {
        // Goes through the field like a user's entry, so each size is typed, committed and stored
        // before the window is measured.
        typeAndCommit(sizeBox(), QString::number(size));
        ASSERT_EQ(stored("tooltipFontSize").toDouble(), size);
        EXPECT_EQ(c.window()->size(), windowAt11) << size;
        EXPECT_EQ(previewContainer()->size(), QSize(440 - 48, 56)) << size;
        expectWholePreviewInTheWindow();
        // Once the scaling sets in, the pill may stop growing but must not shrink: the same width
        // at a larger size passes, a narrower one fails.
        EXPECT_GE(previewPill()->width(), previousWidth) << size; // never smaller for larger
        previousWidth = previewPill()->width();
    }
    // The label's font is the scaled one, while the stored size is the full 36. Of the backdrop's
    // 56 pixels, 16 stay free and the pill takes 10 around the label, which leaves 30 for the
    // text.
    EXPECT_LT(previewLabel()->font().pointSizeF(), 36.0);
    EXPECT_TRUE(previewContainer()->toolTip().contains(QLatin1Char('%')));
    // The note with the percentage is a tooltip, which needs a mouse to be seen, so the same text
    // must be there as the accessible description.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(previewContainer())->text(QAccessible::Description),
        previewContainer()->toolTip());
    EXPECT_EQ(QtWarnings::lines(), std::vector<std::string>{});
}

TEST_F(SettingsWindowControllerTest, SizeFieldStoresAcceptedEntriesAndRefusesOthers) {
    open();
    typeAndCommit(sizeBox(), "20");
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 20.0);
    EXPECT_EQ(sizeBox()->value(), 20);
    EXPECT_EQ(fontLabel()->text(), defaultFontLabel("20"));
    typeAndCommit(sizeBox(), "16");
    EXPECT_EQ(previewLabel()->font().pointSizeF(), 16.0);
    // Back to 20, which the refused entries below have to fall back to.
    typeAndCommit(sizeBox(), "20");
    EXPECT_EQ(beeps, 0);

    typeAndCommit(sizeBox(), "5"); // below the field's 8
    EXPECT_EQ(beeps, 1);
    // Unlike the hex fields, which keep a refused text for correction, the size field returns to
    // the last accepted number.
    EXPECT_EQ(sizeBox()->text(), "20");
    typeAndCommit(sizeBox(), "");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(sizeBox()->text(), "20");
    typeAndCommit(sizeBox(), "99"); // the box takes no second 9
    // The first 9 lies within the range from 8 to 36 and is what Return commits; 99 would exceed
    // it.
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 9.0);
    EXPECT_EQ(sizeBox()->value(), 9);
}

TEST_F(SettingsWindowControllerTest, FontDialogAt72PointsStoresThirtySix) {
    open().showWindow();
    EXPECT_EQ(fontDialog(), nullptr); // made when first asked for
    chooseFontButton()->click();
    QFontDialog* dialog = fontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->currentFont().pointSizeF(), 11.0);

    // The dialog offers sizes above the window's limit. It may hold 72 while it is open, and only
    // OK brings the stored size down to 36.
    pickInFontDialog(dialog, "72");
    // Previewed at once, scaled down to fit the window.
    EXPECT_TRUE(previewContainer()->toolTip().contains(QLatin1Char('%')));
    EXPECT_FALSE(stored("tooltipFontSize").isValid()) << "not before OK";
    // The box keeps showing the stored size while the dialog is open; the choice is visible in the
    // preview alone.
    EXPECT_EQ(sizeBox()->text(), "11");
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 36.0);
    EXPECT_FALSE(stored("tooltipFontName").toString().isEmpty());
    EXPECT_EQ(sizeBox()->text(), "36");
    EXPECT_EQ(sizeBox()->value(), 36);
    EXPECT_TRUE(fontLabel()->text().endsWith(QString::fromUtf8(" \u00B7 36pt")));
    expectWholePreviewInTheWindow();
}

// The dialog opens on the face the window names (not on a generic "Monospace"), with OK and
// Cancel.
TEST_F(SettingsWindowControllerTest, FontDialogOpensOnTheCurrentFaceWithOkAndCancel) {
    // This flag hides the fixture's stored() inside the loop. The first round checks the default
    // font with nothing in the file, the second a font stored beforehand.
    for (const bool stored : {false, true}) {
        if (stored)
            TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Serif", "Bold", 14));
        open();
        chooseFontButton()->click();
        QFontDialog* dialog = fontDialog();
        ASSERT_NE(dialog, nullptr);
        const QFontInfo shown(dialog->currentFont());
        // Only the start is compared, because the label goes on with the size and, for some fonts,
        // the style.
        EXPECT_TRUE(fontLabel()->text().startsWith(shown.family()))
            << fontLabel()->text().toStdString() << " / " << shown.family().toStdString();
        // The face must also be the selected row in the dialog's list; a current font without a
        // matching row would leave the user looking at another entry.
        EXPECT_TRUE(fontListHolding(dialog, shown.family())->currentIndex().data() ==
                    shown.family());
        if (stored) {
            EXPECT_EQ(shown.family(), "DejaVu Serif");
            EXPECT_EQ(shown.styleName(), "Bold");
            EXPECT_EQ(dialog->currentFont().pointSizeF(), 14.0);
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        for (const auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
            ASSERT_NE(buttons->button(which), nullptr);
            EXPECT_TRUE(buttons->button(which)->isVisible());
            EXPECT_FALSE(buttons->button(which)->size().isEmpty());
        }
    }
}

TEST_F(SettingsWindowControllerTest, FamilyChangeInTheFontDialogKeepsTheCurrentSize) {
    TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Sans Mono", "Book", 14));
    open();
    chooseFontButton()->click();
    QFontDialog* dialog = fontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(QFontInfo(dialog->currentFont()).family(), "DejaVu Sans Mono");

    // Resized meanwhile in the window; the dialog still shows 14.
    sizeBox()->stepUp();
    // Confirms that the step was stored while the dialog was open. The dialog now holds an older
    // size than the preferences, which is the situation under test.
    ASSERT_EQ(preferences.tooltipFontSize(), 15.0);

    // Only the family is picked. The dialog's own font still says 14, so taking its font as a
    // whole on OK would undo the 15 set in the window.
    pickInFontDialog(dialog, "DejaVu Serif");
    settle();
    EXPECT_EQ(QFontInfo(previewLabel()->font()).family(), "DejaVu Serif");
    press(dialog, QDialogButtonBox::Ok);
    EXPECT_TRUE(stored("tooltipFontName").toString().startsWith("DejaVu Serif"))
        << stored("tooltipFontName").toString().toStdString();
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 15.0);
    EXPECT_EQ(QFontInfo(TooltipStyle::font(preferences)).family(), "DejaVu Serif");
    EXPECT_EQ(sizeBox()->text(), "15");
    EXPECT_EQ(sizeBox()->value(), 15);
    EXPECT_TRUE(fontLabel()->text().startsWith("DejaVu Serif"))
        << fontLabel()->text().toStdString();
    EXPECT_EQ(QFontInfo(previewLabel()->font()).family(), "DejaVu Serif");
}

// A new family comes in the regular style, or in the style the user had picked, never in the
// first one the dialog lists; a style picked after the family is taken.
TEST_F(SettingsWindowControllerTest, FamilyChangeKeepsTheRegularOrChosenStyle) {
    if (!QFontDatabase::styles("DejaVu Sans Mono").contains("Oblique") ||
        !QFontDatabase::styles("DejaVu Serif").contains("Bold Italic"))
        GTEST_SKIP() << "needs the DejaVu faces of fonts-dejavu-extra";
    struct Case {
        const char* fromFamily;
        const char* fromStyle;
        const char* toFamily;
        const char* expectedStyle;
    };
    // The regular style of both families is called Book. Bold exists in both and is kept, while
    // Oblique is expected to come out as Book in DejaVu Serif.
    const Case cases[] = {{"DejaVu Sans Mono", "Book", "DejaVu Serif", "Book"},
                          {"DejaVu Serif", "Book", "DejaVu Sans Mono", "Book"},
                          {"DejaVu Sans Mono", "Bold", "DejaVu Serif", "Bold"},
                          {"DejaVu Sans Mono", "Oblique", "DejaVu Serif", "Book"}};
    for (const Case& sample : cases) {
        TooltipStyle::setFont(preferences,
                              QFontDatabase::font(sample.fromFamily, sample.fromStyle, 12));
        open();
        chooseFontButton()->click();
        QFontDialog* dialog = fontDialog();
        ASSERT_NE(dialog, nullptr);
        pickInFontDialog(dialog, sample.toFamily);
        settle();
        EXPECT_EQ(QFontInfo(dialog->currentFont()).styleName(), sample.expectedStyle)
            << sample.fromStyle << " to " << sample.toFamily;
        press(dialog, QDialogButtonBox::Ok);
        // The stored name joins family and style, as in "DejaVu Serif:style=Bold"; the size has a
        // key of its own.
        EXPECT_EQ(stored("tooltipFontName").toString(),
                  QStringLiteral("%1:style=%2").arg(sample.toFamily, sample.expectedStyle))
            << sample.fromStyle << " to " << sample.toFamily;
    }

    open();
    chooseFontButton()->click();
    pickInFontDialog(fontDialog(), "DejaVu Serif");
    settle();
    pickInFontDialog(fontDialog(), "Bold Italic");
    settle();
    press(fontDialog(), QDialogButtonBox::Ok);
    EXPECT_EQ(stored("tooltipFontName").toString(), "DejaVu Serif:style=Bold Italic");
}

// Cancel, Escape and closing the dialog drop what was chosen there: the preview shows the stored
// font again and the file is as before.
TEST_F(SettingsWindowControllerTest, CancellingTheFontDialogRestoresTheFont) {
    enum class Way { cancelButton, escape, close };
    TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Sans Mono", "Book", 14));
    // Read after the font was stored, so it holds the state that each way of leaving the dialog
    // has to bring back.
    const QByteArray fileBefore = config.read();
    for (const Way way : {Way::cancelButton, Way::escape, Way::close}) {
        open();
        const QString labelBefore = fontLabel()->text();
        chooseFontButton()->click();
        QFontDialog* dialog = fontDialog();
        ASSERT_NE(dialog, nullptr);
        pickInFontDialog(dialog, "DejaVu Serif");
        settle();
        pickInFontDialog(dialog, "16");
        // These two stop the test if the preview did not change at all; finding the old font
        // afterwards would then prove nothing.
        ASSERT_EQ(QFontInfo(previewLabel()->font()).family(), "DejaVu Serif");
        ASSERT_EQ(previewLabel()->font().pointSizeF(), 16.0);

        if (way == Way::cancelButton)
            press(dialog, QDialogButtonBox::Cancel);
        else if (way == Way::escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(config.read(), fileBefore);
        EXPECT_EQ(QFontInfo(previewLabel()->font()).family(), "DejaVu Sans Mono");
        EXPECT_EQ(previewLabel()->font().pointSizeF(), 14.0);
        EXPECT_EQ(fontLabel()->text(), labelBefore);
        EXPECT_EQ(sizeBox()->text(), "14");

        // Opened again, the dialog starts from the stored font.
        chooseFontButton()->click();
        // The same dialog object is shown again. It was left at another family and 16 points, so
        // it has to be loaded from the preferences at each opening.
        EXPECT_EQ(QFontInfo(dialog->currentFont()).family(), "DejaVu Sans Mono");
        EXPECT_EQ(dialog->currentFont().pointSizeF(), 14.0);
        press(dialog, QDialogButtonBox::Ok); // nothing changed: nothing stored
        EXPECT_EQ(config.read(), fileBefore);
    }
}

TEST_F(SettingsWindowControllerTest, ReopeningTheFontDialogStartsFromTheCurrentFont) {
    open();
    chooseFontButton()->click();
    pickInFontDialog(fontDialog(), "DejaVu Serif");
    settle();
    press(fontDialog(), QDialogButtonBox::Ok);
    // The size changes in the window after the dialog was closed at another one. The next opening
    // must show 30 and not what the dialog last held.
    typeAndCommit(sizeBox(), "30");
    chooseFontButton()->click();
    EXPECT_EQ(QFontInfo(fontDialog()->currentFont()).family(), "DejaVu Serif");
    EXPECT_EQ(fontDialog()->currentFont().pointSizeF(), 30.0);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 30.0); // opening stored nothing new
}

TEST_F(SettingsWindowControllerTest, ResetBringsBackEveryDefault) {
    open();
    // From here each setting is moved away from its default, so that the reset has something to
    // undo for every key checked below.
    enabledSwitch()->click();
    typeAndCommit(backgroundHexField(), "#102030");
    typeAndCommit(textHexField(), "#FFFFFF");
    sizeBox()->stepUp();
    chooseFontButton()->click();
    pickInFontDialog(fontDialog(), "DejaVu Serif");
    settle();
    press(fontDialog(), QDialogButtonBox::Ok);

    QTest::keyClick(zoneModeBox(), Qt::Key_Down); // the system's zone
    // Makes sure that the zone was really written; the later check for a missing key would pass
    // just as well if it never had been.
    ASSERT_EQ(stored("timeZone").toString(), "local");

    resetButton()->click();
    // A reset removes the keys and does not write the defaults in their place, so the settings
    // look as they did before the first change.
    for (const char* key : {"tooltipEnabled", "tooltipBackgroundColor", "tooltipTextColor",
                            "tooltipFontName", "tooltipFontSize", "timeZone"})
        EXPECT_FALSE(stored(key).isValid()) << key;
    expectDefaultControls();
    EXPECT_EQ(previewPill()->fillColor(), defaultBackground());
    EXPECT_EQ(previewLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(previewLabel()->font().pointSizeF(), 11.0);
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
    typeAndCommit(sizeBox(), "20");

    // Shortcuts work only in an active window, and activation comes from the platform some time
    // after the request, so the test has to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(window->isVisible());

    c.showWindow();
    c.raiseAndActivate();
    EXPECT_EQ(c.window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(sizeBox()->text(), "20");
}

// The window shows what is in the file each time it is shown: after the file was edited by hand
// or deleted, and after an entry left unfinished.
TEST_F(SettingsWindowControllerTest, ShowingTheWindowAgainRereadsTheFile) {
    SettingsWindowController& c = open();
    c.showWindow();
    enabledSwitch()->click();
    typeAndCommit(backgroundHexField(), "#102030");
    typeAndCommit(sizeBox(), "20");
    c.window()->close();

    // Written while the window is hidden, with values unlike the ones entered above: the switch
    // was off, the background #102030 and the size 20. A control that was not read again would
    // still show its old value.
    config.write("[General]\ntooltipEnabled=true\ntooltipBackgroundColor=#FF0000\n"
                 "tooltipTextColor=@ByteArray(\\x1\\xff\\xff\\0\\0\\0\\0\\xff\\xff\\0\\0)\n"
                 "tooltipFontName=\"DejaVu Serif:style=Bold\"\ntooltipFontSize=17\n");
    c.showWindow();
    EXPECT_TRUE(enabledSwitch()->isChecked());
    EXPECT_EQ(backgroundHexField()->text(), "#FF0000");
    EXPECT_EQ(backgroundWell()->color().rgba(), qRgb(255, 0, 0));
    EXPECT_EQ(textHexField()->text(), "#0000FF");
    EXPECT_EQ(sizeBox()->text(), "17");
    EXPECT_EQ(sizeBox()->value(), 17);
    EXPECT_EQ(fontLabel()->text(), QStringLiteral("DejaVu Serif Bold \u00B7 17pt"));
    EXPECT_EQ(previewPill()->fillColor().rgba(), qRgb(255, 0, 0));
    EXPECT_EQ(previewLabel()->font().pointSizeF(), 17.0);
    c.window()->close();

    QFile::remove(config.settingsFile());
    c.showWindow();
    expectDefaultControls();
    EXPECT_EQ(previewPill()->fillColor(), defaultBackground());
    EXPECT_FALSE(config.exists()); // showing writes nothing

    // An entry left unfinished and a dialog left open are gone when the window comes back.
    sizeBox()->setFocus();
    sizeBox()->selectAll();
    // A lone 3 is below the minimum of 8, so it stays an unfinished entry, and the box must not
    // turn it into a size when the window closes.
    QTest::keyClicks(sizeBox(), "3");
    QTest::mouseClick(textWell(), Qt::LeftButton);
    textWell()->colorDialog()->setCurrentColor(QColor(1, 2, 3));
    c.window()->close();
    c.showWindow();
    expectDefaultControls();
    // Closing the window has to end the dialog as a cancel: it is gone, the text colour is back at
    // black, and no file was written.
    EXPECT_FALSE(textWell()->colorDialog()->isVisible());
    EXPECT_FALSE(config.exists());
}

// While the window is open, a change to the file (by hand, by another program, or its deletion)
// shows in the window without reopening it.
TEST_F(SettingsWindowControllerTest, AFileChangedWhileTheWindowIsOpenIsShown) {
    SettingsWindowController& c = open();
    c.showWindow();
    // The window itself creates the file with this entry, so the writes that follow change a file
    // it already works with.
    typeAndCommit(sizeBox(), "20");

    config.write("[General]\ntooltipEnabled=false\ntooltipTextColor=#00FF00\n"
                 "tooltipFontSize=17\n");
    // The change reaches the window through the event loop, so the test runs the loop until the
    // size shows or 5 seconds pass. The other controls are then checked at once, as they are
    // expected to follow in the same refresh.
    EXPECT_TRUE(QTest::qWaitFor([this] { return sizeBox()->text() == "17"; }, 5000));
    EXPECT_FALSE(enabledSwitch()->isChecked());
    EXPECT_EQ(textHexField()->text(), "#00FF00");
    EXPECT_EQ(previewLabel()->palette().color(QPalette::WindowText).rgba(), qRgb(0, 255, 0));
    EXPECT_EQ(previewLabel()->font().pointSizeF(), 17.0);

    QFile::remove(config.settingsFile());
    EXPECT_TRUE(QTest::qWaitFor([this] { return sizeBox()->text() == "11"; }, 5000));
    expectDefaultControls();

    // Written again after the deletion, as QSettings does it: a new file renamed over the path.
    QSettings(config.settingsFile(), QSettings::IniFormat).setValue("tooltipFontSize", 14);
    // The file the window first followed no longer exists, so this passes only if the window
    // notices a new file under the same path.
    EXPECT_TRUE(QTest::qWaitFor([this] { return sizeBox()->text() == "14"; }, 5000));
}

TEST_F(SettingsWindowControllerTest, TabFollowsTheLayoutAndEscapeHidesTheWindow) {
    SettingsWindowController& c = open();
    c.showWindow();
    c.raiseAndActivate();
    QWidget* window = c.window();
    // Without an active window the application has no focus widget, and the keys below would have
    // no receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The zone's name box is greyed out while times are in UTC, and Tab passes it by.
    const std::vector<QWidget*> expected = {zoneModeBox(),        enabledSwitch(), backgroundWell(),
                                            backgroundHexField(), textWell(),      textHexField(),
                                            chooseFontButton(),   sizeBox(),       resetButton()};
    zoneModeBox()->setFocus();
    // Starts at 1, because the first control already has the focus. Each key goes to whichever
    // widget has the focus, so one wrong stop makes the following ones fail too.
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
    open();
    QSpinBox* field = sizeBox();
    QTest::keyClick(field, Qt::Key_Up);
    // Every step is stored at once, without Return: up from the default 11 to 12, then twice down
    // to 10.
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 12.0);
    EXPECT_EQ(field->text(), "12");
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 10.0);
    EXPECT_EQ(field->text(), "10");

    // From a size just typed, not yet committed.
    field->selectAll();
    QTest::keyClicks(field, "30");
    // The typed 30 was not committed, and the step still has to count from it, giving 31, and not
    // from the 10 stored last.
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 31.0);
    EXPECT_EQ(field->text(), "31");

    // Not past the range.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(field, Qt::Key_Up);
    // Ten steps from 31 would reach 41. The size stops at 36, and running into the limit is not
    // treated as a refused entry, so there is no beep.
    EXPECT_EQ(stored("tooltipFontSize").toDouble(), 36.0);
    EXPECT_EQ(beeps, 0);
}

TEST_F(SettingsWindowControllerTest, EveryControlHasAnAccessibleName) {
    SettingsWindowController& c = open();
    c.showWindow();
    const std::vector<QWidget*> controls = {
        zoneModeBox(), zoneNameBox(),  enabledSwitch(),    backgroundWell(), backgroundHexField(),
        textWell(),    textHexField(), chooseFontButton(), sizeBox(),        resetButton()};
    for (QWidget* control : controls) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        // Checked for every control, with the class name in the message, as an empty name would
        // not tell which one failed.
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << control->metaObject()->className();
    }
    // "Choose…" keeps its short text on screen and says what it chooses to a screen reader.
    EXPECT_EQ(chooseFontButton()->text(), QString::fromUtf8("Choose\u2026"));
    QAccessibleInterface* choose = QAccessible::queryAccessibleInterface(chooseFontButton());
    EXPECT_TRUE(choose->text(QAccessible::Name).contains(QStringLiteral("tooltip font")));
    EXPECT_FALSE(choose->text(QAccessible::Description).isEmpty());
    QAccessibleInterface* font = QAccessible::queryAccessibleInterface(fontLabel());
    // The visible text is only a face and a size, so the accessible name puts in front what the
    // font is for.
    EXPECT_EQ(font->text(QAccessible::Name),
              QStringLiteral("Tooltip font: ") + fontLabel()->text());
}

// The size is one control that a screen reader knows as a spin button with its value and range.
TEST_F(SettingsWindowControllerTest, SizeIsOneSpinButtonWithValueAndRange) {
    TooltipStyle::setFont(preferences, QFontDatabase::font("DejaVu Sans Mono", "Book", 14));
    SettingsWindowController& c = open();
    c.showWindow();
    QAccessibleInterface* size = QAccessible::queryAccessibleInterface(sizeBox());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->role(), QAccessible::SpinBox);
    EXPECT_EQ(size->text(QAccessible::Name), QStringLiteral("Font size"));
    // The interface through which assistive tools read a number and its limits; a control that
    // offered only text would return null here.
    QAccessibleValueInterface* value = size->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 14);
    EXPECT_EQ(value->minimumValue().toInt(), 8);
    EXPECT_EQ(value->maximumValue().toInt(), 36);
    sizeBox()->stepUp();
    // Read from the interface fetched before the step, so the value must be looked up live and not
    // copied at the time of the query.
    EXPECT_EQ(value->currentValue().toInt(), 15);

    // One Tab stop: from the size to the reset button, and back.
    c.raiseAndActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.window()));
    sizeBox()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), resetButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), sizeBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), chooseFontButton());
}

TEST_F(SettingsWindowControllerTest, GoingAwayWithAnUnfinishedEntryIsQuiet) {
    SettingsWindowController& c = open();
    c.showWindow();
    c.raiseAndActivate();
    sizeBox()->setFocus();
    sizeBox()->selectAll();
    QTest::keyClicks(sizeBox(), "5");
    // Commits a refused text, which beeps. That is why the count to compare with is taken only
    // further down.
    typeAndCommit(backgroundHexField(), "#1");
    backgroundHexField()->setFocus();
    // One more key after the refused Return, so the field holds an uncommitted invalid entry
    // again, and it has the focus.
    QTest::keyClicks(backgroundHexField(), "2");
    ASSERT_TRUE(QTest::qWaitForWindowActive(c.window()));
    ASSERT_TRUE(backgroundHexField()->hasFocus());
    const int beepsBefore = beeps;
    // Destroys the window while the field has the focus. Losing it on the way down could finish
    // the entry as if the user had left the field, with a beep or a write.
    controller.reset();
    EXPECT_EQ(beeps, beepsBefore);
    EXPECT_FALSE(stored("tooltipBackgroundColor").isValid());
}

// Renders the window as it looks; with STAMPLET_SCREENSHOT set, saves the picture there.
TEST_F(SettingsWindowControllerTest, PreviewPaintsThePillInTheTooltipColours) {
    SettingsWindowController& c = open();
    c.showWindow();
    const QImage image = c.window()->grab().toImage();
    const QRect pill(previewPill()->mapTo(c.window(), QPoint(0, 0)), previewPill()->size());
    // The point lies 4 pixels inside the left edge at half height. The text begins 10 pixels in,
    // so no letter is hit. The picture is in device pixels, hence the multiplication by its ratio.
    const QColor inside =
        image.pixelColor(QPoint(pill.left() + 4, pill.center().y()) * image.devicePixelRatio());
    const QColor expected = defaultBackground();
    // The background is slightly transparent, and 4 percent of the backdrop shows through. That
    // shifts a channel by about 10 of 255 at most, so 12 is enough tolerance.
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
    EXPECT_FALSE(writeFailedLabel()->isVisible());

    // A directory now occupies the path of the file, so the change made by the next click cannot
    // be saved.
    QDir().mkpath(config.settingsFile()); // the path cannot be written as a file, even by root
    enabledSwitch()->click();
    EXPECT_TRUE(writeFailedLabel()->isVisible());
    EXPECT_TRUE(writeFailedLabel()->text().startsWith(QStringLiteral("Could not save to ")));
    EXPECT_TRUE(writeFailedLabel()->text().endsWith(config.settingsFile()));

    // With the directory gone the path can be written again. The next successful save must take
    // the message away without any other action.
    QDir().rmdir(config.settingsFile());
    enabledSwitch()->click();
    EXPECT_FALSE(writeFailedLabel()->isVisible());
    // The two clicks turned the switch off and on again, so the file must hold the later state and
    // not the one whose save failed.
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
    QLabel* notice = tooltipNoticeLabel();
    EXPECT_FALSE(notice->isVisible()) << "nothing to say while the tooltip works";
    // The height without a notice, to which the window has to return once the notice is taken
    // away.
    const int plainHeight = c.window()->height();

    const QString hint = QStringLiteral("The selection tooltip needs Stamplet's GNOME Shell "
                                        "extension: gnome-extensions enable "
                                        "stamplet-pointer@stamplet.github.io");
    c.setTooltipNotice(hint);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), hint);
    // The switch sits inside a row widget, so the top of that row is compared with the notice and
    // not the switch's own position within it.
    EXPECT_GT(notice->geometry().top(), enabledSwitch()->parentWidget()->geometry().top())
        << "under the switch";
    EXPECT_EQ(c.window()->width(), 440);
    // Wrapped within the window, and the reset button still fully inside it.
    EXPECT_LE(notice->mapTo(c.window(), notice->rect().bottomRight()).x(), 440 - 24);
    // The label must be as high as its wrapped text needs at this width, or the last lines would
    // be cut off.
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    EXPECT_LE(resetButton()->mapTo(c.window(), resetButton()->rect().bottomLeft()).y(),
              c.window()->height());

    c.setTooltipNotice(QString()); // the extension answered after all
    EXPECT_FALSE(notice->isVisible());
    // The window grows to make room for the notice, so it must also shrink again; otherwise each
    // notice would leave a gap.
    EXPECT_EQ(c.window()->height(), plainHeight);
    // Such as "QWidget::setMinimumSize: (/QLabel) Negative sizes (0,-1) are not possible".
    EXPECT_EQ(QtWarnings::lines(), std::vector<std::string>{});
}

// ---- Where times are shown

TEST_F(SettingsWindowControllerTest, ShowTimesInOffersUtcTheSystemsZoneAndAnother) {
    open();
    EXPECT_EQ(zoneModeBox()->count(), 3);
    EXPECT_EQ(zoneModeBox()->itemText(1), "System time zone (Europe/Berlin)");
    EXPECT_EQ(zoneModeBox()->itemText(2), "Another time zone");
    // Another zone starts from the system's.
    EXPECT_EQ(zoneNameBox()->currentText(), "Europe/Berlin");
    // The box lists every zone of the fake database, which holds five.
    EXPECT_EQ(zoneNameBox()->count(), 5);

    QTest::keyClick(zoneModeBox(), Qt::Key_Down);
    // Moving through the list with the keys applies and stores each entry it lands on, with no
    // need for Return.
    EXPECT_EQ(stored("timeZone").toString(), "local");
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T01:00:00+01:00 CET");
    EXPECT_FALSE(zoneNameBox()->isEnabled());

    QTest::keyClick(zoneModeBox(), Qt::Key_Down);
    // Choosing "Another time zone" stores the name already in the box, so the setting has a valid
    // zone at once, before anything is typed.
    EXPECT_EQ(stored("timeZone").toString(), "Europe/Berlin");
    EXPECT_TRUE(zoneNameBox()->isEnabled());

    QTest::keyClick(zoneModeBox(), Qt::Key_Up);
    QTest::keyClick(zoneModeBox(), Qt::Key_Up);
    // Going back to UTC stores that choice by name, whereas a reset removes the key.
    EXPECT_EQ(stored("timeZone").toString(), "UTC");
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T00:00:00Z");
    EXPECT_EQ(beeps, 0);
}

TEST_F(SettingsWindowControllerTest, AZoneIsFoundByPartOfItsNameAndTakenInAnyLetterCase) {
    preferences.setTimeZoneChoice(TimeZoneChoice::named("Europe/Berlin"));
    open();
    EXPECT_EQ(zoneModeBox()->currentIndex(), 2);
    QLineEdit* name = zoneNameBox()->lineEdit();

    // The list filters by any part of a name, whatever its case.
    QCompleter* completer = zoneNameBox()->completer();
    ASSERT_NE(completer, nullptr);
    // Sets the completer's prefix directly, so the filter is tested without typing or opening its
    // list. "kolk" stands in the middle of Asia/Kolkata and in lower case.
    completer->setCompletionPrefix(QStringLiteral("kolk"));
    EXPECT_EQ(completer->completionCount(), 1);
    EXPECT_EQ(completer->currentCompletion(), "Asia/Kolkata");
    completer->setCompletionPrefix(QStringLiteral("A"));
    EXPECT_EQ(completer->completionCount(), 3); // America/New_York and both in Asia/

    // Picking it from the list stores it.
    Q_EMIT completer->activated(QStringLiteral("Asia/Kathmandu"));
    EXPECT_EQ(stored("timeZone").toString(), "Asia/Kathmandu");
    // Midnight UTC plus 5:45. No abbreviation follows the offset for this zone, unlike the IST
    // after Kolkata's time below.
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T05:45:00+05:45");

    // Typed in full, in any case: stored as it is spelt, shown so once committed.
    typeAndCommit(name, "asia/kolkata");
    EXPECT_EQ(stored("timeZone").toString(), "Asia/Kolkata");
    EXPECT_EQ(name->text(), "Asia/Kolkata");
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T05:30:00+05:30 IST");
    EXPECT_FALSE(zoneNameBox()->property("invalidEntry").toBool());
    EXPECT_EQ(beeps, 0);
}

TEST_F(SettingsWindowControllerTest, ANameThatIsNoZoneIsRefusedAndStoresNothing) {
    preferences.setTimeZoneChoice(TimeZoneChoice::named("Asia/Kolkata"));
    open();
    QLineEdit* name = zoneNameBox()->lineEdit();
    typeAndCommit(name, "Nowhere/City");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(stored("timeZone").toString(), "Asia/Kolkata");
    // The mark is set on the combo box and not on the line edit inside it, although the text was
    // typed into the latter.
    EXPECT_TRUE(zoneNameBox()->property("invalidEntry").toBool());
    EXPECT_TRUE(zoneNameBox()->accessibleDescription().startsWith("Not a time zone."));
    EXPECT_EQ(name->text(), "Nowhere/City"); // kept for the user to correct
    // The preview goes by the stored zone, so a refused name changes neither the file nor the
    // preview.
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T05:30:00+05:30 IST"); // what is stored
    name->clearFocus(); // leaving the box with the same refused text beeps no more
    EXPECT_EQ(beeps, 1);

    typeAndCommit(name, "Europe/Berlin");
    // Correcting the text is enough to recover: the new zone is stored and the mark removed in one
    // step.
    EXPECT_EQ(stored("timeZone").toString(), "Europe/Berlin");
    EXPECT_FALSE(zoneNameBox()->property("invalidEntry").toBool());
}

// What the file holds and what it means: a name the database does not hold reads as UTC, and
// the window says so.
TEST_F(SettingsWindowControllerTest, StoredChoicesAreShownAsTheyApply) {
    // The numbers are rows of the mode box: 0 for UTC, 1 for the system's zone, 2 for another.
    // "Nowhere/City" and the path-like "../etc" are not zones, so both must land on UTC.
    const std::pair<const char*, int> cases[] = {
        {"local", 1}, {"Asia/Kolkata", 2}, {"UTC", 0}, {"Nowhere/City", 0}, {"../etc", 0}};
    for (const auto& [value, mode] : cases) {
        SCOPED_TRACE(value);
        // Written straight into the store as text, the way a file edited by hand could hold it,
        // since these values include names that are no zones.
        store.setString("timeZone", value);
        open();
        EXPECT_EQ(zoneModeBox()->currentIndex(), mode);
        EXPECT_EQ(zoneNameBox()->isEnabled(), mode == 2);
    }
    // The unknown name stays in the box, marked, for the user to mend.
    store.setString("timeZone", "Nowhere/City");
    open();
    EXPECT_EQ(zoneNameBox()->currentText(), "Nowhere/City");
    EXPECT_TRUE(zoneNameBox()->property("invalidEntry").toBool());
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T00:00:00Z");
    // Although the window treats the name as UTC, it must not replace it in the file. The database
    // of another system, or a later one, may know the zone.
    EXPECT_EQ(stored("timeZone").toString(), "Nowhere/City"); // opening writes nothing
}

TEST_F(SettingsWindowControllerTest, TheSystemsZoneFollowsItsChange) {
    preferences.setTimeZoneChoice(TimeZoneChoice::local());
    SettingsWindowController& c = open();
    // 19800 seconds are five and a half hours, the +05:30 in the preview below.
    systemZone.set(19800, "IST");
    systemZone.setZoneName("Asia/Kolkata");
    // The test tells the window about the change itself; the choice "local" stays as it is, and
    // only the entry's name and the preview have to follow.
    c.systemTimeZoneChanged();
    EXPECT_EQ(zoneModeBox()->itemText(1), "System time zone (Asia/Kolkata)");
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T05:30:00+05:30 IST");
    // A zone of no known name (a rule in TZ) is the system's all the same.
    systemZone.setZoneName("");
    c.systemTimeZoneChanged();
    // With no name to show, the brackets are left out as well.
    EXPECT_EQ(zoneModeBox()->itemText(1), "System time zone");
}

TEST_F(SettingsWindowControllerTest, AZoneChosenInTheFileWhileOpenIsShown) {
    SettingsWindowController& c = open();
    c.showWindow();
    store.setString("timeZone", "Asia/Kolkata");
    // The write comes from the test's store and not from the window's controls, so the window
    // learns of it with a delay. The assertion stops the test if it never does.
    ASSERT_TRUE(QTest::qWaitFor([this] { return zoneModeBox()->currentIndex() == 2; }, 5000));
    EXPECT_EQ(zoneNameBox()->currentText(), "Asia/Kolkata");
    EXPECT_EQ(previewLabel()->text(), "2025-01-01T05:30:00+05:30 IST");
}

} // namespace
} // namespace stamplet
