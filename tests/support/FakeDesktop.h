/*
 * Test doubles for the login item, system log, application commands and settings window, which
 * note the calls made on them instead of touching the desktop. FakeLoginItem also keeps a status
 * and can be told to fail. FakeSettingsWindow writes into a vector supplied by the test; given
 * FakeApplication's `calls`, both fill one list that shows the order across the two.
 */
#pragma once

#include "core/ports/ApplicationCommands.h"
#include "core/ports/LoginItem.h"
#include "core/ports/SettingsWindow.h"
#include "core/ports/SystemLog.h"

#include <string>
#include <vector>

namespace stamplet::testing {

class FakeLoginItem : public LoginItem {
public:
    LoginItemStatus status() const override { return state; }
    LoginItemResult registerItem() override {
        // Counted before the failure check, so a refused attempt still shows in the count while
        // `state` stays as it was.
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
class FakeApplication : public ApplicationCommands {
public:
    void showAboutBox() override { calls.push_back("about"); }
    void quit() override { calls.push_back("quit"); }
    void reportFailure(const std::string& what, const std::string& why) override {
        calls.push_back("failure: " + what + " | " + why);
    }
    std::vector<std::string> calls;
};

class FakeSettingsWindow : public SettingsWindow {
public:
    explicit FakeSettingsWindow(std::vector<std::string>& calls) : calls_(calls) {}
    void showWindow() override { calls_.push_back("showWindow"); }
    void raiseAndActivate() override { calls_.push_back("raiseAndActivate"); }

private:
    // A reference, not a copy: the vector must outlive this window.
    std::vector<std::string>& calls_;
};

} // namespace stamplet::testing
