// Another local user takes, before the user does, the names where the GeoTIFF mutexes could be
// looked for: the shared /dev/shm (empty files, or objects holding a mutex of theirs), the shared
// temporary folder, a runtime folder that is not the user's own, or a folder of theirs at or behind
// ~/.cache. The user's conversions still give the right answers, and the user's processes still
// share their mutexes where the user has a private folder.
//
// Runs as root: the user is nobody, the other user a second id. /dev/shm and /tmp are fresh
// tmpfs mounts of this test program's own, so nothing planted here reaches the machine.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "GeoTiffFixtures.h"
#include "MutexHolder.h"
#include "geotiff/GeoTiffImage.h"
#include "platform/testing/TempFolder.h"

namespace gazetta::geotiff::testing {
namespace {

constexpr uid_t kUser = 65534;  // nobody
constexpr uid_t kOther = 54321; // another local user
const char* const kMutexNames[] = {"GazettaGeoTiffMutex", "TIFFlib_mutex", "GEOTIFF_LIST_mutex"};

bool EnterPrivateSharedFolders()
{
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    for (const char* folder : {"/dev/shm", "/tmp"})
        if (mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
            return false;
    return true;
}

// Forks a process that becomes uid and runs work; its exit status tells whether work answered true.
pid_t ForkAs(uid_t uid, const std::function<bool()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        const bool ok = setgroups(0, nullptr) == 0 && setresgid(uid, uid, uid) == 0 && setresuid(uid, uid, uid) == 0;
        _exit(ok && work() ? 0 : 1);
    }
    return child;
}

bool Succeeded(pid_t child)
{
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What the other user leaves at a name.
enum class Squat {
    Nothing,
    EmptyFile,   // mode 600
    HeldMutex,   // mode 666, a robust process-shared mutex in it held by the other user
};

// The other user's process: makes the squats and, for held mutexes, stays until killed.
class Squatter {
public:
    bool Start(Squat squat, const std::vector<std::string>& paths)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const bool ok = setgroups(0, nullptr) == 0 && setresgid(kOther, kOther, kOther) == 0 &&
                            setresuid(kOther, kOther, kOther) == 0 && Plant(squat, paths);
            const char answer = ok ? 'R' : 'F';
            if (write(ready[1], &answer, 1) != 1 || !ok)
                _exit(1);
            pause(); // holds the mutexes until killed
            _exit(0);
        }
        close(ready[1]);
        char answer = 'F';
        const bool started = m_pid > 0 && read(ready[0], &answer, 1) == 1 && answer == 'R';
        close(ready[0]);
        return started;
    }
    ~Squatter()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    struct Segment { // the layout that the user's mutex objects had
        pthread_mutex_t mutex;
        std::uint32_t magic;
    };

    static bool Plant(Squat squat, const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths) {
            if (squat == Squat::Nothing)
                continue;
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return false;
            if (squat == Squat::HeldMutex) {
                if (fchmod(fd, 0666) != 0 || ftruncate(fd, sizeof(Segment)) != 0)
                    return false;
                void* address = mmap(nullptr, sizeof(Segment), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                if (address == MAP_FAILED)
                    return false;
                auto* segment = static_cast<Segment*>(address);
                pthread_mutexattr_t attributes;
                pthread_mutexattr_init(&attributes);
                pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
                pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
                pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
                pthread_mutex_init(&segment->mutex, &attributes);
                segment->magic = 0x4d545856;
                if (pthread_mutex_lock(&segment->mutex) != 0)
                    return false;
            }
            close(fd);
        }
        return true;
    }

    pid_t m_pid = -1;
};

bool Near(double value, double expected, double tolerance)
{
    return std::fabs(value - expected) <= tolerance;
}

// The user's conversions on the UTM chart: 50 N 9 E is pixel (800, 854.77188532) and back.
bool ConvertsRight(CGeoTiffImage& image, const std::string& chart)
{
    double latitude = 50.0, longitude = 9.0;
    double x = 800.0, y = 854.77188532;
    return image.LatLonToPixel(chart, &latitude, &longitude) && Near(longitude, 800.0, 1e-5) &&
           Near(latitude, 854.77188532, 1e-5) && image.PixelToLatLon(chart, &x, &y) && Near(x, 9.0, 1e-9) &&
           Near(y, 50.0, 1e-9);
}

bool Check(bool ok, const char* what)
{
    if (!ok)
        std::fprintf(stderr, "failed: %s\n", what);
    return ok;
}

// What ~/.cache is when $XDG_RUNTIME_DIR is not set: the user's own, a link the user made to another
// user's folder that everyone may write, another user's folder that everyone may write, or a link
// the user made to a folder of the user's. Only the user's own are used.
enum class Cache { Own, LinkToTheirs, Theirs, LinkToOwn };

class SquattedNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as two other users";
        static const bool entered = EnterPrivateSharedFolders();
        if (!entered)
            GTEST_SKIP() << "needs a private /dev/shm and /tmp";
        m_root = std::make_unique<platform::testing::TempFolder>();
        m_chart = m_root->File("utm.tif");
        WriteGeoTiff(m_chart, kUtm32);
        for (const char* folder : {"home", "runtime"}) {
            ASSERT_EQ(mkdir(m_root->File(folder).c_str(), 0700), 0);
            ASSERT_EQ(chown(m_root->File(folder).c_str(), kUser, kUser), 0);
        }
    }
    // Takes away what the case before planted.
    static void ClearSharedNames()
    {
        for (const char* name : kMutexNames)
            unlink(SharedMemoryName(name).c_str());
        std::filesystem::remove_all("/tmp/veltraco-" + std::to_string(kUser));
    }

    static std::string SharedMemoryName(const char* name)
    {
        return "/dev/shm/veltraco-mutex-" + std::to_string(kUser) + "-" + name;
    }

    // Makes ~/.cache in home as cache says, after taking away what was there; answers the other
    // user's folder, if any. index makes the names of the case's own.
    std::string MakeCache(const std::string& home, Cache cache, long index)
    {
        const std::string dotCache = home + "/.cache";
        std::filesystem::remove_all(dotCache);
        const std::string elsewhere = m_root->File("cache-" + std::to_string(index));
        std::string theirs;
        switch (cache) {
        case Cache::Own:
            break;
        case Cache::LinkToTheirs:
        case Cache::Theirs:
            theirs = cache == Cache::Theirs ? dotCache : elsewhere;
            EXPECT_EQ(mkdir(theirs.c_str(), 0777), 0);
            EXPECT_EQ(chmod(theirs.c_str(), 0777), 0);
            EXPECT_EQ(chown(theirs.c_str(), kOther, kOther), 0);
            break;
        case Cache::LinkToOwn:
            EXPECT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
            EXPECT_EQ(chown(elsewhere.c_str(), kUser, kUser), 0);
            break;
        }
        if (cache == Cache::LinkToTheirs || cache == Cache::LinkToOwn) {
            // Relative, from the home to its neighbour: the folders above may be open to all.
            const std::string target = "../" + std::filesystem::path(elsewhere).filename().string();
            EXPECT_EQ(symlink(target.c_str(), dotCache.c_str()), 0);
            EXPECT_EQ(lchown(dotCache.c_str(), kUser, kUser), 0);
        }
        return theirs;
    }

    std::unique_ptr<platform::testing::TempFolder> m_root;
    std::string m_chart;
};

TEST_F(SquattedNamesTest, TheUsersConversionsAreRightAndItsProcessesShareTheMutex)
{
    struct Case {
        const char* what;
        Squat squat;
        enum { SharedMemory, SharedTemporaryFolder, OthersRuntimeFolder } where;
        bool runtimeSet; // $XDG_RUNTIME_DIR names the runtime folder, else the home's folder stands in
        Cache cache = Cache::Own;
    } cases[] = {
        {"nothing taken", Squat::Nothing, Case::SharedMemory, true},
        {"empty files in /dev/shm", Squat::EmptyFile, Case::SharedMemory, true},
        {"held mutexes in /dev/shm", Squat::HeldMutex, Case::SharedMemory, true},
        {"held mutexes in /dev/shm, no runtime folder", Squat::HeldMutex, Case::SharedMemory, false},
        {"the folder in /tmp, no runtime folder", Squat::HeldMutex, Case::SharedTemporaryFolder, false},
        {"held mutexes in another user's runtime folder", Squat::HeldMutex, Case::OthersRuntimeFolder, true},
        {"~/.cache a link to another user's folder", Squat::HeldMutex, Case::SharedMemory, false, Cache::LinkToTheirs},
        {"~/.cache another user's folder", Squat::HeldMutex, Case::SharedMemory, false, Cache::Theirs},
        {"~/.cache the user's link to a folder of the user's", Squat::HeldMutex, Case::SharedMemory, false,
         Cache::LinkToOwn},
    };
    const std::string home = m_root->File("home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSharedNames();
        const std::string theirs = MakeCache(home, c.cache, &c - cases);
        const bool shared = c.cache == Cache::Own || c.cache == Cache::LinkToOwn;
        std::string runtime = m_root->File("runtime");
        std::vector<std::string> planted;
        if (c.where == Case::SharedMemory) {
            for (const char* name : kMutexNames)
                planted.push_back(SharedMemoryName(name));
        } else {
            const std::string folder = c.where == Case::SharedTemporaryFolder ? "/tmp/veltraco-" + std::to_string(kUser)
                                                                              : m_root->File("others-runtime");
            std::filesystem::remove_all(folder);
            ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
            ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
            ASSERT_EQ(chown(folder.c_str(), kOther, kOther), 0);
            for (const char* name : kMutexNames)
                planted.push_back(folder + "/mutex-" + name);
            if (c.where == Case::OthersRuntimeFolder)
                runtime = folder;
        }
        Squatter squatter;
        ASSERT_TRUE(squatter.Start(c.squat, planted));

        const std::string chart = m_chart;
        EXPECT_TRUE(Succeeded(ForkAs(kUser, [&] {
            setenv("HOME", home.c_str(), 1);
            if (c.runtimeSet)
                setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
            CGeoTiffImage image;
            bool ok = Check(ConvertsRight(image, chart), "converts");
            if (!shared)
                return ok;
            // Another process of the user holding the mutex is waited for: the name is shared.
            CMutexHolderProcess holder;
            ok = Check(holder.Start("GazettaGeoTiffMutex"), "another process of the user takes the mutex") && ok;
            double latitude = 50.0, longitude = 9.0;
            ok = Check(!image.LatLonToPixel(chart, &latitude, &longitude), "waits for the user's other process") && ok;
            holder.Release();
            return Check(ConvertsRight(image, chart), "converts once it lets go") && ok;
        })));
        if (!theirs.empty()) {
            EXPECT_TRUE(std::filesystem::is_empty(theirs)) << "the user's files in another user's folder";
        }
        if (c.cache == Cache::LinkToOwn) {
            EXPECT_TRUE(std::filesystem::is_regular_file(home + "/.cache/veltraco/run/mutex-GazettaGeoTiffMutex"));
        }
        for (const std::string& path : planted) {
            struct stat info {};
            EXPECT_TRUE(c.squat == Squat::Nothing || (stat(path.c_str(), &info) == 0 && info.st_uid == kOther)) << path;
        }
    }
}

} // namespace
} // namespace gazetta::geotiff::testing
