#include "core/TooltipPlacement.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using TooltipPlacement::Rect;
using TooltipPlacement::Screen;
using TooltipPlacement::Size;

// A 1440 x 900 screen whose top 25 points are taken by a panel bar.
const Screen laptop{Rect{0, 0, 1440, 900}, Rect{0, 0, 1440, 875}};
// A second screen to the right, lower and smaller, with a bar at its bottom.
const Screen side{Rect{1440, -200, 1000, 600}, Rect{1440, -170, 1000, 570}};
// A clone of the laptop screen whose visible frame ends at 1000 points.
const Screen narrowClone{Rect{0, 0, 1440, 900}, Rect{0, 0, 1000, 875}};
const Size fitted{160, 22}; // 140 x 14 of text plus the padding

struct PlacementCase {
    std::string name;
    std::vector<Screen> screens;
    std::optional<Screen> mainScreen;
    ScreenPoint cursor;
    Size panel;
    ScreenPoint expected;
};

class TooltipPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(TooltipPlacementTest, PlacesThePanelsLowerLeftCorner) {
    const auto& c = GetParam();
    EXPECT_EQ(TooltipPlacement::place(c.screens, c.mainScreen, c.cursor, c.panel), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TooltipPlacementTest,
    ::testing::Values(
        PlacementCase{
            "RightOfAndAboveThePointer", {laptop}, laptop, {100, 100}, fitted, {114, 116}},
        PlacementCase{
            "FlipsLeftAtTheRightEdge", {laptop}, laptop, {1400, 500}, fitted, {1226, 516}},
        PlacementCase{"FlipsBelowAtTheTopOfTheVisibleFrame",
                      {laptop},
                      laptop,
                      {700, 870},
                      fitted,
                      {714, 832}},
        PlacementCase{
            "FlipsBothWaysInTheTopRightCorner", {laptop}, laptop, {1430, 870}, fitted, {1256, 832}},
        PlacementCase{"NoClampingNearTheBottomLeft", {laptop}, laptop, {5, 5}, fitted, {19, 21}},
        PlacementCase{"TooWideHugsTheLeftMarginNearLeftEdge",
                      {laptop},
                      laptop,
                      {100, 100},
                      {1500, 22},
                      {4, 116}},
        PlacementCase{"TooWideHugsTheLeftMarginNearRightEdge",
                      {laptop},
                      laptop,
                      {1400, 100},
                      {1500, 22},
                      {4, 116}},
        PlacementCase{
            "TooTallHugsTheBottomMargin", {laptop}, laptop, {100, 100}, {160, 1000}, {114, 4}},
        // (700, 900) lies on the top edge of the frame, which is outside: the main screen's
        // visible frame is used instead, so the panel is flipped below and stays inside it.
        PlacementCase{"TopEdgeIsOutsideSoTheMainScreenIsUsed",
                      {laptop},
                      laptop,
                      {700, 900},
                      fitted,
                      {714, 849}},
        PlacementCase{
            "PointerOffEveryScreenUsesTheMainScreen", {laptop}, laptop, {-50, -50}, fitted, {4, 4}},
        PlacementCase{"RightEdgeIsOutsideLeftEdgeInside",
                      {laptop, side},
                      laptop,
                      {1440, 0},
                      fitted,
                      {1454, 16}},
        PlacementCase{"NoScreensAndNoMainScreenIsUnclamped",
                      {},
                      std::nullopt,
                      {3000, -40},
                      fitted,
                      {3014, -24}},
        PlacementCase{"SecondScreenClampsToItsOwnVisibleFrame",
                      {laptop, side},
                      laptop,
                      {2430, -195},
                      fitted,
                      {2430 - 14 - 160, -170 + 4}},
        PlacementCase{"FirstContainingScreenWins",
                      {narrowClone, laptop},
                      laptop,
                      {900, 100},
                      fitted,
                      {726, 116}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

} // namespace
} // namespace stamplet
