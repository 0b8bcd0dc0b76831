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

#include "platform/FileDescriptor.h"

namespace platform {
namespace {

constexpr std::uint32_t kReadyMagic = 0x4d545856; // set once the mutex in the segment is initialised

struct Segment {
    pthread_mutex_t mutex;
    std::uint32_t magic;
};

std::string SegmentName(const std::string& name)
{
    std::string shmName = "/veltraco-mutex-" + std::to_string(getuid()) + "-";
    for (char c : name)
        shmName += (c == '/' || c == '\\') ? '_' : c;
    return shmName;
}

Segment* MapSegment(const std::string& name)
{
    // The mapping stays valid once the descriptor is closed.
    const FileDescriptor fd(shm_open(SegmentName(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd)
        return nullptr;
    Segment* segment = nullptr;
    // The first process to take the file lock on an empty segment initialises it.
    if (flock(fd.Get(), LOCK_EX) == 0) {
        struct stat info {};
        bool fresh = fstat(fd.Get(), &info) == 0 && info.st_size < static_cast<off_t>(sizeof(Segment));
        if (!fresh || ftruncate(fd.Get(), sizeof(Segment)) == 0) {
            void* address = mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE, MAP_SHARED, fd.Get(), 0);
            if (address != MAP_FAILED)
                segment = static_cast<Segment*>(address);
        }
        if (segment && (fresh || segment->magic != kReadyMagic)) {
            pthread_mutexattr_t attributes;
            pthread_mutexattr_init(&attributes);
            pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
            pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
            pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
            pthread_mutex_init(&segment->mutex, &attributes);
            pthread_mutexattr_destroy(&attributes);
            segment->magic = kReadyMagic;
        }
        flock(fd.Get(), LOCK_UN);
    }
    return segment;
}

} // namespace

struct NamedMutex::Shared {
    std::string name;
    Segment* segment = nullptr;
    ~Shared()
    {
        if (segment)
            munmap(segment, sizeof(Segment));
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
        Segment* segment = MapSegment(name);
        if (!segment)
            return nullptr;
        shared = std::make_shared<Shared>();
        shared->name = name;
        shared->segment = segment;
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
