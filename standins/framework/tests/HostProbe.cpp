// A component that shows what the host did with it, through its writes:
// KEY (text) gets the configuration key on configuration, each update cycle adds 1 to COUNT,
// and STOPPED is set to 1 by the stop operation.
#include <string>

#include "framework/CommsShared.h"
#include "framework/ComponentInterface.h"
#include "platform/Export.h"
#include "platform/Module.h"

namespace {

void Write(const std::string& name, const CVariant& value)
{
    CVariant copy(value);
    if (CVariableData* data = CCommsShared::FindVariableData(name))
        CCommsShared::m_pCommsSystemInterface->Write(copy, data);
}

void OnUpdate()
{
    CVariant* count = CCommsShared::FindVariant("COUNT");
    if (!count)
        return;
    CVariant next;
    next.Value(static_cast<long>(*count) + 1, 1);
    Write("COUNT", next);
}

class ProbeComponent : public CComponentInterface {
public:
    explicit ProbeComponent(const std::string& argument) : CComponentInterface("Probe", argument) {}

protected:
    void InitializeComponentConfig() override
    {
        CComponentInterface::InitializeComponentConfig();
        CVariant key;
        key.Value(ConfigKey());
        Write("KEY", key);
        // The framework keeps the callback: the library must stay while it may be called.
        platform::PinModuleOf(reinterpret_cast<const void*>(&OnUpdate));
        CCommsShared::AddUpdateCallback(OnUpdate);
    }

public:
    void StopComponent() override
    {
        CVariant stopped;
        stopped.Value(true, 1);
        Write("STOPPED", stopped);
    }
};

} // namespace

extern "C" PLATFORM_EXPORT bool ComponentInterface(CComponentInterface** out, std::string argument)
{
    *out = new ProbeComponent(argument);
    return true;
}
