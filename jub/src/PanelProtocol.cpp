/*
 * Builds the escape-sequence strings the driver sends to the panel: the centred title, the end of
 * a page, value outputs at computed columns, and the cursor, dialog and entry texts of rows 14 to
 * 16. Each function only returns text.
 */
#include "jub/PanelProtocol.h"

#include <climits>

#include "jub/PanelPage.h"
#include "platform/Utf16.h"

namespace panel {
namespace {

const std::string kEsc = "\x1b";

// The row comes before the column. The final byte chooses which command the sequence is.
std::string MoveTo(int row, int column, char final)
{
    return kEsc + "[" + std::to_string(row) + ";" + std::to_string(column) + final;
}

} // namespace

std::string TitleLine(const std::string& title)
{
    // Characters, as the panel shows them (one byte each); signed arithmetic: a title longer
    // than the panel is not centred.
    long long length = static_cast<long long>(platform::Windows1252Length(title));
    // Example: a title 10 characters shorter than the panel gets 5 leading blanks.
    long long blanks = length >= kColumns ? 0 : (kColumns - length) / 2;
    return kEsc + "[E" + std::string(static_cast<std::size_t>(blanks), ' ') + title + "\r\n";
}

std::string EndOfPage() { return kEsc + "[16;10f" + kEsc + "[5t"; }

std::string ValueOutput(int row, int column, const std::string& text) { return MoveTo(row, column, 'f') + text; }

int ValueColumn(const CPanelText& item, const std::string& valueText)
{
    // Picks where a value starts so it lines up against its anchor column, the ending point for
    // 'a' and 'h' values.
    const long long anchor = item.GetValuePosition().first;
    const long long length = static_cast<long long>(platform::Windows1252Length(valueText)); // characters
    long long column = anchor;
    switch (item.GetTypeLetter()) {
    case 'a':
    case 'h': column = anchor - length; break;
    case 'd': column = anchor - item.GetWidthNumber(); break;
    case 'f': {
        long long width = static_cast<long long>(item.GetWidthNumber()) + item.GetPrecisionNumber() + 1;
        // Example: width 5, precision 2 and anchor 30 give a width of 8. A 7-character text starts
        // at 23; a 9-character text starts at 22.
        column = length >= width ? anchor - width : anchor - length;
        break;
    }
    // An 's' value ends on the anchor column itself.
    case 's': column = anchor - length + 1; break;
    default: column = anchor; break; // other letters: the value starts at the anchor
    }
    if (column < INT_MIN)
        return INT_MIN;
    return column > INT_MAX ? INT_MAX : static_cast<int>(column);
}

std::string EntryCursor(int column) { return MoveTo(16, column, 'f') + kEsc + "[4t"; }

std::string IdleCursor() { return kEsc + "[16;0f" + kEsc + "[5t"; }

std::string DialogStart() { return kEsc + "[14;0H" + kEsc + "[J"; }

std::string DialogLine(int index, const std::string& line)
{
    // Rows 14 to 16 hold the three dialog lines. A fourth or later line is sent without a
    // position.
    switch (index) {
    case 0: return MoveTo(14, 3, 'H') + line;
    case 1: return MoveTo(15, 3, 'H') + line;
    case 2: return MoveTo(16, 3, 'H') + kEsc + "[4t" + line;
    default: return line;
    }
}

std::string EntryLine(const std::string& entry) { return MoveTo(16, 0, 'H') + kEsc + "[4t" + "          >" + entry; }

} // namespace panel
