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
    // As atoi reads it: "1e1" is 1, not 10. The reader saturates at the long long range, so the
    // offset is taken off with saturation too.
    long long index = 0;
    if (__builtin_sub_overflow(platform::LeadingWhole(text), static_cast<long long>(offset), &index))
        index = offset > 0 ? LLONG_MIN : LLONG_MAX;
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
