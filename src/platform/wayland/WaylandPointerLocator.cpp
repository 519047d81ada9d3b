/*
 * Finds the pointer by covering every output with a transparent layer-shell surface and waiting
 * for the compositor to say which one the pointer entered. locate() queues the handler and
 * startProbes() opens one probe per output; each configure event then attaches a buffer, which
 * maps the surface. The enter event, added to the output's position, gives the answer; a deadline
 * or the loss of the last surface gives nullopt. All these ends go through answer(), which removes
 * the surfaces before it calls the handlers. The seat's capability events keep pointer_ current
 * between questions.
 */
#include "platform/wayland/WaylandPointerLocator.h"

#include "platform/wayland/WaylandConnection.h"
#include "viewporter-client.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <wayland-client.h>

namespace stamplet {

namespace {

constexpr std::uint32_t kAllEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

// The versions whose events the listeners below cover.
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kOutputVersion = 3;
constexpr std::uint32_t kOutputManagerVersion = 3;

// A zero-filled (fully transparent) ARGB buffer, from an anonymous shared file.
wl_buffer* makeTransparentBuffer(wl_shm* shm, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    const std::int32_t stride = width * 4;
    // The protocol carries the pool size as a signed 32-bit number. A 3840x2160 buffer has a
    // stride of 15360 and takes 33177600 bytes, well within it.
    const auto size = static_cast<off_t>(stride) * height;
    if (size > INT32_MAX)
        return nullptr;
    const int fd = ::memfd_create("stamplet-pointer", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    wl_buffer* buffer = nullptr;
    // Growing the empty file fills it with zeros, which is transparent in ARGB, so it need not be
    // mapped or written.
    if (::ftruncate(fd, size) == 0) {
        // libwayland duplicates the descriptor when it queues this request, so ours can be closed
        // before anything is flushed. The buffer likewise keeps the memory alive after its pool is
        // destroyed.
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
    }
    ::close(fd);
    return buffer;
}

} // namespace

std::unique_ptr<WaylandPointerLocator> WaylandPointerLocator::create(WaylandConnection& connection,
                                                                     Scheduler& scheduler) {
    // Checked first, so that nothing is bound on a compositor without layer-shell.
    if (!connection.global(zwlr_layer_shell_v1_interface.name))
        return nullptr;
    Globals globals;
    globals.compositor =
        static_cast<wl_compositor*>(connection.bind(&wl_compositor_interface, 1, 4));
    globals.shm = static_cast<wl_shm*>(connection.bind(&wl_shm_interface, 1, 1));
    globals.layerShell = static_cast<zwlr_layer_shell_v1*>(
        connection.bind(&zwlr_layer_shell_v1_interface, 1, 4, &globals.layerShellVersion));
    std::uint32_t seatVersion = 0;
    globals.seat =
        static_cast<wl_seat*>(connection.bind(&wl_seat_interface, 1, kSeatVersion, &seatVersion));
    globals.viewporter =
        static_cast<wp_viewporter*>(connection.bind(&wp_viewporter_interface, 1, 1));
    globals.outputManager = static_cast<zxdg_output_manager_v1*>(
        connection.bind(&zxdg_output_manager_v1_interface, 1, kOutputManagerVersion));
    // Built even when a bind failed, so that one destructor handles every mix of bound and null
    // globals. The viewporter and the output manager may be missing; the other four are required.
    std::unique_ptr<WaylandPointerLocator> locator(
        new WaylandPointerLocator(connection, scheduler, globals));
    // Early enough for onCapabilities(), which needs it: the constructor only flushes, and seat
    // events are dispatched later.
    locator->seatVersion_ = seatVersion;
    if (!globals.compositor || !globals.shm || !globals.layerShell || !globals.seat)
        return nullptr; // the destructor lets go of what was bound
    return locator;
}

WaylandPointerLocator::WaylandPointerLocator(WaylandConnection& connection, Scheduler& scheduler,
                                             Globals globals)
    : connection_(connection), scheduler_(scheduler), globals_(globals) {
    // The seat is null when create() could not bind it. Until its capabilities have been
    // dispatched pointer_ stays null, and locate() answers nullopt.
    if (globals_.seat) {
        static const wl_seat_listener seatListener = {&WaylandPointerLocator::onCapabilities,
                                                      [](void*, wl_seat*, const char*) {}};
        wl_seat_add_listener(globals_.seat, &seatListener, this);
    }
    connection_.flush();
}

WaylandPointerLocator::~WaylandPointerLocator() {
    // Handlers still waiting are dropped: their owners are going too.
    waiting_.clear();
    destroyProbes();
    if (pointer_) {
        // Release tells the compositor that the object is gone, but a seat bound below that
        // version does not know the request; there only the local proxy is destroyed. The layer
        // shell below follows the same rule.
        if (seatVersion_ >= WL_POINTER_RELEASE_SINCE_VERSION)
            wl_pointer_release(pointer_);
        else
            wl_pointer_destroy(pointer_);
    }
    if (globals_.seat)
        wl_seat_destroy(globals_.seat);
    if (globals_.outputManager)
        zxdg_output_manager_v1_destroy(globals_.outputManager);
    if (globals_.viewporter)
        wp_viewporter_destroy(globals_.viewporter);
    if (globals_.layerShell) {
        if (globals_.layerShellVersion >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(globals_.layerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals_.layerShell));
    }
    if (globals_.shm)
        wl_shm_destroy(globals_.shm);
    if (globals_.compositor)
        wl_compositor_destroy(globals_.compositor);
    connection_.flush();
}

// The handler runs once, with nullopt on failure. It can run before locate() returns, when no
// probe could be started.
void WaylandPointerLocator::locate(Handler handler) {
    waiting_.push_back(std::move(handler));
    // One question at a time answers everyone who asked while it is open.
    if (!probes_.empty())
        return;
    if (!startProbes())
        answer(std::nullopt);
}

bool WaylandPointerLocator::startProbes() {
    // Without a pointer on the seat (none plugged in) nothing would ever enter.
    if (!pointer_ || connection_.isBroken())
        return false;
    for (const auto& global : connection_.globals()) {
        if (global.interface != wl_output_interface.name)
            continue;
        // The probe's address becomes the listeners' data, so it must not move while later outputs
        // are added; probes_ is a list for which this holds.
        Probe& probe = probes_.emplace_back();
        probe.owner = this;
        // Each question binds the outputs afresh, which makes the compositor send their current
        // positions again.
        probe.output = static_cast<wl_output*>(
            connection_.bind(global, &wl_output_interface, kOutputVersion, &probe.outputVersion));
        startProbe(probe);
    }
    if (probes_.empty())
        return false;
    // Covers a pointer that never enters a surface. No answer can come before the deadline is set,
    // because the probes have only queued requests and events wait for the main loop.
    deadline_ = scheduler_.scheduleOnce(
        answerDeadline,
        callbacks_.bind([](WaylandPointerLocator& self) { self.answer(std::nullopt); }));
    connection_.flush();
    return true;
}

void WaylandPointerLocator::startProbe(Probe& probe) {
    // The output's place in the layout: xdg-output's logical position where offered, which is
    // what the pointer's coordinates are in; else wl_output's own.
    static const wl_output_listener outputListener = {
        [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
           std::int32_t, const char*, const char*, std::int32_t) {
            static_cast<Probe*>(data)->geometryPosition = {x, y};
        },
        [](void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
        [](void*, wl_output*) {},
        [](void*, wl_output*, std::int32_t) {},
        [](void*, wl_output*, const char*) {},
        [](void*, wl_output*, const char*) {}};
    // The position is asked for before the surface exists. Its events therefore arrive ahead of
    // the enter event, which needs a configure and a mapped buffer first.
    wl_output_add_listener(probe.output, &outputListener, &probe);
    if (globals_.outputManager) {
        static const zxdg_output_v1_listener xdgOutputListener = {
            [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
                static_cast<Probe*>(data)->logicalPosition = std::pair{x, y};
            },
            [](void*, zxdg_output_v1*, std::int32_t, std::int32_t) {},
            [](void*, zxdg_output_v1*) {}, [](void*, zxdg_output_v1*, const char*) {},
            [](void*, zxdg_output_v1*, const char*) {}};
        probe.xdgOutput =
            zxdg_output_manager_v1_get_xdg_output(globals_.outputManager, probe.output);
        zxdg_output_v1_add_listener(probe.xdgOutput, &xdgOutputListener, &probe);
    }

    // A transparent surface over the whole output, above every window, that takes no keyboard
    // focus and pushes nothing aside.
    probe.surface = wl_compositor_create_surface(globals_.compositor);
    probe.layerSurface = zwlr_layer_shell_v1_get_layer_surface(
        globals_.layerShell, probe.surface, probe.output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        "stamplet-pointer");
    static const zwlr_layer_surface_v1_listener layerListener = {
        [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
           std::uint32_t height) {
            auto* p = static_cast<Probe*>(data);
            p->owner->configured(*p, serial, width, height);
        },
        [](void* data, zwlr_layer_surface_v1*) {
            auto* p = static_cast<Probe*>(data);
            p->owner->closed(*p);
        }};
    zwlr_layer_surface_v1_add_listener(probe.layerSurface, &layerListener, &probe);
    // No size is set, so the surface must be anchored to opposite edges; the compositor then
    // chooses the size and sends it in the configure event.
    zwlr_layer_surface_v1_set_anchor(probe.layerSurface, kAllEdges);
    // With -1 the surface ignores the space panels reserve. It starts at the output's corner, so
    // surface coordinates are also output coordinates.
    zwlr_layer_surface_v1_set_exclusive_zone(probe.layerSurface, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        probe.layerSurface, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // This first commit must carry no buffer: it asks for the configure event, and attaching one
    // earlier is a protocol error.
    wl_surface_commit(probe.surface);
}

void WaylandPointerLocator::configured(Probe& probe, std::uint32_t serial, std::uint32_t width,
                                       std::uint32_t height) {
    // The acknowledgement must come before the commit that answers this configure, on both paths
    // below.
    zwlr_layer_surface_v1_ack_configure(probe.layerSurface, serial);
    if (probe.buffer) {
        // Already mapped; a new size needs no new content from a surface that lives this short.
        wl_surface_commit(probe.surface);
        return;
    }
    const auto w = static_cast<std::int32_t>(width);
    const auto h = static_cast<std::int32_t>(height);
    // One transparent pixel stretched over the output where the compositor can scale it; else
    // a transparent buffer of the output's size.
    if (globals_.viewporter && w > 0 && h > 0) {
        probe.viewport = wp_viewporter_get_viewport(globals_.viewporter, probe.surface);
        wp_viewport_set_destination(probe.viewport, w, h);
        // On a 2560x1440 output this takes 4 bytes instead of 14745600.
        probe.buffer = makeTransparentBuffer(globals_.shm, 1, 1);
    } else {
        // A width or height of zero also ends up here, gets no buffer and is handled as a closed
        // surface.
        probe.buffer = makeTransparentBuffer(globals_.shm, w, h);
    }
    if (!probe.buffer)
        return closed(probe);
    // The commit with a buffer maps the surface, and only a mapped surface can be entered.
    wl_surface_attach(probe.surface, probe.buffer, 0, 0);
    wl_surface_commit(probe.surface);
    connection_.flush();
}

void WaylandPointerLocator::entered(wl_surface* surface, double x, double y) {
    for (const Probe& probe : probes_) {
        // An enter event for a surface we have just destroyed arrives with a null surface, which
        // must not match a probe.
        if (probe.surface != surface || !surface)
            continue;
        // With the output at (1920, 0), an enter at (100.5, 40) gives (2020.5, 40).
        const auto [left, top] = probe.logicalPosition.value_or(probe.geometryPosition);
        // answer() empties the list this loop walks, hence the return right after it.
        answer(ScreenPoint{left + x, top + y});
        return;
    }
}

// With three outputs, the first two losses each remove one probe and the third answers nullopt.
// The probe is gone when this returns, so callers must not touch it again.
void WaylandPointerLocator::closed(Probe& probe) {
    // An output that cannot take the surface (being unplugged, say) leaves the others to answer.
    if (probes_.size() == 1)
        return answer(std::nullopt);
    destroyProbe(probe);
    // Found by address, since destroyProbe() has already reset its fields.
    probes_.remove_if([&probe](const Probe& p) { return &p == &probe; });
    connection_.flush();
}

void WaylandPointerLocator::answer(std::optional<ScreenPoint> where) {
    // The surfaces go first, so that a handler that asks again starts afresh.
    destroyProbes();
    deadline_.reset();
    // A handler may call locate(), which appends to waiting_; the loop walks a separate list, so
    // the new request waits for its own answer.
    auto handlers = std::move(waiting_);
    waiting_.clear();
    for (auto& handler : handlers)
        handler(where);
}

void WaylandPointerLocator::destroyProbes() {
    for (Probe& probe : probes_)
        destroyProbe(probe);
    probes_.clear();
    // Sent at once, because a mapped surface takes the clicks meant for the windows below it.
    connection_.flush();
}

// Accepts a probe at any stage, since each object is checked for null. The viewport and the layer
// surface go before the surface they belong to, and the xdg-output before its output.
void WaylandPointerLocator::destroyProbe(Probe& probe) {
    if (probe.viewport)
        wp_viewport_destroy(probe.viewport);
    if (probe.layerSurface)
        zwlr_layer_surface_v1_destroy(probe.layerSurface);
    if (probe.surface)
        wl_surface_destroy(probe.surface);
    if (probe.buffer)
        wl_buffer_destroy(probe.buffer);
    if (probe.xdgOutput)
        zxdg_output_v1_destroy(probe.xdgOutput);
    if (probe.output) {
        if (probe.outputVersion >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(probe.output);
        else
            wl_output_destroy(probe.output);
    }
    // Back to the state of a new probe, so a second call finds nothing to destroy.
    probe = Probe{};
}

// Runs whenever the seat's devices change. A repeated event with the pointer still present changes
// nothing. If the pointer is unplugged during a question, no enter event can follow, and the
// question ends at the deadline or with the last surface.
void WaylandPointerLocator::onCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* self = static_cast<WaylandPointerLocator*>(data);
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (hasPointer && !self->pointer_) {
        // Only the enter event is used. The other entries are empty functions because the
        // compositor sends those events too.
        static const wl_pointer_listener pointerListener = {
            &WaylandPointerLocator::onEnter,
            [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
            [](void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
            [](void*, wl_pointer*) {},
            [](void*, wl_pointer*, std::uint32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
            [](void*, wl_pointer*, std::uint32_t, std::int32_t) {}};
        // The pointer inherits the seat's version, which is why seatVersion_ decides how it is let
        // go.
        self->pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(self->pointer_, &pointerListener, self);
    } else if (!hasPointer && self->pointer_) {
        if (self->seatVersion_ >= WL_POINTER_RELEASE_SINCE_VERSION)
            wl_pointer_release(self->pointer_);
        else
            wl_pointer_destroy(self->pointer_);
        self->pointer_ = nullptr;
    }
}

// The coordinates are relative to the surface, in fixed point with 8 fractional bits: a raw 25728
// becomes 100.5.
void WaylandPointerLocator::onEnter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface,
                                    wl_fixed_t x, wl_fixed_t y) {
    static_cast<WaylandPointerLocator*>(data)->entered(surface, wl_fixed_to_double(x),
                                                       wl_fixed_to_double(y));
}

} // namespace stamplet
