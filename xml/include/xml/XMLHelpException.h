#pragma once
// The one fault type of the XML layer. Deliberately not derived from std::exception: callers
// catch it by its own type, thrown by value.
#include <string>

namespace XMLHelp {

class XMLHelpException {
public:
    XMLHelpException(std::string message, std::string file = {});

    // "Error: <message>[ in file: <file>][ on line: <line>]"
    std::string GetMessageText() const;

    const std::string& GetMessage() const { return m_strMessage; }
    const std::string& GetFile() const { return m_strFile; }
    int GetLine() const { return m_nLine; }

private:
    std::string m_strMessage;
    std::string m_strFile; // empty when the fault concerns no file
    int m_nLine = 0;       // no operation of the layer knows a line
};

} // namespace XMLHelp
