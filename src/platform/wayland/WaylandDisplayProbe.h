#pragma once

namespace stamplet {

// What the Wayland compositor named by WAYLAND_DISPLAY offers, checked before Qt starts: the
// choice of backend and of Qt's platform plugin depends on it.
class WaylandDisplayProbe {
public:
    struct Result {
        bool connected = false;
        // ext_data_control_manager_v1 or zwlr_data_control_manager_v1 is offered.
        bool dataControl = false;
    };

    static Result probe();
};

} // namespace stamplet
