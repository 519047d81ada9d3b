#include "ui/SettingsWindowController.h"

#include "ui/ColorButton.h"
#include "ui/ElidedLabel.h"
#include "ui/FileChangeWatch.h"
#include "ui/FontFaces.h"
#include "ui/HexColor.h"
#include "ui/RoundedBox.h"
#include "ui/SettingsWindowMetrics.h"
#include "ui/ToggleSwitch.h"
#include "ui/TooltipStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

// The settings window's construction and behaviour: what each control does to the stored
// preferences. Its layout and its preview are in the two files next to this one.

namespace stamplet {

using namespace SettingsWindowMetrics;

namespace {

bool sameFace(const QFont& a, const QFont& b) {
    return a.family() == b.family() && a.styleName() == b.styleName() && a.weight() == b.weight() &&
           a.style() == b.style();
}

} // namespace

SettingsWindowController::SettingsWindowController(Preferences& preferences,
                                                   const TimeZoneDatabase& zones,
                                                   const TimeZoneSource& systemZone)
    : m_preferences(preferences), m_zones(zones), m_systemZone(systemZone),
      m_window(std::make_unique<QWidget>()), m_beep([] { QApplication::beep(); }) {
    m_window->setWindowTitle(tr("Stamplet Settings"));
    m_window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("stampletSettingsWindow"));

    m_zoneModeBox = new QComboBox(m_window.get());
    m_zoneNameBox = new QComboBox(m_window.get());
    m_enabledSwitch = new ToggleSwitch(m_window.get());
    //: The title of the colour dialog for the tooltip's background
    m_bgWell = new ColorButton(tr("Tooltip Background"), m_window.get());
    //: The title of the colour dialog for the tooltip's text
    m_fgWell = new ColorButton(tr("Tooltip Text"), m_window.get());
    m_bgHexField = new QLineEdit(m_window.get());
    m_fgHexField = new QLineEdit(m_window.get());
    m_fontLabel = new ElidedLabel(m_window.get());
    m_sizeBox = new QSpinBox(m_window.get());
    m_previewContainer = new RoundedBox(m_window.get());
    m_previewPill = new RoundedBox(m_previewContainer);
    m_previewLabel = new QLabel(previewText, m_previewPill);
    m_writeFailedLabel = new QLabel(m_window.get());
    m_tooltipNoticeLabel = new QLabel(m_window.get());

    buildLayout();
    nameControls();
    loadInitialValues();
    refreshPreview();

    // The file may be edited by hand, deleted or changed by another copy of the settings while
    // the window is open; the window shows what the tooltip will use.
    m_fileWatch = new FileChangeWatch(QString::fromStdString(m_preferences.storeLocation()), this);
    connect(m_fileWatch, &FileChangeWatch::changed, this, [this] { reloadChangedValues(); });

    // Ctrl+W and Escape, as in other windows and dialogs of the desktop; closing only hides
    // the window.
    // (QShortcut takes every binding of the standard key, Ctrl+W and Ctrl+F4.)
    for (auto* close : {new QShortcut(QKeySequence::Close, m_window.get()),
                        new QShortcut(QKeySequence(Qt::Key_Escape), m_window.get())})
        connect(close, &QShortcut::activated, m_window.get(), &QWidget::close);

    m_window->resize(initialContentSize);
    fitWindowToContent();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
}

SettingsWindowController::~SettingsWindowController() {
    // The widgets go before this object's QObject part does: keep their last signals and
    // events (a field losing focus as it goes) from reaching handlers that use them.
    m_sizeBox->removeEventFilter(this);
    for (QObject* widget : m_window->findChildren<QObject*>())
        widget->disconnect(this);
}

// Stable names by which tests and tools find the controls (QObject::findChild), so that the
// controller need not hand its widgets out.
void SettingsWindowController::nameControls() {
    const std::pair<QObject*, const char*> names[] = {
        {m_zoneModeBox, "timeZoneModeBox"},
        {m_zoneNameBox, "timeZoneNameBox"},
        {m_enabledSwitch, "enabledSwitch"},
        {m_bgWell, "backgroundWell"},
        {m_fgWell, "textWell"},
        {m_bgHexField, "backgroundHexField"},
        {m_fgHexField, "textHexField"},
        {m_fontLabel, "fontLabel"},
        {m_sizeBox, "sizeSpinBox"},
        {m_previewContainer, "previewContainer"},
        {m_previewPill, "previewPill"},
        {m_previewLabel, "previewLabel"},
        {m_writeFailedLabel, "writeFailedLabel"},
        {m_tooltipNoticeLabel, "tooltipNoticeLabel"},
        {m_chooseFontButton, "chooseFontButton"},
        {m_resetButton, "resetButton"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

QWidget* SettingsWindowController::window() const {
    return m_window.get();
}

void SettingsWindowController::setBeepHandler(std::function<void()> beep) {
    m_beep = std::move(beep);
}

void SettingsWindowController::showWindow() {
    if (!m_window->isVisible()) {
        // What was left unfinished when the window was closed goes; the file may have changed
        // meanwhile.
        cancelOpenDialogs();
        loadInitialValues();
        refreshPreview();
    }
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
}

void SettingsWindowController::raiseAndActivate() {
    m_window->raise();
    m_window->activateWindow();
}

void SettingsWindowController::cancelOpenDialogs() {
    for (QDialog* dialog : m_window->findChildren<QDialog*>()) {
        if (dialog->isVisible())
            dialog->reject();
    }
}

// ---- Handlers

void SettingsWindowController::enabledChanged(bool on) {
    reportWrite(m_preferences.setTooltipEnabled(on));
}

void SettingsWindowController::bgChanged(const QColor& colour) {
    wellChanged(colour, m_bgHexField, &TooltipStyle::setBackground);
}

void SettingsWindowController::fgChanged(const QColor& colour) {
    wellChanged(colour, m_fgHexField, &TooltipStyle::setForeground);
}

// While the colour dialog is open, the hex field and the preview follow the colour pointed at;
// nothing is stored until OK.
void SettingsWindowController::wellPreviewed(const QColor& colour, QLineEdit* hexField) {
    showHex(hexField, colour);
    refreshPreview();
}

void SettingsWindowController::wellChanged(const QColor& colour, QLineEdit* hexField,
                                           ColourSetter store) {
    reportWrite(store(m_preferences, colour));
    showHex(hexField, colour);
    refreshPreview();
}

// The well has put back its colour from before the dialog; the row and the preview follow it.
void SettingsWindowController::wellCancelled(ColorButton* well, QLineEdit* hexField) {
    showHex(hexField, well->color());
    refreshPreview();
}

void SettingsWindowController::bgHexChanged() {
    hexChanged(m_bgHexField, m_bgWell, &TooltipStyle::setBackground);
}

void SettingsWindowController::fgHexChanged() {
    hexChanged(m_fgHexField, m_fgWell, &TooltipStyle::setForeground);
}

// A valid colour takes effect as it is typed: stored, in the well and in the preview. Text that
// is no colour (yet) is kept as typed and marked, and nothing is stored.
void SettingsWindowController::hexEdited(QLineEdit* hexField, ColorButton* well,
                                         ColourSetter store) {
    const std::optional<QColor> colour = HexColor::parse(hexField->text());
    markHexEntry(hexField, colour.has_value());
    if (!colour || colour->rgba64() == well->color().rgba64())
        return;
    well->setColor(*colour);
    reportWrite(store(m_preferences, *colour));
    refreshPreview();
}

// At Return or when the field is left: an accepted entry is shown in the one canonical form, a
// refused one beeps and stays marked for the user to correct.
void SettingsWindowController::hexChanged(QLineEdit* hexField, ColorButton* well,
                                          ColourSetter store) {
    // Leaving the field untouched is no entry: re-reading the shown text would only round the
    // stored colour to 8 bits a channel.
    if (!hexField->isModified())
        return;
    hexField->setModified(false);
    const std::optional<QColor> colour = HexColor::parse(hexField->text());
    if (!colour) {
        m_beep();
        markHexEntry(hexField, false);
        return;
    }
    if (colour->rgba64() != well->color().rgba64()) {
        well->setColor(*colour);
        reportWrite(store(m_preferences, *colour));
        refreshPreview();
    }
    hexField->setText(HexColor::text(*colour));
    markHexEntry(hexField, true);
}

void SettingsWindowController::showHex(QLineEdit* hexField, const QColor& colour) {
    hexField->setText(HexColor::text(colour));
    hexField->setModified(false);
    markHexEntry(hexField, true);
}

void SettingsWindowController::sizeBoxChanged(int points) {
    sizeChanged(points);
}

void SettingsWindowController::sizeChanged(double points) {
    reportWrite(m_preferences.setTooltipFontSize(points));
    showSize(points);
    updateFontLabel();
    refreshPreview();
}

// Text the size box does not accept as finished (too small, or empty) is refused when the user
// commits it: a beep, and the box shows its size again.
bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sizeBox && !m_sizeBox->hasAcceptableInput()) {
        const bool commits = event->type() == QEvent::FocusOut ||
                             (event->type() == QEvent::KeyPress &&
                              (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter));
        if (commits)
            m_beep();
    }
    return QObject::eventFilter(watched, event);
}

void SettingsWindowController::chooseFontTapped() {
    if (!m_fontDialog) {
        m_fontDialog = new QFontDialog(m_window.get());
        m_fontDialog->setObjectName(QStringLiteral("fontDialog"));
        // Qt's own dialog: it reports every change while it stays open, so that the preview
        // can follow, where a desktop's native one would answer only once it closes.
        m_fontDialog->setOptions(QFontDialog::DontUseNativeDialog);
        m_fontDialog->setModal(false);
        m_fontDialog->setWindowTitle(tr("Tooltip Font"));
        connect(m_fontDialog, &QFontDialog::currentFontChanged, this,
                [this](const QFont& font) { changeFont(font); });
        connect(m_fontDialog, &QDialog::accepted, this, [this] { fontChosen(); });
        connect(m_fontDialog, &QDialog::rejected, this, [this] { fontCancelled(); });
    }
    if (!m_fontDialog->isVisible()) {
        m_pendingFont.reset();
        const QSignalBlocker quiet(m_fontDialog);
        m_fontDialog->setCurrentFont(FontFaces::asListed(TooltipStyle::font(m_preferences)));
        m_lastPanelFont = m_fontDialog->currentFont();
    }
    m_fontDialog->show();
    m_fontDialog->raise();
    m_fontDialog->activateWindow();
}

// The dialog reports a whole font; what the user changed is its difference from the font it
// showed before. That change alone is applied to the font shown so far, which may have been
// resized meanwhile through the size controls.
void SettingsWindowController::changeFont(const QFont& panelFont) {
    const bool familyChanged = panelFont.family() != m_lastPanelFont.family();
    const bool faceChanged = !sameFace(panelFont, m_lastPanelFont);
    const bool sizeChanged = panelFont.pointSizeF() != m_lastPanelFont.pointSizeF();
    const QFont previousPanelFont = m_lastPanelFont;
    m_lastPanelFont = panelFont;
    if (!faceChanged && !sizeChanged)
        return;

    const QFont current = shownFont();
    QFont converted = current;
    if (familyChanged) {
        // A new family comes in the style the user had, or its regular one, never in whatever
        // style the dialog happens to list first.
        converted = FontFaces::sameStyleIn(panelFont.family(), previousPanelFont);
        showInFontDialogLater(converted);
    } else if (faceChanged) {
        converted = panelFont;
    }
    // The dialog offers sizes up to 72 and takes any typed one; the tooltip keeps to its range.
    converted.setPointSizeF(Preferences::fontSizeWithinRange(sizeChanged ? panelFont.pointSizeF()
                                                                         : current.pointSizeF()));
    m_pendingFont = converted;
    refreshPreview();
}

void SettingsWindowController::fontChosen() {
    if (!m_pendingFont)
        return;
    const QFont chosen = *m_pendingFont;
    m_pendingFont.reset();
    reportWrite(TooltipStyle::setFont(m_preferences, chosen));
    showSize(chosen.pointSizeF());
    updateFontLabel();
    refreshPreview();
}

void SettingsWindowController::fontCancelled() {
    m_pendingFont.reset();
    refreshPreview();
}

// The dialog's lists are being rebuilt while it reports a family change; the face it should
// show instead is selected once they are done.
void SettingsWindowController::showInFontDialogLater(const QFont& font) {
    QTimer::singleShot(0, m_fontDialog, [this, font] {
        const QSignalBlocker quiet(m_fontDialog);
        QFont shown = font;
        shown.setPointSizeF(m_lastPanelFont.pointSizeF());
        m_fontDialog->setCurrentFont(shown);
        m_lastPanelFont = m_fontDialog->currentFont();
    });
}

QFont SettingsWindowController::shownFont() const {
    return m_pendingFont.value_or(TooltipStyle::font(m_preferences));
}

void SettingsWindowController::resetTapped() {
    reportWrite(m_preferences.resetAll());
    loadInitialValues();
    refreshPreview();
}

void SettingsWindowController::setTooltipNotice(const QString& text) {
    m_tooltipNoticeLabel->setText(text);
    m_tooltipNoticeLabel->setVisible(!text.isEmpty());
    // The window has a fixed size, which layouts work out without wrapping text: the line asks
    // for the height its wrapped text needs at the window's width, and the window grows by it
    // where the room runs out. The line's own section is laid out first, so that the window
    // sees its new height at once.
    // An empty label has no height for a width (it answers -1), and needs none.
    const QMargins margins = m_window->layout()->contentsMargins();
    const int width = m_window->width() - margins.left() - margins.right();
    m_tooltipNoticeLabel->setMinimumHeight(
        text.isEmpty() ? 0 : std::max(0, m_tooltipNoticeLabel->heightForWidth(width)));
    if (QLayout* section = m_tooltipNoticeLabel->parentWidget()->layout())
        section->activate();
    fitWindowToContent();
}

// A change the settings file did not take is said in the window, until a later write succeeds.
void SettingsWindowController::reportWrite(bool stored) {
    if (stored) {
        m_writeFailedLabel->hide();
        return;
    }
    m_writeFailedLabel->setText(
        //: %1 is the settings file
        tr("Could not save to %1")
            .arg(QDir::toNativeSeparators(QString::fromStdString(m_preferences.storeLocation()))));
    m_writeFailedLabel->show();
}

} // namespace stamplet
