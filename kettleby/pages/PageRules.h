#pragma once
// How the lesson pages turn column text into control state and back. Every column is text.
#include <cstdint>
#include <string>

namespace kettleby::rules {

// Check box: checked exactly when the text is "1"; stored as "1" or "0".
int CheckFromColumn(const std::string& text);
std::string CheckToColumn(int flag);

// Radio group and lookup list: the position is the text's leading whole number (0 without one)
// less the offset; stored as the position plus the offset in decimal, where no choice is -1
// ("-1" without an offset).
int IndexFromColumn(const std::string& text, int offset = 0);
std::string IndexToColumn(int index, int offset = 0);

// A 32-bit number that was stored unsigned ("%lu"): -1 is "4294967295", never the 64-bit form;
// reading gives the same 32 bits back, so a negative value matches again.
std::string Unsigned32ToColumn(std::int64_t value);
std::int32_t Unsigned32FromColumn(const std::string& text);

} // namespace kettleby::rules
