// The settings window's choice of the zone times are shown in: its controls' behaviour.
#include "core/Preferences.h"
#include "core/TimeZoneChoice.h"
#include "core/ports/TimeZoneDatabase.h"
#include "ui/SettingsWindowController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace stamplet {

namespace {

// The rows of the mode box, in its order.
constexpr int utcRow = 0;
constexpr int systemZoneRow = 1;
constexpr int namedZoneRow = 2;

} // namespace

void SettingsWindowController::showSystemZoneName() {
    const QString name = QString::fromStdString(m_systemZone.zoneName());
    m_zoneModeBox->setItemText(systemZoneRow, name.isEmpty()
                                                  ? tr("System time zone")
                                                  : tr("System time zone (%1)").arg(name));
}

void SettingsWindowController::systemTimeZoneChanged() {
    showSystemZoneName();
    refreshPreview();
}

QString SettingsWindowController::listedZoneName(const QString& typed) const {
    const int row = m_zoneNameBox->findText(typed.trimmed(), Qt::MatchFixedString);
    return row < 0 ? QString() : m_zoneNameBox->itemText(row);
}

// A stored name the database does not hold reads as UTC, and the window shows what applies:
// UTC, with the name kept in the zone box (marked) for the user to see and mend.
void SettingsWindowController::loadTimeZoneChoice() {
    showSystemZoneName();
    const TimeZoneChoice choice = m_preferences.timeZoneChoice();
    const QSignalBlocker quietMode(m_zoneModeBox);
    const QSignalBlocker quietName(m_zoneNameBox);
    int mode = utcRow;
    if (choice.kind == TimeZoneChoice::Kind::Local)
        mode = systemZoneRow;
    if (choice.kind == TimeZoneChoice::Kind::Named) {
        const QString name = QString::fromStdString(choice.name);
        const QString listed = listedZoneName(name);
        m_zoneNameBox->setEditText(listed.isEmpty() ? name : listed);
        const bool known = m_zones.zone(choice.name) != nullptr;
        markZoneEntry(known);
        mode = known ? namedZoneRow : utcRow;
    } else {
        // Another zone starts from the system's, the one most likely near the one wanted.
        m_zoneNameBox->setEditText(listedZoneName(QString::fromStdString(m_systemZone.zoneName())));
        markZoneEntry(true);
    }
    m_zoneModeBox->setCurrentIndex(mode);
    m_zoneNameBox->setEnabled(mode == namedZoneRow);
}

TimeZoneChoice SettingsWindowController::shownChoice() const {
    switch (m_zoneModeBox->currentIndex()) {
    case systemZoneRow:
        return TimeZoneChoice::local();
    case namedZoneRow: {
        const QString listed = listedZoneName(m_zoneNameBox->currentText());
        if (!listed.isEmpty())
            return TimeZoneChoice::named(listed.toStdString());
        break;
    }
    default:
        break;
    }
    return TimeZoneChoice::utc();
}

void SettingsWindowController::storeChoiceOfControls() {
    const TimeZoneChoice choice = shownChoice();
    if (!(choice == m_preferences.timeZoneChoice()))
        reportWrite(m_preferences.setTimeZoneChoice(choice));
    refreshPreview();
}

const TimeZoneSource* SettingsWindowController::previewZone() const {
    return m_preferences.timeZoneChoice().resolve(m_systemZone, m_zones);
}

void SettingsWindowController::zoneModeChanged(int mode) {
    m_zoneNameBox->setEnabled(mode == namedZoneRow);
    if (mode == namedZoneRow) {
        // Until a zone is picked there is nothing to store; the box waits for one.
        if (listedZoneName(m_zoneNameBox->currentText()).isEmpty()) {
            m_zoneNameBox->setFocus();
            return;
        }
        markZoneEntry(true);
    }
    storeChoiceOfControls();
}

void SettingsWindowController::zoneNameActivated(const QString& name) {
    const QString listed = listedZoneName(name);
    if (listed.isEmpty())
        return;
    if (m_zoneNameBox->currentText() != listed)
        m_zoneNameBox->setEditText(listed);
    markZoneEntry(true);
    storeChoiceOfControls();
}

// A name takes effect as soon as it is one the database holds, in any letter case.
void SettingsWindowController::zoneNameEdited() {
    const QString listed = listedZoneName(m_zoneNameBox->currentText());
    if (listed.isEmpty())
        return;
    markZoneEntry(true);
    storeChoiceOfControls();
}

// Leaving the box, or Return: a name the database does not hold beeps and stays marked for the
// user to correct; nothing is stored. A known one is shown as the database spells it.
void SettingsWindowController::zoneNameFinished() {
    if (!m_zoneNameBox->isEnabled())
        return;
    const QString typed = m_zoneNameBox->currentText();
    const QString listed = listedZoneName(typed);
    if (listed.isEmpty()) {
        // Once for an entry: Return and then leaving the box refuse the same text.
        if (!m_zoneNameBox->property("invalidEntry").toBool() || typed != m_refusedZoneName)
            m_beep();
        m_refusedZoneName = typed;
        markZoneEntry(false);
        return;
    }
    if (typed != listed)
        m_zoneNameBox->setEditText(listed);
    markZoneEntry(true);
    storeChoiceOfControls();
}

} // namespace stamplet
