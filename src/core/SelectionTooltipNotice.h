#pragma once

#include "core/ports/Desktop.h"

#include <string>
#include <string_view>

namespace stamplet::SelectionTooltipNotice {

// The one line the settings window shows under the tooltip switch: why the tooltip cannot work
// in this session, in short, or else what the user still has to set up for it; empty while it
// works.
std::string line(const SelectionTooltipSupport& support, const std::string& setupHint);

// A reason meant for standard error ("Stamplet: the selection tooltip needs …; it stays off.")
// as a window says it: without the program's name, only what is missing ("The selection
// tooltip needs …."), the part after the first semicolon being what follows from it.
std::string shortReason(std::string_view reason);

} // namespace stamplet::SelectionTooltipNotice
