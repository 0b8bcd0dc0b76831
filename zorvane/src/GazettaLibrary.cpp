#include "GazettaLibrary.h"

namespace zorvane {

CGazettaLibrary::CGazettaLibrary(const std::string& dllName)
    : m_hGazettaDll(dllName)
{
    if (auto create = m_hGazettaDll.Find<CreateGazettaV2Function>("CreateGazettaV2"))
        m_pGazetta.reset(create());
}

} // namespace zorvane
