#pragma once
// Small text helpers shared by every module: trimming, comparing without case (letter by
// letter, as the C library's tolower folds them) and escaping markup characters for XML.
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// The text without the given blank characters at either end; each caller names its blanks.
PLATFORM_EXPORT std::string_view Trim(std::string_view text, std::string_view blanks);

PLATFORM_EXPORT bool EqualsNoCase(std::string_view a, std::string_view b);
PLATFORM_EXPORT bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// Which characters XML escaping replaces: character data needs & < > only; attribute values
// (in either kind of quotes) need " and ' too.
enum class XmlEscapes { Text, Attribute };

// The entity that stands for c ("&amp;", "&lt;", ...); empty when c stays as it is.
PLATFORM_EXPORT std::string_view XmlEntity(char c, XmlEscapes which);
// Appends text to out with the markup characters replaced by their entities.
PLATFORM_EXPORT void AppendXmlEscaped(std::string& out, std::string_view text, XmlEscapes which);

} // namespace platform
