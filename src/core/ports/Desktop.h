#pragma once

#include "core/TooltipSessionRules.h"
#include "core/ports/Clipboard.h"
#include "core/ports/LoginItem.h"
#include "core/ports/MouseMonitor.h"
#include "core/ports/PointerLocator.h"
#include "core/ports/Scheduler.h"
#include "core/ports/SelectionReader.h"
#include "core/ports/StatusItem.h"
#include "core/ports/SystemLog.h"
#include "core/ports/Translator.h"

#include <functional>
#include <memory>
#include <string>

namespace stamplet {

// Whether the selection tooltip can work in a session: it needs to see left-button presses and
// releases anywhere, the pointer and the selection. Decided once when the desktop is made.
struct SelectionTooltipSupport {
    bool available = false;
    // When not available: one line for standard error that says what is missing, in English.
    std::string reason;
    // What the session shows of the mouse, and so what ends a selection and hides the pill.
    TooltipSessionRules rules = TooltipSessionRules::x11();
    // When not available: the reason in short, for the settings window, to be translated.
    TranslatableText notice{nullptr, nullptr};
};

// One desktop session type (X11 today), handing out the port realisations that work in it. The
// program is wired only through this interface; each backend folder under src/platform
// realises it once. Everything it hands out lives as long as the desktop.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual Scheduler& scheduler() = 0;
    virtual Clipboard& clipboard() = 0;
    virtual SelectionReader& selectionReader() = 0;
    virtual MouseMonitor& mouseMonitor() = 0;
    virtual PointerLocator& pointerLocator() = 0;
    virtual LoginItem& loginItem() = 0;
    virtual SystemLog& systemLog() = 0;

    // The tray item; made once, when the event loop runs.
    virtual std::unique_ptr<StatusItem> makeStatusItem() = 0;

    virtual SelectionTooltipSupport selectionTooltipSupport() const = 0;

    // While the selection tooltip waits for something the user sets up once (GNOME Shell's
    // extension to enable), one short line that says what to do, in the user's language; empty
    // otherwise. Unlike the
    // support above, this changes while the program runs, and the handler is called when it may
    // have.
    virtual std::string selectionTooltipSetupHint() const { return {}; }
    virtual void setSelectionTooltipSetupHandler(std::function<void()> /*handler*/) {}
};

} // namespace stamplet
