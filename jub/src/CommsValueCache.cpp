/*
 * Keeps cached copies of comms variables under one recursive lock. Page loading registers names
 * with WatchVariable (values to show, each cached by a format letter) and WatchTypedVariable
 * (targets to write, with a numeric type). RefreshCache copies current values into the watched
 * entries, and ReadCachedValue hands them out as text. WriteCommsVariable converts entered text to
 * the live variable's type and writes it. A name not found globally is tried as a local one under
 * kLocalScope.
 */
#include "jub/CommsValueCache.h"

#include <climits>

#include "framework/CommsShared.h"
#include "platform/Numbers.h"

// The lock is defined before the cache so that it is constructed first and destroyed last.
std::recursive_mutex g_cacheLock;
CCommsValueCache g_commsCache;

namespace {

constexpr long kLocalScope = -1000;

// The leading whole number, as atol reads it.
long LeadingLong(const std::string& text)
{
    // A number beyond long's range gives LONG_MAX or LONG_MIN instead of wrapping.
    long long n = platform::LeadingWhole(text);
    return n > LONG_MAX ? LONG_MAX : n < LONG_MIN ? LONG_MIN : static_cast<long>(n);
}

// 'a', 'd' and 'h' give 4 and 'f' gives 6, which StoreByType keeps as long and float; any other
// letter gives 9, kept as text.
long TypeOfLetter(char letter)
{
    switch (letter) {
    case 'a':
    case 'd':
    case 'h': return 4;
    case 'f': return 6;
    default: return 9;
    }
}

struct WatchedName {
    std::string name;
    long index = 0;
};

// "NAME[index]" names an element of an array variable. Names of fewer than three characters
// before the bracket, and empty brackets, are looked up whole.
WatchedName SplitWatchedText(const std::string& text)
{
    // For example, "ABC[5]" gives "ABC" and 5, while "AB[5]" (bracket at position 2) and "ABC[]"
    // stay whole with index 0.
    auto open = text.find('[');
    if (open != std::string::npos && open >= 3) {
        auto close = text.find(']', open);
        if (close != std::string::npos && close > open + 1)
            return {text.substr(0, open), LeadingLong(text.substr(open + 1, close - open - 1))};
    }
    return {text, 0};
}

// Converts by the cached entry's own type, not the variable's: 2 and 4 as long, 6 float, 7 double,
// 8 bool, any other as text.
void StoreByType(CCachedValue& cached, const CVariant& value)
{
    switch (cached.Type()) {
    case 2:
    case 4: cached.Value(static_cast<long>(value), 1); break;
    case 6: cached.Value(static_cast<float>(value), 1); break;
    case 7: cached.Value(static_cast<double>(value), 1); break;
    case 8: cached.Value(static_cast<bool>(value), 1); break;
    default: cached.Value(static_cast<std::string>(value)); break;
    }
}

} // namespace

CCachedValue::~CCachedValue() = default;

CCommsValueCache::CCommsValueCache() = default;
CCommsValueCache::~CCommsValueCache() = default;

void CCommsValueCache::WatchVariable(const std::string& name, char typeLetter)
{
    std::lock_guard guard(g_cacheLock);
    // A name already watched keeps its first letter, so a later registration of the same name
    // changes nothing.
    if (m_watched.count(name))
        return;
    auto value = std::make_unique<CCachedValue>();
    value->ChangeType(TypeOfLetter(typeLetter));
    m_watched.emplace(name, std::move(value));
}

void CCommsValueCache::WatchTypedVariable(const std::string& name, long type)
{
    std::lock_guard guard(g_cacheLock);
    if (m_targets.count(name))
        return;
    auto value = std::make_unique<CCachedValue>();
    value->ChangeType(type);
    m_targets.emplace(name, std::move(value));
}

void CCommsValueCache::RefreshCache()
{
    std::lock_guard guard(g_cacheLock);
    // A name found neither globally nor locally is skipped, and its entry keeps its last value.
    for (auto& [text, cached] : m_watched) {
        WatchedName watched = SplitWatchedText(text);
        const CVariant* variable = CCommsShared::FindVariant(watched.name);
        if (!variable)
            variable = CCommsShared::FindLocalVariant(watched.name, kLocalScope);
        if (!variable)
            continue;
        // Indexing works on a copy, leaving the shared variable as it is; an index of 0, or a name
        // without brackets, stores the whole variable.
        CVariant copy(*variable);
        if (watched.index > 0) // an index past the element range gives an unset element
            copy = copy[watched.index > UINT_MAX ? UINT_MAX : static_cast<unsigned>(watched.index)];
        StoreByType(*cached, copy);
    }
}

bool CCommsValueCache::ReadCachedValue(const std::string& name, std::string& out)
{
    std::lock_guard guard(g_cacheLock);
    auto it = m_watched.find(name);
    if (it == m_watched.end())
        return false;
    out = static_cast<std::string>(*it->second);
    return true;
}

void CCommsValueCache::ClearCache()
{
    std::lock_guard guard(g_cacheLock);
    m_watched.clear();
    m_targets.clear();
}

bool CCommsValueCache::GetTargetType(const std::string& name, long& type)
{
    std::lock_guard guard(g_cacheLock);
    auto it = m_targets.find(name);
    if (it == m_targets.end())
        return false;
    // This is the type given to WatchTypedVariable, not the live variable's; type is untouched
    // when the name is unknown.
    type = it->second->Type();
    return true;
}

void CCommsValueCache::WriteCommsVariable(const std::string& name, const std::string& value)
{
    bool local = false;
    CVariant* variable = CCommsShared::FindVariant(name);
    CVariableData* data = nullptr;
    if (variable) {
        data = CCommsShared::FindVariableData(name);
    } else {
        local = true;
        variable = CCommsShared::FindLocalVariant(name, kLocalScope);
        data = CCommsShared::FindLocalVariableData(name);
    }
    if (!variable || !data)
        return;

    CVariant written;
    // Converts by the live variable's type: "3.7" becomes 3 for type 4 and 3.7 for 6 or 7, type 9
    // takes the text as is, and any other type gets a bool from a non-zero leading whole number.
    switch (variable->Type()) {
    case 4: written.Value(LeadingLong(value), 1); break;
    case 6: written.Value(static_cast<float>(platform::LeadingDouble(value)), 1); break;
    case 7: written.Value(platform::LeadingDouble(value), 1); break;
    case 9: written.Value(value); break;
    default: written.Value(platform::LeadingWholeInt(value) != 0, 1); break;
    }

    // The write goes to array offset 0, and the data's own offset is put back afterwards.
    long keptOffset = data->ArrayOffset();
    data->ArrayOffset(0);
    if (local)
        CCommsShared::m_pLocalCommsSystemInterface->Write(written, data, kLocalScope);
    else
        CCommsShared::m_pCommsSystemInterface->Write(written, data);
    data->ArrayOffset(keptOffset);
}
