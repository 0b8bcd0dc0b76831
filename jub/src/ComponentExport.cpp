// The library's one export: the framework creates the component through it.
#include <new>
#include <string>

#include "jub/ControlPanelComponent.h"
#include "platform/Export.h"

extern "C" PLATFORM_EXPORT bool ComponentInterface(CComponentInterface** out, std::string argument)
{
    if (!out)
        return false;
    try {
        *out = new CControlPanelComponent(argument);
        return true;
    } catch (const std::bad_alloc&) {
        *out = nullptr;
        return false;
    }
}
