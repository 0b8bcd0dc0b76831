#include "platform/NamedMutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>

#include "platform/FileDescriptor.h"
#include "platform/Paths.h"

namespace platform {
namespace {

constexpr std::uint32_t kReadyMagic = 0x4d545856; // set once the mutex in the segment is initialised

struct Segment {
    pthread_mutex_t mutex;
    std::uint32_t magic;
};

void InitialiseMutex(Segment& segment, int sharing)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, sharing);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&segment.mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    segment.magic = kReadyMagic;
}

std::string SegmentFile(const std::string& folder, const std::string& name)
{
    std::string file = "mutex-";
    for (char c : name)
        file += (c == '/' || c == '\\') ? '_' : c;
    return JoinPath(folder, file);
}

// The mutex shared by the user's processes: a file in the user's private runtime folder, so that
// no other user can take the name first, hold the mutex or write into it. Null when there is no
// such folder or the file there is not a regular file of the user's.
Segment* MapSegment(const std::string& name)
{
    const std::optional<std::string> folder = PrivateRuntimeFolder();
    if (!folder)
        return nullptr;
    // The mapping stays valid once the descriptor is closed.
    const FileDescriptor fd(
        open(SegmentFile(*folder, name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat info {};
    if (!fd || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid())
        return nullptr;
    Segment* segment = nullptr;
    // The first process to take the file lock on an empty file initialises it.
    if (flock(fd.Get(), LOCK_EX) == 0) {
        bool fresh = fstat(fd.Get(), &info) == 0 && info.st_size < static_cast<off_t>(sizeof(Segment));
        if (!fresh || ftruncate(fd.Get(), sizeof(Segment)) == 0) {
            void* address = mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
            if (address != MAP_FAILED)
                segment = static_cast<Segment*>(address);
        }
        if (segment && (fresh || segment->magic != kReadyMagic))
            InitialiseMutex(*segment, PTHREAD_PROCESS_SHARED);
        flock(fd.Get(), LOCK_UN);
    }
    return segment;
}

} // namespace

struct NamedMutex::Shared {
    std::string name;
    Segment* segment = nullptr;
    bool mapped = false; // else a lock of this process alone, on the heap
    ~Shared()
    {
        if (mapped)
            munmap(segment, sizeof(Segment));
        else if (segment) {
            pthread_mutex_destroy(&segment->mutex);
            delete segment;
        }
    }
};

namespace {

std::mutex g_registryLock;
std::map<std::string, std::weak_ptr<NamedMutex::Shared>>& Registry()
{
    static auto* registry = new std::map<std::string, std::weak_ptr<NamedMutex::Shared>>();
    return *registry;
}

} // namespace

std::unique_ptr<NamedMutex> NamedMutex::Open(const std::string& name)
{
    std::lock_guard<std::mutex> guard(g_registryLock);
    auto& registry = Registry();
    std::shared_ptr<Shared> shared = registry[name].lock();
    if (!shared) {
        shared = std::make_shared<Shared>();
        shared->name = name;
        shared->segment = MapSegment(name);
        shared->mapped = shared->segment != nullptr;
        if (!shared->mapped) {
            // Without a file of the user's the work goes on, guarded within this process.
            shared->segment = new Segment{};
            InitialiseMutex(*shared->segment, PTHREAD_PROCESS_PRIVATE);
        }
        registry[name] = shared;
    }
    return std::unique_ptr<NamedMutex>(new NamedMutex(std::move(shared)));
}

NamedMutex::NamedMutex(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

NamedMutex::~NamedMutex()
{
    std::lock_guard<std::mutex> guard(g_registryLock);
    std::string name = m_shared->name;
    m_shared.reset();
    auto& registry = Registry();
    auto found = registry.find(name);
    if (found != registry.end() && found->second.expired())
        registry.erase(found);
}

WaitResult NamedMutex::Wait(unsigned timeoutMs)
{
    pthread_mutex_t* mutex = &m_shared->segment->mutex;
    int result;
    if (timeoutMs == 0) {
        result = pthread_mutex_trylock(mutex);
    } else {
        timespec deadline{};
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
        result = pthread_mutex_timedlock(mutex, &deadline);
    }
    switch (result) {
    case 0:
        return WaitResult::Acquired;
    case EOWNERDEAD:
        pthread_mutex_consistent(mutex);
        return WaitResult::Abandoned;
    case EBUSY:
    case ETIMEDOUT:
        return WaitResult::TimedOut;
    default:
        return WaitResult::Failed;
    }
}

bool NamedMutex::Release()
{
    return pthread_mutex_unlock(&m_shared->segment->mutex) == 0;
}

const std::string& NamedMutex::Name() const
{
    return m_shared->name;
}

} // namespace platform
