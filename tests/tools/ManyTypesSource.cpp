// A clipboard source with a great many MIME types, which no ordinary tool offers: through the
// compositor's wlr data-control it takes the clipboard with COUNT types, all made up except the
// last, "text/plain;charset=utf-8", for which it serves TEXT. The compositor then sends every
// data-control client one event per type in a single burst. Prints "ready" on standard output once
// the compositor has the selection (with the number of attempts that took: see main), and exits
// when another client takes the clipboard. Usage:
//   many_types_source COUNT TEXT
#include "platform/wayland/WaylandSocketRelay.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <wayland-client.h>

namespace {

constexpr const char* kTextType = "text/plain;charset=utf-8";

struct State {
    wl_seat* seat = nullptr;
    zwlr_data_control_manager_v1* manager = nullptr;
    std::string text;
    bool cancelled = false;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    auto* state = static_cast<State*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !state->seat)
        state->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        state->manager = static_cast<zwlr_data_control_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

void onSend(void* data, zwlr_data_control_source_v1*, const char* mimeType, std::int32_t fd) {
    const auto* state = static_cast<State*>(data);
    if (std::strcmp(mimeType, kTextType) == 0) {
        const char* bytes = state->text.data();
        std::size_t left = state->text.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, bytes, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            bytes += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    ::close(fd);
}

void onCancelled(void* data, zwlr_data_control_source_v1*) {
    static_cast<State*>(data)->cancelled = true;
}

// Sends what is buffered, waiting while the socket is full: a request that finds the buffer
// full while the socket is too would end the connection.
bool flushAll(wl_display* display) {
    while (wl_display_flush(display) < 0) {
        if (errno != EAGAIN)
            return false;
        pollfd out{wl_display_get_fd(display), POLLOUT, 0};
        ::poll(&out, 1, -1);
    }
    return true;
}

struct Offering {
    std::unique_ptr<stamplet::WaylandSocketRelay> relay;
    wl_display* display = nullptr;
    zwlr_data_control_device_v1* device = nullptr;
    zwlr_data_control_source_v1* source = nullptr;
};

enum class Outcome { Owned, ConnectionEnded, Impossible };

// Takes the clipboard with the types on a new connection.
Outcome offer(State& state, long count, Offering& offering) {
    // Through Stamplet's relay, which keeps up with the burst that this client's own device gets.
    offering.relay = stamplet::WaylandSocketRelay::connectToCompositor();
    wl_display* display =
        offering.relay ? wl_display_connect_to_fd(offering.relay->takeClientEnd()) : nullptr;
    if (!display) {
        std::fprintf(stderr, "many_types_source: no Wayland compositor\n");
        return Outcome::Impossible;
    }
    offering.display = display;
    static const wl_registry_listener registryListener = {&onGlobal, &onGlobalRemove};
    state.seat = nullptr;
    state.manager = nullptr;
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &state);
    wl_display_roundtrip(display);
    if (!state.manager || !state.seat) {
        std::fprintf(stderr, "many_types_source: the compositor offers no wlr data-control\n");
        return Outcome::Impossible;
    }
    offering.device = zwlr_data_control_manager_v1_get_data_device(state.manager, state.seat);
    offering.source = zwlr_data_control_manager_v1_create_data_source(state.manager);
    static const zwlr_data_control_source_v1_listener sourceListener = {&onSend, &onCancelled};
    zwlr_data_control_source_v1_add_listener(offering.source, &sourceListener, &state);
    for (long i = 1; i < count; ++i) {
        const std::string type = "application/x-stamplet-test-" + std::to_string(i);
        zwlr_data_control_source_v1_offer(offering.source, type.c_str());
        if (i % 64 == 0 && !flushAll(display))
            return Outcome::ConnectionEnded;
    }
    zwlr_data_control_source_v1_offer(offering.source, kTextType);
    zwlr_data_control_device_v1_set_selection(offering.device, offering.source);
    const bool owned = flushAll(display) && wl_display_roundtrip(display) >= 0;
    return owned ? Outcome::Owned : Outcome::ConnectionEnded;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s COUNT TEXT\n", argv[0]);
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    if (count < 1) {
        std::fprintf(stderr, "many_types_source: COUNT must be at least 1\n");
        return 2;
    }
    State state;
    state.text = argv[2];
    // The compositor announces the new selection to this client's device too, in the same
    // burst; should it end this connection all the same, the clipboard is taken again.
    Offering offering;
    int attempts = 1;
    for (Outcome outcome; (outcome = offer(state, count, offering)) != Outcome::Owned; ++attempts) {
        if (outcome == Outcome::Impossible || attempts == 20)
            return 1;
        wl_display_disconnect(offering.display);
        offering = Offering{};
    }
    std::printf("ready after %d attempts\n", attempts);
    std::fflush(stdout);

    while (!state.cancelled && wl_display_dispatch(offering.display) >= 0) {
    }
    zwlr_data_control_source_v1_destroy(offering.source);
    zwlr_data_control_device_v1_destroy(offering.device);
    wl_display_disconnect(offering.display);
    return state.cancelled ? 0 : 1;
}
