#pragma once

#include <memory>

class QMessageBox;

namespace stamplet {

// The standard about box: name, version, what the program does, and its licence. Built on
// first use, then shown again; it is not modal, so the tray keeps working while it is open.
class AboutBox {
public:
    AboutBox();
    ~AboutBox();

    void show();

private:
    std::unique_ptr<QMessageBox> box_;
};

} // namespace stamplet
