#include "LockWait.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <thread>

namespace platform::dao::detail {
namespace {

// The files, by the engine's full name, on which a wait ran out and no statement got through
// since.
std::mutex g_mutex;
std::set<std::string> g_givenUp;

bool GivenUp(const std::string& file)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_givenUp.count(file) != 0;
}

} // namespace

LockWait::LockWait(sqlite3* db) : m_db(db)
{
    const char* file = sqlite3_db_filename(db, "main");
    m_file = file ? file : "";
    const auto handler = [](void* self, int attempt) { return static_cast<LockWait*>(self)->TryAgain(attempt) ? 1 : 0; };
    sqlite3_busy_handler(db, handler, this);
}

LockWait::~LockWait()
{
    sqlite3_busy_handler(m_db, nullptr, nullptr);
}

void LockWait::GotThrough()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_givenUp.erase(m_file);
}

bool LockWait::TryAgain(int attempt)
{
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) {
        if (GivenUp(m_file))
            return false;
        m_started = now;
    }
    const auto left = kLimit - std::chrono::duration_cast<std::chrono::milliseconds>(now - m_started);
    if (left <= std::chrono::milliseconds::zero()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_givenUp.insert(m_file);
        return false;
    }
    // Short naps first, for the lock of a write that ends at once.
    const std::chrono::milliseconds nap{1 << std::min(attempt, 6)};
    std::this_thread::sleep_for(std::min(nap, left));
    return true;
}

} // namespace platform::dao::detail
