#pragma once
// Remembers the text a page last wrote into one of its fields, so that the field's change
// notification can tell the page's own writing from the user's typing. A page stores a value
// only when the user changed the text: a value the page showed rounded ("6076.1" ft for
// 1852 m) is never read back over the exact stored one.
#include <string>
#include <string_view>

namespace zorvane::editing {

class FieldEcho {
public:
    // The page writes this text into the field.
    void Wrote(std::string text) { m_written = std::move(text); m_known = true; }
    // The field holds this text now: true unless it is what the page wrote.
    bool IsUserChange(std::string_view current) const { return !m_known || current != m_written; }
    const std::string& Written() const { return m_written; }

private:
    std::string m_written;
    bool m_known = false;
};

} // namespace zorvane::editing
