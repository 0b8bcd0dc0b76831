#include "PageRules.h"

#include "platform/Numbers.h"

namespace kettleby::rules {

int CheckFromColumn(const std::string& text)
{
    return text == "1" ? 1 : 0;
}

std::string CheckToColumn(int flag)
{
    return std::to_string(flag);
}

int IndexFromColumn(const std::string& text, int offset)
{
    return platform::LeadingInt(text) - offset;
}

std::string IndexToColumn(int index, int offset)
{
    return std::to_string(index + offset);
}

std::string Unsigned32ToColumn(std::int64_t value)
{
    return std::to_string(static_cast<std::uint32_t>(value));
}

std::int32_t Unsigned32FromColumn(const std::string& text)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::LeadingInteger(text)));
}

} // namespace kettleby::rules
