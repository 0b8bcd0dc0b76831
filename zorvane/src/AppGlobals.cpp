/*
 * Creates the shared CAppGlobals on first request. After DestroyAppGlobals, the next request makes
 * a new one.
 */
#include "AppGlobals.h"

namespace zorvane {
namespace {
CAppGlobals* g_appGlobals = nullptr;
}

CAppGlobals* GetAppGlobals()
{
    if (!g_appGlobals)
        g_appGlobals = new CAppGlobals;
    return g_appGlobals;
}

void DestroyAppGlobals()
{
    delete g_appGlobals;
    g_appGlobals = nullptr;
}

} // namespace zorvane
