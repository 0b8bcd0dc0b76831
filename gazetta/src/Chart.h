#pragma once
// One chart: its image file, georeference method and data, points and file date and time.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "GeoPoint.h"
#include "Model.h"
#include "geotiff/GeoTiffImage.h"

namespace gazetta {

struct FileDateTime {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class CChart {
public:
    CChart() = default;
    ~CChart(); // closes the GeoTIFF image

    CChart(const CChart&) = delete;
    // Copies everything but the GeoTIFF image, which each chart keeps for itself.
    CChart& operator=(const CChart& source);

    const std::string& GetName() const { return m_strName; }
    bool SetName(const std::string& name);
    // fullPath false: the stored name. True: directory + "/" + stored name as the file system
    // wants it; kept in m_strFullPath until the next full-path query.
    const std::string& GetFileName(bool fullPath);
    bool SetFileName(const std::string& fileName);
    bool SetDirectory(const std::string& directory);

    int GetGeoReferenceMethod() const { return m_nGeoReferenceMethod; }
    bool SetGeoReferenceMethod(int method);
    bool GetMapRotation(double* degrees) const;
    bool SetMapRotation(double degrees); // -36000..36000, folded into -180..180
    bool GetReferenceDistancePixels(double* pixels) const;
    bool GetReferenceDistanceMeters(double* meters) const;
    bool SetReferenceDistancePixels(double pixels); // >= 0
    bool SetReferenceDistanceMeters(double meters); // >= 0
    double ReferenceDistancePixels() const { return m_dReferenceDistancePixels; }
    double ReferenceDistanceMeters() const { return m_dReferenceDistanceMeters; }
    bool GetReferenceDistanceUnits(int* units) const;
    bool SetReferenceDistanceUnits(int units); // >= 0
    bool GetFileDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second,
                         int* millisecond) const;
    // Stores all seven when month, day, hour, minute, second and millisecond are in range;
    // answers true also when it stores nothing.
    bool SetFileDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond);

    int GetGeoPointCount() const { return static_cast<int>(m_geoPoints.size()); }
    const CGeoPoint* GetGeoPoint(int point) const;
    int GetGeoPointX(int point) const;
    int GetGeoPointY(int point) const;
    double GetGeoPointLatitude(int point) const;
    double GetGeoPointLongitude(int point) const;
    int GetGeoPointType(int point) const;
    bool GetGeoPointIdent(int point, std::string* ident) const;
    bool SetGeoPointX(int point, int x);
    bool SetGeoPointY(int point, int y);
    bool SetGeoPointLatitude(int point, double latitude);
    bool SetGeoPointLongitude(int point, double longitude);
    // All five values; a refused latitude or longitude keeps the old one. Nothing recomputed.
    bool SetGeoPoint(int point, int type, int x, int y, double latitude, double longitude);
    bool SetGeoPointIdent(int point, const std::string& ident);
    bool InsertGeoPoint(int point);
    int AddGeoPoint(CGeoPoint point); // answers its index
    bool DeleteGeoPoint(int point);

    bool IsGeoReferenced();
    // In: degrees. Out: *latitude := pixel y, *longitude := pixel x.
    bool LatLonToPixel(double* latitude, double* longitude);
    // In: pixel. Out: *x := longitude, *y := latitude.
    bool PixelToLatLon(double* x, double* y);

    // The four MapBoundary corners ordered NW, NE, SE, SW (point indices and positions), kept
    // until the points change; complete is false without four corners.
    struct Boundary {
        bool complete = false;
        int northWest = -1, northEast = -1, southEast = -1, southWest = -1;
        double nwLat = 0, nwLon = 0, neLat = 0, neLon = 0, seLat = 0, seLon = 0, swLat = 0, swLon = 0;
    };
    const Boundary& GetBoundary() const;

    // Constants of the conic method, kept with the values they were made from.
    struct ConicFrame {
        double x0 = 0, y0 = 0, latitude0 = 0, longitude0 = 0, meters = 0, pixels = 0, rotation = 0;
        bool valid = false; // false: the reference latitude gives no cone
        double lambda0 = 0, n = 0, aF = 0, rho0 = 0, metresPerPixel = 0, rotationRadians = 0;
        double cosRotation = 1, sinRotation = 0;
    };
    const ConicFrame& GetConicFrame() const;

    // Constants of the two-point method, kept with the values they were made from.
    struct TwoPointFrame {
        double key[9] = {}; // both reference points' x, y, latitude, longitude, and the rotation
        bool valid = false; // false: fewer than two reference points, or a pole as mean latitude
        double meanX = 0, meanY = 0, meanLatitude = 0, meanLongitude = 0;
        double latitudePerPixel = 0, longitudePerPixel = 0;
        double rotationRadians = 0, cosRotation = 1, sinRotation = 0;
    };
    const TwoPointFrame& GetTwoPointFrame() const;

    bool OpenGeoTiff();
    bool CloseGeoTiff();

    bool ReadXml(const XMLHelp::XMLElement& element);
    bool ReadLegacyXml(const XMLHelp::XMLElement& element);
    bool WriteXml(XMLHelp::XMLElement& element) const;

private:
    bool InRange(int point) const { return point >= 0 && point < GetGeoPointCount(); }
    void UpdateBoundaryPosition(CGeoPoint& point);
    void AppendLegacyReferencePoints(const class CGeoReferenceData& list);
    void BuildFullPath();
    // The image under the chart's full path, made on first use; not opened here.
    CGeoTiffImage& GeoTiffImage();
    void PointsChanged() { m_boundaryKnown = false; }

    int m_nGeoReferenceMethod = Method::None;
    std::string m_strName;
    std::string m_strFileName;
    std::string m_strDirectory;
    std::string m_strFullPath;
    bool m_bEmbeddedGeoReference = false;
    bool m_bGeoReferenced = false;
    double m_dReferenceDistancePixels = 0.0;
    double m_dReferenceDistanceMeters = 0.0;
    int m_nReferenceDistanceUnits = 0;
    double m_dMapRotation = 0.0;
    std::vector<CGeoPoint> m_geoPoints;
    FileDateTime m_fileDateTime;
    mutable bool m_boundaryKnown = false;
    mutable Boundary m_boundary;
    mutable bool m_twoPointKnown = false;
    mutable TwoPointFrame m_twoPoint;
    mutable bool m_conicKnown = false;
    mutable ConicFrame m_conic;
    // The GeoTIFF side: handles, definition, open path and the handle of "GazettaGeoTiffMutex".
    // Made by the chart's first GeoTIFF open, so that charts of other methods carry none.
    std::unique_ptr<CGeoTiffImage> m_pGeoTiff;
};

} // namespace gazetta
