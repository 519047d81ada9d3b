/*
 * Feeds DataOfferTracker the events of a data device and checks what it remembers and gives back.
 * An offer is introduced, its types are announced, then selectionChanged makes it current for the
 * clipboard or the primary selection. The fixture notes released offers and changed selections in
 * two vectors, and the tests compare those with the tracker's counts, current offers and types.
 */
#include "platform/wayland/DataOfferTracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class DataOfferTrackerTest : public ::testing::Test {
protected:
    // Stand-ins for protocol objects: only their addresses matter.
    int a = 0, b = 0, c = 0;
    std::vector<DataOfferTracker::Offer> released;
    std::vector<SelectionKind> changes;
    // Must stay below released, which its callback fills: members are destroyed in reverse order,
    // so a release made while the tracker is destroyed would still find the vector.
    DataOfferTracker tracker{[this](DataOfferTracker::Offer offer) { released.push_back(offer); }};

    void SetUp() override {
        tracker.setChangeHandler([this](SelectionKind kind) { changes.push_back(kind); });
    }

    void announce(const int& offer, std::initializer_list<const char*> types) {
        tracker.offerIntroduced(&offer);
        for (const char* type : types)
            tracker.offerTypeAnnounced(&offer, type);
    }
};

TEST_F(DataOfferTrackerTest, EachSelectionEventMovesItsOwnCountAndCallsTheHandlerAfterwards) {
    std::vector<std::int64_t> countsSeen;
    // This replaces the handler from SetUp, so it has to fill changes itself. Reading the count
    // inside the call shows that the count has moved before the handler runs.
    tracker.setChangeHandler([&](SelectionKind kind) {
        changes.push_back(kind);
        countsSeen.push_back(tracker.changeCount(kind));
    });
    announce(a, {"text/plain"});
    tracker.selectionChanged(SelectionKind::Clipboard, &a);
    announce(b, {"UTF8_STRING"});
    tracker.selectionChanged(SelectionKind::Primary, &b);
    // A null offer clears the selection and still counts as a change, which takes the clipboard
    // from 1 to 2 while primary stays at 1.
    tracker.selectionChanged(SelectionKind::Clipboard, nullptr);

    EXPECT_EQ(tracker.changeCount(SelectionKind::Clipboard), 2);
    EXPECT_EQ(tracker.changeCount(SelectionKind::Primary), 1);
    EXPECT_THAT(changes, ElementsAre(SelectionKind::Clipboard, SelectionKind::Primary,
                                     SelectionKind::Clipboard));
    EXPECT_THAT(countsSeen, ElementsAre(1, 1, 2));
    EXPECT_EQ(tracker.current(SelectionKind::Clipboard), nullptr);
    EXPECT_FALSE(tracker.currentTypes(SelectionKind::Clipboard).textType());
    EXPECT_EQ(tracker.currentTypes(SelectionKind::Primary).textType(), "UTF8_STRING");
}

TEST_F(DataOfferTrackerTest, ReleasesEachReplacedOrUnnamedOfferOnce) {
    announce(a, {"text/plain"});
    tracker.selectionChanged(SelectionKind::Clipboard, &a);
    EXPECT_TRUE(released.empty());

    announce(b, {"text/plain"}); // introduced, never named by a selection
    announce(c, {"text/plain"});
    tracker.selectionChanged(SelectionKind::Clipboard, &c);
    // b goes too, although no selection ever named it: once c is named, b has been passed over and
    // would otherwise stay held.
    EXPECT_THAT(released, UnorderedElementsAre(&a, &b));

    // Taking this for a replacement would release c while it is still current.
    tracker.selectionChanged(SelectionKind::Clipboard, &c); // the same offer again
    EXPECT_THAT(released, UnorderedElementsAre(&a, &b));
}

TEST_F(DataOfferTrackerTest, AnOfferNeverIntroducedReadsAsAnEmptySelection) {
    // No introduction came first, so the tracker has no offer to give for this pointer, yet the
    // event still moves the count.
    tracker.selectionChanged(SelectionKind::Clipboard, &a);
    EXPECT_EQ(tracker.current(SelectionKind::Clipboard), nullptr);
    EXPECT_EQ(tracker.changeCount(SelectionKind::Clipboard), 1);
}

TEST_F(DataOfferTrackerTest, ReleasesWhatItStillHoldsWhenTheDeviceEnds) {
    announce(a, {"text/plain"});
    tracker.selectionChanged(SelectionKind::Clipboard, &a);
    announce(b, {"text/plain"});
    tracker.selectionChanged(SelectionKind::Primary, &b);
    tracker.releaseAll();
    EXPECT_THAT(released, UnorderedElementsAre(&a, &b));
    EXPECT_EQ(tracker.current(SelectionKind::Primary), nullptr);
}

TEST_F(DataOfferTrackerTest, AnOfferOfThousandsOfTypesKeepsWhatATextReadNeedsWhereverItComes) {
    // A source may offer every type it can think of; the compositor announces each one.
    struct Case {
        std::size_t position;
        const char* type;
    };
    // First, middle and last place: a tracker that kept just the first or the last few types would
    // lose one of them.
    for (const auto& offer : {Case{0, "text/plain;charset=UTF-8"}, Case{4999, "UTF8_STRING"},
                              Case{9999, "text/plain"}}) {
        tracker.offerIntroduced(&a);
        for (std::size_t i = 0; i < 10000; ++i) {
            if (i == offer.position)
                tracker.offerTypeAnnounced(&a, offer.type);
            else
                tracker.offerTypeAnnounced(&a, "application/x-made-up-" + std::to_string(i));
        }
        tracker.offerTypeAnnounced(&a, "x-kde-passwordManagerHint");
        tracker.selectionChanged(SelectionKind::Clipboard, &a);
        const auto types = tracker.currentTypes(SelectionKind::Clipboard);
        EXPECT_EQ(types.textType(), offer.type);
        EXPECT_TRUE(types.carriesPasswordManagerHint());
        // Forgets a, so that the next round can introduce the same address as a new offer.
        tracker.releaseAll();
    }
}

} // namespace
} // namespace stamplet
