#pragma once

#include "platform/x11/SelectionRequestor.h"

#include <xcb/xcb.h>

namespace stamplet {

// A requestor of our own on an xcb connection: an unmapped input-only window that hears of
// changes to its properties, created for one transfer and destroyed with it. Destroying the
// window also drops whatever an owner left on it, so a transfer that was given up can never
// write into a later one.
class XcbSelectionRequestor : public SelectionRequestor {
public:
    XcbSelectionRequestor(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t selection,
                          xcb_atom_t property);
    ~XcbSelectionRequestor() override;

    XcbSelectionRequestor(const XcbSelectionRequestor&) = delete;
    XcbSelectionRequestor& operator=(const XcbSelectionRequestor&) = delete;

    xcb_window_t window() const { return window_; }
    xcb_atom_t property() const { return property_; }

    void convert(std::uint32_t target) override;
    // A round trip to the X server alone, which answers at once; never to the owner.
    Property readProperty(std::size_t offset, std::size_t maxBytes, bool deleteWhenRead) override;
    void deleteProperty() override;

private:
    xcb_connection_t* connection_;
    xcb_atom_t selection_;
    xcb_atom_t property_;
    xcb_window_t window_;
};

} // namespace stamplet
