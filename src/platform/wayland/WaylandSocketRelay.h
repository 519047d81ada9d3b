#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

namespace stamplet {

// Stands between libwayland and the compositor's socket, so that whatever the compositor sends
// is taken from its socket the moment it arrives and kept in memory until libwayland reads it
// from its end of a socket pair; requests go the other way.
//
// A compositor ends the connection of a client whose socket stays full, and some events come in
// bursts far larger than a socket holds: one event per type of a clipboard offer, and a source
// may offer thousands of types. libwayland reads and decodes a few kilobytes at a time, on the
// main loop, which a busy main thread or a busy machine lets fall behind such a burst.
//
// The main loop moves the bytes itself whenever it is awake (pump()), so that a copy waits for
// no other thread; a thread of the relay's own, which does nothing but move bytes (and the file
// descriptors that travel with them), steps in whenever the main loop is late.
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

    // The compositor's socket, for the main loop to watch (readable: call pump()).
    int compositorFd() const { return compositor_; }

    // Moves what can be moved now, both ways, on the calling thread. False once the relay has
    // ended (the compositor closed and all it sent was handed on, libwayland closed its end, or
    // the bound was passed); libwayland then reads the end of the connection.
    bool pump();

private:
    class OneWay;

    WaylandSocketRelay(int compositor, int clientEnd, int relayEnd, int stop);
    void run();
    bool pumpLocked();
    void end();

    const int compositor_;
    int clientEnd_;
    const int relayEnd_;
    const int stop_; // an eventfd that ends the thread

    // Everything below is shared by the thread and pump(), under mutex_.
    std::mutex mutex_;
    std::unique_ptr<OneWay> events_;   // from the compositor to libwayland
    std::unique_ptr<OneWay> requests_; // from libwayland to the compositor
    bool compositorOpen_ = true;
    bool ended_ = false;

    std::thread thread_;
};

} // namespace stamplet
