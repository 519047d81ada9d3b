#include "platform/wayland/DataOfferTracker.h"

#include <utility>
#include <vector>

namespace stamplet {

DataOfferTracker::DataOfferTracker(ReleaseOffer release) : release_(std::move(release)) {}

DataOfferTracker::~DataOfferTracker() {
    releaseAll();
}

void DataOfferTracker::offerIntroduced(Offer offer) {
    offers_[offer] = OfferedMimeTypes{};
}

void DataOfferTracker::offerTypeAnnounced(Offer offer, std::string_view mimeType) {
    auto it = offers_.find(offer);
    if (it != offers_.end())
        it->second.add(mimeType);
}

void DataOfferTracker::selectionChanged(SelectionKind kind, Offer offerOrNull) {
    Slot& s = slot(kind);
    // An offer the device never introduced is not ours to read.
    s.offer = offers_.count(offerOrNull) ? offerOrNull : nullptr;
    ++s.changeCount;
    releaseUnused();
    if (onChange_)
        onChange_(kind);
}

std::int64_t DataOfferTracker::changeCount(SelectionKind kind) const {
    return slot(kind).changeCount;
}

DataOfferTracker::Offer DataOfferTracker::current(SelectionKind kind) const {
    return slot(kind).offer;
}

OfferedMimeTypes DataOfferTracker::currentTypes(SelectionKind kind) const {
    auto it = offers_.find(slot(kind).offer);
    return it == offers_.end() ? OfferedMimeTypes{} : it->second;
}

void DataOfferTracker::releaseAll() {
    clipboard_.offer = nullptr;
    primary_.offer = nullptr;
    std::vector<Offer> held;
    for (const auto& [offer, types] : offers_)
        held.push_back(offer);
    offers_.clear();
    for (Offer offer : held)
        release_(offer);
}

// Each offer is introduced right before the selection event that names it, so at a selection
// event every offer neither selection refers to is done with: the one it replaced, and any the
// compositor introduced but never named.
void DataOfferTracker::releaseUnused() {
    std::vector<Offer> unused;
    for (const auto& [offer, types] : offers_) {
        if (offer != clipboard_.offer && offer != primary_.offer)
            unused.push_back(offer);
    }
    for (Offer offer : unused) {
        offers_.erase(offer);
        release_(offer);
    }
}

} // namespace stamplet
