#include "platform/wayland/WaylandAndX11Clipboard.h"

#include "FakeClipboard.h"
#include "ManualScheduler.h"
#include "core/ClipboardWatcher.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using testing::FakeClipboard;
using testing::ManualScheduler;

// The compositor's clipboard and the X server's, as a Wayland session with Xwayland has them;
// both tell of every change at once, as their realisations do.
class WaylandAndX11ClipboardTest : public ::testing::Test {
protected:
    WaylandAndX11ClipboardTest() {
        wayland.notifies = true;
        x11.notifies = true;
    }

    FakeClipboard& sideNamed(char side) { return side == 'W' ? wayland : x11; }

    std::optional<std::string> currentText() {
        std::optional<std::string> text;
        clipboard.readPlainText([&](std::optional<std::string> read) { text = std::move(read); });
        return text;
    }

    FakeClipboard wayland;
    FakeClipboard x11;
    ManualScheduler scheduler;
    WaylandAndX11Clipboard clipboard{wayland, x11, scheduler};
};

struct CopyStep {
    char side;                       // 'W': a Wayland app or the compositor, 'X': an X11 app
    std::optional<std::string> text; // nothing: content without text, such as an image
    std::chrono::milliseconds after; // since the step before
};

struct CopiesCase {
    const char* name;
    std::vector<CopyStep> steps;
    int counted;
};

class CopiesOnBothSides : public WaylandAndX11ClipboardTest,
                          public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(CopiesOnBothSides, CountOncePerCopyThatThePersonMade) {
    const std::int64_t before = clipboard.changeCount();
    for (const CopyStep& step : GetParam().steps) {
        scheduler.advance(step.after);
        sideNamed(step.side).copy(step.text);
    }
    EXPECT_EQ(clipboard.changeCount() - before, GetParam().counted);
    EXPECT_EQ(currentText(), GetParam().steps.back().text);
}

const auto window = SameCopyFilter::window;

INSTANTIATE_TEST_SUITE_P(
    WaylandAndX11Clipboard, CopiesOnBothSides,
    ::testing::Values(
        CopiesCase{
            "X11CopyPassedOnToWayland", {{'X', "1700000000", 0ms}, {'W', "1700000000", 5ms}}, 1},
        // A Wayland copy that the compositor passes to the X server, whose new owner the
        // compositor then sees as a copy and passes back.
        CopiesCase{"WaylandCopyPassedToX11AndBack",
                   {{'W', "1700000000", 0ms}, {'X', "1700000000", 5ms}, {'W', "1700000000", 5ms}},
                   1},
        CopiesCase{"ImagePassedOn", {{'X', std::nullopt, 0ms}, {'W', std::nullopt, 5ms}}, 1},
        CopiesCase{"OtherTextOnTheOtherSide", {{'W', "1700000000", 0ms}, {'X', "hello", 5ms}}, 2},
        CopiesCase{"TextOnOneSideImageOnTheOther",
                   {{'W', "1700000000", 0ms}, {'X', std::nullopt, 5ms}},
                   2},
        CopiesCase{
            "SameTextTwiceOnOneSide", {{'W', "1700000000", 0ms}, {'W', "1700000000", 5ms}}, 2},
        CopiesCase{"SameTextOnTheOtherSideLater",
                   {{'W', "1700000000", 0ms}, {'X', "1700000000", window}},
                   2},
        CopiesCase{"SameTextAgainAfterSomethingElse",
                   {{'X', "1700000000", 0ms}, {'X', "hello", 5ms}, {'W', "1700000000", 5ms}},
                   3}),
    [](const ::testing::TestParamInfo<CopiesCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(WaylandAndX11ClipboardTest, TheSideWhoseTextArrivesFirstCountsTheCopy) {
    x11.answerLater = true;
    x11.copy("1700000000");
    scheduler.advance(5ms);
    wayland.copy("1700000000");
    EXPECT_EQ(clipboard.changeCount(), 1);

    scheduler.advance(250ms); // a slow X11 owner answers
    x11.answerReads();
    EXPECT_EQ(clipboard.changeCount(), 1);
    EXPECT_EQ(currentText(), "1700000000");
}

TEST_F(WaylandAndX11ClipboardTest, ARaceOnOneSideCountsOnlyItsLatestContent) {
    x11.answerLater = true;
    x11.copy("1700000000");
    x11.copy("1700000060");
    x11.answerReads();
    EXPECT_EQ(clipboard.changeCount(), 1);
    EXPECT_EQ(currentText(), "1700000060");
}

TEST_F(WaylandAndX11ClipboardTest, ChangesAreReadAndCountedBeforeAnyoneWatches) {
    bool told = false;
    x11.copy("1700000000");
    EXPECT_EQ(clipboard.changeCount(), 1);
    clipboard.setChangeHandler([&] { told = true; });
    wayland.copy("1700000060");
    EXPECT_TRUE(told);
    EXPECT_EQ(clipboard.changeCount(), 2);
}

// The click copies to both sides; the watcher ignores its own write whichever side it sees it
// on first, and the next copy anywhere shows again.
TEST_F(WaylandAndX11ClipboardTest, AWriteReachesBothSidesAndStaysTheProgramsOwn) {
    ClipboardWatcher watcher{clipboard, scheduler};
    std::vector<std::optional<ParsedEpoch>> deliveries;
    watcher.onChange = [&](const std::optional<ParsedEpoch>& value) {
        deliveries.push_back(value);
    };
    watcher.start();

    // Both sides tell of the write; their texts arrive later, as from a real owner.
    wayland.answerLater = true;
    x11.answerLater = true;
    clipboard.writePlainText("2023-11-14T22:13:20Z");
    watcher.markWritten("2023-11-14T22:13:20Z");
    wayland.answerReads();
    scheduler.advance(ClipboardWatcher::pollInterval);
    x11.answerReads();
    scheduler.advance(ClipboardWatcher::pollInterval);
    EXPECT_EQ(currentText(), "2023-11-14T22:13:20Z");
    EXPECT_EQ(wayland.changeCount(), 43);
    EXPECT_EQ(x11.changeCount(), 43);
    EXPECT_TRUE(deliveries.empty());

    x11.answerLater = false;
    x11.copy("1700000000"); // another app, after the click
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0], (ParsedEpoch{1700000000.0, false}));
}

TEST_F(WaylandAndX11ClipboardTest, NothingReachesItOnceItIsGone) {
    x11.answerLater = true;
    {
        WaylandAndX11Clipboard shortLived{wayland, x11, scheduler};
        x11.copy("1700000000");
    }
    x11.answerReads();
    wayland.copy("1700000000");
    scheduler.advance(window);
    EXPECT_FALSE(wayland.hasChangeHandler());
}

} // namespace
} // namespace stamplet
