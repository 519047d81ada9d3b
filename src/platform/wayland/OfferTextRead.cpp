/*
 * Runs one text read as a chain of callbacks: start() picks the first type, readType() hands the
 * pipe to a new reader, and the reader's handler either begins the next step or ends the read.
 * Text, no text, a failed pipe and the deadline all end in finish(). It empties handler_ before
 * calling it, so the answer is given once.
 */
#include "platform/wayland/OfferTextRead.h"

#include "core/PasswordManagerHint.h"
#include "core/Utf8Text.h"

#include <string_view>
#include <utility>

namespace stamplet {

OfferTextRead::OfferTextRead(OfferedMimeTypes types, Receive receive,
                             FileDescriptorMonitor& monitor, Scheduler& scheduler, Limits limits,
                             Handler handler)
    : types_(std::move(types)), receive_(std::move(receive)), monitor_(monitor),
      scheduler_(scheduler), limits_(limits), handler_(std::move(handler)) {}

void OfferTextRead::start() {
    // Without a text type the handler runs at once, with no timer set and nothing asked of the
    // owner.
    if (!types_.textType()) {
        finish(std::nullopt);
        return;
    }
    deadline_ = scheduler_.scheduleOnce(limits_.deadline, [this] { finish(std::nullopt); });
    if (types_.carriesPasswordManagerHint())
        readHint();
    else
        readText();
}

void OfferTextRead::readHint() {
    readType(std::string(PasswordManagerHint::mimeType), [this](std::optional<std::string> hint) {
        if (hint && PasswordManagerHint::marksSecret(*hint))
            finish(std::nullopt);
        else
            readText();
    });
}

void OfferTextRead::readText() {
    const std::string type = *types_.textType();
    readType(type, [this, type](std::optional<std::string> text) {
        // For example, the single Latin-1 byte E9 becomes the two bytes C3 A9.
        if (text && OfferedMimeTypes::isLatin1(type))
            text = Utf8Text::fromLatin1(*text);
        finish(std::move(text));
    });
}

void OfferTextRead::readType(const std::string& mimeType, BoundedPipeReader::Handler then) {
    const int fd = receive_(mimeType);
    if (fd < 0) {
        finish(std::nullopt);
        return;
    }
    // The overall deadline above ends the read; the reader's own is only a backstop.
    reader_ = std::make_unique<BoundedPipeReader>(fd, monitor_, scheduler_, limits_.maxBytes,
                                                  limits_.deadline, std::move(then));
}

void OfferTextRead::finish(std::optional<std::string> result) {
    if (!handler_)
        return;
    // Moved to a local because the handler may start another read, whose pruning can destroy this
    // finished object; no member is touched after the call.
    auto handler = std::move(handler_);
    handler_ = nullptr;
    deadline_.reset();
    // A reader still waiting is closed; one that delivered is done with.
    reader_.reset();
    handler(std::move(result));
}

} // namespace stamplet
