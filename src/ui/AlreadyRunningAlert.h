#pragma once

#include <memory>

class QMessageBox;

namespace stamplet {

// The alert a second copy shows before it quits.
class AlreadyRunningAlert {
public:
    static std::unique_ptr<QMessageBox> build();
    // Shows the alert and returns once the user has dismissed it.
    static void run();
};

} // namespace stamplet
