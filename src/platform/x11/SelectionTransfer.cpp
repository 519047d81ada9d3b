#include "platform/x11/SelectionTransfer.h"

#include "core/PasswordManagerHint.h"
#include "core/Utf8Text.h"
#include "core/ports/TextLimits.h"

#include <algorithm>
#include <array>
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
    const auto offered = readTargetList();
    if (!offered || offered->textForms.empty()) {
        finish(std::nullopt);
        return;
    }
    textForms_ = offered->textForms;
    if (offered->passwordManagerHint) {
        step_ = Step::AskingHint;
        askedTarget_ = atoms_.passwordManagerHint;
        requestor_.convert(askedTarget_);
        return;
    }
    askNextTextForm();
}

std::optional<SelectionTransfer::OfferedTargets> SelectionTransfer::readTargetList() {
    TextFormsSeen formsSeen{};
    bool hintSeen = false;
    std::size_t offset = 0;
    for (;;) {
        // Each part read deletes the property once it reaches the end.
        const auto part = requestor_.readProperty(offset, targetsPageBytes, true);
        // A list of targets too long to send at once is not worth asking for.
        if (part.type == atoms_.incr || part.format != 32)
            return std::nullopt;
        noteTargets(part.data, formsSeen, hintSeen);
        if (part.bytesAfter == 0)
            break;
        offset += part.data.size();
        if (part.data.empty() || offset >= maxTargets * 4)
            return std::nullopt;
    }
    OfferedTargets offered;
    offered.passwordManagerHint = hintSeen;
    const auto forms = textFormsBestFirst();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (formsSeen[i])
            offered.textForms.push_back(forms[i]);
    }
    return offered;
}

void SelectionTransfer::noteTargets(const std::string& part, TextFormsSeen& formsSeen,
                                    bool& hintSeen) const {
    const auto forms = textFormsBestFirst();
    for (std::size_t i = 0; i + 4 <= part.size(); i += 4) {
        std::uint32_t atom = 0;
        std::memcpy(&atom, part.data() + i, 4);
        if (atom == 0)
            continue;
        hintSeen = hintSeen || atom == atoms_.passwordManagerHint;
        for (std::size_t form = 0; form < forms.size(); ++form)
            formsSeen[form] = formsSeen[form] || atom == forms[form];
    }
}

std::array<std::uint32_t, 4> SelectionTransfer::textFormsBestFirst() const {
    return {atoms_.utf8String, atoms_.textPlainUtf8, atoms_.textPlain, atoms_.string};
}

void SelectionTransfer::readHint() {
    const auto property = requestor_.readProperty(0, maxHintBytes, true);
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
    const auto property = requestor_.readProperty(0, kMaxReadableTextBytes, false);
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
    const auto property = requestor_.readProperty(0, room, true);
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
