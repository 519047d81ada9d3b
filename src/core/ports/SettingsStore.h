#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stamplet {

// One persistent per-user key-value store. A getter answers nothing when the key is absent or
// holds a value of another kind; it never repairs or rewrites what is stored. Every call goes
// to the store itself, so a value written by another process is seen by the next read.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<bool> boolValue(std::string_view key) const = 0;
    virtual std::optional<double> doubleValue(std::string_view key) const = 0;
    virtual std::optional<std::string> stringValue(std::string_view key) const = 0; // UTF-8
    virtual std::optional<std::vector<std::uint8_t>> bytesValue(std::string_view key) const = 0;

    // Each write replaces any earlier value of the key and is on disk when the call returns.
    // Returns false when it could not be stored (a read-only or unwritable file, say).
    virtual bool setBool(std::string_view key, bool value) = 0;
    virtual bool setDouble(std::string_view key, double value) = 0;
    virtual bool setString(std::string_view key, std::string_view value) = 0;
    virtual bool setBytes(std::string_view key, const std::vector<std::uint8_t>& value) = 0;

    // Removes the key; other keys stay as they are. Returns false as a write does.
    virtual bool remove(std::string_view key) = 0;

    // Where the values are kept, as the user would look for them (a file's path), for
    // messages such as a failed write.
    virtual std::string location() const = 0;
};

} // namespace stamplet
