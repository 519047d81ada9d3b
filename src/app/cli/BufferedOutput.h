#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace stamplet {

// Collects output in one large block and hands it on in few, large writes. Standard output goes
// straight to its file descriptor, so a failed write keeps the system's reason ("No space left
// on device"); other streams (tests) are written through the stream.
class BufferedOutput {
public:
    static constexpr std::size_t capacity = std::size_t{1} << 18;

    explicit BufferedOutput(std::ostream& out);
    ~BufferedOutput();

    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;

    // Room for `count` more bytes (at most `capacity`), writing out what is buffered first if
    // needed. Fill it, then commit what was used.
    char* reserve(std::size_t count) {
        if (capacity - size_ < count)
            flush();
        return buffer_.get() + size_;
    }
    void commit(std::size_t count) { size_ += count; }

    void append(std::string_view text);
    void append(char character) {
        *reserve(1) = character;
        commit(1);
    }

    // Writes what is buffered. Returns false once any write has failed; later output is dropped.
    bool flush();

    bool failed() const { return !failure_.empty(); }
    // Why the output could not be written, e.g. "No space left on device".
    const std::string& failure() const { return failure_; }

private:
    void writeToDescriptor(const char* data, std::size_t size);

    std::ostream& out_;
    bool toDescriptor_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    std::string failure_;
};

} // namespace stamplet
