#pragma once
// Loading shared libraries by their Windows DLL name.
//
// "Gazetta.dll" maps to "libGazetta.so". A name containing '/' is used as a path as it stands;
// a bare name is looked up in the running executable's folder first, then by the system's search.
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

using ModuleHandle = void*;

// "Name.dll" (any case of ".dll") -> "libName.so"; a name without ".dll" gets "lib" and ".so"
// unless it already ends in ".so". Folder parts are kept.
PLATFORM_EXPORT std::string SharedLibraryFileName(std::string_view dllName);

// Loads the library; null on failure (LastModuleError says why).
PLATFORM_EXPORT ModuleHandle LoadModule(std::string_view dllName);
// Address of an exported symbol, or null.
PLATFORM_EXPORT void* FindExport(ModuleHandle module, const char* exportName);
// Releases one load of the library; false for a null or unknown handle.
PLATFORM_EXPORT bool FreeModule(ModuleHandle module);
// Text of the last failure of LoadModule/FindExport on this thread.
PLATFORM_EXPORT std::string LastModuleError();

// Folder of the running executable (no trailing separator).
PLATFORM_EXPORT std::string ExecutableDirectory();
// Full path of the shared library or executable that contains the given address.
PLATFORM_EXPORT std::string ModulePathOf(const void* addressInModule);

// Keeps the shared library that contains the address loaded until the process ends, however
// often it is freed: for a library that has handed a host a function which the host may call
// after freeing it. False when the address lies in no shared library that can be pinned.
PLATFORM_EXPORT bool PinModuleOf(const void* addressInModule);

// Typed convenience over FindExport.
template <typename Function>
Function FindExportAs(ModuleHandle module, const char* exportName)
{
    return reinterpret_cast<Function>(FindExport(module, exportName));
}

} // namespace platform
