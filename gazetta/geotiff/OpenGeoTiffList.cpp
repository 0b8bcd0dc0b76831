/*
 * Keeps a doubly linked recently-used list of (area, chart) pairs, with the newest at m_pNewest
 * and each entry linked to its newer and older neighbour. Touch searches from the head and then
 * relinks or allocates, PopOldest walks to the tail and frees it, and Empty frees every entry. The
 * links and m_nCount change only while the list mutex is held.
 */
#include "geotiff/OpenGeoTiffList.h"

#include "NamedMutexWait.h"

namespace gazetta {
namespace {

constexpr unsigned kListWaitMs = 20;

constinit geotiff::CKeptNamedMutex g_hGeoTiffListMutex("GEOTIFF_LIST_mutex");

// Holds "GEOTIFF_LIST_mutex" for a scope when it is had within 20 ms.
class CGeoTiffListLock {
public:
    CGeoTiffListLock() : m_wait(g_hGeoTiffListMutex.Get(), kListWaitMs) {}
    bool Had() const { return m_wait.Had(); }

private:
    geotiff::CNamedMutexWait m_wait;
};

} // namespace

COpenGeoTiffList::~COpenGeoTiffList()
{
    Empty();
}

bool COpenGeoTiffList::Touch(int area, int chart)
{
    CGeoTiffListLock lock;
    if (!lock.Had())
        return false;
    COpenGeoTiffEntry* entry = m_pNewest;
    while (entry != nullptr && !(entry->m_nArea == area && entry->m_nChart == chart))
        entry = entry->m_pOlder;
    // An entry already at the head needs no relinking, and the count stays the same.
    if (entry != nullptr && entry == m_pNewest)
        return true;
    if (entry != nullptr) {
        // Not the newest, so it has a newer neighbour.
        entry->m_pNewer->m_pOlder = entry->m_pOlder;
        if (entry->m_pOlder != nullptr)
            entry->m_pOlder->m_pNewer = entry->m_pNewer;
    } else {
        entry = new COpenGeoTiffEntry{area, chart, nullptr, nullptr};
        // Only a new entry raises the count; a moved entry keeps it.
        ++m_nCount;
    }
    entry->m_pOlder = m_pNewest;
    entry->m_pNewer = nullptr;
    if (m_pNewest != nullptr)
        m_pNewest->m_pNewer = entry;
    m_pNewest = entry;
    return true;
}

bool COpenGeoTiffList::PopOldest(int* area, int* chart)
{
    CGeoTiffListLock lock;
    if (!lock.Had())
        return false;
    COpenGeoTiffEntry* oldest = m_pNewest;
    if (oldest == nullptr)
        return false;
    // The tail is reached by walking from the head, so a pop costs one step per entry.
    while (oldest->m_pOlder != nullptr)
        oldest = oldest->m_pOlder;
    *area = oldest->m_nArea;
    *chart = oldest->m_nChart;
    // With no newer neighbour the oldest was the only entry, so the list becomes empty.
    if (oldest->m_pNewer != nullptr)
        oldest->m_pNewer->m_pOlder = nullptr;
    else
        m_pNewest = nullptr;
    delete oldest;
    --m_nCount;
    return true;
}

void COpenGeoTiffList::Empty()
{
    CGeoTiffListLock lock;
    if (!lock.Had())
        return;
    while (m_pNewest != nullptr) {
        COpenGeoTiffEntry* older = m_pNewest->m_pOlder;
        delete m_pNewest;
        m_pNewest = older;
    }
    m_nCount = 0;
}

} // namespace gazetta
