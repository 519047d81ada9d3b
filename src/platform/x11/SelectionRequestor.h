#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace stamplet {

// The asking side of one X11 selection transfer: a window of ours and the property on it into
// which the selection's owner writes its answers. Atoms are plain X11 atom values.
class SelectionRequestor {
public:
    struct Property {
        std::uint32_t type = 0; // None when the property does not exist
        std::uint8_t format = 0;
        std::string data;             // never more than the bytes asked for
        std::uint64_t bytesAfter = 0; // bytes of the value after what was read
    };

    virtual ~SelectionRequestor() = default;

    // Asks the owner of the selection to write the selection, converted to `target`, into our
    // property. The owner's answer arrives as an event.
    virtual void convert(std::uint32_t target) = 0;

    // Reads at most `maxBytes` of our property's value from `offset` on (a multiple of 4); the
    // rest stays on the server and is only counted. With `deleteWhenRead`, the server deletes
    // the property when nothing of it was left unread after this part.
    virtual Property readProperty(std::size_t offset, std::size_t maxBytes,
                                  bool deleteWhenRead) = 0;

    // Deletes our property; during an incremental transfer this asks the owner for more.
    virtual void deleteProperty() = 0;
};

} // namespace stamplet
