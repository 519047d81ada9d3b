#include "platform/wayland/DataControlSelections.h"

#include <unistd.h>

namespace stamplet {

namespace {

std::size_t indexOf(SelectionKind kind) {
    return kind == SelectionKind::Clipboard ? 0 : 1;
}

// What the selections this program sets offer: UTF-8 text under the names Wayland and X11
// clients ask for. The texts written are ASCII, so the Latin-1 names carry the same bytes.
const std::vector<std::string> kServedTypes = {"text/plain;charset=utf-8", "text/plain",
                                               "UTF8_STRING", "STRING", "TEXT"};

} // namespace

DataControlSelections::DataControlSelections(Scheduler& scheduler, OfferTextRead::Limits limits)
    : scheduler_(scheduler), limits_(limits) {
    PipeWriter::ignoreBrokenPipeSignal();
}

DataControlSelections::~DataControlSelections() {
    // Unanswered reads are dropped with their pipes; their handlers are not called any more.
    reads_.clear();
    writers_.clear();
}

void DataControlSelections::attach(std::unique_ptr<DataControlDevice> device,
                                   const std::function<void()>& awaitCurrentSelections) {
    detach();
    const bool first = attachments_ == 0;
    if (first)
        hasPrimarySelection_ = device->hasPrimarySelection();
    device_ = std::move(device);
    ++attachments_;
    device_->offers().setChangeHandler([this](SelectionKind kind) { selectionChanged(kind); });
    const std::int64_t clipboardBefore = changeCount(SelectionKind::Clipboard);
    quiet_ = true;
    awaitCurrentSelections();
    quiet_ = false;
    if (!first && changeCount(SelectionKind::Clipboard) != clipboardBefore)
        selectionChanged(SelectionKind::Clipboard);
}

void DataControlSelections::detach() {
    if (!device_)
        return;
    for (const SelectionKind kind : {SelectionKind::Clipboard, SelectionKind::Primary})
        earlierChanges_[indexOf(kind)] += device_->offers().changeCount(kind);
    device_.reset();
}

std::int64_t DataControlSelections::changeCount(SelectionKind kind) const {
    const std::int64_t earlier = earlierChanges_[indexOf(kind)];
    return device_ ? earlier + device_->offers().changeCount(kind) : earlier;
}

void DataControlSelections::readText(SelectionKind kind, TextHandler handler) {
    pruneFinished();
    if (!device_ || device_->isFinished() || !device_->offers().current(kind)) {
        handler(std::nullopt);
        return;
    }
    auto& offers = device_->offers();
    const DataOfferTracker::Offer offer = offers.current(kind);
    // An offer is destroyed as soon as a newer one replaces it, or its connection goes: a read
    // that asks for a second type (the text after the hint) must find its offer still current.
    const std::int64_t count = changeCount(kind);
    auto receive = [this, kind, offer, count, attachment = attachments_](const std::string& type) {
        if (!device_ || attachment != attachments_ || device_->isFinished() ||
            changeCount(kind) != count)
            return -1;
        return device_->receive(offer, type);
    };
    auto& read = reads_.emplace_back(
        std::make_unique<OfferTextRead>(offers.currentTypes(kind), std::move(receive), monitor_,
                                        scheduler_, limits_, std::move(handler)));
    read->start();
}

void DataControlSelections::writeText(SelectionKind kind, const std::string& text) {
    // Without a connection there is no selection to set; the next copy after reconnecting works.
    if (!device_)
        return;
    device_->setSelection(kind, kServedTypes,
                          [this, text](const std::string& type, int fd) { serve(text, type, fd); });
}

void DataControlSelections::setChangeHandler(SelectionKind kind, std::function<void()> handler) {
    changeHandlers_[indexOf(kind)] = std::move(handler);
}

void DataControlSelections::selectionChanged(SelectionKind kind) {
    if (quiet_)
        return;
    if (auto& handler = changeHandlers_[indexOf(kind)])
        handler();
}

void DataControlSelections::serve(const std::string& text, const std::string&, int fd) {
    pruneFinished();
    auto& writer = writers_.emplace_back(std::make_unique<PipeWriter>(fd, text, monitor_));
    writer->writeAvailable();
}

void DataControlSelections::pruneFinished() {
    reads_.remove_if([](const auto& read) { return read->finished(); });
    writers_.remove_if([](const auto& writer) { return writer->finished(); });
}

} // namespace stamplet
