#pragma once
// One georeference point of a chart: type, pixel position, latitude/longitude, optional ident.
#include <optional>
#include <string>

#include "Model.h"

namespace gazetta {

class CGeoPoint {
public:
    CGeoPoint() = default;
    CGeoPoint(const CGeoPoint&) = default;
    CGeoPoint& operator=(const CGeoPoint&) = delete; // points are copied by construction only
    CGeoPoint(CGeoPoint&&) = default;
    CGeoPoint& operator=(CGeoPoint&&) = default;

    bool GetType(int* type) const;
    int Type() const { return m_nType; }
    bool SetType(int type);
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    bool SetX(int x);
    bool SetY(int y);
    double GetLatitude() const { return m_dLatitude; }
    double GetLongitude() const { return m_dLongitude; }
    bool SetLatitude(double latitude);   // -90..90, else false and unchanged
    bool SetLongitude(double longitude); // -180..180, else false and unchanged
    // Present: *ident := the ident, true. Absent: *ident := empty, false.
    bool GetIdent(std::string* ident) const;
    const std::optional<std::string>& Ident() const { return m_pIdent; }
    bool SetIdent(const std::string& ident); // also an empty ident counts as present
    bool IsReference() const; // GeoPoint or NavAidLocation

    bool ReadXml(const XMLHelp::XMLElement& element);
    bool ReadLegacyXml(const XMLHelp::XMLElement& element);
    bool WriteXml(XMLHelp::XMLElement& element) const;

private:
    int m_nType = PointType::None;
    double m_dLatitude = 0.0;
    double m_dLongitude = 0.0;
    int m_nX = 0;
    int m_nY = 0;
    std::optional<std::string> m_pIdent;
};

} // namespace gazetta
