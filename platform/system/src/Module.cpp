#include "platform/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "LibraryFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Strings.h"
#include "platform/UseTable.h"

namespace platform {
namespace {

thread_local std::string t_lastError;

void RecordDlError()
{
    const char* text = dlerror();
    t_lastError = text ? text : "unknown error";
}

// The descriptors through which libraries were loaded ("/proc/self/fd/N"), one per file, each
// held while its library is loaded: the loader knows a library by that name, so the number must
// not name another file meanwhile, and the name must lead to the file (its folder, a second load
// of it).
//
// No lock of ours is held while the system loader runs: the loader holds its own lock while it
// runs a library's constructors and destructors, which may load or free libraries in turn, so
// holding ours across a call into it could deadlock two threads. Instead a descriptor is shared by
// every thread that is using its name, so it stays open until the last of them is done, and an
// entry is let go only when the loader says its library is gone and no load through it has begun
// since that was asked.
class LoadedFiles {
public:
    static LoadedFiles& Instance()
    {
        static LoadedFiles& files = *new LoadedFiles; // outlives the libraries freed at exit
        return files;
    }

    // Loads the checked file, by the name of an earlier load of the same file where that is still
    // held, so that the loader takes it for the library it has.
    void* Load(FileDescriptor checked, const struct stat& info)
    {
        void* handle = nullptr;
        {
            // Held through the load: a free meanwhile leaves the entry alone.
            const auto fd = m_held.FindOrAdd({info.st_dev, info.st_ino},
                                              std::make_shared<const FileDescriptor>(std::move(checked)));
            handle = dlopen(NameOf(*fd).c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle)
                RecordDlError();
        }
        if (!handle)
            ReleaseUnloaded();
        return handle;
    }

    bool Free(ModuleHandle module)
    {
        if (dlclose(module) != 0) {
            RecordDlError();
            return false;
        }
        ReleaseUnloaded();
        return true;
    }

private:
    static std::string NameOf(const FileDescriptor& fd) { return "/proc/self/fd/" + std::to_string(fd.Get()); }

    // Lets go of the descriptors of files whose library is no longer loaded.
    void ReleaseUnloaded()
    {
        m_held.FreeUnused([](const FileDescriptor& fd) {
            void* still = dlopen(NameOf(fd).c_str(), RTLD_LAZY | RTLD_NOLOAD);
            if (still)
                dlclose(still);
            return !still;
        });
    }

    UseTable<std::pair<dev_t, ino_t>, const FileDescriptor> m_held; // by the file's device and inode
};

// A shared library's own file name: "x.so", or a versioned one such as "x.so.1.2".
bool IsSharedLibraryFileName(std::string_view name)
{
    while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) {
        const std::size_t dot = name.find_last_not_of("0123456789");
        if (dot == std::string_view::npos || name[dot] != '.')
            return false;
        name.remove_suffix(name.size() - dot);
    }
    return EndsWithNoCase(name, ".so");
}

} // namespace

std::string SharedLibraryFileName(std::string_view dllName)
{
    std::string normalised = ToFileSystemPath(dllName);
    std::string folder, name;
    SplitPath(normalised, folder, name);
    if (IsSharedLibraryFileName(name))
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
    if (file.find('/') == std::string::npos) { // the system's search
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            RecordDlError();
        return handle;
    }
    // The loader would wait on a FIFO for ever: a named file loads only when it is a regular one,
    // and the file loaded is the one checked, through its descriptor.
    FileDescriptor checked = OpenRegularFile(file);
    struct stat info {};
    if (!checked || ::fstat(checked.Get(), &info) != 0) {
        t_lastError = file + ": " + std::strerror(errno);
        return nullptr;
    }
    // Only code that no other user could have put there, from a file the loader can map whole.
    std::string refusal = WhyUntrusted(checked.Get(), info);
    if (refusal.empty())
        refusal = WhyNotWholeLibrary(checked.Get(), info);
    if (!refusal.empty()) {
        t_lastError = file + ": " + refusal;
        return nullptr;
    }
    void* handle = LoadedFiles::Instance().Load(std::move(checked), info);
    if (!handle)
        t_lastError = file + ": " + t_lastError;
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
    return LoadedFiles::Instance().Free(module);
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
    // A library loaded through its descriptor is known by the descriptor's name.
    if (path.find('/') == std::string::npos || path.front() != '/' || path.starts_with("/proc/self/fd/")) {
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
