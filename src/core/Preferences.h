#pragma once

#include "core/FontconfigName.h"
#include "core/RgbaColor.h"
#include "core/TimeZoneChoice.h"
#include "core/ports/SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// The selection tooltip's five settings, and the zone times are shown in, kept in the settings
// store it is given. Every getter reads the store afresh and applies the default when a key is
// missing or holds something unusable; nothing is cached, so a change made in the settings
// window shows at the next tooltip without any notice. Every setter returns false when the store
// could not write.
class Preferences {
public:
    // Font sizes are kept within 8 to 36 points wherever they come from (the size controls, the
    // font dialog, a file written by hand): a 500-point pill would be larger than the screen.
    static constexpr double smallestFontSize = 8;
    static constexpr double largestFontSize = 36;
    static constexpr double defaultFontSize = 11;

    static constexpr RgbaColor defaultBackground{0.37, 0.92, 0.83, 0.96};
    static constexpr RgbaColor defaultForeground{0.0, 0.0, 0.0, 1.0};

    // The store must outlive the preferences.
    explicit Preferences(SettingsStore& store);

    bool tooltipEnabled() const; // default: true
    bool setTooltipEnabled(bool enabled);

    // Colours are stored as "#RRGGBB" or "#RRGGBBAA" text (8 bits a channel). Any text that
    // RgbaColor::sl_fromHex accepts reads, and so does the byte form of earlier versions.
    RgbaColor tooltipBackground() const;
    bool setTooltipBackground(const RgbaColor& colour);

    RgbaColor tooltipForeground() const;
    bool setTooltipForeground(const RgbaColor& colour);

    // The size in the range; 11 points for a size that is not a number above 0.
    static double fontSizeWithinRange(double points);

    // The stored size, made to fit the range (11 points when none is stored).
    double tooltipFontSize() const;
    // Stores the size made to fit the range.
    bool setTooltipFontSize(double points);

    // The stored face; nothing when none is stored or its name gives no family. Which
    // installed font that is, or the fixed-pitch one in its place, the font system decides.
    std::optional<FontconfigName> tooltipFontFace() const;
    // Stores the face's fontconfig name, then the size made to fit the range.
    bool setTooltipFont(const FontconfigName& face, double points);

    // Where the tray item, the pill and the copied text show times: "timeZone" holds "UTC",
    // "local" or a zone's name; missing or damaged, UTC.
    TimeZoneChoice timeZoneChoice() const;
    bool setTimeZoneChoice(const TimeZoneChoice& choice);

    // Removes the five keys and the zone's; anything else in the store stays.
    bool resetAll();

    // Where the settings are kept (the file), for telling the user.
    std::string storeLocation() const;

private:
    RgbaColor colour(std::string_view key, const RgbaColor& fallback) const;

    SettingsStore& store_;
};

} // namespace stamplet
