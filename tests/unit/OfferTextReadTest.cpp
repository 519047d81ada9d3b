/*
 * Drives a read of text from a clipboard-style offer, from the choice of a type to the single
 * result handed to a callback. A fake owner answers each requested type through a real pipe, while
 * a polled monitor and a hand-advanced scheduler stand in for the event loop, so nothing waits on
 * real time. When the offer carries the password manager hint, that hint is read first and decides
 * whether the text is requested at all.
 */
#include "platform/wayland/OfferTextRead.h"

#include "ManualScheduler.h"
#include "PollingFileDescriptorMonitor.h"
#include "TestPipe.h"
#include "platform/wayland/PipeWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using testing::ManualScheduler;
using testing::PollingFileDescriptorMonitor;
using testing::TestPipe;

constexpr OfferTextRead::Limits kLimits{kMaxReadableTextBytes, kTextReadDeadline};

// Plays the client that owns the offer: answers each type it is asked for with the scripted
// bytes, or never finishes when the script has nothing for the type.
class FakeOwner {
public:
    std::map<std::string, std::string> answers;
    std::vector<std::string> asked;

    // Records the request, then returns the read end of a new pipe, which the caller takes over. A
    // scripted answer is written and the write end closed, so the reader gets the bytes and then
    // end of file. Without a script the write end stays open in pipes_, and the reader waits.
    int receive(const std::string& type) {
        asked.push_back(type);
        auto& pipe = pipes_.emplace_back(std::make_unique<TestPipe>());
        auto it = answers.find(type);
        if (it != answers.end()) {
            pipe->write(it->second);
            pipe->closeWrite();
        }
        return pipe->releaseRead();
    }

private:
    std::vector<std::unique_ptr<TestPipe>> pipes_;
};

class OfferTextReadTest : public ::testing::Test {
protected:
    // Writing to a pipe whose reader has gone raises SIGPIPE, which by default would end the whole
    // test process.
    void SetUp() override { PipeWriter::ignoreBrokenPipeSignal(); }

    ManualScheduler scheduler;
    PollingFileDescriptorMonitor monitor;
    FakeOwner owner;
    std::vector<std::optional<std::string>> results;

    // Starts a read of the given types and dispatches until no descriptor is ready. A read that
    // still waits for its owner also leaves the loop, so the test can then advance the scheduler.
    void read(std::initializer_list<const char*> offered) {
        OfferedMimeTypes types;
        for (const char* type : offered)
            types.add(type);
        read_ = std::make_unique<OfferTextRead>(
            types, [this](const std::string& type) { return owner.receive(type); }, monitor,
            scheduler, kLimits,
            [this](std::optional<std::string> r) { results.push_back(std::move(r)); });
        read_->start();
        while (monitor.dispatchReady() > 0) {
        }
    }

private:
    // Kept after read() returns so that a deadline can still fire. As the last member it is
    // destroyed first, before the monitor, scheduler and results it was given.
    std::unique_ptr<OfferTextRead> read_;
};

TEST_F(OfferTextReadTest, ReadsTheBestTextTypeOnly) {
    owner.answers = {{"text/plain;charset=utf-8", "1700000000"}, {"STRING", "wrong"}};
    read({"STRING", "text/plain;charset=utf-8", "image/png"});
    EXPECT_THAT(owner.asked, ElementsAre("text/plain;charset=utf-8"));
    EXPECT_THAT(results, ElementsAre(std::optional<std::string>("1700000000")));
}

TEST_F(OfferTextReadTest, AnOfferWithoutTextAnswersAtOnceWithoutAskingItsOwner) {
    read({"image/png", "text/html"});
    EXPECT_TRUE(owner.asked.empty());
    EXPECT_THAT(results, ElementsAre(std::nullopt));
}

TEST_F(OfferTextReadTest, ASecretNeverHasItsTextAskedFor) {
    for (const char* hint : {"secret", "secret\n", " secret \r\n"}) {
        // A fresh owner clears the requests of the previous round, so each spelling of the hint is
        // judged alone.
        owner = FakeOwner{};
        results.clear();
        owner.answers = {{"x-kde-passwordManagerHint", hint}, {"text/plain", "1700000000"}};
        read({"text/plain", "x-kde-passwordManagerHint"});
        EXPECT_THAT(owner.asked, ElementsAre("x-kde-passwordManagerHint")) << hint;
        EXPECT_THAT(results, ElementsAre(std::nullopt)) << hint;
    }
}

TEST_F(OfferTextReadTest, AnyOtherHintReadsTheText) {
    owner.answers = {{"x-kde-passwordManagerHint", "other"}, {"text/plain", "1700000000"}};
    read({"text/plain", "x-kde-passwordManagerHint"});
    EXPECT_THAT(owner.asked, ElementsAre("x-kde-passwordManagerHint", "text/plain"));
    EXPECT_THAT(results, ElementsAre(std::optional<std::string>("1700000000")));
}

TEST_F(OfferTextReadTest, AnOwnerThatNeverAnswersTheHintEndsTheWholeReadAtTheDeadline) {
    owner.answers = {{"text/plain", "1700000000"}};
    read({"text/plain", "x-kde-passwordManagerHint"});
    // The hint has no scripted answer, so its pipe never closes. Nothing is reported at 299 ms; at
    // 300 ms the read gives up without trying the text, and its watch is gone.
    scheduler.advance(299ms);
    EXPECT_TRUE(results.empty());
    scheduler.advance(1ms);
    EXPECT_THAT(results, ElementsAre(std::nullopt));
    EXPECT_THAT(owner.asked, ElementsAre("x-kde-passwordManagerHint"));
    EXPECT_EQ(monitor.watchCount(), 0u);
}

TEST_F(OfferTextReadTest, Latin1TextArrivesAsUtf8) {
    // Byte E9 is é in Latin-1 and becomes the two bytes C3 A9 in UTF-8. The ASCII characters
    // around it keep their values.
    owner.answers = {{"STRING", "caf\xE9 1700000000"}};
    read({"STRING"});
    EXPECT_THAT(results, ElementsAre(std::optional<std::string>("caf\xC3\xA9 1700000000")));
}

TEST_F(OfferTextReadTest, NoPipeMeansNoText) {
    OfferedMimeTypes types;
    types.add("text/plain");
    // A receive function that returns -1 has no pipe to offer. The read answers at once and leaves
    // no deadline pending in the scheduler.
    OfferTextRead read(
        types, [](const std::string&) { return -1; }, monitor, scheduler, kLimits,
        [this](std::optional<std::string> r) { results.push_back(std::move(r)); });
    read.start();
    EXPECT_THAT(results, ElementsAre(std::nullopt));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace
} // namespace stamplet
