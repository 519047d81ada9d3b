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

// The clipboard and the primary selection of a Wayland seat through data-control: change counts
// that move with every new offer, bounded non-blocking text reads, and text this program serves
// as the owner of a selection. The Clipboard and SelectionReader realisations are views of it.
//
// It outlives the compositor connections it watches through: a device is attached for each
// connection and detached when that connection is lost. Meanwhile nothing changes and nothing
// can be read or written, and the change counts go on from where they were, so that the first
// selection announced on the next connection is a change like any other.
class DataControlSelections {
public:
    using TextHandler = std::function<void(std::optional<std::string>)>;

    DataControlSelections(Scheduler& scheduler, OfferTextRead::Limits limits);
    ~DataControlSelections();

    DataControlSelections(const DataControlSelections&) = delete;
    DataControlSelections& operator=(const DataControlSelections&) = delete;

    // Watches through this device from now on. The compositor answers a new device with the
    // current selections, which `awaitCurrentSelections` waits for (a round trip). The first
    // device gives the state at start, which no handler hears of. On a later one the clipboard
    // counts as changed, since it may have changed while nothing watched; the primary selection
    // does not, since a selection made then is no gesture to answer now.
    void attach(std::unique_ptr<DataControlDevice> device,
                const std::function<void()>& awaitCurrentSelections);
    // The device's connection was lost. A read under way goes on through its pipe, which needs
    // no connection; one that would have to ask the owner again ends with nothing.
    void detach();
    bool isAttached() const { return device_ != nullptr; }

    // Whether the first device carried the primary selection.
    bool hasPrimarySelection() const { return hasPrimarySelection_; }

    std::int64_t changeCount(SelectionKind kind) const;
    void readText(SelectionKind kind, TextHandler handler);
    void writeText(SelectionKind kind, const std::string& text);
    void setChangeHandler(SelectionKind kind, std::function<void()> handler);

private:
    void selectionChanged(SelectionKind kind);
    void serve(const std::string& text, const std::string& mimeType, int fd);
    void pruneFinished();

    std::unique_ptr<DataControlDevice> device_;
    // Counts every device attached so far; a read asks only the device it started with.
    std::uint64_t attachments_ = 0;
    // The change counts of the devices detached so far, which the current device's go on from.
    std::array<std::int64_t, 2> earlierChanges_{};
    bool hasPrimarySelection_ = false;
    bool quiet_ = false;
    Scheduler& scheduler_;
    OfferTextRead::Limits limits_;
    QtFileDescriptorMonitor monitor_;
    std::array<std::function<void()>, 2> changeHandlers_;
    std::list<std::unique_ptr<OfferTextRead>> reads_;
    std::list<std::unique_ptr<PipeWriter>> writers_;
};

} // namespace stamplet
