// Takes the CLIPBOARD (or, with "primary", the PRIMARY selection) and then never answers a
// request for it, like a hung application. Prints "owning" once it owns the selection, and
// keeps it until it is killed or another client takes it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply)
        atom = reply->atom;
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    const bool primary = argc > 1 && std::strcmp(argv[1], "primary") == 0;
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
    xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    if (!owner || owner->owner != window) {
        std::fprintf(stderr, "cannot take the selection\n");
        return 1;
    }
    std::printf("owning\n");
    std::fflush(stdout);
    // Requests for the selection are read and dropped; losing it ends the program.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool lost = (event->response_type & 0x7f) == XCB_SELECTION_CLEAR;
        std::free(event);
        if (lost)
            break;
    }
    xcb_disconnect(connection);
    return 0;
}
