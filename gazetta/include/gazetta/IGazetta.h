#pragma once
// Public interface of the chart catalogue library (Gazetta.dll, libGazetta.so).
//
// Programs load the library at run time, find the factory "CreateGazettaV2" and use the object
// through GazettaV2::IGazettaV2 only. The object lives in the library's heap; destroy it through
// its virtual destructor. Areas, charts and georeference points are addressed by index; an index
// out of range makes an operation answer false, -1, 0, 0.0 or the empty text. Text results point
// into the catalogue object and stay valid until the item or its text changes.
//
// The order of the virtual operations, their arguments and their results are the binary
// contract between the library and its callers: add new operations at the end only.
// This header is self-contained: it includes nothing of the library's internals.

class IGazetta {
public:
    IGazetta() = default;
    virtual ~IGazetta() {}

    virtual bool LoadFile(const char* path) = 0;
    virtual bool SaveFile(const char* path) = 0;
    virtual int GetFileVersion() = 0;
    virtual const char* GetAreaName(int area) = 0;
    virtual const char* GetChartFileName(int area, int chart, bool fullPath) = 0;
    virtual const char* GetChartName(int area, int chart) = 0;
    virtual bool Clear() = 0;
    virtual bool SetAreaName(int area, const char* name) = 0;
    virtual bool SetChartFileName(int area, int chart, const char* fileName) = 0;
    virtual bool SetChartName(int area, int chart, const char* name) = 0;
    virtual bool SetDataDirectory(const char* directory) = 0;
    virtual int AddArea() = 0;
    virtual int AddChart(int area) = 0;
    virtual bool InsertChart(int area, int chart) = 0;
    virtual bool InsertGeoPoint(int area, int chart, int point) = 0;
    virtual void DeleteArea(int area) = 0;
    virtual void DeleteChart(int area, int chart) = 0;
    virtual int GetNumAreas() = 0;
    virtual int GetNumCharts(int area) = 0;
    virtual int GetGeoPointX(int area, int chart, int point) = 0;
    virtual int GetGeoPointY(int area, int chart, int point) = 0;
    virtual double GetGeoPointLatitude(int area, int chart, int point) = 0;
    virtual double GetGeoPointLongitude(int area, int chart, int point) = 0;
    virtual bool SetGeoPointX(int area, int chart, int point, int x) = 0;
    virtual bool SetGeoPointY(int area, int chart, int point, int y) = 0;
    virtual bool SetGeoPointLatitude(int area, int chart, int point, double latitude) = 0;
    virtual bool SetGeoPointLongitude(int area, int chart, int point, double longitude) = 0;
    // In: latitude/longitude in degrees. Out: *latitude := pixel y, *longitude := pixel x.
    virtual bool LatLonToPixel(int area, int chart, double* latitude, double* longitude) = 0;
    // In: pixel x/y. Out: *x := longitude, *y := latitude in degrees.
    virtual bool PixelToLatLon(int area, int chart, double* x, double* y) = 0;

    IGazetta(const IGazetta&) = delete;
    IGazetta& operator=(const IGazetta&) = delete;
};

namespace GazettaV2 {

class IGazettaV2 : public IGazetta {
public:
    virtual int AddGeoPoint(int area, int chart, int type, int x, int y, double latitude,
                            double longitude) = 0;
    // Destination -1, -1 makes a new area and chart; a chart index of -1 a new chart.
    virtual bool CopyChart(int srcArea, int srcChart, int* dstArea, int* dstChart) = 0;
    virtual bool GetGeoReferenceMethod(int area, int chart, int* method) = 0;
    virtual bool IsGeoReferenced(int area, int chart, int ignored) = 0;
    virtual bool GetMapRotation(int area, int chart, double* degrees) = 0;
    virtual bool GetGeoPointCount(int area, int chart, int* count) = 0;
    virtual bool GetAreaCount(int* count) = 0;
    virtual bool GetChartCount(int area, int* count) = 0;
    virtual bool GetChartAtPosition(double latitude, double longitude, int index, int* area,
                                    int* chart) = 0;
    // The first chart named exactly so.
    virtual bool GetChartByName(const char* name, int* area, int* chart)
    {
        return GetChartByName(name, false, 0, area, chart);
    }
    virtual bool GetChartByName(const char* name, bool ignoreCase, int occurrence, int* area,
                                int* chart) = 0;
    virtual bool GetFileDateTime(int area, int chart, int* year, int* month, int* day, int* hour,
                                 int* minute, int* second, int* millisecond) = 0;
    virtual bool FindChartsAtPosition(double latitude, double longitude, int* count) = 0;
    virtual bool GetGeoPoint(int area, int chart, int point, int* type, int* x, int* y,
                             double* latitude, double* longitude) = 0;
    virtual bool GetGeoPointIdent(int area, int chart, int point, int bufferSize,
                                  char* buffer) = 0;
    virtual bool GetReferenceDistanceMeters(int area, int chart, double* meters) = 0;
    virtual bool GetReferenceDistancePixels(int area, int chart, double* pixels) = 0;
    virtual bool GetReferenceDistanceUnits(int area, int chart, int* units) = 0;
    virtual bool MoveArea(int from, int to) = 0;
    virtual bool MoveChart(int area, int from, int to) = 0;
    virtual bool DeleteGeoPoint(int area, int chart, int point) = 0;
    virtual bool SetFileDateTime(int area, int chart, int year, int month, int day, int hour,
                                 int minute, int second, int millisecond) = 0;
    virtual bool SetGeoReferenceMethod(int area, int chart, int method) = 0;
    virtual bool SetGeoPoint(int area, int chart, int point, int type, int x, int y,
                             double latitude, double longitude) = 0;
    virtual bool SetGeoPointIdent(int area, int chart, int point, int length,
                                  const char* ident) = 0;
    virtual bool SetMapRotation(int area, int chart, double degrees) = 0;
    virtual bool SetReferenceDistanceMeters(int area, int chart, double meters) = 0;
    virtual bool SetReferenceDistancePixels(int area, int chart, double pixels) = 0;
    virtual bool SetReferenceDistanceUnits(int area, int chart, int units) = 0;
};

} // namespace GazettaV2

// The library's exports (C linkage, found by name): "CreateGazetta" and "CreateGazettaV2".
// Each answers a new catalogue object, or null when it cannot be made.
extern "C" {
typedef IGazetta* (*CreateGazettaFunction)();
typedef GazettaV2::IGazettaV2* (*CreateGazettaV2Function)();
}

// Georeference methods and point types, as the catalogue stores them.
namespace GazettaV2 {

namespace GeoReferenceMethod {
enum : int {
    None = 0,
    TwoPoint = 1,
    ThreePointCirclePerimeter = 2,
    ReferenceLine = 3,
    EmbededGeoReferenceData = 4, // the image carries its own georeference (GeoTIFF)
};
} // namespace GeoReferenceMethod

namespace GeoPointType {
enum : int {
    None = 0, // also a type text the reader does not know
    GeoPoint = 1,
    NavAidLocation = 2,
    CirclePerimeter = 3,
    // 4 has no name
    ScaleLineSegmentBegin = 5,
    ScaleLineSegmentEnd = 6,
    OrientationLineSegmentBegin = 7,
    OrientationLineSegmentEnd = 8,
    MapBoundary = 9,
};
} // namespace GeoPointType

} // namespace GazettaV2
