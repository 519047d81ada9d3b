#pragma once

#include <QString>

namespace stamplet {

// Panels that draw the title as a text label (GNOME's AppIndicator extension) size the item by
// its text, so a shorter text makes the item and everything beside it jump sideways. A short
// text is kept as wide as a longer one by blank space after it: figure, thin and hair spaces,
// measured in the font such panels use.
class LabelPadding {
public:
    // The text followed by blank space that makes it about as wide as the reference (to a
    // pixel or two); the text unchanged when it is already as wide.
    static QString padToWidthOf(const QString& text, const QString& reference);
};

} // namespace stamplet
