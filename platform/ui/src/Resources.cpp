/*
 * A process-wide table of program strings by id: the setters fill it, ResourceString reads it, and
 * an id never set reads as empty.
 */
#include "platform/ui/Resources.h"

#include "platform/ui/Command.h"

namespace platform::ui {
namespace {

std::map<int, std::string>& Strings()
{
    static std::map<int, std::string> strings;
    return strings;
}

} // namespace

void SetResourceString(int id, const std::string& text)
{
    // A later text for the same id replaces the earlier one.
    Strings()[id] = text;
}

void SetResourceStrings(const std::map<int, std::string>& strings)
{
    for (const auto& [id, text] : strings)
        Strings()[id] = text;
}

std::string ResourceString(int id)
{
    auto it = Strings().find(id);
    return it == Strings().end() ? std::string() : it->second;
}

std::string ApplicationTitle()
{
    return ResourceString(kStringAppTitle);
}

} // namespace platform::ui
