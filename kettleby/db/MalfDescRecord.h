#pragma once
// The texts of one malfunction description that the Malfunctions page keeps per list item.
#include <string>

namespace kettleby {

struct CMalfDescRecord {
    std::string m_strEffects; // [mfEffects]
    std::string m_strCause;   // [mfCause]
    std::string m_strTitle;   // [mfTitle]
    std::string m_strLabel;   // [mfLabel]
};

} // namespace kettleby
