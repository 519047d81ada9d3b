// Pointer and keys for a headless KWin, which has no input devices of its own: it drives the
// seat through KWin's fake input interface (org_kde_kwin_fake_input), which KWin offers only to
// a program named in a .desktop file with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input.
// Commands come on standard input, one a line:
//   move X Y          the pointer to the global position (X, Y)
//   press [right]     the left (or right) button down
//   release [right]   the left (or right) button up
//   keys CODE...      presses the Linux key codes in order and releases them in reverse (a
//                     shortcut such as 29 42 46, Ctrl+Shift+C)
// Each command is answered with one line, "ok MS", once KWin has handled it; MS is the
// CLOCK_MONOTONIC time in milliseconds just before the command was sent. Usage:
//   kwin_fake_input
#include "fake-input-client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>
#include <wayland-client.h>

namespace {

constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT
constexpr std::uint32_t kRightButton = 0x111; // BTN_RIGHT
// Absolute motion came with version 3, keys with version 4.
constexpr std::uint32_t kNeededVersion = 4;

struct Globals {
    org_kde_kwin_fake_input* fakeInput = nullptr;
    std::uint32_t version = 0;
};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0 ||
        version < kNeededVersion)
        return;
    globals->version = version;
    globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kNeededVersion));
}

void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::uint32_t buttonNamed(const std::string& rest) {
    return rest.find("right") != std::string::npos ? kRightButton : kLeftButton;
}

// Sends one command; false when the line is not one.
bool send(org_kde_kwin_fake_input* input, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string rest;
    std::getline(words, rest);
    if (command == "move") {
        double x = 0;
        double y = 0;
        if (std::sscanf(rest.c_str(), "%lf %lf", &x, &y) != 2)
            return false;
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x),
                                                        wl_fixed_from_double(y));
    } else if (command == "press" || command == "release") {
        org_kde_kwin_fake_input_button(input, buttonNamed(rest),
                                       command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (command == "keys") {
        std::istringstream codes(rest);
        std::vector<std::uint32_t> keys;
        std::uint32_t code = 0;
        while (codes >> code)
            keys.push_back(code);
        if (keys.empty())
            return false;
        for (const std::uint32_t key : keys)
            org_kde_kwin_fake_input_keyboard_key(input, key, WL_KEYBOARD_KEY_STATE_PRESSED);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            org_kde_kwin_fake_input_keyboard_key(input, *key, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else {
        return false;
    }
    return true;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "kwin_fake_input: no Wayland compositor\n");
        return 1;
    }
    Globals globals;
    static const wl_registry_listener registryListener = {&onGlobal, &onGlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.fakeInput) {
        std::fprintf(stderr,
                     "kwin_fake_input: the compositor offers this program no fake input "
                     "of version %u or later\n",
                     kNeededVersion);
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Stamplet tests",
                                         "drives the desktop in end-to-end tests");
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    char line[512];
    while (std::fgets(line, sizeof line, stdin)) {
        const double sentAt = nowMs();
        if (!send(globals.fakeInput, line)) {
            std::printf("error unknown command\n");
            std::fflush(stdout);
            continue;
        }
        if (wl_display_roundtrip(display) < 0) {
            std::fprintf(stderr, "kwin_fake_input: the compositor closed the connection\n");
            return 1;
        }
        std::printf("ok %.2f\n", sentAt);
        std::fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(globals.fakeInput);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
