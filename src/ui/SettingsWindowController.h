#pragma once

#include "core/ports/SettingsWindow.h"

#include <QFont>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace stamplet {

class ColorButton;
class ElidedLabel;
class Preferences;
class RoundedBox;
class FileChangeWatch;
class TimeZoneDatabase;
class TimeZoneSource;
struct TimeZoneChoice;

// The "Stamplet Settings" window: edits the zone times are shown in and the tooltip
// preferences, and previews the tooltip.
// Built once, then only shown and hidden; closing it hides it. The stored preferences are the
// only truth: every change is written at once, and the controls are filled from the store
// each time the window is shown, on reset, and when the file changes while it is open. The font and
// colour dialogs are the exception: what is chosen there is previewed while they are open and
// stored only by their OK. The controls carry stable object names ("backgroundHexField",
// "sizeSpinBox", ...; see nameControls) by which tests find them.
class SettingsWindowController : public QObject, public SettingsWindow {
    Q_OBJECT

public:
    // All three must outlive the controller: the preferences, the zone database whose names
    // the window lists, and the system's zone.
    SettingsWindowController(Preferences& preferences, const TimeZoneDatabase& zones,
                             const TimeZoneSource& systemZone);
    ~SettingsWindowController() override;

    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;

    void showWindow() override;
    void raiseAndActivate() override;

    QWidget* window() const;

    // Plays the refusal sound for unusable entries; QApplication::beep unless replaced.
    void setBeepHandler(std::function<void()> beep);

    // The line under the tooltip switch that says why the tooltip does not work in this session
    // or what to set up for it; an empty text hides it.
    void setTooltipNotice(const QString& text);

    // The system's zone has changed: its name in the list of choices, and the preview, follow.
    void systemTimeZoneChanged();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameControls();
    void buildLayout();
    void alignCaptions();
    // Whole texts, not made of the caption: languages name a colour in their own ways
    // ("Hintergrundfarbe", "couleur d'arrière-plan").
    struct ColourRowTexts {
        QString caption;
        QString wellName;
        QString hexFieldName;
    };
    QWidget* colorRow(const ColourRowTexts& texts, ColorButton* well, QLineEdit* hexField);
    QWidget* timeZoneSection();
    QWidget* zoneModeRow();
    QWidget* zoneNameRow();
    QWidget* enableSection();
    QWidget* enableRow();
    QWidget* fontRow();
    QWidget* sizeRow();
    QWidget* preview();
    QLabel* writeFailedLine();
    QLabel* caption(const QString& text) const;
    QWidget* horizontalDivider() const;

    void loadInitialValues();
    void loadTimeZoneChoice();
    void showSystemZoneName();
    // Shows what changed in the store since the controls were filled, leaving alone a row that
    // already shows its stored value (and so any entry being typed there) or whose dialog is open.
    void reloadChangedValues();
    void reloadColourRow(ColorButton* well, QLineEdit* hexField, const QColor& stored);
    void cancelOpenDialogs();
    void refreshPreview();
    // Fixes the window's size: 440 by 360, or as much more as the rows need.
    void fitWindowToContent();
    void showPreviewFont(const QFont& font);
    void updateFontLabel();
    void showSize(double points);

    void enabledChanged(bool on);
    void bgChanged(const QColor& colour);
    void fgChanged(const QColor& colour);
    void bgHexChanged();
    void fgHexChanged();
    void sizeBoxChanged(int points);
    void chooseFontTapped();
    void changeFont(const QFont& panelFont);
    void resetTapped();
    void zoneModeChanged(int mode);
    void zoneNameActivated(const QString& name);
    void zoneNameEdited();
    void zoneNameFinished();
    // The stored choice as the controls show it: UTC, the system's zone, or the zone named in
    // the zone box when that is a name the database holds (UTC while it is not).
    TimeZoneChoice shownChoice() const;
    void storeChoiceOfControls();
    // The zone of the stored choice, which the preview shows while a name is being corrected.
    const TimeZoneSource* previewZone() const;
    // The database's spelling of a name typed in any letter case; empty when it holds none.
    QString listedZoneName(const QString& typed) const;
    void markZoneEntry(bool valid);

    using ColourSetter = bool (*)(Preferences&, const QColor&);
    void wellPreviewed(const QColor& colour, QLineEdit* hexField);
    void wellChanged(const QColor& colour, QLineEdit* hexField, ColourSetter store);
    void wellCancelled(ColorButton* well, QLineEdit* hexField);
    void fontChosen();
    void fontCancelled();
    void showInFontDialogLater(const QFont& font);
    QFont shownFont() const;
    void hexEdited(QLineEdit* hexField, ColorButton* well, ColourSetter store);
    void hexChanged(QLineEdit* hexField, ColorButton* well, ColourSetter store);
    void showHex(QLineEdit* hexField, const QColor& colour);
    // Marks text that is no colour (red, and said to a screen reader), or clears the mark.
    void markHexEntry(QLineEdit* hexField, bool valid);
    void sizeChanged(double points);
    void reportWrite(bool stored);

    Preferences& m_preferences;
    const TimeZoneDatabase& m_zones;
    const TimeZoneSource& m_systemZone;
    std::unique_ptr<QWidget> m_window;
    QComboBox* m_zoneModeBox = nullptr;
    QComboBox* m_zoneNameBox = nullptr;
    QString m_refusedZoneName; // the last name refused, beeped at once
    QCheckBox* m_enabledSwitch = nullptr;
    ColorButton* m_bgWell = nullptr;
    ColorButton* m_fgWell = nullptr;
    QLineEdit* m_bgHexField = nullptr;
    QLineEdit* m_fgHexField = nullptr;
    ElidedLabel* m_fontLabel = nullptr;
    QSpinBox* m_sizeBox = nullptr;
    RoundedBox* m_previewContainer = nullptr;
    RoundedBox* m_previewPill = nullptr;
    QLabel* m_previewLabel = nullptr;
    QPushButton* m_chooseFontButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QFontDialog* m_fontDialog = nullptr;
    QLabel* m_writeFailedLabel = nullptr;
    QLabel* m_tooltipNoticeLabel = nullptr;
    FileChangeWatch* m_fileWatch = nullptr;

    // The font the font dialog last showed: a change there is the difference from it, applied
    // to the current tooltip font, so a family change keeps the size and vice versa.
    QFont m_lastPanelFont;
    // The font made of the changes in the open font dialog, previewed until OK stores it or
    // Cancel drops it.
    std::optional<QFont> m_pendingFont;
    std::function<void()> m_beep;
};

} // namespace stamplet
