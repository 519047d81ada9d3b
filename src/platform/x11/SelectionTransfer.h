#pragma once

#include "core/ports/Scheduler.h"
#include "platform/x11/SelectionRequestor.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {

// One bounded read of the text of an X11 selection (CLIPBOARD or PRIMARY), step by step as the
// owner answers:
//   1. TARGETS, to learn whether the owner marks the content as a password-manager secret and
//      which text form it offers;
//   2. the password-manager hint, when offered, read bounded and checked;
//   3. the text, in the best form offered (UTF8_STRING, text/plain;charset=utf-8, text/plain,
//      STRING), falling to the next form when the owner refuses one.
// The text is never held beyond kMaxReadableTextBytes: a longer property is not read, an
// incremental (INCR) transfer announced as longer is not started, and one whose chunks run past
// the limit is abandoned. The whole read gives up after kTextReadDeadline. Every way it ends
// but a text that fits reads as nothing.
//
// The transfer only decides; the requestor talks to the X server. After `finished` has run the
// transfer ignores everything; its owner then discards it together with the requestor (whose
// window takes any half-done transfer with it).
class SelectionTransfer {
public:
    using Finished = std::function<void(std::optional<std::string>)>;

    // The atoms the transfer needs to recognise, interned by the caller.
    struct Atoms {
        std::uint32_t targets = 0;
        std::uint32_t incr = 0;
        std::uint32_t utf8String = 0;
        std::uint32_t textPlainUtf8 = 0;
        std::uint32_t textPlain = 0;
        std::uint32_t string = 0;
        std::uint32_t passwordManagerHint = 0;
    };

    // The hint's value is at most this long ("secret" with a little white space around it);
    // a longer one is taken as marking a secret.
    static constexpr std::size_t maxHintBytes = 64;
    // TARGETS is read this many bytes at a time, keeping only what matters of each part: an
    // owner may list thousands of targets, with the text forms and the hint anywhere among them.
    static constexpr std::size_t targetsPageBytes = 16384;
    // A longer TARGETS list is not read at all (no owner sends more at once); since the hint
    // could lie in the part not read, its text could be a secret.
    static constexpr std::size_t maxTargets = 65536;

    SelectionTransfer(SelectionRequestor& requestor, const Atoms& atoms, Scheduler& scheduler,
                      Finished finished);
    ~SelectionTransfer();

    SelectionTransfer(const SelectionTransfer&) = delete;
    SelectionTransfer& operator=(const SelectionTransfer&) = delete;

    // Asks for TARGETS and starts the deadline.
    void start();

    // The owner answered the conversion to `target`: `stored` is false when it refused (the
    // SelectionNotify named no property).
    void onConversionAnswered(std::uint32_t target, bool stored);

    // Our property got a new value (an owner writing the next chunk of an INCR transfer).
    void onPropertyNewValue();

    // Ends the read now with nothing (a newer read replaced it); does nothing when it ended.
    void abandon();

    bool isFinished() const { return step_ == Step::Finished; }

private:
    enum class Step { AskingTargets, AskingHint, AskingText, ReceivingChunks, Finished };

    void readTargets();
    void readHint();
    void readText();
    void readChunk();
    void askNextTextForm();
    // What a TARGETS list says, as far as a read of text cares.
    struct OfferedTargets {
        std::vector<std::uint32_t> textForms; // best first
        bool passwordManagerHint = false;
    };
    // Which of textFormsBestFirst() a list names.
    using TextFormsSeen = std::array<bool, 4>;
    // Reads the list part by part; nothing when it cannot be read whole.
    std::optional<OfferedTargets> readTargetList();
    void noteTargets(const std::string& part, TextFormsSeen& formsSeen, bool& hintSeen) const;
    // UTF8_STRING, text/plain;charset=utf-8, text/plain, STRING.
    std::array<std::uint32_t, 4> textFormsBestFirst() const;
    std::string asUtf8(std::string bytes) const;
    void finish(std::optional<std::string> text);

    SelectionRequestor& requestor_;
    Atoms atoms_;
    Scheduler& scheduler_;
    Finished finished_;
    Step step_ = Step::AskingTargets;
    std::uint32_t askedTarget_ = 0;
    std::vector<std::uint32_t> textForms_; // still to try, best first
    std::uint32_t textType_ = 0;           // type of the text being received
    std::string received_;
    std::unique_ptr<Timer> deadline_;
    // The deadline's action holds this weakly, so it does nothing once the transfer is gone.
    std::shared_ptr<SelectionTransfer*> self_;
};

} // namespace stamplet
