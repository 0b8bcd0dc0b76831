// Plug-ins built for the editor's tests, one source for several libraries:
//   PLUGIN_NAME        the library's name in the event log
//   LISTS_IMAGE_TYPE   lists "IImageType"
//   LISTS_ABOUT_BOX    lists "IAboutBox_01"
//   NULL_FACTORIES     the factories answer null
//   NO_DISCOVERY       no discovery export
//   ACCEPTS            the file-name ending the image type loads ("" accepts every file)
// Events go, one line each, to the file named by TEST_PLUGIN_LOG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugins/PluginExports.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Log(const std::string& event)
{
    const char* path = std::getenv("TEST_PLUGIN_LOG");
    if (!path)
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %s\n", PLUGIN_NAME, event.c_str());
        std::fclose(file);
    }
}

class TestImageType final : public IImageType {
public:
    TestImageType() { Log("create image type"); }
    ~TestImageType() override { Log("destroy image type"); }
    bool Load(const char* path) override
    {
        Log(std::string("load ") + path);
        const std::string name = path;
        const std::string ending = ACCEPTS;
        return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
    }
    bool Draw(DeviceContext*, int, int, double, int, int, int, int) override { return true; }
    bool DrawUnscaled(DeviceContext*, int, int, int, int) override { return true; }
    const char* GetFileFilter() override { return "Test|*.t"; }
    int GetHeight() override { return 20; }
    int GetWidth() override { return 10; }
};

class TestAboutBox final : public IAboutBox_01 {
public:
    TestAboutBox() { Log("create about box"); }
    ~TestAboutBox() override { Log("destroy about box"); }
    const char* GetProperty(const char* key) override { return std::strcmp(key, "Name") == 0 ? PLUGIN_NAME : ""; }
    bool QueryFlag(int, int) override { return false; }
    std::intptr_t ShowAbout(platform::ui::Window*) override
    {
        Log("show about");
        return 1;
    }
};

struct Pair {
    const char* interfaceName;
    const char* implementationName;
};

const Pair kPairs[] = {
#ifdef LISTS_IMAGE_TYPE
    {"IImageType", PLUGIN_NAME},
#endif
#ifdef LISTS_ABOUT_BOX
    {"IAboutBox_01", "AboutBox"},
#endif
    {nullptr, nullptr},
};
#ifndef NO_DISCOVERY
size_t g_next = 0; // process-wide read position
#endif

// Marks the library's start and end, as its code runs when it is loaded and unloaded.
struct LoadLogger {
    LoadLogger() { Log("loaded"); }
    ~LoadLogger() { Log("unloaded"); }
} g_loadLogger;

} // namespace

#ifndef NO_DISCOVERY
EXPORT bool GetInterfaceImplementations(char* interfaceName, char* implementationName)
{
    const Pair& pair = kPairs[g_next];
    if (!pair.interfaceName || !pair.implementationName)
        return false;
    std::snprintf(interfaceName, plugins::kNameBufferSize, "%s", pair.interfaceName);
    std::snprintf(implementationName, plugins::kNameBufferSize, "%s", pair.implementationName);
    ++g_next;
    return true;
}
#endif

EXPORT IImageType* CreateImageType()
{
#ifdef NULL_FACTORIES
    return nullptr;
#else
    return new TestImageType;
#endif
}

EXPORT IAboutBox_01* CreateAboutBox()
{
#ifdef NULL_FACTORIES
    return nullptr;
#else
    return new TestAboutBox;
#endif
}
