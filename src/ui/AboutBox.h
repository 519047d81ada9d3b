#pragma once

class QWidget;

namespace stamplet {

// The standard about box: name, version, what the program does, and its licence.
class AboutBox {
public:
    static void show(QWidget* parent = nullptr);
};

} // namespace stamplet
