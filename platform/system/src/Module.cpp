#include "platform/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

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

// The descriptors through which libraries were loaded ("/proc/self/fd/N"), one per file, each
// held while its library is loaded: the loader knows a library by that name, so the number must
// not name another file meanwhile, and the name must lead to the file (its folder, a second load
// of it). Loads and frees through descriptors take turns, so that no descriptor is let go between
// the choice of a name and its load; the lock is recursive for a library that loads another as
// it starts.
class LoadedFiles {
public:
    static LoadedFiles& Instance()
    {
        static LoadedFiles& files = *new LoadedFiles; // outlives the libraries freed at exit
        return files;
    }

    // Loads the checked file, by the name of an earlier load of the same file where that is still
    // held, so that the loader takes it for the library it has.
    void* Load(FileDescriptor checked)
    {
        struct stat info {};
        if (::fstat(checked.Get(), &info) != 0) {
            t_lastError = std::strerror(errno);
            return nullptr;
        }
        const std::lock_guard lock(m_mutex);
        auto held = std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) {
            return h.device == info.st_dev && h.inode == info.st_ino;
        });
        if (held == m_held.end())
            held = m_held.insert(m_held.end(), {info.st_dev, info.st_ino, std::move(checked)});
        void* handle = dlopen(NameOf(held->fd.Get()).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            RecordDlError();
            ReleaseUnloaded();
        }
        return handle;
    }

    bool Free(ModuleHandle module)
    {
        const std::lock_guard lock(m_mutex);
        if (dlclose(module) != 0) {
            RecordDlError();
            return false;
        }
        ReleaseUnloaded();
        return true;
    }

private:
    struct Held {
        dev_t device;
        ino_t inode;
        FileDescriptor fd;
    };

    static std::string NameOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

    // Lets go of the descriptors of files whose library is no longer loaded.
    void ReleaseUnloaded()
    {
        std::erase_if(m_held, [](const Held& held) {
            void* still = dlopen(NameOf(held.fd.Get()).c_str(), RTLD_LAZY | RTLD_NOLOAD);
            if (!still)
                return true;
            dlclose(still);
            return false;
        });
    }

    std::recursive_mutex m_mutex;
    std::vector<Held> m_held;
};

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
    if (file.find('/') == std::string::npos) { // the system's search
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            RecordDlError();
        return handle;
    }
    // The loader would wait on a FIFO for ever: a named file loads only when it is a regular one,
    // and the file loaded is the one checked, through its descriptor.
    FileDescriptor checked = OpenRegularFile(file);
    if (!checked) {
        t_lastError = file + ": " + std::strerror(errno);
        return nullptr;
    }
    void* handle = LoadedFiles::Instance().Load(std::move(checked));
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
