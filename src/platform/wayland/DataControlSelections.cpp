#include "platform/wayland/DataControlSelections.h"

#include "platform/wayland/WaylandConnection.h"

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

std::unique_ptr<DataControlSelections> DataControlSelections::create(WaylandConnection& connection,
                                                                     Scheduler& scheduler,
                                                                     OfferTextRead::Limits limits) {
    auto device = DataControlDevice::create(connection);
    if (!device)
        return nullptr;
    std::unique_ptr<DataControlSelections> selections(
        new DataControlSelections(connection, std::move(device), scheduler, limits));
    // The compositor answers the new device with the current selections; take them as the
    // state at start, like any other.
    connection.roundtrip();
    return selections;
}

DataControlSelections::DataControlSelections(WaylandConnection& connection,
                                             std::unique_ptr<DataControlDevice> device,
                                             Scheduler& scheduler, OfferTextRead::Limits limits)
    : connection_(connection), device_(std::move(device)), scheduler_(scheduler), limits_(limits) {
    PipeWriter::ignoreBrokenPipeSignal();
    device_->offers().setChangeHandler([this](SelectionKind kind) {
        if (auto& handler = changeHandlers_[indexOf(kind)])
            handler();
    });
}

DataControlSelections::~DataControlSelections() {
    // Unanswered reads are dropped with their pipes; their handlers are not called any more.
    reads_.clear();
    writers_.clear();
}

std::int64_t DataControlSelections::changeCount(SelectionKind kind) const {
    return device_->offers().changeCount(kind);
}

void DataControlSelections::readText(SelectionKind kind, TextHandler handler) {
    pruneFinished();
    auto& offers = device_->offers();
    const DataOfferTracker::Offer offer = offers.current(kind);
    if (!offer || device_->isFinished()) {
        handler(std::nullopt);
        return;
    }
    // An offer is destroyed as soon as a newer one replaces it: a read that asks for a second
    // type (the text after the hint) must find its offer still current.
    const std::int64_t count = offers.changeCount(kind);
    auto receive = [this, kind, offer, count](const std::string& type) {
        if (device_->isFinished() || device_->offers().changeCount(kind) != count)
            return -1;
        return device_->receive(offer, type);
    };
    auto& read = reads_.emplace_back(
        std::make_unique<OfferTextRead>(offers.currentTypes(kind), std::move(receive), monitor_,
                                        scheduler_, limits_, std::move(handler)));
    read->start();
}

void DataControlSelections::writeText(SelectionKind kind, const std::string& text) {
    device_->setSelection(kind, kServedTypes,
                          [this, text](const std::string& type, int fd) { serve(text, type, fd); });
}

void DataControlSelections::setChangeHandler(SelectionKind kind, std::function<void()> handler) {
    changeHandlers_[indexOf(kind)] = std::move(handler);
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
