/*
 * Splits a text at one separator character, keeping empty pieces and appending to the caller's
 * list, and joins pieces back with one separator between neighbours.
 */
#include "StringList.h"

namespace gazetta {

void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces)
{
    std::string::size_type found = text.find(separator);
    // With no separator at all, nothing is appended, so "1900" yields an empty list and not one
    // piece of four characters.
    if (found == std::string::npos)
        return;
    std::string::size_type start = 0;
    while (found != std::string::npos) {
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
        found = text.find(separator, start);
    }
    // The piece after the last separator is added here; it is empty when the text ends with the
    // separator.
    pieces.push_back(text.substr(start));
}

int JoinStrings(std::string& text, const std::vector<std::string>& pieces, char separator)
{
    text.clear();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += separator;
        text += pieces[i];
    }
    return static_cast<int>(pieces.size());
}

} // namespace gazetta
