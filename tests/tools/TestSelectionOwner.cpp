// A selection owner for the end-to-end tests, standing in for a badly behaved or very generous
// application:
//   test_selection_owner clipboard|primary silent
//       takes the selection and never answers a request for it, like a hung application;
//   test_selection_owner clipboard|primary incremental BYTES
//       offers UTF8_STRING text of BYTES digits, sent incrementally (INCR) in 64 KiB
//       increments made on the fly, so that a reader that reads it all really receives it all;
//   test_selection_owner clipboard|primary text TEXT
//       offers TEXT as UTF8_STRING, like any editor;
//   test_selection_owner clipboard|primary targets COUNT TEXT
//       offers TEXT as UTF8_STRING too, but lists COUNT targets: TARGETS, made-up ones, and
//       UTF8_STRING last, like an application offering every format it knows.
// Prints "owning MICROSECONDS" once it owns the selection, with the wall-clock time (since the
// epoch) just before it asked for it, then one line per request ("request TARGET") and per
// increment sent ("increment"), and ends when another client takes the selection.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/time.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr std::size_t incrementBytes = 65536;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                         &std::free);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply)
        atom = reply->atom;
    return atom;
}

std::string atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr),
        &std::free);
    if (!reply)
        return "?";
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

// COUNT atoms no application knows, interned all at once.
std::vector<xcb_atom_t> madeUpAtoms(xcb_connection_t* connection, long count) {
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (long i = 0; i < count; ++i) {
        const std::string name = "application/x-stamplet-test-" + std::to_string(i);
        cookies.push_back(
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()));
    }
    std::vector<xcb_atom_t> atoms;
    for (const auto& cookie : cookies) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr),
                                             &std::free);
        if (reply)
            atoms.push_back(reply->atom);
    }
    return atoms;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

struct Owner {
    xcb_connection_t* connection;
    xcb_window_t window;
    xcb_atom_t selection;
    xcb_atom_t targets;
    xcb_atom_t utf8String;
    xcb_atom_t incr;
    bool silent;
    std::uint32_t size;
    std::string text; // offered whole when not empty
    std::vector<xcb_atom_t> targetList;
    // The one incremental transfer under way.
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    std::uint32_t sent = 0;

    void answer(const xcb_selection_request_event_t& request) {
        say("request " + atomName(connection, request.target));
        if (silent)
            return;
        xcb_atom_t stored = request.property;
        if (request.target == targets) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(targetList.size()), targetList.data());
        } else if (request.target == utf8String && !text.empty()) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, utf8String, 8,
                                static_cast<std::uint32_t>(text.size()), text.data());
        } else if (request.target == utf8String) {
            // Announce the size and wait for the requestor to delete the property.
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK, &events);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, incr, 32, 1, &size);
            requestor = request.requestor;
            property = request.property;
            sent = 0;
        } else {
            stored = XCB_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = stored;
        xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection);
    }

    void sendNextIncrement(const xcb_property_notify_event_t& notify) {
        if (notify.window != requestor || notify.atom != property ||
            notify.state != XCB_PROPERTY_DELETE)
            return;
        const auto length =
            static_cast<std::uint32_t>(std::min<std::size_t>(incrementBytes, size - sent));
        const std::string digits(length, '7');
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, requestor, property, utf8String, 8,
                            length, digits.data());
        xcb_flush(connection);
        say("increment");
        sent += length;
        if (length == 0)
            requestor = XCB_NONE; // the empty increment ends the transfer
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s clipboard|primary silent|incremental BYTES|text TEXT|targets COUNT "
                     "TEXT\n",
                     argv[0]);
        return 2;
    }
    const bool primary = std::strcmp(argv[1], "primary") == 0;
    const bool silent = std::strcmp(argv[2], "silent") == 0;
    const bool manyTargets = std::strcmp(argv[2], "targets") == 0;
    const bool whole = manyTargets || std::strcmp(argv[2], "text") == 0;
    const int valueArgument = manyTargets ? 4 : 3;
    const std::string value = argc > valueArgument ? argv[valueArgument] : "";
    const auto size =
        static_cast<std::uint32_t>(whole ? value.size() : std::strtoul(value.c_str(), nullptr, 10));
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_atom_t selection = XCB_ATOM_PRIMARY;
    if (!primary)
        selection = internAtom(connection, "CLIPBOARD");
    Owner owner{connection,
                window,
                selection,
                internAtom(connection, "TARGETS"),
                internAtom(connection, "UTF8_STRING"),
                internAtom(connection, "INCR"),
                silent,
                size,
                whole ? value : std::string(),
                {}};
    owner.targetList = {owner.targets};
    if (manyTargets) {
        const long count = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 2;
        const std::vector<xcb_atom_t> madeUp = madeUpAtoms(connection, count - 2);
        owner.targetList.insert(owner.targetList.end(), madeUp.begin(), madeUp.end());
    }
    owner.targetList.push_back(owner.utf8String);
    timeval asked{};
    gettimeofday(&asked, nullptr);
    xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> current(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    if (!current || current->owner != window) {
        std::fprintf(stderr, "cannot take the selection\n");
        return 1;
    }
    say("owning " + std::to_string(static_cast<long long>(asked.tv_sec) * 1000000 + asked.tv_usec));
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST)
            owner.answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
        else if (type == XCB_PROPERTY_NOTIFY)
            owner.sendNextIncrement(*reinterpret_cast<xcb_property_notify_event_t*>(event));
        std::free(event);
        if (type == XCB_SELECTION_CLEAR)
            break;
    }
    xcb_disconnect(connection);
    return 0;
}
