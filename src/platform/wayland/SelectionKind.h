#pragma once

namespace stamplet {

// The two selections a seat has: the clipboard (copy and paste) and the primary selection (what
// the mouse selected, pasted with the middle button).
enum class SelectionKind { Clipboard, Primary };

} // namespace stamplet
