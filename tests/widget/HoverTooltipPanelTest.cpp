/*
 * Checks the tooltip window that shows a text beside the pointer: its flags, placement, rounded
 * shape, reuse and colours. The fixture chains a settings store, the preferences over it and the
 * panel over those. A test changes the preferences if it needs to, calls show with a text and a
 * pointer position, then inspects the real window and the label in it. Style is taken up at show,
 * so a preference has to be set before the show that is meant to use it.
 */
#include "ui/HoverTooltipPanel.h"

#include "FakeSettingsStore.h"
#include "ui/TooltipStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace stamplet {
namespace {

const std::string isoText = "2023-11-14T22:15:23Z";

class HoverTooltipPanelTest : public ::testing::Test {
protected:
    // Finds the first QLabel anywhere below the window. findChild returns null when there is none,
    // so the dereference relies on the panel having built its label.
    const QLabel& label() const { return *panel.window().findChild<QLabel*>(); }

    // Members are built in this order and destroyed in reverse: the store must exist before the
    // preferences over it, and those before the panel.
    testing::FakeSettingsStore store;
    Preferences preferences{store};
    HoverTooltipPanel panel{preferences};
};

TEST_F(HoverTooltipPanelTest, IsAClickThroughWindowThatNeverTakesFocus) {
    const QWidget& window = panel.window();
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(window.isVisible()) << "built hidden";
}

TEST_F(HoverTooltipPanelTest, ShowsTheTextPaddedBesideThePointer) {
    panel.show(isoText, {100, 100});
    const QWidget& window = panel.window();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(label().text().toStdString(), isoText);

    const QSize text = label().size();
    EXPECT_EQ(label().pos(), QPoint(10, 4));
    // The label's offset of (10, 4) is repeated on the opposite sides, hence 2 * 10 and 2 * 4.
    EXPECT_EQ(window.size(), text + QSize(20, 8));
    // 14 right of the pointer, the bottom edge 16 above the bottom edge of the pointer's pixel.
    EXPECT_EQ(window.x(), 114);
    // QRect::bottom() is the last row inside, so 1 is added to get the edge. The pointer's pixel
    // is row 100 with its bottom edge at 101, so the window ends at 85.
    EXPECT_EQ(window.geometry().bottom() + 1, 101 - 16);
}

TEST_F(HoverTooltipPanelTest, StaysInsideTheScreenNearItsTopRightCorner) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // right() and top() name the last column and first row still inside the area, so there is room
    // neither to the right nor above.
    panel.show(isoText, {static_cast<double>(area.right()), static_cast<double>(area.top())});
    EXPECT_TRUE(area.contains(panel.window().geometry()))
        << "flipped to the left of and below the pointer";
}

TEST_F(HoverTooltipPanelTest, RoundedCornersAreCutByTheMask) {
    panel.show(isoText, {100, 100});
    const QRegion mask = panel.window().mask();
    const QRect frame = panel.window().rect();
    // Corners outside with the centre and top middle inside rule out both an empty mask and a full
    // rectangle.
    EXPECT_FALSE(mask.contains(frame.topLeft()));
    EXPECT_FALSE(mask.contains(frame.bottomRight()));
    EXPECT_TRUE(mask.contains(frame.center()));
    EXPECT_TRUE(mask.contains(QPoint(frame.center().x(), 0)));
}

TEST_F(HoverTooltipPanelTest, OneWindowReusedAcrossShowsAndHides) {
    panel.hide(); // hiding while hidden does nothing
    EXPECT_FALSE(panel.window().isVisible());

    panel.show(isoText, {100, 100});
    // The native handle changes if the window is created anew, so an equal id shows that it was
    // kept.
    const WId first = panel.window().winId();
    panel.show("2023-11-14T22:15:23.500Z", {300, 200});
    EXPECT_EQ(panel.window().winId(), first);
    EXPECT_EQ(panel.window().x(), 314);
    EXPECT_EQ(label().text(), QStringLiteral("2023-11-14T22:15:23.500Z"));

    panel.hide();
    EXPECT_FALSE(panel.window().isVisible());
    panel.show(isoText, {100, 100});
    EXPECT_TRUE(panel.window().isVisible());
    EXPECT_EQ(panel.window().winId(), first);
}

TEST_F(HoverTooltipPanelTest, StyleIsReadFromThePreferencesAtEachShow) {
    TooltipStyle::setBackground(preferences, QColor(10, 20, 30));
    TooltipStyle::setForeground(preferences, QColor(200, 100, 50));
    preferences.setTooltipFontSize(20);
    panel.show(isoText, {100, 100});
    // The size at 20 points, kept to compare with the size at 30.
    const QSize smallerText = label().size();
    EXPECT_EQ(panel.window().palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(label().palette().color(QPalette::WindowText), QColor(200, 100, 50));
    EXPECT_EQ(label().font().pointSizeF(), 20.0);

    // A change while shown waits for the next show.
    TooltipStyle::setBackground(preferences, QColor(90, 80, 70));
    preferences.setTooltipFontSize(30);
    EXPECT_EQ(panel.window().palette().color(QPalette::Window), QColor(10, 20, 30));
    panel.show(isoText, {100, 100});
    EXPECT_EQ(panel.window().palette().color(QPalette::Window), QColor(90, 80, 70));
    EXPECT_GT(label().width(), smallerText.width()) << "resized to the larger font";
}

TEST_F(HoverTooltipPanelTest, TranslucentBackgroundIsPaintedOpaque) {
    TooltipStyle::setBackground(preferences, QColor(10, 20, 30, 100));
    panel.show(isoText, {100, 100});
    // QColor equality includes alpha, so this passes only if 100 has become 255.
    EXPECT_EQ(panel.window().palette().color(QPalette::Window), QColor(10, 20, 30));
}

} // namespace
} // namespace stamplet
