#pragma once
// How line settings map onto the kernel's termios2 (exposed for the mapping tests). Include
// only where <termios.h> is not included: the two declare the same structures.
#include <asm/termbits.h>

#include "platform/SerialLine.h"

namespace platform {

// Raw mode: no input or output processing, no echo, no signals, no software flow control.
void MakeRaw(termios2& t);
// False when the settings cannot be expressed (a byte size outside 5 to 8); t is unchanged then.
bool EncodeLineState(const SerialLineState& state, termios2& t);
SerialLineState DecodeLineState(const termios2& t);

} // namespace platform
