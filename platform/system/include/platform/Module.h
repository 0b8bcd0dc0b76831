#pragma once
// Loading shared libraries by their Windows DLL name.
//
// "Gazetta.dll" maps to "libGazetta.so". A name containing '/' is used as a path as it stands;
// a bare name is looked up in the running executable's folder first, then by the system's search.
// A library named by path (or found beside the executable) loads only from a regular file that the
// user or root owns, that others cannot write, in a folder that others cannot write or that is
// sticky, and that is a whole ELF library for this machine; anything else is a library that
// cannot be loaded, and LastModuleError says why.
#include <string>
#include <string_view>
#include <utility>

#include "platform/Export.h"

namespace platform {

using ModuleHandle = void*;

// "Name.dll" (any case of ".dll") -> "libName.so"; a name without ".dll" gets "lib" and ".so"
// unless it already is a library's file name ("x.so", "x.so.1.2"). Folder parts are kept.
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

// Owns one load of a shared library and frees it when destroyed. Objects that the library made
// must be gone before it is freed: a class declares its module owner before the members that
// hold such objects, as members are destroyed in the reverse order.
class LoadedModule {
public:
    LoadedModule() = default;
    // Loads as LoadModule does; empty (false) on failure, LastModuleError says why.
    explicit LoadedModule(std::string_view dllName) : m_handle(LoadModule(dllName)) {}
    ~LoadedModule() { Free(); }
    LoadedModule(LoadedModule&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    LoadedModule& operator=(LoadedModule&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }
    // The handle, still owned by this object.
    ModuleHandle Get() const { return m_handle; }
    // An export of the library; null when missing, and for an empty owner (which leaves
    // LastModuleError telling why the load failed).
    template <typename Function>
    Function Find(const char* exportName) const
    {
        return m_handle ? FindExportAs<Function>(m_handle, exportName) : nullptr;
    }
    // Frees the load now; an empty owner frees nothing.
    void Free() noexcept
    {
        if (m_handle)
            FreeModule(std::exchange(m_handle, nullptr));
    }

private:
    ModuleHandle m_handle = nullptr;
};

} // namespace platform
