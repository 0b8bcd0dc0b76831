#pragma once
// The chart catalogue library bound at run time by its DLL name, and the catalogue object its
// factory made. The object is destroyed before the library is freed.
#include <string>

#include "gazetta/IGazetta.h"
#include "platform/Module.h"

namespace zorvane {

class CGazettaLibrary {
public:
    // Loads the library, finds "CreateGazettaV2" and makes one catalogue object; Catalogue()
    // is null when any step failed.
    explicit CGazettaLibrary(const std::string& dllName = "Gazetta.dll");
    ~CGazettaLibrary();
    CGazettaLibrary(const CGazettaLibrary&) = delete;
    CGazettaLibrary& operator=(const CGazettaLibrary&) = delete;

    GazettaV2::IGazettaV2* Catalogue() const { return m_pGazetta; }

private:
    platform::ModuleHandle m_hGazettaDll = nullptr;
    GazettaV2::IGazettaV2* m_pGazetta = nullptr;
};

} // namespace zorvane
