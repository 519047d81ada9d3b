/*
 * Plays whole reads of an X11 selection against a fake owner, without an X server. A transfer asks
 * for the list of targets, then for the password manager hint if it is listed, then for the best
 * text form, and reports one result: UTF-8 text or nothing. FakeOwner records the questions and
 * holds the property, while Exchange::run answers them in order and feeds the increments of a long
 * transfer. The tests then look at which questions were asked, how much was read at a time and
 * what came out.
 */
#include "platform/x11/SelectionTransfer.h"

#include "ManualScheduler.h"
#include "core/ports/TextLimits.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::chrono_literals;
using testing::ManualScheduler;

// The numbers only have to differ from one another and from the atoms used elsewhere here: 40, 99,
// and the fillers from 1000 up.
constexpr SelectionTransfer::Atoms atoms{1, 2, 3, 4, 5, 6, 7};
constexpr std::uint32_t atomType = 40;
constexpr std::uint32_t imagePng = 99;

// Four bytes for each atom in the machine's own byte order, as a format 32 property is laid out
// here.
std::string atomList(const std::vector<std::uint32_t>& list) {
    std::string bytes(list.size() * 4, '\0');
    std::memcpy(bytes.data(), list.data(), bytes.size());
    return bytes;
}

// What an owner answers for one target.
struct Answer {
    std::uint32_t type = 0; // 0: the owner refuses the target
    std::uint8_t format = 8;
    std::string data;
    std::deque<std::string> chunks; // with type INCR: the increments, then an empty one
};

Answer text(std::uint32_t type, std::string data) {
    return {type, 8, std::move(data), {}};
}

// The property's own value is just the announced size in four bytes; the text itself travels in
// the chunks. The caller has to end the list with an empty chunk, which marks the end of the
// transfer.
Answer incremental(std::uint32_t announced, std::deque<std::string> chunks) {
    std::string size(4, '\0');
    std::memcpy(size.data(), &announced, 4);
    return {atoms.incr, 32, size, std::move(chunks)};
}

Answer targetsAnswer(const std::vector<std::uint32_t>& list) {
    return {atomType, 32, atomList(list), {}};
}

// The selection's owner and the X server at once: answers conversions into one property, and
// sends the next increment whenever the property is deleted during an INCR transfer.
class FakeOwner : public SelectionRequestor {
public:
    // Only notes the question. The answer comes later from Exchange::run, so the transfer is never
    // called back while it is still inside its own request.
    void convert(std::uint32_t target) override { questions.push_back(target); }

    // Offset and length count bytes. With a 10-byte value, reading 4 bytes at offset 4 leaves
    // bytesAfter at 2. An offset past the end gives no data and 0 bytes after.
    Property readProperty(std::size_t offset, std::size_t maxBytes, bool deleteWhenRead) override {
        largestRead = std::max(largestRead, maxBytes);
        if (!property)
            return {};
        const std::string& value = property->data;
        Property read{property->type, property->format,
                      offset < value.size() ? value.substr(offset, maxBytes) : std::string(), 0};
        read.bytesAfter = value.size() - std::min(value.size(), offset + read.data.size());
        // As on a real server, asking for deletion takes effect only when the read reaches the end
        // of the value; a partial read leaves the property in place.
        if (deleteWhenRead && read.bytesAfter == 0)
            deleteProperty();
        return read;
    }

    void deleteProperty() override {
        property.reset();
        ++deletions;
    }

    std::map<std::uint32_t, Answer> answers;
    // Empty once deleted. During an INCR transfer that is the owner's cue to send the next chunk.
    std::optional<Answer> property;
    std::vector<std::uint32_t> questions;
    // The largest amount asked for in one read, not the amount received, so a test can show that
    // an oversized value was never requested whole.
    std::size_t largestRead = 0;
    int deletions = 0;
    int chunksSent = 0;
};

// One read against a fake owner, played to its end.
struct Exchange {
    // The callback keeps a pointer to this Exchange, so the object must stay where it was built.
    // Results are collected in a list to show if a read reports twice.
    explicit Exchange(Scheduler& scheduler)
        : transfer(owner, atoms, scheduler, [this](std::optional<std::string> text) {
              results.push_back(std::move(text));
          }) {}

    // Answers each question as the owner's table says, and sends the next increment whenever
    // the property is deleted during an INCR transfer, until the transfer has nothing to hear.
    // With `answerQuestions` false the owner stays silent.
    void run(bool answerQuestions = true) {
        transfer.start();
        std::size_t answered = 0;
        std::deque<std::string> increments;
        while (answerQuestions && !transfer.isFinished()) {
            if (answered < owner.questions.size()) {
                // Questions are answered one at a time in the order asked. Answering one may add
                // the next to the list, which the following turn of the loop picks up.
                const auto target = owner.questions[answered++];
                const auto it = owner.answers.find(target);
                const bool stored = it != owner.answers.end() && it->second.type != 0;
                if (stored) {
                    // The property has to be in place before the transfer is told, because it
                    // reads it during that call.
                    owner.property = it->second;
                    increments = it->second.chunks;
                    // Forgets the deletion of earlier properties, such as the target list.
                    // Otherwise the first chunk would be sent before the transfer had deleted the
                    // INCR property to ask for it.
                    owner.deletions = 0;
                }
                transfer.onConversionAnswered(target, stored);
            } else if (!owner.property && owner.deletions > 0 && !increments.empty()) {
                // Sent only when the previous chunk is gone, so one chunk at a time is on offer,
                // as the INCR protocol demands.
                owner.property = text(atoms.utf8String, increments.front());
                increments.pop_front();
                ++owner.chunksSent;
                transfer.onPropertyNewValue();
            } else {
                // The owner has nothing more to say though the transfer may still be waiting;
                // leaving here keeps the loop from spinning forever.
                break;
            }
        }
    }

    // Declared before the transfer, which is built on it and so is also destroyed before it.
    FakeOwner owner;
    std::vector<std::optional<std::string>> results;
    SelectionTransfer transfer;
};

using Results = std::vector<std::optional<std::string>>;
constexpr std::size_t largestTargetsRead = SelectionTransfer::targetsPageBytes;

// A TARGETS list of `count` atoms that are no text form, with `inserted` put at `position`.
std::vector<std::uint32_t> longTargetList(std::size_t count, std::uint32_t inserted,
                                          std::size_t position) {
    // The count includes the inserted atom: for 5000 there are 4999 fillers, and position 4999
    // puts the wanted atom last. A position past the end is pulled back to the end.
    std::vector<std::uint32_t> list;
    for (std::uint32_t atom = 1000; list.size() + 1 < count; ++atom)
        list.push_back(atom);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())),
                inserted);
    return list;
}

class SelectionTransferTest : public ::testing::Test {
protected:
    // Belongs to the fixture and so outlives each Exchange, a local of the test that hands this
    // scheduler to its transfer. Tests move its time by hand to reach the deadline.
    ManualScheduler scheduler;
};

TEST_F(SelectionTransferTest, AsksForTargetsFirstThenTheBestTextFormOffered) {
    struct Case {
        std::vector<std::uint32_t> offered;
        std::uint32_t expectedForm;
    };
    // The offers list the better forms last, so the choice must follow the transfer's own order of
    // preference: UTF8_STRING, plain text in UTF-8, plain text, then STRING.
    const Case cases[] = {
        {{atoms.string, atoms.textPlain, atoms.textPlainUtf8, atoms.utf8String}, atoms.utf8String},
        {{atoms.string, atoms.textPlain, atoms.textPlainUtf8}, atoms.textPlainUtf8},
        {{imagePng, atoms.string, atoms.textPlain}, atoms.textPlain},
        {{atoms.string}, atoms.string},
    };
    for (const auto& c : cases) {
        Exchange read(scheduler);
        read.owner.answers[atoms.targets] = targetsAnswer(c.offered);
        read.owner.answers[c.expectedForm] = text(c.expectedForm, "1700000000");
        read.run();
        EXPECT_EQ(read.owner.questions,
                  (std::vector<std::uint32_t>{atoms.targets, c.expectedForm}));
        EXPECT_EQ(read.results, Results{"1700000000"});
    }
}

TEST_F(SelectionTransferTest, Latin1StringBecomesUtf8) {
    Exchange read(scheduler);
    read.owner.answers[atoms.targets] = targetsAnswer({atoms.string});
    // STRING is Latin-1, where E9 is é; in UTF-8 that is the two bytes C3 A9. The space after the
    // escape also ends it, as a digit there would be taken as part of the hex number.
    read.owner.answers[atoms.string] = text(atoms.string, "caf\xE9 1700000000");
    read.run();
    EXPECT_EQ(read.results, Results{"caf\xC3\xA9 1700000000"});
}

TEST_F(SelectionTransferTest, ARefusedFormFallsToTheNextAndAnOwnerWithoutTargetsIsAskedPlainly) {
    for (const bool hasTargets : {true, false}) {
        Exchange read(scheduler);
        // Without this entry the owner refuses TARGETS. The transfer then tries UTF8_STRING and
        // STRING unprompted, so both rounds expect the same three questions. UTF8_STRING has no
        // answer in either round and counts as refused.
        if (hasTargets)
            read.owner.answers[atoms.targets] = targetsAnswer({atoms.utf8String, atoms.string});
        read.owner.answers[atoms.string] = text(atoms.string, "1700000000");
        read.run();
        EXPECT_EQ(read.owner.questions,
                  (std::vector<std::uint32_t>{atoms.targets, atoms.utf8String, atoms.string}));
        EXPECT_EQ(read.results, Results{"1700000000"});
    }
}

TEST_F(SelectionTransferTest, NoTextFormReadsAsNothingWithoutAskingForText) {
    Exchange read(scheduler);
    read.owner.answers[atoms.targets] = targetsAnswer({atoms.targets, imagePng});
    read.run();
    EXPECT_EQ(read.owner.questions, (std::vector<std::uint32_t>{atoms.targets}));
    EXPECT_EQ(read.results, Results{std::nullopt});
}

TEST_F(SelectionTransferTest, APasswordManagerSecretIsNeverAskedForWhateverWhiteSpaceSurroundsIt) {
    struct Case {
        std::optional<std::string> hint; // nothing: the owner refuses the hint
        bool secret;
    };
    // The white space around the word is ignored, but the word must match whole: "secrets" is no
    // secret. A refused hint does not block the text. The last case is six bytes over the limit
    // and is treated as secret because it cannot be judged.
    const Case cases[] = {
        {"secret", true},
        {"secret\n", true},
        {" secret\r\n", true},
        {"public", false},
        {"secrets", false},
        {std::nullopt, false},
        // Too long to read whole: it might mark a secret.
        {std::string(SelectionTransfer::maxHintBytes, ' ') + "secret", true},
    };
    for (const auto& c : cases) {
        Exchange read(scheduler);
        read.owner.answers[atoms.targets] =
            targetsAnswer({atoms.passwordManagerHint, atoms.utf8String});
        if (c.hint)
            read.owner.answers[atoms.passwordManagerHint] = text(atomType, *c.hint);
        // The text is always there to be had, so when it is not asked for, the hint alone is the
        // reason.
        read.owner.answers[atoms.utf8String] = text(atoms.utf8String, "1700000000");
        read.run();
        const auto& asked = read.owner.questions;
        const bool askedForText =
            std::find(asked.begin(), asked.end(), atoms.utf8String) != asked.end();
        const auto label = c.hint.value_or("(refused)");
        // The hint has to be the second question, before any text form; asking for it later would
        // fetch the text of a secret first.
        EXPECT_EQ(asked.at(1), atoms.passwordManagerHint) << label;
        EXPECT_EQ(askedForText, !c.secret) << label;
        EXPECT_EQ(read.results, c.secret ? Results{std::nullopt} : Results{"1700000000"}) << label;
        EXPECT_LE(read.owner.largestRead, largestTargetsRead) << label;
    }
}

TEST_F(SelectionTransferTest, ATextFormAnywhereAmongThousandsOfTargetsIsFoundAPartAtATime) {
    struct Case {
        std::size_t count;
        std::size_t position;
    };
    const std::size_t maxTargets = SelectionTransfer::maxTargets;
    // Covers the first, a middle and the last place, and a list of exactly the permitted length,
    // which must still be read to its end.
    const Case cases[] = {
        {5000, 0}, {5000, 4999}, {10000, 5000}, {10000, 9999}, {maxTargets, maxTargets - 1}};
    for (const auto& c : cases) {
        Exchange read(scheduler);
        read.owner.answers[atoms.targets] =
            targetsAnswer(longTargetList(c.count, atoms.utf8String, c.position));
        read.owner.answers[atoms.utf8String] = text(atoms.utf8String, "1700000000");
        read.run();
        const auto label =
            std::to_string(c.count) + " targets, text at " + std::to_string(c.position);
        EXPECT_EQ(read.owner.questions,
                  (std::vector<std::uint32_t>{atoms.targets, atoms.utf8String}))
            << label;
        EXPECT_EQ(read.results, Results{"1700000000"}) << label;
        // One figure covers both kinds of read, the pages of the target list and the text, so the
        // bound is the larger of the two.
        EXPECT_LE(read.owner.largestRead, std::max(kMaxReadableTextBytes, largestTargetsRead))
            << label;
    }
}

TEST_F(SelectionTransferTest, AHintAfterThousandsOfTargetsIsHonouredAndALongerListIsNotRead) {
    // The hint at the very end of a long list still keeps a secret unread.
    Exchange secret(scheduler);
    // The text form stands first and the hint last, at place 10001. A transfer that stopped
    // looking at the first usable form would miss the hint.
    auto list = longTargetList(10000, atoms.utf8String, 0);
    list.push_back(atoms.passwordManagerHint);
    secret.owner.answers[atoms.targets] = targetsAnswer(list);
    secret.owner.answers[atoms.passwordManagerHint] = text(atomType, "secret");
    secret.owner.answers[atoms.utf8String] = text(atoms.utf8String, "1700000000");
    secret.run();
    EXPECT_EQ(secret.owner.questions,
              (std::vector<std::uint32_t>{atoms.targets, atoms.passwordManagerHint}));
    EXPECT_EQ(secret.results, Results{std::nullopt});

    // Past what any owner sends at once, the part not read could hold the hint: nothing is read,
    // even with the text form first.
    Exchange tooLong(scheduler);
    // One atom over the limit is enough to give up, while the same length without it is read in
    // the test above.
    tooLong.owner.answers[atoms.targets] =
        targetsAnswer(longTargetList(SelectionTransfer::maxTargets + 1, atoms.utf8String, 0));
    tooLong.owner.answers[atoms.utf8String] = text(atoms.utf8String, "1700000000");
    tooLong.run();
    EXPECT_EQ(tooLong.owner.questions, (std::vector<std::uint32_t>{atoms.targets}));
    EXPECT_EQ(tooLong.results, Results{std::nullopt});
    EXPECT_LE(tooLong.owner.largestRead, largestTargetsRead);
}

TEST_F(SelectionTransferTest, ATextLongerThanTheLimitIsNeverFetchedWhole) {
    struct Case {
        std::size_t length;
        bool readable;
    };
    // The limit itself is still readable and one byte more is not; the last case is 1 MiB, far
    // beyond either.
    for (const auto& c : {Case{kMaxReadableTextBytes, true}, Case{kMaxReadableTextBytes + 1, false},
                          Case{std::size_t{1} << 20, false}}) {
        Exchange read(scheduler);
        read.owner.answers[atoms.targets] = targetsAnswer({atoms.utf8String});
        read.owner.answers[atoms.utf8String] = text(atoms.utf8String, std::string(c.length, '7'));
        read.run();
        // An assertion, because the next line takes the first element and would be out of bounds
        // on an empty list.
        ASSERT_EQ(read.results.size(), 1u);
        EXPECT_EQ(read.results[0].has_value(), c.readable) << c.length;
        EXPECT_LE(read.owner.largestRead, std::max(kMaxReadableTextBytes, largestTargetsRead));
    }
}

TEST_F(SelectionTransferTest, AnIncrementalTransferAnnouncedAsTooLongIsNeverStarted) {
    Exchange read(scheduler);
    read.owner.answers[atoms.targets] = targetsAnswer({atoms.utf8String});
    // The announced 100000000 bytes are already over the limit, so the read can be given up before
    // any chunk is sent.
    read.owner.answers[atoms.utf8String] = incremental(100'000'000, {std::string(65536, '7'), ""});
    read.run();
    EXPECT_EQ(read.results, Results{std::nullopt});
    // Deleting the INCR property is what would ask the owner for the first increment.
    EXPECT_EQ(read.owner.deletions, 0);
    EXPECT_EQ(read.owner.chunksSent, 0);
}

TEST_F(SelectionTransferTest, IncrementsAreReadUpToTheLimitAndNoFurther) {
    Exchange small(scheduler);
    small.owner.answers[atoms.targets] = targetsAnswer({atoms.utf8String});
    // The pieces 17000 and 00000 are joined in order, and the empty chunk ends the text.
    small.owner.answers[atoms.utf8String] = incremental(10, {"17000", "00000", ""});
    small.run();
    EXPECT_EQ(small.results, Results{"1700000000"});

    // The announced size is only a lower bound: this owner sends far more than it announced.
    const std::string chunk(3000, ' ');
    Exchange large(scheduler);
    large.owner.answers[atoms.targets] = targetsAnswer({atoms.utf8String});
    // After one chunk 3000 bytes are in, after two 6000. The expected count of two therefore needs
    // a limit of at least 3000 and below 6000; a change to the limit outside that span needs
    // another chunk size.
    large.owner.answers[atoms.utf8String] = incremental(10, {chunk, chunk, chunk, chunk, ""});
    large.run();
    EXPECT_EQ(large.results, Results{std::nullopt});
    EXPECT_EQ(large.owner.chunksSent, 2); // the second one runs past the limit: no third
    EXPECT_LE(large.owner.largestRead, std::max(kMaxReadableTextBytes, largestTargetsRead));
}

TEST_F(SelectionTransferTest, AnOwnerThatNeverAnswersReadsAsNothingAtTheDeadline) {
    Exchange read(scheduler);
    // Starts the transfer and leaves its first question, TARGETS, unanswered.
    read.run(false);
    // One millisecond short of the deadline the read must still be open; the next millisecond ends
    // it, so the deadline falls exactly at its stated length.
    scheduler.advance(kTextReadDeadline - 1ms);
    EXPECT_TRUE(read.results.empty());
    scheduler.advance(1ms);
    EXPECT_EQ(read.results, Results{std::nullopt});

    // A late answer changes nothing and asks nothing more.
    read.owner.property = targetsAnswer({atoms.utf8String});
    read.transfer.onConversionAnswered(atoms.targets, true);
    // The single question is the TARGETS request from the start. A transfer that still listened
    // would have gone on to ask for the text form.
    EXPECT_EQ(read.owner.questions.size(), 1u);
    EXPECT_EQ(read.results.size(), 1u);
}

TEST_F(SelectionTransferTest, AnAbandonedReadEndsOnceWithNothingAndIgnoresLaterAnswers) {
    Exchange read(scheduler);
    read.run(false);
    read.transfer.abandon();
    // The second call must not report again, and neither may the deadline that passes just after
    // it. The single empty result below covers both.
    read.transfer.abandon();
    scheduler.advance(kTextReadDeadline);
    read.owner.property = targetsAnswer({atoms.utf8String});
    read.transfer.onConversionAnswered(atoms.targets, true);
    EXPECT_EQ(read.results, Results{std::nullopt});
    EXPECT_EQ(read.owner.questions.size(), 1u);
}

TEST_F(SelectionTransferTest, AnAnswerToAnotherQuestionIsIgnored) {
    Exchange read(scheduler);
    read.run(false);
    read.owner.property = text(atoms.utf8String, "1700000000");
    // Only TARGETS has been asked at this point, so an answer about a text form belongs to no open
    // question, even with readable text in the property. The read stays open and reports nothing
    // yet.
    read.transfer.onConversionAnswered(atoms.utf8String, true);
    EXPECT_TRUE(read.results.empty());
    EXPECT_EQ(read.owner.questions.size(), 1u);
}

} // namespace
} // namespace stamplet
