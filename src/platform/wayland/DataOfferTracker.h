#pragma once

#include "platform/wayland/OfferedMimeTypes.h"
#include "platform/wayland/SelectionKind.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace stamplet {

// Keeps track of the offers a data-control device announces: the types of each new offer, which
// offer is the clipboard and which the primary selection now, and a change count per selection
// that moves with every selection event. An offer that no selection refers to any more is handed
// to `release`, exactly once, so the protocol object can be destroyed.
class DataOfferTracker {
public:
    using Offer = const void*;
    using ReleaseOffer = std::function<void(Offer)>;
    using ChangeHandler = std::function<void(SelectionKind)>;

    explicit DataOfferTracker(ReleaseOffer release);
    ~DataOfferTracker();

    DataOfferTracker(const DataOfferTracker&) = delete;
    DataOfferTracker& operator=(const DataOfferTracker&) = delete;

    // Events of the device, in the order the compositor sends them.
    void offerIntroduced(Offer offer);
    void offerTypeAnnounced(Offer offer, std::string_view mimeType);
    void selectionChanged(SelectionKind kind, Offer offerOrNull);

    // Called after each selection event, once the bookkeeping is done.
    void setChangeHandler(ChangeHandler handler) { onChange_ = std::move(handler); }

    std::int64_t changeCount(SelectionKind kind) const;
    // The current offer of the selection, or nothing when the selection is empty.
    Offer current(SelectionKind kind) const;
    // The types of the current offer; an empty set when the selection is empty.
    OfferedMimeTypes currentTypes(SelectionKind kind) const;

    // Releases every offer still held, e.g. when the device ends.
    void releaseAll();

private:
    struct Slot {
        Offer offer = nullptr;
        std::int64_t changeCount = 0;
    };
    Slot& slot(SelectionKind kind) {
        return kind == SelectionKind::Clipboard ? clipboard_ : primary_;
    }
    const Slot& slot(SelectionKind kind) const {
        return kind == SelectionKind::Clipboard ? clipboard_ : primary_;
    }
    void releaseUnused();

    ReleaseOffer release_;
    ChangeHandler onChange_;
    std::map<Offer, OfferedMimeTypes> offers_;
    Slot clipboard_;
    Slot primary_;
};

} // namespace stamplet
