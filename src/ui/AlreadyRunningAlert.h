#pragma once

#include <memory>

class QMessageBox;

namespace stamplet {

// The alert a second copy shows before it quits.
class AlreadyRunningAlert {
public:
    // The caller runs it (exec) and may close it early, as on SIGTERM at logout.
    static std::unique_ptr<QMessageBox> build();
};

} // namespace stamplet
