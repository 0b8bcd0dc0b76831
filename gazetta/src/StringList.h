#pragma once
// Splitting and joining texts at one separator character (the "FileDateTime" attribute).
#include <string>
#include <vector>

namespace gazetta {

// Appends the pieces between separators, empty ones included; a text without any separator
// appends nothing. The list is not emptied first.
void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces);

// text := the pieces with one separator between neighbours; answers the number of pieces.
int JoinStrings(std::string& text, const std::vector<std::string>& pieces, char separator);

} // namespace gazetta
