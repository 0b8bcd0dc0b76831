#include "EditorSingletons.h"

#include <memory>

#include "AppGlobals.h"
#include "EditorSettings.h"
#include "ImageTypeRegistry.h"
#include "PluginManager.h"

namespace zorvane {
namespace {

// The one owner. Members go in reverse order of declaration: read upwards, the list below is
// the exit order.
struct CEditorSingletons {
    std::unique_ptr<CEditorSettings> m_settings;
    std::unique_ptr<CPluginManager> m_pluginManager;
    std::unique_ptr<CAppGlobals> m_appGlobals;
    std::unique_ptr<CImageTypeRegistry> m_imageTypeRegistry;
};

template <typename T>
T* MadeOnFirstUse(std::unique_ptr<T>& slot)
{
    if (!slot)
        slot = std::make_unique<T>();
    return slot.get();
}

// Lives until the process ends, after main has returned.
CEditorSingletons& Singletons()
{
    static CEditorSingletons singletons;
    return singletons;
}

} // namespace

CEditorSettings* GetEditorSettings()
{
    return MadeOnFirstUse(Singletons().m_settings);
}

CPluginManager* GetPluginManager()
{
    return MadeOnFirstUse(Singletons().m_pluginManager);
}

CAppGlobals* GetAppGlobals()
{
    return MadeOnFirstUse(Singletons().m_appGlobals);
}

void DestroyAppGlobals()
{
    Singletons().m_appGlobals.reset();
}

CImageTypeRegistry* GetImageTypeRegistry()
{
    std::unique_ptr<CImageTypeRegistry>& registry = Singletons().m_imageTypeRegistry;
    if (!registry)
        registry = std::make_unique<CImageTypeRegistry>(*GetPluginManager());
    return registry.get();
}

void DestroyImageTypeRegistry()
{
    Singletons().m_imageTypeRegistry.reset();
}

} // namespace zorvane
