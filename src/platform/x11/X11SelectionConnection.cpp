/*
 * Runs selection reads over a separate xcb connection, with each request sent from here and each
 * answer matched back to its read by window. The constructor connects, interns the atoms and
 * announces XFixes, and then a socket notifier drives readEvents, which hands events to the
 * transfer they belong to or to an owner watcher. A read sits in reads_ under its selection from
 * just before it starts until it is replaced or found finished. A null connection_ marks the inert
 * state, and a negative xfixesFirstEvent_ means that owner reports are unavailable.
 */
#include "platform/x11/X11SelectionConnection.h"

#include "core/PasswordManagerHint.h"
#include "platform/x11/XcbSelectionRequestor.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>
#include <xcb/xfixes.h>

namespace stamplet {

// The transfer works through a reference to the requestor. Members are destroyed in reverse order,
// so the transfer has to stay declared after it.
struct X11SelectionConnection::Read {
    std::unique_ptr<XcbSelectionRequestor> requestor;
    std::unique_ptr<SelectionTransfer> transfer;
};

namespace {

using Reply = std::unique_ptr<void, decltype(&std::free)>;

} // namespace

X11SelectionConnection::X11SelectionConnection(Scheduler& scheduler)
    : scheduler_(scheduler), self_(std::make_shared<X11SelectionConnection*>(this)) {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for, and the failed object still has to be released.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The setup lists the screens in order, so screen 0 takes no step and screen 1 takes one. The
    // root found here is the parent of the requestor windows and the window on which owner changes
    // are selected.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    internAtoms();
    negotiateXFixes();
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

X11SelectionConnection::~X11SelectionConnection() {
    *self_ = nullptr;
    // The shared pointer was emptied first, so a clean-up still waiting in the scheduler finds no
    // connection to work on.
    disconnect();
}

// The order matters: the notifier stops watching the descriptor before xcb closes it, and the
// reads in reads_ go while the connection is open, because a requestor's destructor still sends a
// request on it.
void X11SelectionConnection::disconnect() {
    notifier_.reset();
    reads_.clear();
    if (connection_)
        xcb_disconnect(connection_);
    connection_ = nullptr;
}

void X11SelectionConnection::internAtoms() {
    // The positions count: the assignments at the end of this method pick the atoms by index, so a
    // new or moved name needs those indexes changed too.
    const std::array<std::string_view, 9> names = {"CLIPBOARD",
                                                   "STAMPLET_SELECTION",
                                                   "TARGETS",
                                                   "INCR",
                                                   "UTF8_STRING",
                                                   "text/plain;charset=utf-8",
                                                   "text/plain",
                                                   "STRING",
                                                   PasswordManagerHint::mimeType};
    // All requests go out before the first reply is awaited: one round trip in all.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto name : names)
        cookies.push_back(
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()));
    std::array<xcb_atom_t, names.size()> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Reply reply(xcb_intern_atom_reply(connection_, cookies[i], nullptr), &std::free);
        // A failed reply leaves 0 in its place, which is the X11 value for no atom.
        if (reply)
            atoms[i] = static_cast<xcb_intern_atom_reply_t*>(reply.get())->atom;
    }
    clipboardAtom_ = atoms[0];
    propertyAtom_ = atoms[1];
    atoms_ = {atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7], atoms[8]};
}

void X11SelectionConnection::negotiateXFixes() {
    // This reply belongs to xcb's own cache, so unlike the others it is not wrapped in Reply and
    // must not be freed.
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (!extension || !extension->present)
        return;
    // Selection notification came with version 1; the version must be announced first.
    Reply reply(xcb_xfixes_query_version_reply(
                    connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr),
                &std::free);
    if (!reply || static_cast<xcb_xfixes_query_version_reply_t*>(reply.get())->major_version < 1)
        return;
    // Extension event numbers are assigned by the server, so events are recognised by their offset
    // from this base. Every earlier return leaves it at -1, which makes watchOwner answer false.
    xfixesFirstEvent_ = extension->first_event;
}

xcb_atom_t X11SelectionConnection::atomOf(X11Selection selection) const {
    if (selection == X11Selection::Clipboard)
        return clipboardAtom_;
    // PRIMARY is one of the atoms predefined by the protocol and needs no interning, unlike
    // CLIPBOARD.
    return XCB_ATOM_PRIMARY;
}

bool X11SelectionConnection::watchOwner(X11Selection selection, std::function<void()> onChange) {
    if (!connection_ || xfixesFirstEvent_ < 0)
        return false;
    // Noted before the move, which leaves onChange in no state to be tested.
    const bool wanted = static_cast<bool>(onChange);
    ownerWatchers_[selection] = std::move(onChange);
    // A mask of 0 withdraws the selection of events. The three bits cover a new owner, the owner's
    // window being destroyed and the owner's client closing, so a loss is reported as well as a
    // change.
    std::uint32_t mask = 0;
    if (wanted)
        mask = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
               XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
               XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
    xcb_xfixes_select_selection_input(connection_, root_, atomOf(selection), mask);
    // No reply is awaited here, so without the flush the request could stay in xcb's output
    // buffer.
    xcb_flush(connection_);
    return true;
}

void X11SelectionConnection::readText(X11Selection selection, TextHandler handler) {
    // A read in progress ends with nothing. Its handler may start yet another read of the
    // selection, which this one then replaces in turn.
    for (auto it = reads_.find(selection); it != reads_.end(); it = reads_.find(selection)) {
        // The old read leaves the map before its handler runs. Were it still there, a handler that
        // calls readText again would find the same read and abandon it a second time.
        auto old = std::move(it->second);
        reads_.erase(it);
        old->transfer->abandon();
    }
    if (!connection_) {
        handler(std::nullopt);
        return;
    }
    auto read = std::make_unique<Read>();
    read->requestor = std::make_unique<XcbSelectionRequestor>(connection_, root_, atomOf(selection),
                                                              propertyAtom_);
    std::weak_ptr<X11SelectionConnection*> weak = self_;
    read->transfer = std::make_unique<SelectionTransfer>(
        *read->requestor, atoms_, scheduler_,
        [weak, handler = std::move(handler)](std::optional<std::string> text) {
            // The read's window goes once the handler has run, outside the transfer's own call.
            if (const auto self = weak.lock(); self && *self)
                (*self)->scheduler_.runAfter(std::chrono::milliseconds(0), [weak] {
                    if (const auto later = weak.lock(); later && *later)
                        (*later)->discardFinishedReads();
                });
            handler(std::move(text));
        });
    // The reference stays good after the move, since only the pointer changes hands and not the
    // Read. The read is entered in the map before it starts so that readOnWindow can find it when
    // the answers come.
    Read& started = *read;
    reads_[selection] = std::move(read);
    started.transfer->start();
}

void X11SelectionConnection::readEvents() {
    // xcb may already hold events it read while waiting for a reply, which the socket notifier
    // cannot see; polling drains both its queue and the socket.
    while (connection_) {
        Reply event(xcb_poll_for_event(connection_), &std::free);
        if (!event)
            break;
        handleEvent(*static_cast<xcb_generic_event_t*>(event.get()));
    }
    if (connection_ && xcb_connection_has_error(connection_)) {
        // The server went away: end the reads in progress with nothing, and stay inert.
        auto reads = std::move(reads_);
        // The map was emptied into a local one first, so a handler that starts a new read does not
        // change the map being walked here.
        for (auto& [selection, read] : reads)
            read->transfer->abandon();
        disconnect();
        return;
    }
    discardFinishedReads();
}

void X11SelectionConnection::handleEvent(const xcb_generic_event_t& event) {
    // The top bit marks an event sent by another client, which is how a selection owner delivers
    // its answer. SelectionNotify is 31 and arrives from an owner as 159; 159 & 0x7f gives 31
    // again.
    const int type = event.response_type & 0x7f;
    if (type == XCB_SELECTION_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        // An owner that cannot convert to the target answers with no property, which is passed on
        // as false.
        if (Read* read = readOnWindow(notify.requestor))
            read->transfer->onConversionAnswered(notify.target, notify.property != XCB_NONE);
        return;
    }
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        // Deleting the property raises this event too, with another state; new values alone mean
        // that there is data to fetch.
        if (notify.state != XCB_PROPERTY_NEW_VALUE || notify.atom != propertyAtom_)
            return;
        if (Read* read = readOnWindow(notify.window))
            read->transfer->onPropertyNewValue();
        return;
    }
    if (xfixesFirstEvent_ >= 0 && type == xfixesFirstEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        X11Selection selection = X11Selection::Clipboard;
        if (notify.selection == XCB_ATOM_PRIMARY)
            selection = X11Selection::Primary;
        // Whatever is not PRIMARY was taken for the clipboard above, so this comparison drops a
        // notice about some third selection.
        if (notify.selection != atomOf(selection))
            return;
        const auto it = ownerWatchers_.find(selection);
        if (it != ownerWatchers_.end() && it->second) {
            // Called through a copy, because the handler may call watchOwner and so replace the
            // stored function while it runs.
            const auto handler = it->second;
            handler();
        }
    }
    // Errors (a window of a read already given up, for instance) need no answer.
}

X11SelectionConnection::Read* X11SelectionConnection::readOnWindow(xcb_window_t window) {
    for (auto& [selection, read] : reads_) {
        if (read->requestor->window() == window)
            return read.get();
    }
    return nullptr; // a late answer to a read that ended
}

// Goes by the transfer's own state, so it is harmless to call at any time outside a transfer's
// call: reads under way stay. Both the event loop and the posted clean-up use it.
void X11SelectionConnection::discardFinishedReads() {
    for (auto it = reads_.begin(); it != reads_.end();) {
        if (it->second->transfer->isFinished())
            it = reads_.erase(it);
        else
            ++it;
    }
}

} // namespace stamplet
