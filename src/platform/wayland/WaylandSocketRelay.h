#pragma once

#include <cstddef>
#include <memory>
#include <thread>

namespace stamplet {

// Stands between libwayland and the compositor's socket. A thread of its own takes whatever the
// compositor sends the moment it arrives and keeps it in memory until libwayland, on the main
// loop, reads it from its end of a socket pair; requests go the other way.
//
// A compositor ends the connection of a client whose socket stays full, and some events come in
// bursts far larger than a socket holds: one event per type of a clipboard offer, and a source
// may offer thousands of types. libwayland reads and decodes a few kilobytes at a time, so on a
// busy machine the main loop falls behind such a burst. This thread only moves bytes (and the
// file descriptors that travel with them), so it keeps up.
//
// What is held is bounded: past maxBuffered bytes that libwayland has not taken yet the relay
// ends the connection, as the compositor would have done.
class WaylandSocketRelay {
public:
    static constexpr std::size_t maxBuffered = std::size_t{16} << 20;

    // Connects to the compositor that WAYLAND_DISPLAY names (a socket in XDG_RUNTIME_DIR, or a
    // path); nothing when there is none to connect to.
    static std::unique_ptr<WaylandSocketRelay> connectToCompositor();
    // Relays `compositor`, a connected socket, which it owns from now on; nothing when no socket
    // pair could be made.
    static std::unique_ptr<WaylandSocketRelay> relay(int compositor);
    ~WaylandSocketRelay();

    WaylandSocketRelay(const WaylandSocketRelay&) = delete;
    WaylandSocketRelay& operator=(const WaylandSocketRelay&) = delete;

    // libwayland's end of the socket pair, for wl_display_connect_to_fd; whoever takes it closes
    // it. -1 once taken.
    int takeClientEnd();

private:
    WaylandSocketRelay(int compositor, int clientEnd, int relayEnd, int stop);
    void run();

    int compositor_;
    int clientEnd_;
    int relayEnd_;
    int stop_; // an eventfd that ends the thread
    std::thread thread_;
};

} // namespace stamplet
