#pragma once

#include "core/ports/Translator.h"

#include <functional>
#include <string>
#include <vector>

namespace stamplet {

// What the tray item shows, as data rather than as a title to be read back: each realisation
// presents it in its own way (a text label, an icon with a dot or a check mark, a tooltip) and
// takes the title's text from title(), so that the texts are written in this one place.
struct TrayState {
    enum class Kind {
        Empty,  // nothing recognised is current
        Value,  // a recognised value is current
        Copied, // a click just copied the current value; the confirmation shows
    };

    // The lines below the title in the item's tooltip. Asked for afresh whenever the tooltip
    // may be shown, because they say how long ago the value was.
    using Details = std::function<std::vector<std::string>()>;

    static TrayState empty();
    static TrayState showing(std::string valueText, Details details);
    // The value that was shown when something was copied stays the state's value: the
    // confirmation returns to it. Copying the current time while nothing is shown confirms
    // with an empty value text, and returns to nothing. The confirmation is in the user's
    // language.
    static TrayState copied(std::string copiedValueText, Details details,
                            const Translator& translator);

    // The text next to the icon: "" when empty, a space and the value's text, or " ✓ copied"
    // (with "copied" in the user's language).
    std::string title() const;
    // The title of the current value, also while the confirmation shows (which then returns to
    // it): realisations that keep the item's width steady pad the confirmation to this.
    std::string valueTitle() const;

    Kind kind = Kind::Empty;
    // The current value's text as the item shows it (while the confirmation shows, the text
    // it returns to); empty when nothing is current.
    std::string valueText;
    // An empty function: no details, the tooltip is the title alone.
    Details details;
    // While the confirmation shows, its whole title.
    std::string confirmation;
};

} // namespace stamplet
