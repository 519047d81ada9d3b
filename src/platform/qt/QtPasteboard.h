#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

class QClipboard;

namespace stamplet {

// The CLIPBOARD selection through QClipboard. The change count is a counter that Qt's change
// notification moves, so polling it costs no round trip to the X server.
class QtPasteboard : public QObject, public Pasteboard {
    Q_OBJECT
public:
    explicit QtPasteboard(QClipboard* clipboard, QObject* parent = nullptr);

    std::int64_t changeCount() const override { return changeCount_; }
    std::optional<std::string> plainText() const override;
    void writePlainText(const std::string& text) override;

private:
    QClipboard* clipboard_;
    std::int64_t changeCount_ = 0;
};

} // namespace stamplet
