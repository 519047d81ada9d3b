/*
 * Checks the message given when no requested Qt platform can start, or that there is none when one
 * can. Each table row pairs a request with pretended X11 and Wayland availability, and one
 * parameterised test runs them all. The probes are callbacks, so no real display server is
 * contacted.
 */
#include "app/tray/QtPlatformCheck.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace stamplet {
namespace {

struct Case {
    const char* name;
    // In order: the platform list, whether it was asked for explicitly, the X11 display and the
    // Wayland display. An explicit request adds the QT_QPA_PLATFORM note to the message.
    QtPlatformCheck::Request request;
    bool x11Up;
    bool waylandUp;
    // Empty means no complaint, also for a platform that needs neither display, such as offscreen.
    std::optional<std::string> expected;
};

class QtPlatformCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(QtPlatformCheckTest, SaysWhyNoPlatformCanStart) {
    const Case& c = GetParam();
    const QtPlatformCheck::Probes probes{[&] { return c.x11Up; }, [&] { return c.waylandUp; }};
    EXPECT_EQ(QtPlatformCheck::problem(c.request, probes), c.expected);
}

// An asked-for list is tried entry by entry: X11 being up does not help when only wayland is
// listed. An unset Wayland display is reported as wayland-0.
const Case cases[] = {
    {"X11Reachable", {"xcb", false, ":0", ""}, true, false, std::nullopt},
    {"NoDisplaySet",
     {"xcb", false, "", ""},
     false,
     false,
     "no X11 display (DISPLAY is not set); Stamplet needs an X11 or a Wayland session (DISPLAY "
     "or WAYLAND_DISPLAY)"},
    {"DisplayUnreachable",
     {"xcb", false, ":7", ""},
     false,
     false,
     "cannot open the X11 display :7; Stamplet needs an X11 or a Wayland session (DISPLAY or "
     "WAYLAND_DISPLAY)"},
    {"WaylandAskedWithoutCompositor",
     {"wayland", true, "", ""},
     true,
     false,
     "cannot connect to the Wayland display wayland-0 (QT_QPA_PLATFORM=wayland)"},
    {"WaylandEglNamesItsDisplay",
     {"wayland-egl", true, "", "wayland-1"},
     false,
     false,
     "cannot connect to the Wayland display wayland-1 (QT_QPA_PLATFORM=wayland-egl)"},
    {"WaylandReachable", {"wayland", true, "", ""}, false, true, std::nullopt},
    {"ListFallsBackToX11", {"wayland;xcb", true, ":0", ""}, true, false, std::nullopt},
    {"ListWithNeither",
     {"wayland;xcb:nograb", true, "", ""},
     false,
     false,
     "cannot connect to the Wayland display wayland-0; no X11 display (DISPLAY is not set) "
     "(QT_QPA_PLATFORM=wayland;xcb:nograb)"},
    {"DisplaylessPlatformIsLeftToQt", {"offscreen", true, "", ""}, false, false, std::nullopt},
    {"EmptyEntriesAreSkipped", {";xcb;", true, ":0", ""}, true, false, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Platforms, QtPlatformCheckTest, ::testing::ValuesIn(cases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace stamplet
