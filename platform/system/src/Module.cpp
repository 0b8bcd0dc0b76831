#include "platform/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Strings.h"

namespace platform {
namespace {

thread_local std::string t_lastError;

void RecordDlError()
{
    const char* text = dlerror();
    t_lastError = text ? text : "unknown error";
}

} // namespace

std::string SharedLibraryFileName(std::string_view dllName)
{
    std::string normalised = ToFileSystemPath(dllName);
    std::string folder, name;
    SplitPath(normalised, folder, name);
    if (EndsWithNoCase(name, ".so"))
        return normalised;
    if (EndsWithNoCase(name, ".dll"))
        name.resize(name.size() - 4);
    std::string file = "lib" + name + ".so";
    return folder.empty() ? file : JoinPath(folder, file);
}

ModuleHandle LoadModule(std::string_view dllName)
{
    std::string file = SharedLibraryFileName(dllName);
    if (file.find('/') == std::string::npos) {
        std::string besideExecutable = JoinPath(ExecutableDirectory(), file);
        if (access(besideExecutable.c_str(), F_OK) == 0)
            file = besideExecutable;
    }
    // The loader would wait on a FIFO for ever: a named file loads only when it is a regular one.
    if (file.find('/') != std::string::npos && !OpenRegularFile(file) && errno != ENOENT) {
        t_lastError = file + ": " + std::strerror(errno);
        return nullptr;
    }
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        RecordDlError();
    return handle;
}

void* FindExport(ModuleHandle module, const char* exportName)
{
    if (!module || !exportName) {
        t_lastError = "no module";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(module, exportName);
    if (!address)
        RecordDlError();
    return address;
}

bool FreeModule(ModuleHandle module)
{
    if (!module)
        return false;
    if (dlclose(module) != 0) {
        RecordDlError();
        return false;
    }
    return true;
}

std::string LastModuleError()
{
    return t_lastError;
}

std::string ExecutableDirectory()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return ".";
    return FolderOf(std::string_view(buffer, static_cast<size_t>(length)));
}

std::string ModulePathOf(const void* addressInModule)
{
    Dl_info info{};
    if (dladdr(addressInModule, &info) == 0 || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    if (path.find('/') == std::string::npos || path.front() != '/') {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved))
            path = resolved;
    }
    return path;
}

bool PinModuleOf(const void* addressInModule)
{
    Dl_info info{};
    if (dladdr(addressInModule, &info) == 0 || !info.dli_fname)
        return false;
    // A reference that is never released, on a library marked never to be unloaded.
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

} // namespace platform
