#include "platform/qt/QtApplicationCommands.h"

#include <QCoreApplication>

namespace stamplet {

QtApplicationCommands::QtApplicationCommands(std::function<void()> showAbout)
    : showAbout_(std::move(showAbout)) {}

void QtApplicationCommands::activate() {
    // A tray program has no window of its own to bring forward; each window it shows raises
    // and activates itself through the window manager.
}

void QtApplicationCommands::showAboutPanel() {
    if (showAbout_)
        showAbout_();
}

void QtApplicationCommands::terminate() {
    // Leaving the event loop emits aboutToQuit, where the orderly shutdown runs.
    QCoreApplication::quit();
}

} // namespace stamplet
