// The settings window's layout: its rows, captions and divider, built once.
#include "core/ports/TimeZoneDatabase.h"
#include "ui/ColorButton.h"
#include "ui/ElidedLabel.h"
#include "ui/HexColor.h"
#include "ui/RoundedBox.h"
#include "ui/SettingsWindowController.h"
#include "ui/SettingsWindowMetrics.h"
#include "ui/ToggleSwitch.h"
#include "ui/TooltipStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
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
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace stamplet {

using namespace SettingsWindowMetrics;

namespace {

// Sizes below are in pixels, which on this desktop play the part of the points that the
// layout was drawn in: the window is 440 wide and its captions 110, whatever the font DPI.
QFont systemFont(int pixels, QFont::Weight weight = QFont::Normal) {
    // Starting from the application's font keeps the family the desktop chose; only size and
    // weight are replaced. Setting a pixel size also discards the point size the font came with.
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The desktop's fixed-width font, sized in pixels like systemFont. colorRow gives it to the hex
// fields, so entries with the same number of digits take the same width.
QFont monospacedFont(int pixels) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    return font;
}

// Takes the palette's own text colour at 62 % opacity instead of a fixed grey, so the dimmed text
// suits light and dark palettes alike. The result is a plain colour computed at the call and does
// not follow later palette changes by itself.
QColor secondaryLabelColour(const QPalette& palette) {
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(0.62f);
    return colour;
}

// Constructing the layout with the row installs it there, and the row owns it. The zero margins
// let every row built this way start at the same left edge, which the caption column relies on.
QHBoxLayout* rowLayout(QWidget* row, int spacing) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

// ---- Layout

void SettingsWindowController::buildLayout() {
    // Installs the layout on the window, where fitWindowToContent later finds it. A widget holds
    // only one layout, so this method must run once per window.
    auto* stack = new QVBoxLayout(m_window.get());
    stack->setContentsMargins(24, 22, 24, 22);
    stack->setSpacing(14);

    auto* header = new QLabel(tr("Appearance"), m_window.get());
    header->setFont(systemFont(14, QFont::DemiBold));

    m_resetButton = new QPushButton(tr("Reset all to defaults"), m_window.get());
    m_resetButton->setFont(systemFont(13));
    // In a QDialog push buttons are auto-default unless told otherwise, and Return in an entry
    // field could then press this one and reset the settings.
    m_resetButton->setAutoDefault(false);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { resetTapped(); });

    // The order of these calls is the order on screen. The builders also prepare members used
    // further down: m_chooseFontButton, for one, is created in fontRow(), so the tab order can
    // only be set after the rows exist.
    stack->addWidget(timeZoneSection());
    stack->addWidget(horizontalDivider());
    stack->addWidget(enableSection());
    stack->addWidget(horizontalDivider());
    stack->addWidget(header, 0, Qt::AlignLeft);
    stack->addWidget(
        colorRow({tr("Background"), tr("Background colour"), tr("Background colour as hex")},
                 m_bgWell, m_bgHexField));
    //: The caption of the row for the colour of the tooltip's text
    const QString textCaption = tr("Text");
    stack->addWidget(colorRow({textCaption, tr("Text colour"), tr("Text colour as hex")}, m_fgWell,
                              m_fgHexField));
    stack->addWidget(fontRow());
    stack->addWidget(sizeRow());
    stack->addWidget(preview());
    stack->addWidget(m_resetButton, 0, Qt::AlignLeft);
    stack->addWidget(writeFailedLine());
    // When the window is taller than its content, this stretch takes the spare height and the rows
    // stay together at the top.
    stack->addStretch(1);
    // Must follow the last row: it finds the captions by searching the window's children, and a
    // caption added later would keep its provisional width.
    alignCaptions();

    // Tab goes through the controls as they are laid out: top to bottom, left to right.
    const std::array<QWidget*, 10> tabOrder = {
        m_zoneModeBox, m_zoneNameBox, m_enabledSwitch,    m_bgWell,  m_bgHexField,
        m_fgWell,      m_fgHexField,  m_chooseFontButton, m_sizeBox, m_resetButton};
    // Each step links one neighbouring pair, so ten controls need nine calls. Qt wants both
    // widgets of a pair in the same window, another reason to do this after the rows are built.
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);

    // A well reports a final pick, a colour being tried, and a cancelled dialog separately. The
    // last two also pass the hex field belonging to that well, so that pairing must stay the same
    // as in the colorRow calls above.
    connect(m_bgWell, &ColorButton::colorPicked, this,
            [this](const QColor& colour) { bgChanged(colour); });
    connect(m_fgWell, &ColorButton::colorPicked, this,
            [this](const QColor& colour) { fgChanged(colour); });
    connect(m_bgWell, &ColorButton::colorPreviewed, this,
            [this](const QColor& colour) { wellPreviewed(colour, m_bgHexField); });
    connect(m_fgWell, &ColorButton::colorPreviewed, this,
            [this](const QColor& colour) { wellPreviewed(colour, m_fgHexField); });
    connect(m_bgWell, &ColorButton::colorPickCancelled, this,
            [this] { wellCancelled(m_bgWell, m_bgHexField); });
    connect(m_fgWell, &ColorButton::colorPickCancelled, this,
            [this] { wellCancelled(m_fgWell, m_fgHexField); });
    // Return or leaving the field ends an entry, while textEdited below follows each keystroke.
    // textEdited is not emitted for setText, so text the program puts into a field does not come
    // back as a user's edit.
    connect(m_bgHexField, &QLineEdit::editingFinished, this, [this] { bgHexChanged(); });
    connect(m_fgHexField, &QLineEdit::editingFinished, this, [this] { fgHexChanged(); });
    connect(m_bgHexField, &QLineEdit::textEdited, this,
            [this] { hexEdited(m_bgHexField, m_bgWell, &TooltipStyle::setBackground); });
    connect(m_fgHexField, &QLineEdit::textEdited, this,
            [this] { hexEdited(m_fgHexField, m_fgWell, &TooltipStyle::setForeground); });
}

QLabel* SettingsWindowController::writeFailedLine() {
    m_writeFailedLabel->setFont(systemFont(12));
    m_writeFailedLabel->setWordWrap(true);
    setTextColour(m_writeFailedLabel, invalidEntryColour);
    // A hidden widget takes no room in the stack, so the line adds no gap until it is shown.
    m_writeFailedLabel->hide();
    return m_writeFailedLabel;
}

// The property marks the label for alignCaptions, which may widen it beyond the provisional
// captionWidth. The window is only the first parent: adding the label to a row's layout moves it
// into that row.
QLabel* SettingsWindowController::caption(const QString& text) const {
    auto* label = new QLabel(text, m_window.get());
    label->setFont(systemFont(13));
    label->setFixedWidth(captionWidth);
    label->setProperty(captionProperty, true);
    setTextColour(label, secondaryLabelColour(m_window->palette()));
    return label;
}

// The captions form one column: as wide as captionWidth, or as the widest caption where a
// language needs more ("Afficher l'heure selon"), so that no caption is cut and the controls
// still line up.
void SettingsWindowController::alignCaptions() {
    QList<QLabel*> captions;
    int width = captionWidth;
    // The search goes through all levels, so it reaches captions nested in rows and sections.
    // Labels without the property, such as the header or the notice lines, are skipped; their long
    // texts would otherwise widen the column.
    for (QLabel* label : m_window->findChildren<QLabel*>()) {
        if (!label->property(captionProperty).toBool())
            continue;
        captions << label;
        // The hint comes from the text and not from the fixed width set in caption(). With
        // captionWidth at 110, hints of 84 and 131 give 131 for the column, while hints of 84 and
        // 96 leave it at 110.
        width = std::max(width, label->sizeHint().width());
    }
    // A second pass, because the common width is known only once the last caption has been
    // measured.
    for (QLabel* label : std::as_const(captions))
        label->setFixedWidth(width);
}

// Makes a new box at each call, since one widget cannot stand at two places in the stack.
QWidget* SettingsWindowController::horizontalDivider() const {
    auto* divider = new RoundedBox(m_window.get());
    divider->setCornerRadius(0);
    divider->setFillColor(m_window->palette().color(QPalette::Mid));
    divider->setFixedHeight(1);
    return divider;
}

// Where times are shown: UTC, the system's zone, or another, picked from a searchable list.
QWidget* SettingsWindowController::timeZoneSection() {
    // The nested layout keeps the two zone rows 8 pixels apart, closer than the 14 between the
    // window's sections.
    auto* section = new QWidget(m_window.get());
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(zoneModeRow());
    layout->addWidget(zoneNameRow());
    return section;
}

QWidget* SettingsWindowController::zoneModeRow() {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 12);
    QLabel* label = caption(tr("Show times in"));
    label->setBuddy(m_zoneModeBox);
    m_zoneModeBox->setFont(systemFont(13));
    // In the order of TimeZoneChoice::Kind; the system's zone gets its name in showSystemZoneName.
    m_zoneModeBox->addItem(tr("UTC"));
    // An empty item holds the place at index 1: showSystemZoneName changes the text of an existing
    // item and does not add one. Without it the named zone would move to index 1 and be taken for
    // the system's.
    m_zoneModeBox->addItem(QString());
    m_zoneModeBox->addItem(tr("Another time zone"));
    m_zoneModeBox->setAccessibleName(tr("Show times in"));
    m_zoneModeBox->setAccessibleDescription(
        tr("The time zone of the tray item, the tooltip and the copied text"));
    // The system zone's name arrives after this and can change while the window is open; with this
    // policy the box's size hint follows the new text.
    m_zoneModeBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes from the user's choice and not from setCurrentIndex, so loading a stored
    // choice does not store it again.
    connect(m_zoneModeBox, &QComboBox::activated, this,
            [this](int mode) { zoneModeChanged(mode); });
    layout->addWidget(label);
    layout->addWidget(m_zoneModeBox, 1);
    return row;
}

QWidget* SettingsWindowController::zoneNameRow() {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 12);
    QLabel* label = caption(tr("Time zone"));
    label->setBuddy(m_zoneNameBox);
    m_zoneNameBox->setFont(systemFont(13));
    // Typing filters the list: "kolk" finds Asia/Kolkata, "york" America/New_York.
    m_zoneNameBox->setEditable(true);
    // With another policy, Return could add the typed text to the list. listedZoneName looks names
    // up in that very list, so a mistyped name would then pass as a known zone.
    m_zoneNameBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoneNameBox->setMaxVisibleItems(16);
    QStringList names;
    for (const std::string& name : m_zones.zoneNames())
        names << QString::fromStdString(name);
    m_zoneNameBox->addItems(names);
    // Replaces the completer an editable box brings along, which completes in the line from the
    // start of a name. This one shares the box's model, so both offer the same names, and it
    // matches anywhere in them, which needs the popup.
    auto* completer = new QCompleter(m_zoneNameBox->model(), m_zoneNameBox);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_zoneNameBox->setCompleter(completer);
    // The line edit exists only because the box was made editable above; before that, lineEdit()
    // returns null.
    m_zoneNameBox->lineEdit()->setPlaceholderText(tr("Search, e.g. Berlin"));
    m_zoneNameBox->setAccessibleName(tr("Time zone"));
    markZoneEntry(true);
    // A pick can come from the box's own list or from the completer's popup, and both lead to
    // zoneNameActivated. If both signals arrive for one pick, the second finds the choice already
    // stored and writes nothing.
    connect(m_zoneNameBox, &QComboBox::textActivated, this,
            [this](const QString& name) { zoneNameActivated(name); });
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) { zoneNameActivated(name); });
    // Only typing emits textEdited, so the setEditText calls that correct a name's spelling do not
    // start another round.
    connect(m_zoneNameBox->lineEdit(), &QLineEdit::textEdited, this, [this] { zoneNameEdited(); });
    connect(m_zoneNameBox->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { zoneNameFinished(); });
    layout->addWidget(label);
    layout->addWidget(m_zoneNameBox, 1);
    return row;
}

void SettingsWindowController::markZoneEntry(bool valid) {
    const QString forms = tr("A time zone of the system's zone database, such as Asia/Kolkata; "
                             "type part of its name to find it.");
    const QString description = valid ? forms : tr("Not a time zone.") + QLatin1Char(' ') + forms;
    // An unset property reads as false, the same as a valid entry, so the description is compared
    // too: the first call finds it empty and goes on to fill it in. Later calls that change
    // nothing stop here, which matters as typing can call this repeatedly.
    if (m_zoneNameBox->property("invalidEntry").toBool() == !valid &&
        m_zoneNameBox->accessibleDescription() == description)
        return;
    // zoneNameFinished reads this property to beep only once for the same refused text.
    m_zoneNameBox->setProperty("invalidEntry", !valid);
    m_zoneNameBox->setAccessibleDescription(description);
    m_zoneNameBox->setToolTip(description);
    // Starting from the window's palette each time is what removes the mark: a valid entry simply
    // gets the normal text colour back.
    QPalette palette = m_window->palette();
    if (!valid)
        palette.setColor(QPalette::Text, invalidEntryColour);
    m_zoneNameBox->lineEdit()->setPalette(palette);
}

// The switch, and under it the line that says why the tooltip does not work, when it does not.
QWidget* SettingsWindowController::enableSection() {
    auto* section = new QWidget(m_window.get());
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(enableRow());
    // The label is a member that exists before this section; the new parent makes it part of the
    // section.
    m_tooltipNoticeLabel->setParent(section);
    m_tooltipNoticeLabel->setFont(systemFont(12));
    m_tooltipNoticeLabel->setWordWrap(true);
    // Plain text shows characters such as < and & as they are, where Qt might otherwise read the
    // line as markup.
    m_tooltipNoticeLabel->setTextFormat(Qt::PlainText);
    // The line may hold a command to copy into a terminal.
    m_tooltipNoticeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextColour(m_tooltipNoticeLabel, secondaryLabelColour(m_window->palette()));
    m_tooltipNoticeLabel->hide();
    layout->addWidget(m_tooltipNoticeLabel);
    return section;
}

QWidget* SettingsWindowController::enableRow() {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 12);
    // Not made by caption(): this label is a full sentence that keeps its natural width, and it
    // must not widen the caption column.
    auto* label = new QLabel(tr("Show tooltip on selection"), row);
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

// Builds one row around a well and a hex field the caller passes in; it connects nothing, as
// buildLayout ties the signals to the handlers of each colour.
QWidget* SettingsWindowController::colorRow(const ColourRowTexts& texts, ColorButton* well,
                                            QLineEdit* hexField) {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 12);
    QLabel* label = caption(texts.caption);
    well->setFixedSize(44, 26);
    well->setAccessibleName(texts.wellName);
    hexField->setFont(monospacedFont(12));
    hexField->setPlaceholderText(QStringLiteral("#RRGGBB"));
    hexField->setFixedWidth(hexFieldWidth);
    hexField->setAccessibleName(texts.hexFieldName);
    // Gives the field its description and tooltip from the start; until then it has neither.
    markHexEntry(hexField, true);
    // The caption leads to the hex field, where a colour can be typed, and not to the well, which
    // has its own accessible name.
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
    m_chooseFontButton = new QPushButton(tr("Choose\u2026"), row);
    m_chooseFontButton->setFont(systemFont(13));
    m_chooseFontButton->setAutoDefault(false);
    // The visible text only says "Choose…"; a screen reader also needs what is chosen.
    m_chooseFontButton->setAccessibleName(tr("Choose the tooltip font"));
    m_chooseFontButton->setAccessibleDescription(
        tr("Opens a font dialog for the font and size of the tooltip"));
    m_chooseFontButton->setToolTip(tr("Choose the tooltip font"));
    connect(m_chooseFontButton, &QPushButton::clicked, this, [this] { chooseFontTapped(); });
    layout->addWidget(caption(tr("Font")));
    // The stretch gives the font's name all the spare width and pushes the button to the right
    // edge.
    layout->addWidget(m_fontLabel, 1);
    layout->addWidget(m_chooseFontButton);
    return row;
}

QWidget* SettingsWindowController::sizeRow() {
    auto* row = new QWidget(m_window.get());
    auto* layout = rowLayout(row, 8);
    QLabel* label = caption(tr("Size"));
    label->setBuddy(m_sizeBox);
    // The platform's spin box: one Tab stop that a screen reader knows as a spin button with
    // its value and range, arrows and Up and Down keys included.
    m_sizeBox->setRange(static_cast<int>(smallestSize), static_cast<int>(largestSize));
    m_sizeBox->setSingleStep(1);
    m_sizeBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_sizeBox->setFixedWidth(sizeBoxWidth);
    m_sizeBox->setFont(systemFont(13));
    // A size is taken when it is complete: at Return, on leaving the box, or by a step.
    m_sizeBox->setKeyboardTracking(false);
    // An entry that is incomplete or out of range when the user finishes goes back to the last
    // value instead of jumping to the nearest allowed one.
    m_sizeBox->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    m_sizeBox->setAccessibleName(tr("Font size"));
    m_sizeBox->setAccessibleDescription(tr("The tooltip's font size in points, from %1 to %2")
                                            .arg(static_cast<int>(smallestSize))
                                            .arg(static_cast<int>(largestSize)));
    m_sizeBox->installEventFilter(this);
    // valueChanged is also emitted for setValue, so showSize blocks the box's signals while it
    // shows a stored size. Connecting after the range is set matters as well: a range that moves
    // the current value would otherwise be reported as the user's change.
    connect(m_sizeBox, &QSpinBox::valueChanged, this,
            [this](int points) { sizeBoxChanged(points); });
    layout->addWidget(label);
    layout->addWidget(m_sizeBox);
    layout->addStretch(1);
    return row;
}

QWidget* SettingsWindowController::preview() {
    // Black at 35 % opacity: 0.35 * 255 is 89.25, rounded to an alpha of 89.
    m_previewContainer->setFillColor(QColor(0, 0, 0, qRound(0.35 * 255)));
    m_previewContainer->setCornerRadius(4);
    // The backdrop's height does not depend on the font; showPreviewFont shrinks the text until
    // the pill fits.
    m_previewContainer->setFixedHeight(previewHeight);
    m_previewContainer->setCentreChildren(true);
    m_previewPill->setCornerRadius(4);
    auto* pillLayout = new QHBoxLayout(m_previewPill);
    // These margins count in the pill's size hint, which showPreviewFont measures: the pill is 20
    // pixels wider and 10 higher than its label.
    pillLayout->setContentsMargins(10, 5, 10, 5);
    pillLayout->setSpacing(0);
    pillLayout->addWidget(m_previewLabel);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setTextFormat(Qt::PlainText);
    return m_previewContainer;
}

// The hex fields' counterpart of markZoneEntry. The state lives in the field's own property, so
// one method serves both colours without their marks mixing.
void SettingsWindowController::markHexEntry(QLineEdit* hexField, bool valid) {
    const QString forms = tr("A colour as #RGB, #RRGGBB or #RRGGBBAA, with or without the #; "
                             "it applies as you type.");
    const QString description = valid ? forms : tr("Not a colour.") + QLatin1Char(' ') + forms;
    if (hexField->property("invalidEntry").toBool() == !valid &&
        hexField->accessibleDescription() == description)
        return;
    hexField->setProperty("invalidEntry", !valid);
    hexField->setAccessibleDescription(description);
    hexField->setToolTip(description);
    // Built anew from the window's palette, so a corrected entry loses the invalid colour without
    // the old one having been saved.
    QPalette palette = m_window->palette();
    if (!valid)
        palette.setColor(QPalette::Text, invalidEntryColour);
    hexField->setPalette(palette);
}

void SettingsWindowController::fitWindowToContent() {
    // Layout changes are normally carried out later, from the event loop. Activating now makes the
    // size hint below count a line just shown or hidden.
    if (QLayout* layout = m_window->layout())
        layout->activate();
    // expandedTo takes the larger value in each direction: an initial 440 by 500 against a hint of
    // 470 by 480 gives 470 by 500. The window thus grows for long translations or a notice line,
    // returns to its initial size when they no longer need the room, and cannot be resized by the
    // user.
    m_window->setFixedSize(initialContentSize.expandedTo(m_window->minimumSizeHint()));
}

} // namespace stamplet
