/*
 * Carries out the menu's commands on the Qt application: the about box through a callback,
 * quitting through the event loop, and failures in a single reused warning box.
 */
#include "platform/qt/QtApplicationCommands.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <utility>

namespace stamplet {

QtApplicationCommands::QtApplicationCommands(std::function<void()> showAbout)
    : showAbout_(std::move(showAbout)) {}

void QtApplicationCommands::showAboutBox() {
    if (showAbout_)
        showAbout_();
}

void QtApplicationCommands::quit() {
    // Leaving the event loop emits aboutToQuit, where the orderly shutdown runs.
    QCoreApplication::quit();
}

void QtApplicationCommands::reportFailure(const std::string& what, const std::string& why) {
    // The box deletes itself when closed, which clears the QPointer, so the next failure builds a
    // new one instead of touching a dead pointer.
    if (!failureBox_) {
        failureBox_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("Stamplet"), QString(),
                                      QMessageBox::Ok);
        failureBox_->setAttribute(Qt::WA_DeleteOnClose);
        failureBox_->setModal(false);
    }
    failureBox_->setText(QString::fromStdString(what));
    failureBox_->setInformativeText(QString::fromStdString(why));
    failureBox_->show();
    failureBox_->raise();
    failureBox_->activateWindow();
}

} // namespace stamplet
