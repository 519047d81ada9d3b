#include "ui/SettingsWindowController.h"

#include "ui/ColorButton.h"
#include "ui/ElidedLabel.h"
#include "ui/HexColor.h"
#include "ui/Preferences.h"
#include "ui/RoundedBox.h"
#include "ui/Stepper.h"
#include "ui/ToggleSwitch.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QVBoxLayout>
#include <cmath>

namespace stamplet {

namespace {

const QString previewText = QStringLiteral("2025-01-01T00:00:00Z");

constexpr QSize initialContentSize(440, 360);
constexpr int captionWidth = 110;
constexpr int hexFieldWidth = 108;
constexpr int sizeFieldWidth = 56;
constexpr int previewHeight = 56;
constexpr double smallestSize = 8;
constexpr double largestSize = 36;

// Sizes below are in pixels, which on this desktop play the part of the points that the
// layout was drawn in: the window is 440 wide and its captions 110, whatever the font DPI.
QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont monospacedFont(int pixels) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    return font;
}

QColor secondaryLabelColour(const QPalette& palette) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(0.62f);
    return colour;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QHBoxLayout* rowLayout(QWidget* row, int spacing) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// "DejaVu Sans Mono" for the regular face, "DejaVu Sans Mono Bold" for another one.
QString displayName(const QFont& font) {
    const QFontInfo info(font);
    static const QStringList regularStyles = {QStringLiteral("Regular"), QStringLiteral("Book"),
                                              QStringLiteral("Normal"), QStringLiteral("Roman")};
    const QString style = info.styleName();
    if (style.isEmpty() || regularStyles.contains(style, Qt::CaseInsensitive))
        return info.family();
    return info.family() + QLatin1Char(' ') + style;
}

// Whole numbers, as the size field shows them: halves go to the even neighbour.
QString sizeText(double points) {
    return QString::number(std::nearbyint(points), 'f', 0);
}

bool sameFace(const QFont& a, const QFont& b) {
    return a.family() == b.family() && a.styleName() == b.styleName() && a.weight() == b.weight() &&
           a.style() == b.style();
}

} // namespace

SettingsWindowController::SettingsWindowController()
    : m_window(std::make_unique<QWidget>()), m_beep([] { QApplication::beep(); }) {
    m_window->setWindowTitle(QStringLiteral("Stamplet Settings"));
    m_window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint);
    m_window->setObjectName(QStringLiteral("stampletSettingsWindow"));

    m_enabledSwitch = new ToggleSwitch(m_window.get());
    m_bgWell = new ColorButton(QStringLiteral("Tooltip Background"), m_window.get());
    m_fgWell = new ColorButton(QStringLiteral("Tooltip Text"), m_window.get());
    m_bgHexField = new QLineEdit(m_window.get());
    m_fgHexField = new QLineEdit(m_window.get());
    m_fontLabel = new ElidedLabel(m_window.get());
    m_sizeField = new QLineEdit(m_window.get());
    m_sizeStepper = new Stepper(m_window.get());
    m_previewContainer = new RoundedBox(m_window.get());
    m_previewPill = new RoundedBox(m_previewContainer);
    m_previewLabel = new QLabel(previewText, m_previewPill);

    buildLayout();
    loadInitialValues();
    refreshPreview();

    // Ctrl+W, as in other windows of the desktop; closing only hides the window.
    auto* close = new QShortcut(QKeySequence::Close, m_window.get());
    connect(close, &QShortcut::activated, m_window.get(), &QWidget::close);

    // Fixed size: the content starts at 440 by 360 and grows only as far as the rows need.
    m_window->resize(initialContentSize);
    m_window->setFixedSize(initialContentSize.expandedTo(m_window->minimumSizeHint()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_window->move(screen->availableGeometry().center() - m_window->rect().center());
}

SettingsWindowController::~SettingsWindowController() {
    // The widgets go before this object's QObject part does: keep their last signals and
    // events (a field losing focus as it goes) from reaching handlers that use them.
    m_sizeField->removeEventFilter(this);
    for (QObject* widget : m_window->findChildren<QObject*>())
        widget->disconnect(this);
}

QWidget* SettingsWindowController::window() const {
    return m_window.get();
}

void SettingsWindowController::setBeepHandler(std::function<void()> beep) {
    m_beep = std::move(beep);
}

void SettingsWindowController::showWindow() {
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
}

void SettingsWindowController::raiseAndActivate() {
    m_window->raise();
    m_window->activateWindow();
}

// ---- Layout

void SettingsWindowController::buildLayout() {
    auto* stack = new QVBoxLayout(m_window.get());
    stack->setContentsMargins(24, 22, 24, 22);
    stack->setSpacing(14);

    auto* header = new QLabel(QStringLiteral("Appearance"), m_window.get());
    header->setFont(systemFont(14, QFont::DemiBold));

    m_resetButton = new QPushButton(QStringLiteral("Reset all to defaults"), m_window.get());
    m_resetButton->setFont(systemFont(13));
    m_resetButton->setAutoDefault(false);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { resetTapped(); });

    stack->addWidget(enableRow());
    stack->addWidget(horizontalDivider());
    stack->addWidget(header, 0, Qt::AlignLeft);
    stack->addWidget(colorRow(QStringLiteral("Background"), m_bgWell, m_bgHexField));
    stack->addWidget(colorRow(QStringLiteral("Text"), m_fgWell, m_fgHexField));
    stack->addWidget(fontRow());
    stack->addWidget(sizeRow());
    stack->addWidget(preview());
    stack->addWidget(m_resetButton, 0, Qt::AlignLeft);
    stack->addStretch(1);

    connect(m_bgWell, &ColorButton::colorPicked, this,
            [this](const QColor& colour) { bgChanged(colour); });
    connect(m_fgWell, &ColorButton::colorPicked, this,
            [this](const QColor& colour) { fgChanged(colour); });
    connect(m_bgHexField, &QLineEdit::editingFinished, this, [this] { bgHexChanged(); });
    connect(m_fgHexField, &QLineEdit::editingFinished, this, [this] { fgHexChanged(); });
}

QLabel* SettingsWindowController::caption(const QString& text) const {
    auto* label = new QLabel(text, m_window.get());
    label->setFont(systemFont(13));
    label->setFixedWidth(captionWidth);
    setTextColour(label, secondaryLabelColour(m_window->palette()));
    return label;
}

QWidget* SettingsWindowController::horizontalDivider() const {
    auto* divider = new RoundedBox(m_window.get());
    divider->setCornerRadius(0);
    divider->setFillColor(m_window->palette().color(QPalette::Mid));
    divider->setFixedHeight(1);
    return divider;
}

QWidget* SettingsWindowController::enableRow() {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 12);
    auto* label = new QLabel(QStringLiteral("Show tooltip on selection"), row);
    label->setFont(systemFont(13));
    label->setBuddy(m_enabledSwitch);
    m_enabledSwitch->setAccessibleName(label->text());
    layout->addWidget(label);
    layout->addStretch(1);
    layout->addWidget(m_enabledSwitch);
    // clicked, not toggled: only the user's change is a setting to store.
    connect(m_enabledSwitch, &QCheckBox::clicked, this, [this](bool on) { enabledChanged(on); });
    return row;
}

QWidget* SettingsWindowController::colorRow(const QString& captionText, ColorButton* well,
                                            QLineEdit* hexField) {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 12);
    QLabel* label = caption(captionText);
    well->setFixedSize(44, 26);
    well->setAccessibleName(captionText + QStringLiteral(" colour"));
    hexField->setFont(monospacedFont(12));
    hexField->setPlaceholderText(QStringLiteral("#RRGGBB"));
    hexField->setFixedWidth(hexFieldWidth);
    hexField->setAccessibleName(captionText + QStringLiteral(" colour as hex"));
    label->setBuddy(hexField);
    layout->addWidget(label);
    layout->addWidget(well);
    layout->addWidget(hexField);
    layout->addStretch(1);
    return row;
}

QWidget* SettingsWindowController::fontRow() {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 12);
    m_fontLabel->setFont(systemFont(12));
    m_chooseFontButton = new QPushButton(QStringLiteral("Choose\u2026"), row);
    m_chooseFontButton->setFont(systemFont(13));
    m_chooseFontButton->setAutoDefault(false);
    connect(m_chooseFontButton, &QPushButton::clicked, this, [this] { chooseFontTapped(); });
    layout->addWidget(caption(QStringLiteral("Font")));
    layout->addWidget(m_fontLabel, 1);
    layout->addWidget(m_chooseFontButton);
    return row;
}

QWidget* SettingsWindowController::sizeRow() {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 8);
    QLabel* label = caption(QStringLiteral("Size"));
    label->setBuddy(m_sizeField);
    m_sizeField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeField->setFixedWidth(sizeFieldWidth);
    m_sizeField->setFont(systemFont(13));
    m_sizeField->setValidator(new QIntValidator(static_cast<int>(smallestSize),
                                                static_cast<int>(largestSize), m_sizeField));
    m_sizeField->setAccessibleName(QStringLiteral("Font size"));
    m_sizeField->installEventFilter(this);
    m_sizeStepper->setRange(smallestSize, largestSize);
    m_sizeStepper->setIncrement(1);
    m_sizeStepper->setFixedHeight(m_sizeField->sizeHint().height());
    m_sizeStepper->setAccessibleName(QStringLiteral("Font size stepper"));
    connect(m_sizeField, &QLineEdit::editingFinished, this, [this] { sizeFieldChanged(); });
    connect(m_sizeStepper, &Stepper::valueChanged, this,
            [this](double points) { sizeStepperChanged(points); });
    layout->addWidget(label);
    layout->addWidget(m_sizeField);
    layout->addWidget(m_sizeStepper);
    layout->addStretch(1);
    return row;
}

QWidget* SettingsWindowController::preview() {
    m_previewContainer->setFillColor(QColor(0, 0, 0, qRound(0.35 * 255)));
    m_previewContainer->setCornerRadius(4);
    m_previewContainer->setFixedHeight(previewHeight);
    m_previewContainer->setCentreChildren(true);
    m_previewPill->setCornerRadius(4);
    auto* pillLayout = new QHBoxLayout(m_previewPill);
    pillLayout->setContentsMargins(10, 5, 10, 5);
    pillLayout->setSpacing(0);
    pillLayout->addWidget(m_previewLabel);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setTextFormat(Qt::PlainText);
    return m_previewContainer;
}

// ---- Presenting the stored preferences

void SettingsWindowController::loadInitialValues() {
    m_enabledSwitch->setChecked(Preferences::tooltipEnabled());
    const QColor background = Preferences::tooltipBackground();
    const QColor foreground = Preferences::tooltipForeground();
    m_bgWell->setColor(background);
    m_fgWell->setColor(foreground);
    m_bgHexField->setText(HexColor::text(background));
    m_fgHexField->setText(HexColor::text(foreground));
    m_bgHexField->setModified(false);
    m_fgHexField->setModified(false);
    showSize(Preferences::tooltipFontSize());
    updateFontLabel();
}

void SettingsWindowController::refreshPreview() {
    m_previewPill->setFillColor(Preferences::tooltipBackground());
    setTextColour(m_previewLabel, Preferences::tooltipForeground());
    m_previewLabel->setFont(Preferences::tooltipFont());
    m_previewPill->adjustSize();
    m_previewContainer->centreChildren();
}

void SettingsWindowController::updateFontLabel() {
    const QFont font = Preferences::tooltipFont();
    const QString size = QString::number(std::trunc(font.pointSizeF()), 'f', 0);
    m_fontLabel->setText(displayName(font) + QStringLiteral(" \u00B7 ") + size +
                         QStringLiteral("pt"));
}

// Shows the size unchanged, even outside the 8 to 36 that the controls offer.
void SettingsWindowController::showSize(double points) {
    m_sizeField->setText(sizeText(points));
    m_sizeField->setModified(false);
    m_sizeStepper->setValue(points);
}

// ---- Handlers

void SettingsWindowController::enabledChanged(bool on) {
    Preferences::setTooltipEnabled(on);
}

void SettingsWindowController::bgChanged(const QColor& colour) {
    wellChanged(colour, m_bgHexField, &Preferences::setTooltipBackground);
}

void SettingsWindowController::fgChanged(const QColor& colour) {
    wellChanged(colour, m_fgHexField, &Preferences::setTooltipForeground);
}

void SettingsWindowController::wellChanged(const QColor& colour, QLineEdit* hexField,
                                           void (*store)(const QColor&)) {
    store(colour);
    hexField->setText(HexColor::text(colour));
    hexField->setModified(false);
    refreshPreview();
}

void SettingsWindowController::bgHexChanged() {
    hexChanged(m_bgHexField, m_bgWell, &Preferences::setTooltipBackground);
}

void SettingsWindowController::fgHexChanged() {
    hexChanged(m_fgHexField, m_fgWell, &Preferences::setTooltipForeground);
}

void SettingsWindowController::hexChanged(QLineEdit* hexField, ColorButton* well,
                                          void (*store)(const QColor&)) {
    // Leaving the field untouched is no entry: re-reading the shown text would only round the
    // stored colour to 8 bits a channel.
    if (!hexField->isModified())
        return;
    hexField->setModified(false);
    const std::optional<QColor> colour = HexColor::parse(hexField->text());
    if (!colour) {
        m_beep();
        hexField->setText(HexColor::text(well->color()));
        return;
    }
    well->setColor(*colour);
    hexField->setText(HexColor::text(*colour));
    store(*colour);
    refreshPreview();
}

void SettingsWindowController::sizeFieldChanged() {
    if (!m_sizeField->isModified())
        return;
    sizeChanged(m_sizeField->text().toDouble());
}

void SettingsWindowController::sizeStepperChanged(double points) {
    sizeChanged(points);
}

void SettingsWindowController::sizeChanged(double points) {
    Preferences::setTooltipFontSize(points);
    showSize(points);
    updateFontLabel();
    refreshPreview();
}

// Text the size field's validator does not accept as finished (too small, or empty) is refused
// when the user commits it: beep, and show the size the stepper holds again.
bool SettingsWindowController::refuseUnfinishedSizeEntry() {
    if (!m_sizeField->isModified() || m_sizeField->hasAcceptableInput())
        return false;
    m_beep();
    showSize(m_sizeStepper->value());
    return true;
}

bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sizeField) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && refuseUnfinishedSizeEntry())
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            refuseUnfinishedSizeEntry();
        }
    }
    return QObject::eventFilter(watched, event);
}

void SettingsWindowController::chooseFontTapped() {
    if (!m_fontDialog) {
        m_fontDialog = new QFontDialog(m_window.get());
        // Qt's own dialog: it reports every change while it stays open, like a font panel,
        // where a desktop's native one would answer only once it closes.
        m_fontDialog->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        m_fontDialog->setModal(false);
        m_fontDialog->setWindowTitle(QStringLiteral("Tooltip Font"));
        connect(m_fontDialog, &QFontDialog::currentFontChanged, this,
                [this](const QFont& font) { changeFont(font); });
    }
    {
        const QSignalBlocker quiet(m_fontDialog);
        m_fontDialog->setCurrentFont(Preferences::tooltipFont());
    }
    m_lastPanelFont = m_fontDialog->currentFont();
    m_fontDialog->show();
    m_fontDialog->raise();
    m_fontDialog->activateWindow();
}

// The dialog reports a whole font; what the user changed is its difference from the font it
// showed before. That change alone is applied to the current tooltip font, which may have
// been resized meanwhile through the size controls.
void SettingsWindowController::changeFont(const QFont& panelFont) {
    const bool faceChanged = !sameFace(panelFont, m_lastPanelFont);
    const bool sizeChanged = panelFont.pointSizeF() != m_lastPanelFont.pointSizeF();
    m_lastPanelFont = panelFont;
    if (!faceChanged && !sizeChanged)
        return;

    const QFont current = Preferences::tooltipFont();
    QFont converted = faceChanged ? panelFont : current;
    converted.setPointSizeF(sizeChanged ? panelFont.pointSizeF() : current.pointSizeF());

    Preferences::setTooltipFont(converted);
    showSize(converted.pointSizeF());
    updateFontLabel();
    refreshPreview();
}

void SettingsWindowController::resetTapped() {
    Preferences::resetAll();
    loadInitialValues();
    refreshPreview();
}

} // namespace stamplet
