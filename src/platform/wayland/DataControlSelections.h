#pragma once

#include "core/ports/Scheduler.h"
#include "platform/qt/QtFileDescriptorMonitor.h"
#include "platform/wayland/DataControlDevice.h"
#include "platform/wayland/OfferTextRead.h"
#include "platform/wayland/PipeWriter.h"
#include "platform/wayland/SelectionKind.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

class WaylandConnection;

// The clipboard and the primary selection of a Wayland seat through data-control: change counts
// that move with every new offer, bounded non-blocking text reads, and text this program serves
// as the owner of a selection. The Clipboard and SelectionReader realisations are views of it.
class DataControlSelections {
public:
    using TextHandler = std::function<void(std::optional<std::string>)>;

    // Nothing when the compositor offers no data-control.
    static std::unique_ptr<DataControlSelections>
    create(WaylandConnection& connection, Scheduler& scheduler, OfferTextRead::Limits limits);
    ~DataControlSelections();

    std::string_view protocolName() const { return device_->protocolName(); }
    bool hasPrimarySelection() const { return device_->hasPrimarySelection(); }

    std::int64_t changeCount(SelectionKind kind) const;
    void readText(SelectionKind kind, TextHandler handler);
    void writeText(SelectionKind kind, const std::string& text);
    void setChangeHandler(SelectionKind kind, std::function<void()> handler);

private:
    DataControlSelections(WaylandConnection& connection, std::unique_ptr<DataControlDevice> device,
                          Scheduler& scheduler, OfferTextRead::Limits limits);
    void serve(const std::string& text, const std::string& mimeType, int fd);
    void pruneFinished();

    WaylandConnection& connection_;
    std::unique_ptr<DataControlDevice> device_;
    Scheduler& scheduler_;
    OfferTextRead::Limits limits_;
    QtFileDescriptorMonitor monitor_;
    std::array<std::function<void()>, 2> changeHandlers_;
    std::list<std::unique_ptr<OfferTextRead>> reads_;
    std::list<std::unique_ptr<PipeWriter>> writers_;
};

} // namespace stamplet
