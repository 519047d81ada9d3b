#pragma once

#include "core/ports/Scheduler.h"
#include "core/ports/TextLimits.h"
#include "platform/posix/FileDescriptorMonitor.h"
#include "platform/wayland/BoundedPipeReader.h"
#include "platform/wayland/OfferedMimeTypes.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

// One read of the plain text of an offer. An offer marked by a password manager is asked for its
// hint first, through the same bounded pipe read, and reads as no text when the hint says
// "secret"; only otherwise is the text itself asked for. The whole read has one deadline.
class OfferTextRead {
public:
    // Asks the offer's owner to write the given type into a new pipe; answers the pipe's read
    // end, or -1 when no pipe could be made.
    using Receive = std::function<int(const std::string& mimeType)>;
    using Handler = std::function<void(std::optional<std::string>)>;

    struct Limits {
        std::size_t maxBytes = kMaxReadableTextBytes;
        std::chrono::milliseconds deadline = kTextReadDeadline;
    };

    OfferTextRead(OfferedMimeTypes types, Receive receive, FileDescriptorMonitor& monitor,
                  Scheduler& scheduler, Limits limits, Handler handler);

    OfferTextRead(const OfferTextRead&) = delete;
    OfferTextRead& operator=(const OfferTextRead&) = delete;

    // Starts the read; the handler may run before this returns.
    void start();
    bool finished() const { return !handler_; }

private:
    void readHint();
    void readText();
    void readType(const std::string& mimeType, BoundedPipeReader::Handler then);
    void finish(std::optional<std::string> result);

    OfferedMimeTypes types_;
    Receive receive_;
    FileDescriptorMonitor& monitor_;
    Scheduler& scheduler_;
    Limits limits_;
    Handler handler_;
    std::unique_ptr<BoundedPipeReader> reader_;
    std::unique_ptr<Timer> deadline_;
};

} // namespace stamplet
