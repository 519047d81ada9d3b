#pragma once

#include "core/ports/Desktop.h"
#include "core/ports/Translator.h"

#include <string>
#include <string_view>

namespace stamplet::SelectionTooltipNotice {

// The one line the settings window shows under the tooltip switch: why the tooltip cannot work
// in this session, in short, or else what the user still has to set up for it (already in the
// user's language); empty while it works. The reason is the support's notice in the user's
// language; a support without one is told by the short form of its English reason.
std::string line(const SelectionTooltipSupport& support, const std::string& setupHint,
                 const Translator& translator);

// A reason meant for standard error ("Stamplet: the selection tooltip needs …; it stays off.")
// as a window says it: without the program's name, only what is missing ("The selection
// tooltip needs …."), the part after the first semicolon being what follows from it.
std::string shortReason(std::string_view reason);

} // namespace stamplet::SelectionTooltipNotice
