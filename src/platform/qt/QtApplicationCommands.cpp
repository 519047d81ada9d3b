#include "platform/qt/QtApplicationCommands.h"

#include <QCoreApplication>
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

} // namespace stamplet
