#include "PageRules.h"

#include <algorithm>
#include <climits>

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
    // As atoi reads it: "1e1" is 1, not 10; a huge number cannot overflow past the offset.
    const long long index = platform::LeadingWhole(text) - offset;
    return static_cast<int>(std::clamp<long long>(index, INT_MIN, INT_MAX));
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
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(platform::LeadingWhole(text)));
}

} // namespace kettleby::rules
