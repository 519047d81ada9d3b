#pragma once

#include "core/ports/Clipboard.h"

namespace stamplet {

class DataControlSelections;

// The clipboard of a Wayland seat, through the compositor's data-control protocol: every new
// clipboard offer moves the change count and calls the change handler, whichever client has
// focus; the text is read only when asked, through a bounded pipe read.
class WaylandClipboard : public Clipboard {
public:
    explicit WaylandClipboard(DataControlSelections& selections) : selections_(selections) {}

    std::int64_t changeCount() const override;
    void readPlainText(TextHandler handler) override;
    void writePlainText(const std::string& text) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    DataControlSelections& selections_;
};

} // namespace stamplet
