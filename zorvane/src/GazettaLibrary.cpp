#include "GazettaLibrary.h"

namespace zorvane {

CGazettaLibrary::CGazettaLibrary(const std::string& dllName)
{
    m_hGazettaDll = platform::LoadModule(dllName);
    if (!m_hGazettaDll)
        return;
    if (auto create = platform::FindExportAs<CreateGazettaV2Function>(m_hGazettaDll, "CreateGazettaV2"))
        m_pGazetta = create();
}

CGazettaLibrary::~CGazettaLibrary()
{
    delete m_pGazetta; // through the virtual destructor, inside the library
    if (m_hGazettaDll)
        platform::FreeModule(m_hGazettaDll);
}

} // namespace zorvane
