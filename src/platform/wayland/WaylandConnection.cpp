/*
 * Connects to the compositor, collects its globals and moves events and requests between the
 * socket and Qt's main loop. open() builds the connection and makes the first roundtrip, which
 * fills globals_; bind() by interface looks there. From then on the socket notifier triggers
 * reads, while the dispatcher's aboutToBlock signal dispatches what is queued and flushes. Errors
 * meet in checkError(), which sets broken_; after that roundtrip(), flush() and both loop handlers
 * return at once.
 */
#include "platform/wayland/WaylandConnection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <wayland-client.h>

namespace stamplet {

std::unique_ptr<WaylandConnection> WaylandConnection::open() {
    // With neither variable set, wl_display_connect(nullptr) would still try the default socket
    // name, wayland-0.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return nullptr;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    if (!connection->roundtrip())
        return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : display_(display) {
    // Static because libwayland keeps the pointer to the listener. No global arrives here: that
    // takes a dispatch, which open() gets from its roundtrip.
    static const wl_registry_listener listener = {&WaylandConnection::onGlobal,
                                                  &WaylandConnection::onGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);

    notifier_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WaylandConnection::readAndDispatch);
    // Requests made anywhere during an iteration of the loop (a read, a copy) go out before it
    // sleeps, and events another reader queued get dispatched.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &WaylandConnection::dispatchPendingAndFlush);
}

WaylandConnection::~WaylandConnection() {
    // The notifier goes while its descriptor is still open. Left to QObject's cleanup of children,
    // it would outlive wl_display_disconnect(), which closes the socket.
    delete notifier_;
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

std::optional<WaylandConnection::Global>
WaylandConnection::global(std::string_view interface) const {
    auto it = std::find_if(globals_.begin(), globals_.end(),
                           [&](const Global& g) { return g.interface == interface; });
    if (it == globals_.end())
        return std::nullopt;
    return *it;
}

void* WaylandConnection::bind(const wl_interface* interface, std::uint32_t minVersion,
                              std::uint32_t maxVersion, std::uint32_t* boundVersion) {
    const auto offered = global(interface->name);
    if (!offered || offered->version < minVersion)
        return nullptr;
    return bind(*offered, interface, maxVersion, boundVersion);
}

void* WaylandConnection::bind(const Global& global, const wl_interface* interface,
                              std::uint32_t maxVersion, std::uint32_t* boundVersion) {
    // Offered at 9, maxVersion 5 and a protocol header at 7 give 5. Going above any of the three
    // would bring a protocol error or events the listeners do not cover.
    const std::uint32_t version =
        std::min({global.version, maxVersion, static_cast<std::uint32_t>(interface->version)});
    if (boundVersion)
        *boundVersion = version;
    return wl_registry_bind(registry_, global.name, interface, version);
}

bool WaylandConnection::roundtrip() {
    if (broken_)
        return false;
    const bool ok = wl_display_roundtrip(display_) >= 0;
    checkError();
    return ok && !broken_;
}

void WaylandConnection::flush() {
    if (broken_)
        return;
    // EAGAIN: the socket is full; what is left goes out with the next flush before the loop
    // sleeps again.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN)
        checkError();
}

void WaylandConnection::readAndDispatch() {
    if (broken_)
        return;
    // Events already queued must be dispatched before a read may be prepared.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0)
            return checkError();
    }
    // The notifier said the socket is readable, so this does not wait.
    if (wl_display_read_events(display_) < 0)
        return checkError();
    // Reading only put the events in the queue; their listeners run here.
    if (wl_display_dispatch_pending(display_) < 0)
        return checkError();
    flush();
}

void WaylandConnection::dispatchPendingAndFlush() {
    if (broken_)
        return;
    if (wl_display_dispatch_pending(display_) < 0)
        return checkError();
    flush();
}

void WaylandConnection::checkError() {
    if (broken_ || wl_display_get_error(display_) == 0)
        return;
    broken_ = true;
    // A closed socket stays readable, so an enabled notifier would fire on every turn of the loop.
    notifier_->setEnabled(false);
    Q_EMIT connectionLost();
}

// Here name is the compositor's number for the global. The interface string lives only as long as
// the event, so Global keeps a copy.
void WaylandConnection::onGlobal(void* data, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    static_cast<WaylandConnection*>(data)->globals_.push_back({name, interface, version});
}

void WaylandConnection::onGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto& globals = static_cast<WaylandConnection*>(data)->globals_;
    globals.erase(std::remove_if(globals.begin(), globals.end(),
                                 [name](const Global& g) { return g.name == name; }),
                  globals.end());
}

} // namespace stamplet
