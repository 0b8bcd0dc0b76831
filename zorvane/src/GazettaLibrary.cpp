#include "GazettaLibrary.h"

namespace zorvane {

CGazettaLibrary::CGazettaLibrary(const std::string& dllName)
    : m_hGazettaDll(dllName)
{
    auto create = m_hGazettaDll.Find<CreateGazettaV2Function>("CreateGazettaV2");
    if (!create) {
        m_failure = platform::LastModuleError(); // of the load, or of the export
        return;
    }
    m_pGazetta.reset(create());
    if (!m_pGazetta)
        m_failure = "CreateGazettaV2 made no catalogue";
}

} // namespace zorvane
