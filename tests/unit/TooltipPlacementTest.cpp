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

// A 1440 x 900 screen whose top 25 pixels are taken by a panel bar.
const Screen laptop{Rect{0, 0, 1440, 900}, Rect{0, 25, 1440, 875}};
// A second screen to the right, lower and smaller, with a bar at its bottom.
const Screen side{Rect{1440, 500, 1000, 600}, Rect{1440, 500, 1000, 570}};
// A clone of the laptop screen whose visible frame ends at 1000 pixels.
const Screen narrowClone{Rect{0, 0, 1440, 900}, Rect{0, 25, 1000, 875}};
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

TEST_P(TooltipPlacementTest, PlacesThePanelsTopLeftCorner) {
    const auto& c = GetParam();
    EXPECT_EQ(TooltipPlacement::place(c.screens, c.mainScreen, c.cursor, c.panel), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TooltipPlacementTest,
    ::testing::Values(
        // The panel's bottom edge is 16 above the bottom edge of the pointer's pixel.
        PlacementCase{
            "RightOfAndAboveThePointer", {laptop}, laptop, {100, 799}, fitted, {114, 762}},
        PlacementCase{
            "FlipsLeftAtTheRightEdge", {laptop}, laptop, {1400, 399}, fitted, {1226, 362}},
        PlacementCase{
            "FlipsBelowAtTheTopOfTheVisibleFrame", {laptop}, laptop, {700, 29}, fitted, {714, 46}},
        PlacementCase{
            "FlipsBothWaysInTheTopRightCorner", {laptop}, laptop, {1430, 29}, fitted, {1256, 46}},
        PlacementCase{"NoClampingNearTheBottomLeft", {laptop}, laptop, {5, 894}, fitted, {19, 857}},
        PlacementCase{"TooWideHugsTheLeftMarginNearLeftEdge",
                      {laptop},
                      laptop,
                      {100, 799},
                      {1500, 22},
                      {4, 762}},
        PlacementCase{"TooWideHugsTheLeftMarginNearRightEdge",
                      {laptop},
                      laptop,
                      {1400, 799},
                      {1500, 22},
                      {4, 762}},
        PlacementCase{
            "TooTallHugsTheBottomMargin", {laptop}, laptop, {100, 799}, {160, 1000}, {114, -104}},
        // (700, -1) lies just above the frame: the main screen's visible frame is used instead,
        // so the panel is flipped below and stays inside it.
        PlacementCase{"AboveTheTopEdgeIsOutsideSoTheMainScreenIsUsed",
                      {laptop},
                      laptop,
                      {700, -1},
                      fitted,
                      {714, 29}},
        PlacementCase{"PointerOffEveryScreenUsesTheMainScreen",
                      {laptop},
                      laptop,
                      {-50, 949},
                      fitted,
                      {4, 874}},
        PlacementCase{"RightEdgeIsOutsideLeftEdgeInside",
                      {laptop, side},
                      laptop,
                      {1440, 899},
                      fitted,
                      {1454, 862}},
        PlacementCase{"NoScreensAndNoMainScreenIsUnclamped",
                      {},
                      std::nullopt,
                      {3000, 939},
                      fitted,
                      {3014, 902}},
        PlacementCase{"SecondScreenClampsToItsOwnVisibleFrame",
                      {laptop, side},
                      laptop,
                      {2430, 1094},
                      fitted,
                      {2430 - 14 - 160, 1070 - 4 - 22}},
        PlacementCase{"FirstContainingScreenWins",
                      {narrowClone, laptop},
                      laptop,
                      {900, 799},
                      fitted,
                      {726, 762}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

} // namespace
} // namespace stamplet
