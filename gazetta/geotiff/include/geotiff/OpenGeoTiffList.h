#pragma once
// Recently-used list of charts whose GeoTIFF files are open, one per catalogue object, most
// recently used first. Every operation runs under the named mutex "GEOTIFF_LIST_mutex" and
// changes nothing when that is not had within 20 ms.
namespace gazetta {

class COpenGeoTiffList {
public:
    COpenGeoTiffList() = default;
    ~COpenGeoTiffList(); // empties the list under the lock

    COpenGeoTiffList(const COpenGeoTiffList&) = delete;
    COpenGeoTiffList& operator=(const COpenGeoTiffList&) = delete;

    // Moves (area, chart) to the front, adding it when absent.
    bool Touch(int area, int chart);
    // Removes the least recently used entry and hands out its indices.
    bool PopOldest(int* area, int* chart);
    void Empty();

    int m_nCount = 0; // read without the lock by the eviction check

private:
    struct COpenGeoTiffEntry {
        int m_nArea;
        int m_nChart;
        COpenGeoTiffEntry* m_pNewer;
        COpenGeoTiffEntry* m_pOlder;
    };
    COpenGeoTiffEntry* m_pNewest = nullptr;
};

} // namespace gazetta
