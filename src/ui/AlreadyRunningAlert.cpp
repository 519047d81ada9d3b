/*
 * Builds a warning box with a single OK button and hands it over unshown, so that its owner
 * decides when to run it. Like every widget, it needs a QApplication to exist first.
 */
#include "ui/AlreadyRunningAlert.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace stamplet {

std::unique_ptr<QMessageBox> AlreadyRunningAlert::build() {
    auto alert = std::make_unique<QMessageBox>(
        QMessageBox::Warning, QStringLiteral("Stamplet"),
        QCoreApplication::translate("AlreadyRunningAlert", "Stamplet is already running"),
        QMessageBox::Ok);
    alert->setInformativeText(QCoreApplication::translate(
        "AlreadyRunningAlert", "Another copy of Stamplet is already running; its clock is in the "
                               "tray or panel. This one will now quit."));
    return alert;
}

} // namespace stamplet
