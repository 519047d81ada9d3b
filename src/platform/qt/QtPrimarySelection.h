#pragma once

#include "core/ports/SelectionReader.h"

#include <QMetaObject>

namespace stamplet {

// The X11 PRIMARY selection: the text the user last selected with the mouse in any
// application. Its content is private; it is handed to the caller and never logged or kept.
class QtPrimarySelection : public SelectionReader {
public:
    QtPrimarySelection();
    ~QtPrimarySelection() override;

    QtPrimarySelection(const QtPrimarySelection&) = delete;
    QtPrimarySelection& operator=(const QtPrimarySelection&) = delete;

    // Answers at once from what Qt holds.
    void readSelectedText(TextHandler handler) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    std::function<void()> handler_;
    QMetaObject::Connection connection_;
};

} // namespace stamplet
