#pragma once
// One chart area: a named, ordered list of charts. Operations that take a chart index answer
// a fixed value when it is out of range and otherwise hand the call to the chart.
#include <set>
#include <string>
#include <vector>

#include "Chart.h"

namespace gazetta {

class CArea {
public:
    CArea() = default;
    ~CArea(); // destroys every chart

    CArea(const CArea&) = delete;
    CArea& operator=(const CArea&) = delete;

    const std::string& GetName() const { return m_strName; }
    bool SetName(const std::string& name);
    bool SetDirectory(const std::string& directory); // charts already here keep theirs

    int GetChartCount() const { return static_cast<int>(m_charts.size()); }
    bool InRange(int chart) const { return chart >= 0 && chart < GetChartCount(); }
    CChart* GetChart(int chart) { return InRange(chart) ? m_charts[chart] : nullptr; }
    const CChart* GetChart(int chart) const { return InRange(chart) ? m_charts[chart] : nullptr; }
    int AddChart();                 // new chart with the area's directory
    bool InsertChart(int chart);    // new chart with an empty directory before position chart
    void DeleteChart(int chart);
    bool MoveChart(int from, int to);

    const std::string& GetChartName(int chart) const;
    bool SetChartName(int chart, const std::string& name);
    const std::string& GetChartFileName(int chart, bool fullPath);
    bool SetChartFileName(int chart, const std::string& fileName);
    bool GetFileDateTime(int chart, int* year, int* month, int* day, int* hour, int* minute,
                         int* second, int* millisecond) const;
    bool SetFileDateTime(int chart, int year, int month, int day, int hour, int minute, int second,
                         int millisecond);
    int GetGeoPointX(int chart, int point) const;
    int GetGeoPointY(int chart, int point) const;
    double GetGeoPointLatitude(int chart, int point) const;
    double GetGeoPointLongitude(int chart, int point) const;
    bool SetGeoPointX(int chart, int point, int x);
    bool SetGeoPointY(int chart, int point, int y);
    bool SetGeoPointLatitude(int chart, int point, double latitude);
    bool SetGeoPointLongitude(int chart, int point, double longitude);
    bool InsertGeoPoint(int chart, int point);
    bool GetReferenceDistanceMeters(int chart, double* meters) const;
    bool GetReferenceDistancePixels(int chart, double* pixels) const;
    bool GetReferenceDistanceUnits(int chart, int* units) const;
    bool SetReferenceDistanceMeters(int chart, double meters);
    bool SetReferenceDistancePixels(int chart, double pixels);
    bool SetReferenceDistanceUnits(int chart, int units);
    bool LatLonToPixel(int chart, double* latitude, double* longitude);
    bool PixelToLatLon(int chart, double* x, double* y);
    bool CloseChartGeoTiff(int chart);

    bool ReadXml(const XMLHelp::XMLElement& element);
    bool WriteXml(XMLHelp::XMLElement& element) const;

private:
    std::vector<CChart*> m_charts;
    std::string m_strDirectory;
    std::string m_strName;
    const std::string m_strEmpty; // answered for a chart index out of range
    std::set<std::string> m_chartIndex; // names of the charts the file reader placed here
};

} // namespace gazetta
