#pragma once

#include "core/ports/Clipboard.h"

#include <QObject>

class QClipboard;

namespace stamplet {

// The CLIPBOARD selection through QClipboard. The change count is a counter that Qt's change
// notification moves, so polling it costs no round trip to the display server; the same
// notification calls the change handler.
class QtClipboard : public QObject, public Clipboard {
    Q_OBJECT
public:
    explicit QtClipboard(QClipboard* clipboard, QObject* parent = nullptr);

    std::int64_t changeCount() const override { return changeCount_; }
    // Answers at once from what Qt holds.
    void readPlainText(TextHandler handler) override;
    void writePlainText(const std::string& text) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    QClipboard* clipboard_;
    std::int64_t changeCount_ = 0;
    std::function<void()> changeHandler_;
};

} // namespace stamplet
