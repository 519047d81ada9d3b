#include "core/TrayState.h"

#include "core/EnglishTranslator.h"

#include <gtest/gtest.h>

namespace stamplet {
namespace {

const EnglishTranslator english;

// Every realisation shows these texts, so they are the same everywhere: the value after a space
// that sets it off from the icon, the confirmation, or nothing.
TEST(TrayStateTest, TitlesOfTheThreeStates) {
    const struct {
        TrayState state;
        std::string title;
        std::string valueTitle;
    } cases[] = {
        {TrayState::empty(), "", ""},
        {TrayState::showing("2023-11-14T22:13:20Z", {}), " 2023-11-14T22:13:20Z",
         " 2023-11-14T22:13:20Z"},
        // While the confirmation shows, the value's title stays known for padding to it.
        {TrayState::copied("2023-11-14T22:13:20.500Z", {}, english), " \u2713 copied",
         " 2023-11-14T22:13:20.500Z"},
        // The current time copied with nothing shown: the confirmation returns to nothing.
        {TrayState::copied("", {}, english), " \u2713 copied", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.state.title(), c.title);
        EXPECT_EQ(c.state.valueTitle(), c.valueTitle);
    }
    EXPECT_EQ(TrayState::copied("x", {}, english).title().size(), 11u); // U+2713 is three bytes
}

} // namespace
} // namespace stamplet
