#include "core/HoverTooltipController.h"

#include "core/EpochParser.h"
#include "core/SelectionText.h"

#include <utility>

namespace stamplet {

HoverTooltipController::HoverTooltipController(Services services,
                                               std::unique_ptr<TooltipPanel> panel)
    : services_(std::move(services)), panel_(std::move(panel)),
      self_(std::make_shared<HoverTooltipController*>(this)) {}

HoverTooltipController::~HoverTooltipController() {
    stop();
}

template <typename Member> std::function<void()> HoverTooltipController::weakly(Member member) {
    return [weakSelf = std::weak_ptr<HoverTooltipController*>(self_), member] {
        if (auto self = weakSelf.lock())
            ((**self).*member)();
    };
}

void HoverTooltipController::start() {
    // A flag rather than the first token: a platform that refuses one monitor must not get the
    // other three installed twice by a second start.
    if (started_)
        return;
    started_ = true;
    freshness_.reset();
    auto& mouse = services_.mouse;
    const auto up = weakly(&HoverTooltipController::onSelectionPossiblyChanged);
    const auto down = weakly(&HoverTooltipController::onMouseDown);
    mouseUpGlobal_ = mouse.addMonitor(MonitorScope::Global, MouseEventKind::LeftUp, up);
    mouseUpLocal_ = mouse.addMonitor(MonitorScope::Local, MouseEventKind::LeftUp, up);
    mouseDownGlobal_ = mouse.addMonitor(MonitorScope::Global, MouseEventKind::LeftDown, down);
    mouseDownLocal_ = mouse.addMonitor(MonitorScope::Local, MouseEventKind::LeftDown, down);
    services_.selection.setChangeHandler(weakly(&HoverTooltipController::onSelectionChanged));
}

void HoverTooltipController::stop() {
    for (auto* token : {&mouseUpGlobal_, &mouseUpLocal_, &mouseDownGlobal_, &mouseDownLocal_}) {
        if (*token)
            services_.mouse.removeMonitor(**token);
    }
    mouseUpGlobal_.reset();
    mouseUpLocal_.reset();
    mouseDownGlobal_.reset();
    mouseDownLocal_.reset();
    if (started_)
        services_.selection.setChangeHandler({});
    started_ = false;
    lateChangeTimer_.reset();
    freshness_.reset();
    panel_->hide();
}

void HoverTooltipController::onSelectionPossiblyChanged() {
    if (!services_.trust.isTrusted())
        return;
    // Every release gets its own task; pending tasks are neither merged nor withdrawn.
    services_.scheduler.runAfter(selectionReadDelay,
                                 weakly(&HoverTooltipController::runTooltipTask));
}

void HoverTooltipController::onMouseDown() {
    panel_->hide();
    freshness_.mouseDown();
    lateChangeTimer_.reset();
}

void HoverTooltipController::onSelectionChanged() {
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
    lateChangeTimer_ = services_.scheduler.scheduleOnce(SelectionFreshness::lateChangeWindow,
                                                        [weakSelf = std::weak_ptr(self_)] {
                                                            if (auto self = weakSelf.lock())
                                                                (**self).freshness_.stopWaiting();
                                                        });
}

void HoverTooltipController::showSelectionIfTimestamp() {
    const auto text = currentFocusedSelection();
    if (!text)
        return;
    const auto parsed = EpochParser::parse(*text);
    if (!parsed)
        return;
    panel_->show(isoString(*parsed), services_.pointer.position());
}

std::optional<std::string> HoverTooltipController::currentFocusedSelection() {
    const auto selection = services_.selection.selectedText();
    if (!selection)
        return std::nullopt;
    return SelectionText::candidate(*selection);
}

} // namespace stamplet
