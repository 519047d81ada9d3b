#include "platform/x11/SelectionTransfer.h"

#include "core/PasswordManagerHint.h"
#include "core/Utf8Text.h"
#include "core/ports/TextLimits.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace stamplet {

namespace {

std::uint32_t firstCardinal(const std::string& data) {
    std::uint32_t value = 0;
    std::memcpy(&value, data.data(), std::min(data.size(), sizeof value));
    return value;
}

} // namespace

SelectionTransfer::SelectionTransfer(SelectionRequestor& requestor, const Atoms& atoms,
                                     Scheduler& scheduler, Finished finished)
    : requestor_(requestor), atoms_(atoms), scheduler_(scheduler), finished_(std::move(finished)),
      self_(std::make_shared<SelectionTransfer*>(this)) {}

SelectionTransfer::~SelectionTransfer() {
    *self_ = nullptr;
}

void SelectionTransfer::start() {
    std::weak_ptr<SelectionTransfer*> weak = self_;
    deadline_ = scheduler_.scheduleOnce(kTextReadDeadline, [weak] {
        if (const auto self = weak.lock(); self && *self)
            (*self)->finish(std::nullopt);
    });
    step_ = Step::AskingTargets;
    askedTarget_ = atoms_.targets;
    requestor_.convert(askedTarget_);
}

void SelectionTransfer::abandon() {
    finish(std::nullopt);
}

void SelectionTransfer::onConversionAnswered(std::uint32_t target, bool stored) {
    // An answer to an earlier question of this transfer, or one after the end, is stale.
    if (step_ == Step::Finished || step_ == Step::ReceivingChunks || target != askedTarget_)
        return;
    switch (step_) {
    case Step::AskingTargets:
        if (stored) {
            readTargets();
        } else {
            // An owner without TARGETS: try the two forms every text owner should know.
            textForms_ = {atoms_.utf8String, atoms_.string};
            askNextTextForm();
        }
        return;
    case Step::AskingHint:
        if (stored)
            readHint();
        else
            askNextTextForm();
        return;
    case Step::AskingText:
        if (stored)
            readText();
        else
            askNextTextForm();
        return;
    case Step::ReceivingChunks:
    case Step::Finished:
        return;
    }
}

void SelectionTransfer::readTargets() {
    const auto property = requestor_.readProperty(maxTargets * 4, true);
    if (property.type == atoms_.incr || property.format != 32) {
        // A list of targets too long to send at once is not worth asking for.
        finish(std::nullopt);
        return;
    }
    textForms_ = offeredTextForms(property.data);
    if (textForms_.empty()) {
        finish(std::nullopt);
        return;
    }
    const std::size_t count = property.data.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t atom = 0;
        std::memcpy(&atom, property.data.data() + i * 4, 4);
        if (atom == atoms_.passwordManagerHint && atom != 0) {
            step_ = Step::AskingHint;
            askedTarget_ = atom;
            requestor_.convert(askedTarget_);
            return;
        }
    }
    askNextTextForm();
}

std::vector<std::uint32_t>
SelectionTransfer::offeredTextForms(const std::string& targetList) const {
    const std::uint32_t preference[] = {atoms_.utf8String, atoms_.textPlainUtf8, atoms_.textPlain,
                                        atoms_.string};
    std::vector<std::uint32_t> offered;
    for (const std::uint32_t form : preference) {
        for (std::size_t i = 0; i + 4 <= targetList.size(); i += 4) {
            std::uint32_t atom = 0;
            std::memcpy(&atom, targetList.data() + i, 4);
            if (atom == form && form != 0) {
                offered.push_back(form);
                break;
            }
        }
    }
    return offered;
}

void SelectionTransfer::readHint() {
    const auto property = requestor_.readProperty(maxHintBytes, true);
    // A hint that cannot be read whole (too long, sent incrementally) might mark a secret, and
    // a secret must never be read.
    const bool unreadable = property.type == atoms_.incr || property.bytesAfter > 0;
    if (unreadable || PasswordManagerHint::marksSecret(property.data)) {
        finish(std::nullopt);
        return;
    }
    askNextTextForm();
}

void SelectionTransfer::askNextTextForm() {
    if (textForms_.empty()) {
        finish(std::nullopt);
        return;
    }
    step_ = Step::AskingText;
    askedTarget_ = textForms_.front();
    textForms_.erase(textForms_.begin());
    requestor_.convert(askedTarget_);
}

void SelectionTransfer::readText() {
    // Only the limit is fetched; whatever lies beyond stays on the server and is only counted.
    const auto property = requestor_.readProperty(kMaxReadableTextBytes, false);
    if (property.type == atoms_.incr) {
        // The announced size is a lower bound of the whole: past the limit, the transfer is not
        // started at all (deleting the property is what would start it).
        if (property.data.size() < 4 || firstCardinal(property.data) > kMaxReadableTextBytes) {
            finish(std::nullopt);
            return;
        }
        step_ = Step::ReceivingChunks;
        textType_ = 0;
        received_.clear();
        requestor_.deleteProperty();
        return;
    }
    if (property.type == 0 || property.format != 8 || property.bytesAfter > 0) {
        finish(std::nullopt);
        return;
    }
    textType_ = property.type;
    finish(asUtf8(property.data));
}

void SelectionTransfer::onPropertyNewValue() {
    if (step_ == Step::ReceivingChunks)
        readChunk();
}

void SelectionTransfer::readChunk() {
    const std::size_t room = kMaxReadableTextBytes - received_.size();
    const auto property = requestor_.readProperty(room, true);
    if (property.type == 0)
        return; // not written yet
    if (property.bytesAfter > 0 || property.format != 8) {
        // Longer than the limit: stop here. The chunk stays unread, so the owner sends no more.
        finish(std::nullopt);
        return;
    }
    if (property.data.empty()) {
        finish(asUtf8(std::move(received_)));
        return;
    }
    textType_ = property.type;
    received_ += property.data;
}

std::string SelectionTransfer::asUtf8(std::string bytes) const {
    if (textType_ != atoms_.string || atoms_.string == 0)
        return bytes;
    return Utf8Text::fromLatin1(bytes); // STRING is ISO Latin-1
}

void SelectionTransfer::finish(std::optional<std::string> text) {
    if (step_ == Step::Finished)
        return;
    step_ = Step::Finished;
    deadline_.reset();
    received_.clear();
    received_.shrink_to_fit();
    if (text && text->size() > kMaxReadableTextBytes)
        text.reset();
    // The handler may discard this transfer: nothing of it is touched after the call.
    auto finished = std::move(finished_);
    if (finished)
        finished(std::move(text));
}

} // namespace stamplet
