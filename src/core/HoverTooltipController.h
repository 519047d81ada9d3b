#pragma once

#include "core/ParsedEpoch.h"
#include "core/SelectionFreshness.h"
#include "core/SelectionSettle.h"
#include "core/TooltipSessionRules.h"
#include "core/WeakCallbacks.h"
#include "core/ports/MouseMonitor.h"
#include "core/ports/PointerLocator.h"
#include "core/ports/Scheduler.h"
#include "core/ports/SelectionReader.h"
#include "core/ports/TooltipPanel.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

// Turns the end of a mouse selection anywhere on the desktop into a tooltip: shortly after each
// left mouse-up it reads the selection and, when it is a recognised timestamp, shows its ISO
// text next to the pointer. The next left mouse-down hides it again.
//
// Where the session hides the mouse buttons from us (see TooltipSessionRules), a selection that
// has settled takes the place of the release, and the pill also goes at the next selection
// change and after a timeout.
class HoverTooltipController {
public:
    // The desktop services the controller watches and reads. All must outlive the controller.
    // They must be able to see the mouse and the selection: whoever starts the controller checks
    // that once.
    struct Services {
        MouseMonitor& mouse;
        SelectionReader& selection;
        PointerLocator& pointer;
        Scheduler& scheduler;
        std::function<bool()> tooltipEnabled; // read afresh before every show
        TooltipSessionRules rules = TooltipSessionRules::x11();
        // The pill's text of a value, asked afresh before every show (it follows the zone
        // chosen); unset, the ISO text in UTC.
        std::function<std::string(const ParsedEpoch&)> textOf = {};
    };

    // The selection is read this long after a mouse-up.
    static constexpr std::chrono::milliseconds selectionReadDelay{30};

    HoverTooltipController(Services services, std::unique_ptr<TooltipPanel> panel);
    ~HoverTooltipController();

    HoverTooltipController(const HoverTooltipController&) = delete;
    HoverTooltipController& operator=(const HoverTooltipController&) = delete;

    // Installs the two mouse monitors and starts following the selection; does nothing when
    // already started.
    void start();
    // Removes the monitors, stops following the selection and hides the tooltip.
    void stop();

    bool isStarted() const { return started_; }

private:
    void onSelectionPossiblyChanged();
    void onMouseDown();
    void onSelectionChanged();
    void runTooltipTask();
    void waitForLateChange();
    void showSelectionIfTimestamp();
    void selectionRead(std::uint64_t gesture, const std::optional<std::string>& selection);
    void onSelectionSettled();
    void showPanel(const std::string& text);
    void pointerLocated(std::uint64_t gesture, std::uint64_t showing, const std::string& text,
                        std::optional<ScreenPoint> where);
    void hidePanel();

    Services services_;
    std::unique_ptr<TooltipPanel> panel_;
    std::optional<MouseMonitor::Token> mouseUp_;
    std::optional<MouseMonitor::Token> mouseDown_;
    bool started_ = false;
    // Moves at every mouse-down and stop, so a selection read that was asked for before then
    // shows nothing when its answer comes.
    std::uint64_t gesture_ = 0;
    // Moves whenever the pill is hidden, so a pill still waiting for the pointer's position when
    // something hid it (a press, a selection change, a stop) is dropped when the position comes.
    std::uint64_t showing_ = 0;
    SelectionFreshness freshness_;
    std::unique_ptr<Timer> lateChangeTimer_;
    // Handlers, tasks and reads hold this weakly, so they do nothing once the controller is gone.
    WeakCallbacks<HoverTooltipController> callbacks_{this};
    // After the callbacks, which they are built from.
    SelectionSettle settle_;
    std::unique_ptr<Timer> hideTimer_;
};

} // namespace stamplet
