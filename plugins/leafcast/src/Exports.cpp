// The plug-in's exports: discovery of its interfaces and the two factories.
#include <cstring>
#include <new>

#include "AboutBox.h"
#include "Leafcast.h"
#include "platform/Export.h"

namespace {

struct InterfacePair {
    const char* interfaceName;
    const char* implementationName;
};

constexpr InterfacePair kInterfaceTable[] = {
    {"IImageType", "Leafcast"},
    {"IAboutBox_01", "AboutBox"},
};

// Process-wide and only moving forward: the table is read once per load of the library.
size_t g_readPosition = 0;

} // namespace

extern "C" PLATFORM_EXPORT bool GetInterfaceImplementations(char* interfaceName, char* implementationName)
{
    if (!interfaceName || !implementationName)
        return false;
    if (g_readPosition >= std::size(kInterfaceTable))
        return false;
    const InterfacePair& row = kInterfaceTable[g_readPosition++];
    std::strcpy(interfaceName, row.interfaceName);
    std::strcpy(implementationName, row.implementationName);
    return true;
}

extern "C" PLATFORM_EXPORT IImageType* CreateImageType()
{
    try {
        return new (std::nothrow) Orx::Qel::Leafcast::CLeafcast;
    } catch (...) {
        return nullptr;
    }
}

extern "C" PLATFORM_EXPORT IAboutBox_01* CreateAboutBox()
{
    try {
        return new (std::nothrow) Orx::Qel::Leafcast::CAboutBox;
    } catch (...) {
        return nullptr;
    }
}
