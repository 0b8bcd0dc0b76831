#pragma once
// Cache of the simulation variables that the panel shows, and the writes that its keys make.
//
// The page reader registers what a page shows (WatchVariable) and writes (WatchTypedVariable);
// the framework's update callback refreshes the watched values (RefreshCache); the panel's
// worker reads them as text (ReadCachedValue). Every operation on the maps holds g_cacheLock.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Variant.h"

// One cached value; its type code is fixed when it is registered.
class CCachedValue : public CVariant {
public:
    CCachedValue() = default;
    ~CCachedValue() override;
};

class CCommsValueCache {
public:
    CCommsValueCache();
    virtual ~CCommsValueCache();

    // Registers a name ("NAME" or "NAME[index]") to be cached. The letter chooses the type:
    // 'a', 'd', 'h' whole number, 'f' float, anything else text. A name already watched keeps
    // its value and type.
    void WatchVariable(const std::string& name, char typeLetter);
    // Registers a variable that actions write, with a type code; kept until ClearCache.
    void WatchTypedVariable(const std::string& name, long type);
    // Reads every watched variable again from the framework.
    void RefreshCache();
    // The cached value of a watched name as text; false (out unchanged) when not watched.
    bool ReadCachedValue(const std::string& name, std::string& out);
    void ClearCache();
    // The type code of a registered write target; false when the name is not one.
    bool GetTargetType(const std::string& name, long& type);
    // Writes a simulation variable (or, when there is none of that name, a local one), the text
    // converted to the variable's type. Uses no cached data and takes no lock.
    void WriteCommsVariable(const std::string& name, const std::string& value);

private:
    using ValueMap = std::map<std::string, std::unique_ptr<CCachedValue>>;
    ValueMap m_watched;
    ValueMap m_targets;
};

// The cache lock is re-entrant, as the critical section it stands for.
extern std::recursive_mutex g_cacheLock;
extern CCommsValueCache g_commsCache;
