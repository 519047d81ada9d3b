#pragma once

#include <string>

namespace stamplet {

enum class LoginItemStatus {
    NotRegistered,
    Enabled,
};

struct LoginItemResult {
    bool ok = true;
    std::string errorDescription; // set when !ok
};

// Starting the program when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual LoginItemStatus status() const = 0;
    virtual LoginItemResult registerItem() = 0;
    virtual LoginItemResult unregisterItem() = 0;
};

} // namespace stamplet
