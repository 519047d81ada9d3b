/*
 * Opens a short-lived connection of its own, lists the compositor's globals in one roundtrip and
 * notes whether either data-control manager is among them. Nothing of the connection outlives
 * probe().
 */
#include "platform/wayland/WaylandDisplayProbe.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <wayland-client.h>

namespace stamplet {

namespace {

void onGlobal(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
    auto* result = static_cast<WaylandDisplayProbe::Result*>(data);
    if (std::strcmp(interface, "ext_data_control_manager_v1") == 0 ||
        std::strcmp(interface, "zwlr_data_control_manager_v1") == 0)
        result->dataControl = true;
}

// Has to exist although it does nothing: libwayland aborts when an event meets a null listener
// entry.
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener kListener = {&onGlobal, &onGlobalRemove};

} // namespace

WaylandDisplayProbe::Result WaylandDisplayProbe::probe() {
    Result result;
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        return result;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return result;
    wl_registry* registry = wl_display_get_registry(display);
    // The listener writes into the local result, which is sound because the display is
    // disconnected before probe() returns.
    wl_registry_add_listener(registry, &kListener, &result);
    result.connected = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return result;
}

} // namespace stamplet
