#include "platform/wayland/WaylandConnection.h"

#include "platform/wayland/WaylandSocketRelay.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <poll.h>
#include <wayland-client.h>

namespace stamplet {

namespace {

// libwayland reads at most 4 KiB at a time. However much a compositor sends, one wake-up of the
// loop reads no more than this many times, so the rest of the program still gets its turn; the
// notifier wakes the loop again for what is left.
constexpr int kMaxReadsPerWakeup = 1024;

// Waits up to timeoutMs (0: not at all) for the socket to be ready for the events asked for
// (being closed counts as readable); false when it is not, or a signal came first.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd ready{fd, events, 0};
    return ::poll(&ready, 1, timeoutMs) > 0;
}

void ignoreLibwaylandMessage(const char*, va_list) {}

// libwayland prints a line of its own when a connection fails (a protocol error); ours says it
// all in one. Where Qt itself runs on Wayland, its messages are Qt's to route, and stay.
void quietenLibwayland() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        wl_log_set_handler_client(&ignoreLibwaylandMessage);
}

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::open() {
    quietenLibwayland();
    std::unique_ptr<WaylandSocketRelay> relay;
    wl_display* display = nullptr;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        relay = WaylandSocketRelay::connectToCompositor();
        if (!relay)
            return nullptr;
        display = wl_display_connect_to_fd(relay->takeClientEnd());
    } else if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        // A socket handed over by whoever started us, which libwayland takes as it is.
        display = wl_display_connect(nullptr);
    }
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display, std::move(relay)));
    if (!connection->roundtrip())
        return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display, std::unique_ptr<WaylandSocketRelay> relay)
    : display_(display), relay_(std::move(relay)) {
    static const wl_registry_listener listener = {&WaylandConnection::onGlobal,
                                                  &WaylandConnection::onGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);

    notifier_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &WaylandConnection::readAndDispatch);
    // The main loop takes the compositor's events itself whenever it is awake, so that they wait
    // for no other thread.
    if (relay_) {
        relayNotifier_ = new QSocketNotifier(relay_->compositorFd(), QSocketNotifier::Read, this);
        connect(relayNotifier_, &QSocketNotifier::activated, this,
                &WaylandConnection::readAndDispatch);
    }
    writeNotifier_ = new QSocketNotifier(wl_display_get_fd(display_), QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &WaylandConnection::flush);
    // Requests made anywhere during an iteration of the loop (a read, a copy) go out before it
    // sleeps, and events another reader queued get dispatched.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &WaylandConnection::dispatchPendingAndFlush);
}

WaylandConnection::~WaylandConnection() {
    delete notifier_;
    delete writeNotifier_;
    delete relayNotifier_;
    for (wl_callback* ping : pings_)
        wl_callback_destroy(ping);
    if (registry_)
        wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
    // Then the relay, which ends once libwayland's end is closed.
    relay_.reset();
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
    // wl_display_roundtrip would wait for ever; this waits on the socket with a deadline.
    bool answered = false;
    static const wl_callback_listener listener = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback* callback = wl_display_sync(display_);
    wl_callback_add_listener(callback, &listener, &answered);
    const auto deadline = std::chrono::steady_clock::now() + answerDeadline;
    const int fd = wl_display_get_fd(display_);
    while (!answered && !broken_) {
        if (wl_display_prepare_read(display_) != 0) {
            if (wl_display_dispatch_pending(display_) < 0)
                break;
            continue;
        }
        const bool unsent = wl_display_flush(display_) < 0 && errno == EAGAIN;
        pumpRelay();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !waitFor(fd, static_cast<short>(POLLIN | (unsent ? POLLOUT : 0)),
                                          static_cast<int>(left.count()))) {
            wl_display_cancel_read(display_);
            if (left.count() <= 0)
                break;
            continue;
        }
        if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
            break;
    }
    // Destroyed before `answered` goes out of scope: a late answer finds no listener.
    wl_callback_destroy(callback);
    checkError();
    return answered && !broken_;
}

void WaylandConnection::flush() {
    if (broken_)
        return;
    const bool sent = wl_display_flush(display_) >= 0;
    const bool full = !sent && errno == EAGAIN;
    pumpRelay();
    if (sent || full) {
        // When the socket is full, the rest goes out as soon as it has room.
        writeNotifier_->setEnabled(full);
        return;
    }
    checkError();
}

void WaylandConnection::pumpRelay() {
    if (relay_ && !relay_->pump() && relayNotifier_)
        relayNotifier_->setEnabled(false); // ended: libwayland reads the end of the connection
}

void WaylandConnection::ping() {
    if (broken_)
        return;
    static const wl_callback_listener listener = {&WaylandConnection::onPingAnswered};
    wl_callback* ping = wl_display_sync(display_);
    wl_callback_add_listener(ping, &listener, this);
    pings_.push_back(ping);
}

void WaylandConnection::onPingAnswered(void* data, wl_callback* callback, std::uint32_t) {
    auto& pings = static_cast<WaylandConnection*>(data)->pings_;
    pings.erase(std::remove(pings.begin(), pings.end(), callback), pings.end());
    wl_callback_destroy(callback);
}

void WaylandConnection::readAndDispatch() {
    for (int reads = 0; reads < kMaxReadsPerWakeup && !broken_; ++reads) {
        // What the relay holds goes on as libwayland's end makes room for it.
        pumpRelay();
        if (!readAvailable())
            break;
    }
    flush();
}

bool WaylandConnection::readAvailable() {
    // Events already queued must be dispatched before a read may be prepared.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            checkError();
            return false;
        }
    }
    if (!waitFor(wl_display_get_fd(display_), POLLIN, 0)) {
        wl_display_cancel_read(display_);
        return false;
    }
    // Dispatched at once, so a long burst never piles up in memory either.
    if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
        checkError();
        return false;
    }
    return true;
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
    notifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    if (relayNotifier_)
        relayNotifier_->setEnabled(false);
    Q_EMIT connectionLost();
}

std::string WaylandConnection::failure() const {
    const int error = wl_display_get_error(display_);
    if (error == 0)
        return {};
    if (error != EPROTO)
        return std::strerror(error);
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    return "protocol error " + std::to_string(code) + " on " +
           (interface ? interface->name : "an object already gone");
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
