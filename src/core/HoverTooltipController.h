#pragma once

#include "core/SelectionFreshness.h"
#include "platform/AccessibilityTrust.h"
#include "platform/MouseMonitor.h"
#include "platform/PointerLocator.h"
#include "platform/Scheduler.h"
#include "platform/SelectionReader.h"
#include "platform/TooltipPanel.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

// Turns the end of a mouse selection anywhere on the desktop into a tooltip: shortly after each
// left mouse-up it reads the selection and, when it is a recognised timestamp, shows its ISO
// text next to the pointer. The next left mouse-down hides it again.
class HoverTooltipController {
public:
    // The desktop services the controller watches and reads. All must outlive the controller.
    struct Services {
        MouseMonitor& mouse;
        AccessibilityTrust& trust;
        SelectionReader& selection;
        PointerLocator& pointer;
        Scheduler& scheduler;
        std::function<bool()> tooltipEnabled; // read afresh before every show
    };

    // The selection is read this long after a mouse-up.
    static constexpr std::chrono::milliseconds selectionReadDelay{30};

    HoverTooltipController(Services services, std::unique_ptr<TooltipPanel> panel);
    ~HoverTooltipController();

    HoverTooltipController(const HoverTooltipController&) = delete;
    HoverTooltipController& operator=(const HoverTooltipController&) = delete;

    // Installs the four mouse monitors and starts following the selection; does nothing when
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
    std::optional<std::string> currentFocusedSelection();

    // Handlers and tasks hold this weakly, so they do nothing once the controller is gone.
    template <typename Member> std::function<void()> weakly(Member member);

    Services services_;
    std::unique_ptr<TooltipPanel> panel_;
    std::optional<MouseMonitor::Token> mouseUpGlobal_;
    std::optional<MouseMonitor::Token> mouseUpLocal_;
    std::optional<MouseMonitor::Token> mouseDownGlobal_;
    std::optional<MouseMonitor::Token> mouseDownLocal_;
    bool started_ = false;
    SelectionFreshness freshness_;
    std::unique_ptr<Timer> lateChangeTimer_;
    std::shared_ptr<HoverTooltipController*> self_;
};

} // namespace stamplet
