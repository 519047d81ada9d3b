#pragma once

#include <chrono>
#include <cstddef>

namespace stamplet {

// Nothing Stamplet recognises is longer than a few hundred bytes, even with whitespace around it.
// A clipboard or selection text longer than this reads as no text, and is never held whole.
inline constexpr std::size_t kMaxReadableTextBytes = 4096;

// How long a read waits for the owner of the clipboard or selection before it reads as no text.
inline constexpr std::chrono::milliseconds kTextReadDeadline{300};

} // namespace stamplet
