#pragma once

#include "core/ports/Scheduler.h"
#include "platform/x11/SelectionTransfer.h"

#include <QSocketNotifier>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace stamplet {

class XcbSelectionRequestor;

// The two X11 selections whose text Stamplet reads.
enum class X11Selection { Clipboard, Primary };

// Reads the text of the X11 selections on a connection of our own, without ever waiting for
// their owners: each read asks, and the owner's answers arrive through a socket notifier on the
// main thread (see SelectionTransfer for the steps and the limits). Also reports new owners of
// the selections through XFixes, as the server announces them.
//
// One read at a time per selection: a new read of a selection ends the one in progress, whose
// handler then runs at once with nothing, so every handler still runs exactly once.
class X11SelectionConnection {
public:
    using TextHandler = std::function<void(std::optional<std::string>)>;

    // Connects to the display named by DISPLAY. Without a display the connection is inert:
    // every read answers nothing at once and no change is reported.
    explicit X11SelectionConnection(Scheduler& scheduler);
    ~X11SelectionConnection();

    X11SelectionConnection(const X11SelectionConnection&) = delete;
    X11SelectionConnection& operator=(const X11SelectionConnection&) = delete;

    bool isConnected() const { return connection_ != nullptr; }

    // Reads the selection's text; the handler runs exactly once, now or from the event loop.
    // Reads still running when the connection goes away are dropped without their handlers.
    void readText(X11Selection selection, TextHandler handler);

    // Reports every new owner of the selection (and its loss) through XFixes. Returns false
    // when the server has no XFixes; an empty handler stops the reports.
    bool watchOwner(X11Selection selection, std::function<void()> onChange);

private:
    struct Read;

    void internAtoms();
    void negotiateXFixes();
    xcb_atom_t atomOf(X11Selection selection) const;
    void readEvents();
    void handleEvent(const xcb_generic_event_t& event);
    Read* readOnWindow(xcb_window_t window);
    void discardFinishedReads();
    void disconnect();

    Scheduler& scheduler_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t clipboardAtom_ = 0;
    xcb_atom_t propertyAtom_ = 0;
    SelectionTransfer::Atoms atoms_;
    int xfixesFirstEvent_ = -1;
    std::map<X11Selection, std::function<void()>> ownerWatchers_;
    std::map<X11Selection, std::unique_ptr<Read>> reads_;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Deferred clean-ups hold this weakly, so they do nothing once the connection is gone.
    std::shared_ptr<X11SelectionConnection*> self_;
};

} // namespace stamplet
