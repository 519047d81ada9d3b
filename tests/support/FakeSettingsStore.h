#pragma once

#include "core/ports/SettingsStore.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace stamplet::testing {

// A settings store in memory. Values keep their kind, so a read of another kind answers nothing,
// as from a file holding something unexpected. With `failWrites` set, every write and removal
// is refused and changes nothing, as with a read-only file; `writes` counts the attempts.
class FakeSettingsStore : public SettingsStore {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Value = std::variant<bool, double, std::string, Bytes>;

    std::optional<bool> boolValue(std::string_view key) const override { return get<bool>(key); }
    std::optional<double> doubleValue(std::string_view key) const override {
        return get<double>(key);
    }
    std::optional<std::string> stringValue(std::string_view key) const override {
        return get<std::string>(key);
    }
    std::optional<Bytes> bytesValue(std::string_view key) const override { return get<Bytes>(key); }

    bool setBool(std::string_view key, bool value) override { return put(key, value); }
    bool setDouble(std::string_view key, double value) override { return put(key, value); }
    bool setString(std::string_view key, std::string_view value) override {
        return put(key, std::string(value));
    }
    bool setBytes(std::string_view key, const Bytes& value) override { return put(key, value); }
    bool remove(std::string_view key) override {
        ++writes;
        if (failWrites)
            return false;
        values.erase(std::string(key));
        return true;
    }
    std::string location() const override { return "/fake/stamplet.conf"; }

    bool contains(std::string_view key) const { return values.contains(key); }

    std::map<std::string, Value, std::less<>> values;
    bool failWrites = false;
    int writes = 0;

private:
    template <typename T> std::optional<T> get(std::string_view key) const {
        const auto found = values.find(key);
        if (found == values.end() || !std::holds_alternative<T>(found->second))
            return std::nullopt;
        return std::get<T>(found->second);
    }

    bool put(std::string_view key, Value value) {
        ++writes;
        if (failWrites)
            return false;
        values.insert_or_assign(std::string(key), std::move(value));
        return true;
    }
};

} // namespace stamplet::testing
