#pragma once
// The catalogue objects behind the two exported interfaces.
//
// CCatalogue<Interface> implements the operations that both generations share; CGazetta and
// CGazettaV2 add what differs (file versions, text buffers, directory of new areas, eviction of
// open GeoTIFF files) and, for the second generation, the further operations.
#include <map>
#include <string>
#include <vector>

#include "Area.h"
#include "gazetta/IGazetta.h"
#include "geotiff/OpenGeoTiffList.h"

namespace gazetta {

// The catalogue's content, kept apart from the interface so that the file code can fill it.
struct CCatalogueState {
    explicit CCatalogueState(int version) : m_nVersion(version) {}

    int m_nVersion;                          // file version read last, written by SaveFile
    std::vector<CArea*> m_areas;             // owned
    std::map<std::string, CArea*, std::less<>> m_areaIndex; // areas by the name LoadFile read them under
    std::string m_strDataDirectory;          // directory given to areas made by LoadFile
    COpenGeoTiffList m_openGeoTiffs;         // charts whose GeoTIFF may be open, newest first
};

// Reads a catalogue file into the state (areas are added); never throws, never shows anything.
bool LoadCatalogueFile(CCatalogueState& state, const char* path, int highestVersion);
// Writes the whole catalogue; faults are shown in message boxes and answer false. The version
// written is the one read last, or highestVersion when the reader refused that one.
bool SaveCatalogueFile(const CCatalogueState& state, const char* path, int highestVersion);

template <typename Interface>
class CCatalogue : public Interface, protected CCatalogueState {
public:
    ~CCatalogue() override;

    bool LoadFile(const char* path) override;
    bool SaveFile(const char* path) override;
    const char* GetAreaName(int area) override;
    bool Clear() override;
    bool SetAreaName(int area, const char* name) override;
    bool SetChartFileName(int area, int chart, const char* fileName) override;
    bool SetChartName(int area, int chart, const char* name) override;
    bool SetDataDirectory(const char* directory) override;
    int AddChart(int area) override;
    bool InsertChart(int area, int chart) override;
    bool InsertGeoPoint(int area, int chart, int point) override;
    void DeleteArea(int area) override;
    void DeleteChart(int area, int chart) override;
    int GetNumAreas() override;
    int GetNumCharts(int area) override;
    int GetGeoPointX(int area, int chart, int point) override;
    int GetGeoPointY(int area, int chart, int point) override;
    double GetGeoPointLatitude(int area, int chart, int point) override;
    double GetGeoPointLongitude(int area, int chart, int point) override;
    bool SetGeoPointX(int area, int chart, int point, int x) override;
    bool SetGeoPointY(int area, int chart, int point, int y) override;
    bool SetGeoPointLatitude(int area, int chart, int point, double latitude) override;
    bool SetGeoPointLongitude(int area, int chart, int point, double longitude) override;

protected:
    CCatalogue(int version, int highestVersion);

    CArea* Area(int area);
    CChart* Chart(int area, int chart);
    const CGeoPoint* Point(int area, int chart, int point);
    int AppendArea(const std::string& directory);
    // Touches (area, chart) in the open-GeoTIFF list, evicts when asked, then converts.
    bool Convert(int area, int chart, double* a, double* b, bool toPixel, bool evict);
    // Closes the GeoTIFF of the least recently used chart when more than five are listed.
    void CloseOldestGeoTiff();

    const int m_nHighestVersion;
};

extern template class CCatalogue<IGazetta>;
extern template class CCatalogue<GazettaV2::IGazettaV2>;

// First generation: file versions 1 to 4, text results copied into buffers.
class CGazetta final : public CCatalogue<IGazetta> {
public:
    CGazetta();

    int GetFileVersion() override;
    const char* GetChartFileName(int area, int chart, bool fullPath) override;
    const char* GetChartName(int area, int chart) override;
    int AddArea() override;
    bool LatLonToPixel(int area, int chart, double* latitude, double* longitude) override;
    bool PixelToLatLon(int area, int chart, double* x, double* y) override;

private:
    std::string m_strChartFileName; // buffer of GetChartFileName
    std::string m_strChartName;     // buffer of GetChartName
};

// Second generation: file versions 1 to 5, lookup by position and by name, and the rest.
class CGazettaV2 final : public CCatalogue<GazettaV2::IGazettaV2> {
public:
    CGazettaV2();

    int GetFileVersion() override;
    const char* GetChartFileName(int area, int chart, bool fullPath) override;
    const char* GetChartName(int area, int chart) override;
    int AddArea() override;
    bool LatLonToPixel(int area, int chart, double* latitude, double* longitude) override;
    bool PixelToLatLon(int area, int chart, double* x, double* y) override;

    int AddGeoPoint(int area, int chart, int type, int x, int y, double latitude,
                    double longitude) override;
    bool CopyChart(int srcArea, int srcChart, int* dstArea, int* dstChart) override;
    bool GetGeoReferenceMethod(int area, int chart, int* method) override;
    bool IsGeoReferenced(int area, int chart, int ignored) override;
    bool GetMapRotation(int area, int chart, double* degrees) override;
    bool GetGeoPointCount(int area, int chart, int* count) override;
    bool GetAreaCount(int* count) override;
    bool GetChartCount(int area, int* count) override;
    bool GetChartAtPosition(double latitude, double longitude, int index, int* area,
                            int* chart) override;
    using GazettaV2::IGazettaV2::GetChartByName;
    bool GetChartByName(const char* name, bool ignoreCase, int occurrence, int* area,
                        int* chart) override;
    bool GetFileDateTime(int area, int chart, int* year, int* month, int* day, int* hour,
                         int* minute, int* second, int* millisecond) override;
    bool FindChartsAtPosition(double latitude, double longitude, int* count) override;
    bool GetGeoPoint(int area, int chart, int point, int* type, int* x, int* y, double* latitude,
                     double* longitude) override;
    bool GetGeoPointIdent(int area, int chart, int point, int bufferSize, char* buffer) override;
    bool GetReferenceDistanceMeters(int area, int chart, double* meters) override;
    bool GetReferenceDistancePixels(int area, int chart, double* pixels) override;
    bool GetReferenceDistanceUnits(int area, int chart, int* units) override;
    bool MoveArea(int from, int to) override;
    bool MoveChart(int area, int from, int to) override;
    bool DeleteGeoPoint(int area, int chart, int point) override;
    bool SetFileDateTime(int area, int chart, int year, int month, int day, int hour, int minute,
                         int second, int millisecond) override;
    bool SetGeoReferenceMethod(int area, int chart, int method) override;
    bool SetGeoPoint(int area, int chart, int point, int type, int x, int y, double latitude,
                     double longitude) override;
    bool SetGeoPointIdent(int area, int chart, int point, int length, const char* ident) override;
    bool SetMapRotation(int area, int chart, double degrees) override;
    bool SetReferenceDistanceMeters(int area, int chart, double meters) override;
    bool SetReferenceDistancePixels(int area, int chart, double pixels) override;
    bool SetReferenceDistanceUnits(int area, int chart, int units) override;

    // Point indices of the chart's four MapBoundary corners; false without four of them.
    bool FindBoundaryCorners(int area, int chart, int* northWest, int* northEast, int* southEast,
                             int* southWest);

private:
    double m_dSearchLatitude = -91.0;  // position of the last search that passed the range test
    double m_dSearchLongitude = 181.0;
    std::vector<int> m_hitAreas;       // hits of the last search, in the order found
    std::vector<int> m_hitCharts;
};

} // namespace gazetta
