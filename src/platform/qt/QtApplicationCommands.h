#pragma once

#include "core/ports/ApplicationCommands.h"

#include <QPointer>
#include <functional>

class QMessageBox;

namespace stamplet {

// What the menu commands ask of the running Qt application.
class QtApplicationCommands : public ApplicationCommands {
public:
    explicit QtApplicationCommands(std::function<void()> showAbout);

    void showAboutBox() override;
    void quit() override;
    // A warning box that does not block; a later failure replaces the text of one still open.
    void reportFailure(const std::string& what, const std::string& why) override;

private:
    std::function<void()> showAbout_;
    QPointer<QMessageBox> failureBox_;
};

} // namespace stamplet
