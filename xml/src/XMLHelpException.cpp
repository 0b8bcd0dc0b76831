/*
 * Builds the layer's fault and the text it shows, adding the file and line only when they are
 * known.
 */
#include "xml/XMLHelpException.h"

#include <utility>

namespace XMLHelp {

XMLHelpException::XMLHelpException(std::string message, std::string file)
    : m_strMessage(std::move(message))
    , m_strFile(std::move(file))
{
}

std::string XMLHelpException::GetMessageText() const
{
    std::string text = "Error: " + m_strMessage;
    if (!m_strFile.empty()) {
        text += " in file: " + m_strFile;
        // The line is only added inside the file branch, so a line without a file is not shown.
        if (m_nLine != 0)
            text += " on line: " + std::to_string(m_nLine);
    }
    return text;
}

} // namespace XMLHelp
