/*
 * Checks the one-line notice about whether the selection tooltip can work. A supported session
 * gives the setup hint, or nothing; an unsupported one gives the backend's translatable notice if
 * it has one, else its English reason cut to a short sentence. The last test feeds reasons
 * straight to that shortening step.
 */
#include "core/SelectionTooltipNotice.h"

#include "core/EnglishTranslator.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace stamplet {
namespace {

const EnglishTranslator english;

const std::string enableHint = "The selection tooltip needs Stamplet's GNOME Shell extension: "
                               "gnome-extensions enable stamplet-pointer@stamplet.github.io";

// Leaves the notice unset, so a support built here falls back on its reason until a test assigns a
// notice.
SelectionTooltipSupport support(bool available, std::string reason = {}) {
    SelectionTooltipSupport result;
    result.available = available;
    result.reason = std::move(reason);
    return result;
}

TEST(SelectionTooltipNoticeTest, SaysWhyTheTooltipCannotWorkElseWhatToSetUp) {
    struct Case {
        SelectionTooltipSupport support;
        std::string setupHint;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {support(true), {}, {}},                 // works: nothing to say
        {support(true), enableHint, enableHint}, // works, once the extension is enabled
        {support(false, "Stamplet: the selection tooltip needs an X11 session with XInput 2.1; "
                        "it stays off."),
         enableHint,
         "The selection tooltip needs an X11 session with XInput 2.1."}, // the reason wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionTooltipNotice::line(c.support, c.setupHint, english), c.expected)
            << c.support.reason << " | " << c.setupHint;
}

// A backend says the reason in short for the window as a text to translate; only a support
// without one is told by its English reason cut short.
TEST(SelectionTooltipNoticeTest, TheNoticeToTranslateWinsOverTheReason) {
    // Cut short, this reason would read "The selection tooltip needs X.", which differs from the
    // notice below, so the result shows which of the two was used.
    SelectionTooltipSupport unsupported =
        support(false, "Stamplet: the selection tooltip needs X; it stays off.");
    unsupported.notice = STAMPLET_TRANSLATE_NOOP("SelectionTooltipNotice", "No X, no tooltip.");
    EXPECT_EQ(SelectionTooltipNotice::line(unsupported, enableHint, english), "No X, no tooltip.");

    class German : public EnglishTranslator {
    public:
        // Puts the context into its answer, so the expected text proves that the notice reached
        // the translator together with the context it was marked with.
        std::optional<std::string> find(const TranslatableText& text) const override {
            return std::string("Ohne X keine Kurzinfo. (") + text.context + ")";
        }
    };
    EXPECT_EQ(SelectionTooltipNotice::line(unsupported, enableHint, German()),
              "Ohne X keine Kurzinfo. (SelectionTooltipNotice)");
}

TEST(SelectionTooltipNoticeTest, ShortReasonKeepsWhatIsMissing) {
    struct Case {
        const char* reason;
        const char* expected;
    };
    // The "Stamplet: " prefix goes, the text ends at the first semicolon, the first letter is
    // capitalised and a full stop is added if missing. "Stamplet: 2 things; 3" thus becomes "2
    // things." If nothing is left, a general sentence stands in.
    const std::vector<Case> cases = {
        {"Stamplet: the selection tooltip needs Xwayland in a Wayland session; it stays off.",
         "The selection tooltip needs Xwayland in a Wayland session."},
        {"Stamplet: this Wayland compositor offers no data-control and no X server runs, so "
         "copies made in other apps and selections are not seen; the tray and the settings work.",
         "This Wayland compositor offers no data-control and no X server runs, so copies made in "
         "other apps and selections are not seen."},
        {"no pointer here", "No pointer here."},  // no prefix, no semicolon
        {"Pointer unknown.", "Pointer unknown."}, // one full stop, never two
        {"Stamplet: 2 things; 3", "2 things."},   // nothing to capitalise
        {"", "The selection tooltip cannot work in this session."},
        {"Stamplet: ; stays off", "The selection tooltip cannot work in this session."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionTooltipNotice::shortReason(c.reason), c.expected) << c.reason;
}

} // namespace
} // namespace stamplet
