// The settings window showing the stored preferences: the controls' values and the preview pill.
#include "core/TimeTexts.h"
#include "core/TimeZoneChoice.h"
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
#include <cmath>

namespace stamplet {

using namespace SettingsWindowMetrics;

namespace {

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

} // namespace

// ---- Presenting the stored preferences

void SettingsWindowController::loadInitialValues() {
    loadTimeZoneChoice();
    m_enabledSwitch->setChecked(m_preferences.tooltipEnabled());
    const QColor background = TooltipStyle::background(m_preferences);
    const QColor foreground = TooltipStyle::foreground(m_preferences);
    m_bgWell->setColor(background);
    m_fgWell->setColor(foreground);
    showHex(m_bgHexField, background);
    showHex(m_fgHexField, foreground);
    showSize(m_preferences.tooltipFontSize());
    updateFontLabel();
}

void SettingsWindowController::reloadChangedValues() {
    // A zone being typed is left alone.
    if (!(shownChoice() == m_preferences.timeZoneChoice()) && !m_zoneNameBox->hasFocus())
        loadTimeZoneChoice();
    const bool enabled = m_preferences.tooltipEnabled();
    if (m_enabledSwitch->isChecked() != enabled)
        m_enabledSwitch->setChecked(enabled);
    reloadColourRow(m_bgWell, m_bgHexField, TooltipStyle::background(m_preferences));
    reloadColourRow(m_fgWell, m_fgHexField, TooltipStyle::foreground(m_preferences));
    const double size = m_preferences.tooltipFontSize();
    if (m_sizeBox->value() != std::nearbyint(size))
        showSize(size);
    updateFontLabel();
    refreshPreview();
}

void SettingsWindowController::reloadColourRow(ColorButton* well, QLineEdit* hexField,
                                               const QColor& stored) {
    if (well->isPicking() || well->color().rgba64() == stored.rgba64())
        return;
    well->setColor(stored);
    showHex(hexField, stored);
}

void SettingsWindowController::refreshPreview() {
    // The preview's instant as the tray item and the pill show it in the zone chosen.
    m_previewLabel->setText(QString::fromStdString(
        TimeTexts::shown(ParsedEpoch{previewInstant, false}, previewZone())));
    // The wells hold the stored colours, or the one being chosen in a colour dialog.
    m_previewPill->setFillColor(m_bgWell->color());
    setTextColour(m_previewLabel, m_fgWell->color());
    showPreviewFont(shownFont());
    m_previewContainer->centreChildren();
    fitWindowToContent();
}

// The window keeps its size at every font size: a pill too large for the backdrop is shown
// scaled down to fit, and says so to a screen reader and in its tooltip.
void SettingsWindowController::showPreviewFont(const QFont& font) {
    const QSize room(previewWidth - 2 * previewPadding, previewHeight - 2 * previewPadding);
    QFont shown = font;
    m_previewLabel->setFont(shown);
    // Text does not scale exactly with its point size (hinting, whole pixels): shrink again
    // until it fits, a few times at most.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QSize pill = m_previewPill->sizeHint();
        if (pill.width() <= room.width() && pill.height() <= room.height())
            break;
        const double scale =
            std::min(double(room.width()) / pill.width(), double(room.height()) / pill.height());
        shown.setPointSizeF(std::max(1.0, shown.pointSizeF() * std::min(scale, 0.97)));
        m_previewLabel->setFont(shown);
    }
    m_previewPill->adjustSize();
    const int percent = qRound(100.0 * shown.pointSizeF() / font.pointSizeF());
    //: The preview's tooltip when a large font is drawn smaller in it; %1 is a percentage
    const QString note =
        percent < 100 ? tr("Shown at %1% of its size to fit the window").arg(percent) : QString();
    m_previewContainer->setToolTip(note);
    m_previewContainer->setAccessibleDescription(note);
}

void SettingsWindowController::updateFontLabel() {
    const QFont font = TooltipStyle::font(m_preferences);
    const QString size = QString::number(std::trunc(font.pointSizeF()), 'f', 0);
    //: The tooltip's font: its name, a middle dot, and its size in points
    m_fontLabel->setText(tr("%1 \u00B7 %2pt").arg(displayName(font), size));
    m_fontLabel->setAccessibleName(tr("Tooltip font: %1").arg(m_fontLabel->text()));
}

// In whole points, as the size box shows them: halves go to the even neighbour.
void SettingsWindowController::showSize(double points) {
    const QSignalBlocker quiet(m_sizeBox);
    m_sizeBox->setValue(static_cast<int>(std::nearbyint(points)));
}

} // namespace stamplet
