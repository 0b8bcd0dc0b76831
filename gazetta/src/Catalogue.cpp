/*
 * Implements the operations both interface generations share, over areas owned as raw pointers in
 * a vector plus a name index that LoadFile fills. Almost every call resolves the area index
 * through Area() and forwards to CArea, which checks the chart index in turn. An invalid area
 * yields the same fixed answers: nullptr, 0, 0.0, -1, "" or false. Coordinate conversions and the
 * first generation's file-name lookup record the chart in the open-GeoTIFF list, newest first.
 * CloseOldestGeoTiff closes the least recently used entry once more than five are listed.
 */
#include "Catalogue.h"

#include <malloc.h>

#include "GuardedDelete.h"

namespace gazetta {

// version is the file version reported before any load; highestVersion bounds what LoadFile
// accepts and what SaveFile may write.
template <typename Interface>
CCatalogue<Interface>::CCatalogue(int version, int highestVersion)
    : CCatalogueState(version), m_nHighestVersion(highestVersion)
{
}

template <typename Interface>
CCatalogue<Interface>::~CCatalogue()
{
    // The areas and their charts are freed first, and only then is the open-GeoTIFF list emptied.
    Clear();
    m_openGeoTiffs.Empty();
}

template <typename Interface>
CArea* CCatalogue<Interface>::Area(int area)
{
    if (area < 0 || area >= static_cast<int>(m_areas.size()))
        return nullptr;
    return m_areas[area];
}

template <typename Interface>
CChart* CCatalogue<Interface>::Chart(int area, int chart)
{
    CArea* owner = Area(area);
    return owner ? owner->GetChart(chart) : nullptr;
}

template <typename Interface>
const CGeoPoint* CCatalogue<Interface>::Point(int area, int chart, int point)
{
    CChart* owner = Chart(area, chart);
    return owner ? owner->GetGeoPoint(point) : nullptr;
}

// The area is not entered in m_areaIndex, so a later LoadFile never merges a same-named "Area"
// element into it.
template <typename Interface>
int CCatalogue<Interface>::AppendArea(const std::string& directory)
{
    auto* area = new CArea;
    area->SetDirectory(directory);
    m_areas.push_back(area);
    return static_cast<int>(m_areas.size()) - 1;
}

template <typename Interface>
void CCatalogue<Interface>::CloseOldestGeoTiff()
{
    // Acts only above five entries and pops at most one entry per call.
    if (m_openGeoTiffs.m_nCount <= 5)
        return;
    int area = -1, chart = -1;
    if (!m_openGeoTiffs.PopOldest(&area, &chart))
        return;
    // If the popped area index no longer names an area, nothing is closed.
    if (CArea* owner = Area(area))
        owner->CloseChartGeoTiff(chart);
}

template <typename Interface>
bool CCatalogue<Interface>::Convert(int area, int chart, double* a, double* b, bool toPixel, bool evict)
{
    CArea* owner = Area(area);
    if (!owner)
        return false;
    // Touching before evicting makes this chart the newest entry, so the eviction cannot choose
    // it. The touch happens even when the chart index is out of range.
    m_openGeoTiffs.Touch(area, chart);
    if (evict)
        CloseOldestGeoTiff();
    return toPixel ? owner->LatLonToPixel(chart, a, b) : owner->PixelToLatLon(chart, a, b);
}

template <typename Interface>
bool CCatalogue<Interface>::LoadFile(const char* path)
{
    return LoadCatalogueFile(*this, path, m_nHighestVersion);
}

template <typename Interface>
bool CCatalogue<Interface>::SaveFile(const char* path)
{
    return SaveCatalogueFile(*this, path, m_nHighestVersion);
}

template <typename Interface>
const char* CCatalogue<Interface>::GetAreaName(int area)
{
    CArea* owner = Area(area);
    // The pointer refers to the area's own name and is invalidated when the area is renamed or
    // deleted.
    return owner ? owner->GetName().c_str() : "";
}

template <typename Interface>
bool CCatalogue<Interface>::Clear()
{
    const bool heldAreas = !m_areas.empty();
    for (CArea*& area : m_areas)
        GuardedDelete(area);
    m_areas.clear();
    // Clearing the index matters: otherwise a later LoadFile would look up, and add to, areas
    // already freed.
    m_areaIndex.clear();
    // A catalogue is many small heap blocks, which the heap keeps after they are freed (the last
    // ones freed are not merged, so nothing is trimmed): give them back to the system.
    if (heldAreas)
        ::malloc_trim(0);
    // Always true, even for an empty catalogue.
    return true;
}

template <typename Interface>
bool CCatalogue<Interface>::SetAreaName(int area, const char* name)
{
    CArea* owner = Area(area);
    return owner && name && owner->SetName(name); // a null text is refused
}

template <typename Interface>
bool CCatalogue<Interface>::SetChartFileName(int area, int chart, const char* fileName)
{
    CArea* owner = Area(area);
    // Null is refused before it could be turned into a std::string, which would be undefined
    // behaviour.
    return owner && fileName && owner->SetChartFileName(chart, fileName);
}

template <typename Interface>
bool CCatalogue<Interface>::SetChartName(int area, int chart, const char* name)
{
    CArea* owner = Area(area);
    return owner && name && owner->SetChartName(chart, name);
}

template <typename Interface>
bool CCatalogue<Interface>::SetDataDirectory(const char* directory)
{
    // Only areas made by a later LoadFile receive this directory; areas already present keep
    // theirs.
    m_strDataDirectory = directory ? directory : "";
    return true;
}

template <typename Interface>
int CCatalogue<Interface>::AddChart(int area)
{
    CArea* owner = Area(area);
    // -1 tells that the area index was invalid; otherwise the answer is the new chart's index.
    return owner ? owner->AddChart() : -1;
}

template <typename Interface>
bool CCatalogue<Interface>::InsertChart(int area, int chart)
{
    CArea* owner = Area(area);
    return owner && owner->InsertChart(chart);
}

template <typename Interface>
bool CCatalogue<Interface>::InsertGeoPoint(int area, int chart, int point)
{
    CArea* owner = Area(area);
    return owner && owner->InsertGeoPoint(chart, point);
}

template <typename Interface>
void CCatalogue<Interface>::DeleteArea(int area)
{
    CArea* removed = Area(area);
    if (!removed)
        return;
    m_areas.erase(m_areas.begin() + area);
    // The area may have been renamed since it was read: find its entry by the object.
    for (auto entry = m_areaIndex.begin(); entry != m_areaIndex.end(); ++entry) {
        if (entry->second == removed) {
            m_areaIndex.erase(entry);
            break;
        }
    }
    // The area is deleted last, because the index search above compares against its address.
    GuardedDelete(removed);
}

template <typename Interface>
void CCatalogue<Interface>::DeleteChart(int area, int chart)
{
    if (CArea* owner = Area(area))
        owner->DeleteChart(chart);
}

template <typename Interface>
int CCatalogue<Interface>::GetNumAreas()
{
    return static_cast<int>(m_areas.size());
}

template <typename Interface>
int CCatalogue<Interface>::GetNumCharts(int area)
{
    CArea* owner = Area(area);
    // 0 is answered both for an invalid area and for an area with no charts.
    return owner ? owner->GetChartCount() : 0;
}

template <typename Interface>
int CCatalogue<Interface>::GetGeoPointX(int area, int chart, int point)
{
    CArea* owner = Area(area);
    return owner ? owner->GetGeoPointX(chart, point) : 0;
}

template <typename Interface>
int CCatalogue<Interface>::GetGeoPointY(int area, int chart, int point)
{
    CArea* owner = Area(area);
    return owner ? owner->GetGeoPointY(chart, point) : 0;
}

template <typename Interface>
double CCatalogue<Interface>::GetGeoPointLatitude(int area, int chart, int point)
{
    CArea* owner = Area(area);
    return owner ? owner->GetGeoPointLatitude(chart, point) : 0.0;
}

template <typename Interface>
double CCatalogue<Interface>::GetGeoPointLongitude(int area, int chart, int point)
{
    CArea* owner = Area(area);
    return owner ? owner->GetGeoPointLongitude(chart, point) : 0.0;
}

template <typename Interface>
bool CCatalogue<Interface>::SetGeoPointX(int area, int chart, int point, int x)
{
    CArea* owner = Area(area);
    return owner && owner->SetGeoPointX(chart, point, x);
}

template <typename Interface>
bool CCatalogue<Interface>::SetGeoPointY(int area, int chart, int point, int y)
{
    CArea* owner = Area(area);
    return owner && owner->SetGeoPointY(chart, point, y);
}

template <typename Interface>
bool CCatalogue<Interface>::SetGeoPointLatitude(int area, int chart, int point, double latitude)
{
    CArea* owner = Area(area);
    return owner && owner->SetGeoPointLatitude(chart, point, latitude);
}

template <typename Interface>
bool CCatalogue<Interface>::SetGeoPointLongitude(int area, int chart, int point, double longitude)
{
    CArea* owner = Area(area);
    return owner && owner->SetGeoPointLongitude(chart, point, longitude);
}

// Explicit instantiation emits the member definitions in this file, matching the extern template
// declarations in the header.
template class CCatalogue<IGazetta>;
template class CCatalogue<GazettaV2::IGazettaV2>;

// --- first generation --------------------------------------------------------------------

CGazetta::CGazetta() : CCatalogue(4, 4) {}

int CGazetta::GetFileVersion()
{
    // After a refused load this holds the version the file stated, not a supported one.
    return m_nVersion;
}

const char* CGazetta::GetChartFileName(int area, int chart, bool fullPath)
{
    CArea* owner = Area(area);
    if (!owner)
        return "";
    // The text is copied into a member buffer; the pointer returned stays valid until the next
    // call of this method.
    m_strChartFileName = owner->GetChartFileName(chart, fullPath);
    m_openGeoTiffs.Touch(area, chart);
    // Unlike this generation's conversions, this lookup also evicts, so listing file names can
    // close earlier GeoTIFF files.
    CloseOldestGeoTiff();
    return m_strChartFileName.c_str();
}

const char* CGazetta::GetChartName(int area, int chart)
{
    CArea* owner = Area(area);
    if (!owner)
        return "";
    m_strChartName = owner->GetChartName(chart);
    return m_strChartName.c_str();
}

int CGazetta::AddArea()
{
    // An empty directory: charts later added with AddChart get an empty directory too.
    return AppendArea(std::string());
}

bool CGazetta::LatLonToPixel(int area, int chart, double* latitude, double* longitude)
{
    // Touches the open list but never evicts here.
    return Convert(area, chart, latitude, longitude, true, false);
}

bool CGazetta::PixelToLatLon(int area, int chart, double* x, double* y)
{
    return Convert(area, chart, x, y, false, false);
}

} // namespace gazetta
