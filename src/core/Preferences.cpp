/*
 * Turns typed settings into keyed entries of the store and back. A getter gives the default for an
 * absent entry and passes a present one through the parser or range check of its type; the setter
 * writes under the same key. Both colours are read through one helper, and font sizes pass the
 * same range check on reading and on writing.
 */
#include "core/Preferences.h"

#include "core/StoredColor.h"

#include <algorithm>
#include <cmath>

namespace stamplet {

namespace {

// Stored values are found by these names, so renaming one makes a saved setting read as missing. A
// new key must also join the list in resetAll, or it survives a reset.
constexpr std::string_view enabledKey = "tooltipEnabled";
constexpr std::string_view backgroundKey = "tooltipBackgroundColor";
constexpr std::string_view foregroundKey = "tooltipTextColor";
constexpr std::string_view fontNameKey = "tooltipFontName";
constexpr std::string_view fontSizeKey = "tooltipFontSize";
constexpr std::string_view timeZoneKey = "timeZone";

} // namespace

Preferences::Preferences(SettingsStore& store) : store_(store) {}

bool Preferences::tooltipEnabled() const {
    return store_.boolValue(enabledKey).value_or(true);
}

bool Preferences::setTooltipEnabled(bool enabled) {
    return store_.setBool(enabledKey, enabled);
}

// A colour is kept as hex text, which can be read and written by hand; files of earlier versions
// hold the byte form, which is still read.
RgbaColor Preferences::colour(std::string_view key, const RgbaColor& fallback) const {
    // Text wins over bytes: when text is present but is no colour, the fallback is returned and
    // the byte form is not tried.
    if (const std::optional<std::string> text = store_.stringValue(key))
        return RgbaColor::sl_fromHex(*text).value_or(fallback);
    if (const std::optional<std::vector<std::uint8_t>> bytes = store_.bytesValue(key))
        return StoredColor::decode(*bytes).value_or(fallback);
    return fallback;
}

RgbaColor Preferences::tooltipBackground() const {
    return colour(backgroundKey, defaultBackground);
}

bool Preferences::setTooltipBackground(const RgbaColor& colour) {
    return store_.setString(backgroundKey, colour.sl_hexString());
}

RgbaColor Preferences::tooltipForeground() const {
    return colour(foregroundKey, defaultForeground);
}

bool Preferences::setTooltipForeground(const RgbaColor& colour) {
    return store_.setString(foregroundKey, colour.sl_hexString());
}

// Unusable sizes must be caught before the clamp, which would turn infinity into 36. So 0 gives
// 11, 5 gives 8 and 500 gives 36.
double Preferences::fontSizeWithinRange(double points) {
    // NaN and infinities, like sizes not above 0, are no size at all.
    if (!(points > 0.0) || !std::isfinite(points))
        return defaultFontSize;
    return std::clamp(points, smallestFontSize, largestFontSize);
}

double Preferences::tooltipFontSize() const {
    // A missing size becomes 0.0, which the range check turns into the default.
    return fontSizeWithinRange(store_.doubleValue(fontSizeKey).value_or(0.0));
}

bool Preferences::setTooltipFontSize(double points) {
    return store_.setDouble(fontSizeKey, fontSizeWithinRange(points));
}

std::optional<FontconfigName> Preferences::tooltipFontFace() const {
    const std::optional<std::string> name = store_.stringValue(fontNameKey);
    if (!name)
        return std::nullopt;
    FontconfigName face = FontconfigName::parse(*name);
    if (face.family.empty())
        return std::nullopt;
    return face;
}

bool Preferences::setTooltipFont(const FontconfigName& face, double points) {
    // Both writes run before their results are combined, so a failed name does not keep the size
    // from being stored. False can mean that one of the two was saved.
    const bool nameStored = store_.setString(fontNameKey, face.text());
    const bool sizeStored = setTooltipFontSize(points);
    return nameStored && sizeStored;
}

TimeZoneChoice Preferences::timeZoneChoice() const {
    const std::optional<std::string> stored = store_.stringValue(timeZoneKey);
    return stored ? TimeZoneChoice::parse(*stored) : TimeZoneChoice::utc();
}

bool Preferences::setTimeZoneChoice(const TimeZoneChoice& choice) {
    return store_.setString(timeZoneKey, choice.stored());
}

bool Preferences::resetAll() {
    bool allRemoved = true;
    // The removal stands before the && so that it still runs for the remaining keys after one has
    // failed.
    for (const std::string_view key :
         {backgroundKey, foregroundKey, fontNameKey, fontSizeKey, enabledKey, timeZoneKey})
        allRemoved = store_.remove(key) && allRemoved;
    return allRemoved;
}

std::string Preferences::storeLocation() const {
    return store_.location();
}

} // namespace stamplet
