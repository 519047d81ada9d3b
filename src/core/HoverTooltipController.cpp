#include "core/HoverTooltipController.h"

#include "core/EpochParser.h"
#include "core/IsoText.h"
#include "core/SelectionText.h"

#include <utility>

namespace stamplet {

HoverTooltipController::HoverTooltipController(Services services,
                                               std::unique_ptr<TooltipPanel> panel)
    : services_(std::move(services)), panel_(std::move(panel)),
      settle_(services_.scheduler, callbacks_.bind(&HoverTooltipController::onSelectionSettled)) {}

HoverTooltipController::~HoverTooltipController() {
    stop();
}

void HoverTooltipController::start() {
    // A flag rather than the first token: a platform that refuses one monitor must not get the
    // other installed twice by a second start.
    if (started_)
        return;
    started_ = true;
    freshness_.reset();
    auto& mouse = services_.mouse;
    if (services_.rules.releasesVisible)
        mouseUp_ =
            mouse.addMonitor(MouseEventKind::LeftUp,
                             callbacks_.bind(&HoverTooltipController::onSelectionPossiblyChanged));
    mouseDown_ = mouse.addMonitor(MouseEventKind::LeftDown,
                                  callbacks_.bind(&HoverTooltipController::onMouseDown));
    services_.selection.setChangeHandler(
        callbacks_.bind(&HoverTooltipController::onSelectionChanged));
}

void HoverTooltipController::stop() {
    for (auto* token : {&mouseUp_, &mouseDown_}) {
        if (*token)
            services_.mouse.removeMonitor(**token);
        token->reset();
    }
    if (started_)
        services_.selection.setChangeHandler({});
    started_ = false;
    ++gesture_;
    lateChangeTimer_.reset();
    settle_.cancel();
    freshness_.reset();
    hidePanel();
}

void HoverTooltipController::onSelectionPossiblyChanged() {
    // Every release gets its own task; pending tasks are neither merged nor withdrawn.
    services_.scheduler.runAfter(selectionReadDelay,
                                 callbacks_.bind(&HoverTooltipController::runTooltipTask));
}

void HoverTooltipController::onMouseDown() {
    hidePanel();
    ++gesture_;
    freshness_.mouseDown();
    lateChangeTimer_.reset();
    settle_.cancel();
}

void HoverTooltipController::onSelectionChanged() {
    if (services_.rules.hideOnSelectionChange)
        hidePanel();
    if (!services_.rules.releasesVisible) {
        // A read still under way is for a selection that is gone.
        ++gesture_;
        settle_.selectionChanged();
        return;
    }
    if (!freshness_.selectionChanged())
        return;
    lateChangeTimer_.reset();
    if (started_ && services_.tooltipEnabled())
        showSelectionIfTimestamp();
}

void HoverTooltipController::runTooltipTask() {
    // A task still pending when watching stopped must not show a tooltip that no mouse-down
    // monitor would hide any more.
    if (!started_)
        return;
    if (!services_.tooltipEnabled())
        return;
    if (!freshness_.changedSinceMouseDown()) {
        waitForLateChange();
        return;
    }
    showSelectionIfTimestamp();
}

void HoverTooltipController::waitForLateChange() {
    freshness_.startWaiting();
    lateChangeTimer_ = services_.scheduler.scheduleOnce(
        SelectionFreshness::lateChangeWindow,
        callbacks_.bind([](HoverTooltipController& c) { c.freshness_.stopWaiting(); }));
}

void HoverTooltipController::showSelectionIfTimestamp() {
    services_.selection.readSelectedText(callbacks_.bind(
        [gesture = gesture_](HoverTooltipController& c, std::optional<std::string> selection) {
            c.selectionRead(gesture, selection);
        }));
}

void HoverTooltipController::selectionRead(std::uint64_t gesture,
                                           const std::optional<std::string>& selection) {
    // A press since the read was asked for has hidden the tooltip for good; an answer that comes
    // after it must not bring it back where no later press would hide it.
    if (!started_ || gesture != gesture_ || !selection)
        return;
    const auto text = SelectionText::candidate(*selection);
    if (!text)
        return;
    const auto parsed = EpochParser::parse(*text);
    if (!parsed)
        return;
    showPanel(services_.textOf ? services_.textOf(*parsed) : isoString(*parsed));
}

void HoverTooltipController::onSelectionSettled() {
    if (started_ && services_.tooltipEnabled())
        showSelectionIfTimestamp();
}

void HoverTooltipController::showPanel(const std::string& text) {
    // Some desktops answer only after a round trip to the compositor.
    services_.pointer.locate(
        callbacks_.bind([gesture = gesture_, showing = showing_,
                         text](HoverTooltipController& c, std::optional<ScreenPoint> where) {
            c.pointerLocated(gesture, showing, text, where);
        }));
}

void HoverTooltipController::pointerLocated(std::uint64_t gesture, std::uint64_t showing,
                                            const std::string& text,
                                            std::optional<ScreenPoint> where) {
    // Whatever hid the pill or ended the gesture while the position was on its way has the last
    // word; and a pill away from the pointer would show nothing the user asked about.
    if (!started_ || gesture != gesture_ || showing != showing_ || !where)
        return;
    panel_->show(text, *where);
    if (services_.rules.hideAfter)
        hideTimer_ = services_.scheduler.scheduleOnce(
            *services_.rules.hideAfter, callbacks_.bind(&HoverTooltipController::hidePanel));
}

void HoverTooltipController::hidePanel() {
    ++showing_;
    hideTimer_.reset();
    panel_->hide();
}

} // namespace stamplet
