#pragma once

#include "core/WeakCallbacks.h"
#include "core/ports/PointerLocator.h"
#include "core/ports/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

struct wl_buffer;
struct wl_compositor;
struct wl_output;
struct wl_pointer;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct wp_viewport;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace stamplet {

class WaylandConnection;

// The pointer position in a wlroots session, where no client is told where the pointer is over
// other clients' windows. Asked, it lays a transparent layer-shell surface over each output, on
// the overlay layer, for a moment: the compositor then says where the pointer entered it, and that
// point plus the output's place in the layout is the answer. The surfaces go as soon as the answer
// is in, or at the deadline with no answer. While a button is held the compositor keeps the
// pointer on the window it was pressed in, so the answer then comes with the release.
class WaylandPointerLocator : public PointerLocator {
public:
    // How long the surfaces may wait for the pointer. The compositor answers within a few
    // milliseconds unless a button is held, and then at the release: an app that updates the
    // selection while the user drags has it settle during a pause before the release, which may
    // take a moment. Not longer, since a click that no motion came before would land on them.
    static constexpr std::chrono::milliseconds answerDeadline{500};

    // Nothing when the compositor offers no layer-shell (or no compositor, shm or seat).
    static std::unique_ptr<WaylandPointerLocator> create(WaylandConnection& connection,
                                                         Scheduler& scheduler);
    ~WaylandPointerLocator() override;

    WaylandPointerLocator(const WaylandPointerLocator&) = delete;
    WaylandPointerLocator& operator=(const WaylandPointerLocator&) = delete;

    void locate(Handler handler) override;

private:
    struct Globals {
        wl_compositor* compositor = nullptr;
        wl_shm* shm = nullptr;
        wl_seat* seat = nullptr;
        zwlr_layer_shell_v1* layerShell = nullptr;
        std::uint32_t layerShellVersion = 0;
        wp_viewporter* viewporter = nullptr;
        zxdg_output_manager_v1* outputManager = nullptr;
    };
    // One output while a question is open, with its place in the layout as the compositor tells
    // it, and the surface laid over it.
    struct Probe {
        WaylandPointerLocator* owner = nullptr;
        wl_output* output = nullptr;
        std::uint32_t outputVersion = 0;
        zxdg_output_v1* xdgOutput = nullptr;
        std::optional<std::pair<std::int32_t, std::int32_t>> logicalPosition;
        std::pair<std::int32_t, std::int32_t> geometryPosition{0, 0};
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layerSurface = nullptr;
        wp_viewport* viewport = nullptr;
        wl_buffer* buffer = nullptr;
    };

    WaylandPointerLocator(WaylandConnection& connection, Scheduler& scheduler, Globals globals);
    bool startProbes();
    void startProbe(Probe& probe);
    void configured(Probe& probe, std::uint32_t serial, std::uint32_t width, std::uint32_t height);
    void entered(wl_surface* surface, double x, double y);
    void closed(Probe& probe);
    void answer(std::optional<ScreenPoint> where);
    void destroyProbes();
    void destroyProbe(Probe& probe);

    static void onCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void onEnter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                        std::int32_t x, std::int32_t y);

    WaylandConnection& connection_;
    Scheduler& scheduler_;
    Globals globals_;
    wl_pointer* pointer_ = nullptr;
    std::uint32_t seatVersion_ = 0;
    std::list<Probe> probes_;
    std::vector<Handler> waiting_;
    std::unique_ptr<Timer> deadline_;
    WeakCallbacks<WaylandPointerLocator> callbacks_{this};
};

} // namespace stamplet
