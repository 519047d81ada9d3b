#pragma once

#include "platform/Application.h"
#include "platform/LoginItem.h"
#include "platform/SettingsWindow.h"
#include "platform/SystemLog.h"

#include <string>
#include <vector>

namespace stamplet::testing {

class FakeLoginItem : public LoginItem {
public:
    LoginItemStatus status() const override { return state; }
    LoginItemResult registerItem() override {
        ++registerCalls;
        if (!failure.empty())
            return {false, failure};
        state = LoginItemStatus::Enabled;
        return {};
    }
    LoginItemResult unregisterItem() override {
        ++unregisterCalls;
        if (!failure.empty())
            return {false, failure};
        state = LoginItemStatus::NotRegistered;
        return {};
    }

    LoginItemStatus state = LoginItemStatus::NotRegistered;
    std::string failure; // when set, every switch fails with this description
    int registerCalls = 0;
    int unregisterCalls = 0;
};

class FakeSystemLog : public SystemLog {
public:
    void writeLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Records the application-level calls in order, so tests can check what came first.
class FakeApplication : public Application {
public:
    void activate() override { calls.push_back("activate"); }
    void showAboutPanel() override { calls.push_back("about"); }
    void terminate() override { calls.push_back("terminate"); }
    std::vector<std::string> calls;
};

class FakeSettingsWindow : public SettingsWindow {
public:
    explicit FakeSettingsWindow(std::vector<std::string>& calls) : calls_(calls) {}
    void showWindow() override { calls_.push_back("showWindow"); }
    void makeKeyAndOrderFront() override { calls_.push_back("makeKey"); }

private:
    std::vector<std::string>& calls_;
};

} // namespace stamplet::testing
