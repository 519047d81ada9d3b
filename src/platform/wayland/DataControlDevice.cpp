/*
 * Drives either data-control protocol through one class template, with a traits struct supplying
 * each protocol's generated calls. The factory binds a manager and a seat and hands both to the
 * device object, which destroys them at its end. Incoming offers travel from onDataOffer through
 * onOfferType to a selection event, each step feeding the tracker. Outgoing selections live in
 * sources_ from setSelection until the compositor cancels them or the object goes. Listeners hold
 * a raw pointer to the object, so it must be destroyed before the connection it refers to.
 */
#include "platform/wayland/DataControlDevice.h"

#include "ext-data-control-v1-client.h"
#include "platform/wayland/WaylandConnection.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <wayland-client.h>

namespace stamplet {

namespace {

// The two protocols are the same messages under two names. Each traits struct maps the generic
// operations below onto one protocol's generated functions.
#define STAMPLET_DATA_CONTROL_TRAITS(Traits, p, primaryVersion)                                    \
    struct Traits {                                                                                \
        using Manager = p##_manager_v1;                                                            \
        using Device = p##_device_v1;                                                              \
        using Source = p##_source_v1;                                                              \
        using Offer = p##_offer_v1;                                                                \
        using DeviceListener = p##_device_v1_listener;                                             \
        using SourceListener = p##_source_v1_listener;                                             \
        using OfferListener = p##_offer_v1_listener;                                               \
        static constexpr const wl_interface* managerInterface = &p##_manager_v1_interface;         \
        static constexpr std::uint32_t kPrimaryVersion = primaryVersion;                           \
        static Device* getDevice(Manager* m, wl_seat* s) {                                         \
            return p##_manager_v1_get_data_device(m, s);                                           \
        }                                                                                          \
        static Source* createSource(Manager* m) { return p##_manager_v1_create_data_source(m); }   \
        static void destroyManager(Manager* m) { p##_manager_v1_destroy(m); }                      \
        static void addListener(Device* d, const DeviceListener* l, void* data) {                  \
            p##_device_v1_add_listener(d, l, data);                                                \
        }                                                                                          \
        static void setSelection(Device* d, Source* s) { p##_device_v1_set_selection(d, s); }      \
        static void setPrimarySelection(Device* d, Source* s) {                                    \
            p##_device_v1_set_primary_selection(d, s);                                             \
        }                                                                                          \
        static void destroyDevice(Device* d) { p##_device_v1_destroy(d); }                         \
        static void addListener(Source* s, const SourceListener* l, void* data) {                  \
            p##_source_v1_add_listener(s, l, data);                                                \
        }                                                                                          \
        static void offer(Source* s, const char* type) { p##_source_v1_offer(s, type); }           \
        static void destroySource(Source* s) { p##_source_v1_destroy(s); }                         \
        static void addListener(Offer* o, const OfferListener* l, void* data) {                    \
            p##_offer_v1_add_listener(o, l, data);                                                 \
        }                                                                                          \
        static void receive(Offer* o, const char* type, int fd) {                                  \
            p##_offer_v1_receive(o, type, fd);                                                     \
        }                                                                                          \
        static void destroyOffer(Offer* o) { p##_offer_v1_destroy(o); }                            \
    };

// The last argument is the first manager version with a primary selection: a wlr manager bound at
// version 1 serves the clipboard only, while ext serves both from version 1.
STAMPLET_DATA_CONTROL_TRAITS(ExtDataControl, ext_data_control, 1)
STAMPLET_DATA_CONTROL_TRAITS(WlrDataControl, zwlr_data_control, 2)
#undef STAMPLET_DATA_CONTROL_TRAITS

template <typename P> class DataControlDeviceOf : public DataControlDevice {
public:
    DataControlDeviceOf(WaylandConnection& connection, Scheduler& scheduler,
                        typename P::Manager* manager, std::uint32_t managerVersion, wl_seat* seat)
        : DataControlDevice([](DataOfferTracker::Offer offer) {
              // The tracker holds offers as untyped const handles; the casts restore the type that
              // onDataOffer put in.
              P::destroyOffer(
                  const_cast<typename P::Offer*>(static_cast<const typename P::Offer*>(offer)));
          }),
          connection_(connection), scheduler_(scheduler), manager_(manager), seat_(seat),
          hasPrimary_(managerVersion >= P::kPrimaryVersion) {
        device_ = P::getDevice(manager_, seat_);
        P::addListener(device_, &kDeviceListener, this);
        connection_.flush();
    }

    ~DataControlDeviceOf() override {
        // Called here rather than left to the base class, whose tracker is destroyed only after
        // this body has destroyed the manager and flushed.
        offers().releaseAll();
        for (auto& [source, send] : sources_)
            P::destroySource(source);
        // Null once onFinished has destroyed the device; a second destroy would use a freed proxy.
        if (device_)
            P::destroyDevice(device_);
        P::destroyManager(manager_);
        // The seat is bound at version 1, which has no release request, so this frees the client's
        // proxy and sends nothing.
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(seat_));
        connection_.flush();
    }

    std::string_view protocolName() const override { return P::managerInterface->name; }
    bool hasPrimarySelection() const override { return hasPrimary_; }
    bool isFinished() const override { return device_ == nullptr; }

    int receive(DataOfferTracker::Offer offer, const std::string& mimeType) override {
        int fds[2];
        // Close-on-exec matters for the write end above all: a child process that inherited it
        // would hold the pipe open and delay end of file. The caller owns the read end returned
        // below.
        if (!offer || ::pipe2(fds, O_CLOEXEC) != 0)
            return -1;
        P::receive(const_cast<typename P::Offer*>(static_cast<const typename P::Offer*>(offer)),
                   mimeType.c_str(), fds[1]);
        // The request carries a copy of the write end; ours must go, or the read never ends.
        ::close(fds[1]);
        // The offer's owner can write only once the request has left our buffer; a caller waiting
        // on the pipe would otherwise wait for an unsent request.
        connection_.flush();
        return fds[0];
    }

    void setSelection(SelectionKind kind, const std::vector<std::string>& mimeTypes,
                      SendHandler send) override {
        // Returns without calling or keeping `send`. The primary request does not exist below
        // kPrimaryVersion, and sending it there would be a protocol error.
        if (!device_ || (kind == SelectionKind::Primary && !hasPrimary_))
            return;
        typename P::Source* source = P::createSource(manager_);
        P::addListener(source, &kSourceListener, this);
        // Types must be complete before the source is set as a selection; the protocol treats a
        // later offer as an error.
        for (const auto& type : mimeTypes)
            P::offer(source, type.c_str());
        // Several sources can be alive at once: setting the clipboard twice leaves the first one
        // here until its cancelled event arrives.
        sources_[source] = std::move(send);
        if (kind == SelectionKind::Clipboard)
            P::setSelection(device_, source);
        else
            P::setPrimarySelection(device_, source);
        connection_.flush();
    }

private:
    static void onDataOffer(void* data, typename P::Device*, typename P::Offer* offer) {
        auto* self = static_cast<DataControlDeviceOf*>(data);
        P::addListener(offer, &kOfferListener, self);
        self->offers().offerIntroduced(offer);
        // A running timer is not restarted, so the deadline counts from the first unfinished
        // offer: with offers at 0 and 600 ms and no selection event, the ping goes out at 1000 ms.
        if (!self->unfinishedOffer_)
            self->unfinishedOffer_ = self->scheduler_.scheduleOnce(offerCompletionDeadline, [self] {
                self->connection_.ping();
                // Last, because it destroys the timer whose callback is running; it also lets the
                // next offer start a new one.
                self->unfinishedOffer_.reset();
            });
    }
    static void onOfferType(void* data, typename P::Offer* offer, const char* mimeType) {
        static_cast<DataControlDeviceOf*>(data)->offers().offerTypeAnnounced(offer, mimeType);
    }
    static void onSelection(void* data, typename P::Device*, typename P::Offer* offer) {
        auto* self = static_cast<DataControlDeviceOf*>(data);
        // A selection event of either kind stops the shared timer. The offer is null when the
        // selection is empty, and is passed on as such.
        self->unfinishedOffer_.reset();
        self->offers().selectionChanged(SelectionKind::Clipboard, offer);
    }
    static void onPrimarySelection(void* data, typename P::Device*, typename P::Offer* offer) {
        auto* self = static_cast<DataControlDeviceOf*>(data);
        self->unfinishedOffer_.reset();
        self->offers().selectionChanged(SelectionKind::Primary, offer);
    }
    static void onFinished(void* data, typename P::Device* device) {
        auto* self = static_cast<DataControlDeviceOf*>(data);
        // Offers go before their device. Clearing device_ afterwards turns setSelection into a
        // no-op and keeps the destructor from destroying the device again; sources and manager
        // stay until later.
        self->offers().releaseAll();
        P::destroyDevice(device);
        self->device_ = nullptr;
    }
    static void onSend(void* data, typename P::Source* source, const char* mimeType, int32_t fd) {
        auto* self = static_cast<DataControlDeviceOf*>(data);
        auto it = self->sources_.find(source);
        // The event hands us fd, so it must be closed when no handler takes it; the requester then
        // sees end of file instead of waiting.
        if (it == self->sources_.end() || !it->second) {
            ::close(fd);
            return;
        }
        // The handler runs in place inside the map. It may call setSelection, since inserting into
        // a std::map does not move existing entries.
        it->second(mimeType, fd);
    }
    static void onCancelled(void* data, typename P::Source* source) {
        auto* self = static_cast<DataControlDeviceOf*>(data);
        // The entry must go together with the proxy: the destructor would otherwise destroy it
        // twice, and a later source could reuse its address.
        self->sources_.erase(source);
        P::destroySource(source);
    }

    // Entries are positional and follow the event order of the generated struct. The offer and
    // both selection callbacks share one signature, so swapping them would still compile.
    // libwayland keeps the pointer, hence static storage.
    static constexpr typename P::DeviceListener kDeviceListener = {
        &onDataOffer, &onSelection, &onFinished, &onPrimarySelection};
    static constexpr typename P::SourceListener kSourceListener = {&onSend, &onCancelled};
    static constexpr typename P::OfferListener kOfferListener = {&onOfferType};

    WaylandConnection& connection_;
    Scheduler& scheduler_;
    // Runs from an offer until its selection event.
    std::unique_ptr<Timer> unfinishedOffer_;
    typename P::Manager* manager_;
    typename P::Device* device_ = nullptr;
    wl_seat* seat_;
    bool hasPrimary_;
    std::map<typename P::Source*, SendHandler> sources_;
};

template <typename P>
std::unique_ptr<DataControlDevice> createWith(WaylandConnection& connection, Scheduler& scheduler) {
    std::uint32_t version = 0;
    auto* manager = static_cast<typename P::Manager*>(
        connection.bind(P::managerInterface, 1, P::managerInterface->version, &version));
    if (!manager)
        return nullptr;
    auto* seat = static_cast<wl_seat*>(connection.bind(&wl_seat_interface, 1, 1));
    if (!seat) {
        // No device object owns the manager yet, so this path must destroy it.
        P::destroyManager(manager);
        return nullptr;
    }
    return std::make_unique<DataControlDeviceOf<P>>(connection, scheduler, manager, version, seat);
}

} // namespace

std::unique_ptr<DataControlDevice> DataControlDevice::create(WaylandConnection& connection,
                                                             Scheduler& scheduler) {
    // A failed first attempt leaves no manager bound, so the second starts afresh.
    if (auto device = createWith<ExtDataControl>(connection, scheduler))
        return device;
    return createWith<WlrDataControl>(connection, scheduler);
}

} // namespace stamplet
