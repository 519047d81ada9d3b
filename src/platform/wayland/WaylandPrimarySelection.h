#pragma once

#include "core/ports/SelectionReader.h"

namespace stamplet {

class DataControlSelections;

// The primary selection of a Wayland seat (what the mouse selected), through data-control. A
// compositor whose data-control lacks the primary selection never reports a change, and reads
// give no text.
class WaylandPrimarySelection : public SelectionReader {
public:
    explicit WaylandPrimarySelection(DataControlSelections& selections) : selections_(selections) {}

    void readSelectedText(TextHandler handler) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    DataControlSelections& selections_;
};

} // namespace stamplet
