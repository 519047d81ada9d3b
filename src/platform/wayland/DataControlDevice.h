#pragma once

#include "core/ports/Scheduler.h"
#include "platform/wayland/DataOfferTracker.h"
#include "platform/wayland/SelectionKind.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stamplet {

class WaylandConnection;

// The data-control device of the seat: the compositor announces every new clipboard and primary
// selection to it, whichever client has focus, and this client may set either selection itself.
// Hides which of the two published protocols the compositor speaks: ext_data_control_manager_v1
// is taken when offered, else zwlr_data_control_manager_v1 (version 2 and later carry the primary
// selection). Offers go into `offers()`.
class DataControlDevice {
public:
    // Serves one request for the data of a selection this client set: write the data in the
    // type into fd, then close it. The handler owns fd.
    using SendHandler = std::function<void(const std::string& mimeType, int fd)>;

    // An offer's types come in one burst right after the offer, and its selection event right
    // after them. A compositor that could not deliver them all (our socket was full) drops the
    // rest without a word and ends the connection only at our next request; so when the
    // selection event is this late, the device pings the compositor. Not at once: our answer
    // would then be queued behind the burst in a socket that may still be nearly full, and
    // itself overflow it.
    static constexpr std::chrono::milliseconds offerCompletionDeadline{1000};

    // Nothing when the compositor offers neither protocol, or no seat.
    static std::unique_ptr<DataControlDevice> create(WaylandConnection& connection,
                                                     Scheduler& scheduler);
    virtual ~DataControlDevice() = default;

    // The global bound, for messages: "ext_data_control_manager_v1" or
    // "zwlr_data_control_manager_v1".
    virtual std::string_view protocolName() const = 0;
    virtual bool hasPrimarySelection() const = 0;
    // The compositor ended the device (e.g. the seat went away); nothing more will come.
    virtual bool isFinished() const = 0;

    // Asks the owner of the offer to write its data in the type into a new pipe; answers the
    // pipe's read end, or -1.
    virtual int receive(DataOfferTracker::Offer offer, const std::string& mimeType) = 0;

    // Makes this client the owner of the selection, offering the given types; `send` serves the
    // requests until another client takes the selection.
    virtual void setSelection(SelectionKind kind, const std::vector<std::string>& mimeTypes,
                              SendHandler send) = 0;

    DataOfferTracker& offers() { return *offers_; }

protected:
    explicit DataControlDevice(DataOfferTracker::ReleaseOffer release)
        : offers_(std::make_unique<DataOfferTracker>(std::move(release))) {}

private:
    std::unique_ptr<DataOfferTracker> offers_;
};

} // namespace stamplet
