/*
 * Writes numbers as text with std::to_chars, so the locale never matters; doubles use general
 * notation with 17 significant digits, which reads back as the same double.
 */
#include "NumberText.h"

#include <charconv>

namespace gazetta {

std::string IntText(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string DoubleText(double value)
{
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

} // namespace gazetta
