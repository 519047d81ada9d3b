/*
 * Runs callbacks for ready descriptors whenever dispatchReady is called, asking poll(2) about one
 * descriptor at a time. Both watch methods store an Entry under a fresh id and return a Watch,
 * whose destruction removes that entry. Watches hold the shared map weakly, so one may be
 * destroyed after the monitor. Descriptors are only borrowed: nothing here closes them.
 */
#include "PollingFileDescriptorMonitor.h"

#include <poll.h>
#include <vector>

namespace stamplet::testing {

struct PollingFileDescriptorMonitor::Entry {
    int fd;
    short events;
    Callback callback;
};

class PollingFileDescriptorMonitor::Watch : public FileDescriptorWatch {
public:
    Watch(std::weak_ptr<std::map<std::uint64_t, std::shared_ptr<Entry>>> entries, std::uint64_t id)
        : entries_(std::move(entries)), id_(id) {}
    ~Watch() override {
        if (auto entries = entries_.lock())
            entries->erase(id_);
    }

private:
    std::weak_ptr<std::map<std::uint64_t, std::shared_ptr<Entry>>> entries_;
    std::uint64_t id_;
};

PollingFileDescriptorMonitor::PollingFileDescriptorMonitor()
    : entries_(std::make_shared<std::map<std::uint64_t, std::shared_ptr<Entry>>>()) {}

PollingFileDescriptorMonitor::~PollingFileDescriptorMonitor() = default;

std::unique_ptr<FileDescriptorWatch> PollingFileDescriptorMonitor::watchReadable(int fd,
                                                                                 Callback cb) {
    return add(fd, POLLIN, std::move(cb));
}

std::unique_ptr<FileDescriptorWatch> PollingFileDescriptorMonitor::watchWritable(int fd,
                                                                                 Callback cb) {
    return add(fd, POLLOUT, std::move(cb));
}

std::unique_ptr<FileDescriptorWatch> PollingFileDescriptorMonitor::add(int fd, short events,
                                                                       Callback callback) {
    // Ids are not reused, so an id missing from the map during a dispatch means a removed watch
    // and cannot be confused with a newer one.
    const std::uint64_t id = nextId_++;
    (*entries_)[id] = std::make_shared<Entry>(Entry{fd, events, std::move(callback)});
    return std::make_unique<Watch>(entries_, id);
}

int PollingFileDescriptorMonitor::dispatchReady() {
    // A copy, because callbacks may add or remove watches while the loop runs. A watch added by a
    // callback waits for the next dispatch.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Entry>>> snapshot(entries_->begin(),
                                                                           entries_->end());
    int ran = 0;
    for (const auto& [id, entry] : snapshot) {
        if (!entries_->count(id))
            continue; // a callback that ran earlier removed this watch
        pollfd p{entry->fd, entry->events, 0};
        // Polled just before its callback, so data drained by an earlier callback no longer counts
        // as ready. poll also reports hang-ups and errors that were not asked for, and the
        // callback runs for those too; a result of 0 or -1 skips it.
        if (::poll(&p, 1, 0) == 1) {
            auto callback = entry->callback; // the callback may remove its own watch
            callback();
            ++ran;
        }
    }
    return ran;
}

std::size_t PollingFileDescriptorMonitor::watchCount() const {
    return entries_->size();
}

} // namespace stamplet::testing
