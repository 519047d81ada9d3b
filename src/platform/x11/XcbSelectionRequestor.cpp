/*
 * Carries one selection transfer over xcb, using a tiny window as the place where the owner leaves
 * its answer. A conversion names a property on that window, which is then read piece by piece and
 * deleted. Requests that expect no reply are flushed at once in the methods that send them, since
 * xcb would otherwise hold them in its buffer.
 */
#include "platform/x11/XcbSelectionRequestor.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace stamplet {

XcbSelectionRequestor::XcbSelectionRequestor(xcb_connection_t* connection, xcb_window_t root,
                                             xcb_atom_t selection, xcb_atom_t property)
    : connection_(connection), selection_(selection), property_(property),
      window_(xcb_generate_id(connection)) {
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // X demands depth and border width zero for an input-only window; other values make the
    // request fail.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &eventMask);
}

XcbSelectionRequestor::~XcbSelectionRequestor() {
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

void XcbSelectionRequestor::convert(std::uint32_t target) {
    xcb_convert_selection(connection_, window_, selection_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

SelectionRequestor::Property
XcbSelectionRequestor::readProperty(std::size_t offset, std::size_t maxBytes, bool deleteWhenRead) {
    // Offset and length are counted in 32-bit units; what comes back past maxBytes is counted as
    // unread.
    const auto units = static_cast<std::uint32_t>((maxBytes + 3) / 4);
    // The length rounds up and the offset rounds down to whole units: a maxBytes of 10 asks for 3
    // units, 12 bytes, while an offset of 10 would start at byte 8. Offsets therefore have to be
    // multiples of 4.
    const auto cookie =
        xcb_get_property(connection_, deleteWhenRead ? 1 : 0, window_, property_,
                         XCB_GET_PROPERTY_TYPE_ANY, static_cast<std::uint32_t>(offset / 4), units);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
    Property property;
    // An X error or a broken connection gives no reply, and the caller gets a default Property.
    if (!reply)
        return property;
    property.type = reply->type;
    property.format = reply->format;
    property.bytesAfter = reply->bytes_after;
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    const auto kept = std::min(length, maxBytes);
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    property.data.assign(value, kept);
    // With 12 bytes received and a limit of 10, the 2 cut off are added to what the server still
    // holds.
    property.bytesAfter += length - kept;
    return property;
}

void XcbSelectionRequestor::deleteProperty() {
    xcb_delete_property(connection_, window_, property_);
    xcb_flush(connection_);
}

} // namespace stamplet
