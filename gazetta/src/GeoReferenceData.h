#pragma once
// The point list of an old catalogue file's chart, kept only while that chart is read.
#include <vector>

#include "GeoPoint.h"

namespace gazetta {

class CGeoReferenceData {
public:
    CGeoReferenceData() = default;
    ~CGeoReferenceData();

    CGeoReferenceData(const CGeoReferenceData&) = delete;
    CGeoReferenceData& operator=(const CGeoReferenceData&) = delete;

    int GetX(int index) const;
    int GetY(int index) const;
    double GetLatitude(int index) const;
    double GetLongitude(int index) const;

    bool ReadXml(const XMLHelp::XMLElement& element);

private:
    const CGeoPoint* At(int index) const;

    std::vector<CGeoPoint*> m_geoPoints;
};

} // namespace gazetta
