#include "app/DecodeCommand.h"

#include "core/EpochParser.h"

#include <cerrno>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace stamplet {

namespace {

constexpr std::size_t blockSize = std::size_t{1} << 16;

} // namespace

DecodeCommand::DecodeCommand(std::ostream& output) : out(output) {
    pendingOutput.reserve(2 * blockSize);
}

void DecodeCommand::decode(std::string_view text) {
    if (const auto parsed = EpochParser::parse(text))
        pendingOutput += isoString(*parsed);
    else
        ++unrecognisedCount;
    pendingOutput += '\n';
    if (pendingOutput.size() >= blockSize)
        flush();
}

bool DecodeCommand::flush() {
    if (!pendingOutput.empty() && !writeFailed) {
        out.write(pendingOutput.data(), static_cast<std::streamsize>(pendingOutput.size()));
        out.flush();
        writeFailed = !out;
    }
    pendingOutput.clear();
    return !writeFailed;
}

// Standard input is read straight from its descriptor: a read returns as soon as some input is
// there, so lines typed or piped in slowly are answered at once instead of after 64 KiB. Other
// streams (tests, files) go through their stream buffer.
std::size_t DecodeCommand::readBlock(std::istream& in, char* buffer, std::size_t capacity,
                                     bool& failed) {
    if (in.rdbuf() == std::cin.rdbuf()) {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
            if (count >= 0)
                return static_cast<std::size_t>(count);
            if (errno != EINTR) {
                failed = true;
                return 0;
            }
        }
    }
    const std::streamsize count = in.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(capacity));
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool DecodeCommand::decodeLines(std::istream& in) {
    std::vector<char> block(blockSize);
    std::string unfinishedLine; // a line that runs past the end of a block
    bool readFailed = false;
    for (;;) {
        const std::size_t count = readBlock(in, block.data(), block.size(), readFailed);
        if (count == 0)
            break;
        std::string_view rest(block.data(), count);
        for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            if (unfinishedLine.empty()) {
                decode(rest.substr(0, end));
            } else {
                unfinishedLine.append(rest.substr(0, end));
                decode(unfinishedLine);
                unfinishedLine.clear();
            }
            rest.remove_prefix(end + 1);
        }
        unfinishedLine.append(rest);
        if (!flush())
            return true; // the write failure is reported by flush(); no use reading further
    }
    if (!unfinishedLine.empty())
        decode(unfinishedLine);
    return !readFailed;
}

} // namespace stamplet
