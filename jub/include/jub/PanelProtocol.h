#pragma once
// The bytes that the panel understands. ESC is the byte 27; numbers are decimal, with a minus
// sign when negative. Each function gives one output, which the driver sends in one write.
#include <string>

class CPanelText;

namespace panel {

constexpr int kColumns = 32;
constexpr int kRows = 16;

// Lengths count characters, as the panel shows them (one byte each).
// ESC "[E", the title centred in 32 columns (no blanks once it has 32 characters or more), CR LF.
std::string TitleLine(const std::string& title);
// ESC "[16;10f" ESC "[5t": after a page.
std::string EndOfPage();
// ESC "[" y ";" column "f" and the value text.
std::string ValueOutput(int row, int column, const std::string& text);
// The column where a value text starts on its row, by the text item's Type letter.
int ValueColumn(const CPanelText& item, const std::string& valueText);
// ESC "[16;" column "f" ESC "[4t": the cursor shown in the entry.
std::string EntryCursor(int column);
// ESC "[16;0f" ESC "[5t": the cursor parked and hidden.
std::string IdleCursor();
// ESC "[14;0H" ESC "[J": clears the dialog rows.
std::string DialogStart();
// Line index 0 to 2 goes to rows 14 to 16 (column 3, the last with the cursor shown); later
// lines follow where the cursor is.
std::string DialogLine(int index, const std::string& line);
// ESC "[16;0H" ESC "[4t", the prompt "          >" and the entry text.
std::string EntryLine(const std::string& entry);
// The prompt's length plus one: where the entry text starts.
constexpr int kPromptLength = 12;

} // namespace panel
