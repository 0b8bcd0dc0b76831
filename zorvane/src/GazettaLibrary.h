#pragma once
// The chart catalogue library bound at run time by its DLL name, and the catalogue object its
// factory made. The object is destroyed before the library is freed.
#include <memory>
#include <string>

#include "gazetta/IGazetta.h"
#include "platform/Module.h"

namespace zorvane {

class CGazettaLibrary {
public:
    // Loads the library, finds "CreateGazettaV2" and makes one catalogue object; Catalogue()
    // is null when any step failed.
    explicit CGazettaLibrary(const std::string& dllName = "Gazetta.dll");
    CGazettaLibrary(const CGazettaLibrary&) = delete;
    CGazettaLibrary& operator=(const CGazettaLibrary&) = delete;

    GazettaV2::IGazettaV2* Catalogue() const { return m_pGazetta.get(); }
    // Why Catalogue() is null (the loader's reason, when it did not load); empty when it is not.
    const std::string& Failure() const { return m_failure; }

private:
    platform::LoadedModule m_hGazettaDll; // declared first: freed after the object it made
    std::unique_ptr<GazettaV2::IGazettaV2> m_pGazetta; // destroyed through its virtual destructor
    std::string m_failure;
};

} // namespace zorvane
