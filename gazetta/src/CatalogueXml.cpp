// Reading and writing the catalogue file's elements: "Area", "Chart", "GeoPoint" and the legacy
// "GeoReferenceData". Readers store into the fields directly (without the setters' limits)
// except where a setter is named; number texts count only when the whole text is a number.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Area.h"
#include "Chart.h"
#include "GeoPoint.h"
#include "GeoReferenceData.h"
#include "GuardedDelete.h"
#include "NumberText.h"
#include "StringList.h"
#include "platform/Numbers.h"
#include "xml/XMLNodes.h"

namespace gazetta {

using XMLHelp::XMLElement;

namespace {

struct NamedNumber {
    int number;
    std::string_view name;
};

// Point type names as the file spells them; 0 and 4 have none.
constexpr NamedNumber kPointTypes[] = {
    {PointType::GeoPoint, "GeoPoint"},
    {PointType::NavAidLocation, "NavAidLocation"},
    {PointType::CirclePerimeter, "CirclePerimeter"},
    {PointType::ScaleLineSegmentBegin, "ScaleLineSegmentBegin"},
    {PointType::ScaleLineSegmentEnd, "ScaleLineSegmentEnd"},
    {PointType::OrientationLineSegmentBegin, "OrientationLineSegmentBegin"},
    {PointType::OrientationLineSegmentEnd, "OrientationLineSegmentEnd"},
    {PointType::MapBoundary, "MapBoundary"},
};

constexpr std::string_view kMethodNone = "None";
constexpr std::string_view kMethodTwoPoint = "TwoPoint";
constexpr std::string_view kMethodCircle = "ThreePointCirclePerimeter";
constexpr std::string_view kMethodLine = "ReferenceLine";
constexpr std::string_view kMethodEmbedded = "EmbededGeoReferenceData";

// The element's child element's text read as a number; false when it is missing or not one.
bool ChildDouble(const XMLElement& element, std::string_view name, double& value)
{
    const XMLElement* child = element.GetChildElement(name);
    return child && platform::WholeDouble(child->GetText(), value);
}

bool ChildInt(const XMLElement& element, std::string_view name, int& value)
{
    const XMLElement* child = element.GetChildElement(name);
    return child && platform::WholeInt(child->GetText(), value);
}

// A child element whose only content is the text.
void AppendTextElement(XMLElement& parent, const char* name, std::string text)
{
    parent.AppendChild(std::make_unique<XMLElement>(name))->SetText(std::move(text));
}

} // namespace

// --- GeoPoint --------------------------------------------------------------------------------

bool CGeoPoint::ReadXml(const XMLElement& element)
{
    // Starts from None so that a GeoPointType name missing from kPointTypes stays None until the
    // checks below decide it. An empty or absent attribute means GeoPoint. A name found in the
    // table takes that number.
    m_nType = PointType::None;
    std::string_view typeText = element.GetAttribute("GeoPointType");
    if (typeText.empty()) {
        m_nType = PointType::GeoPoint;
    } else {
        for (const NamedNumber& type : kPointTypes)
            if (typeText == type.name)
                m_nType = type.number;
    }

    // A point without an X attribute is in the older layout, where X, Y, Latitude and Longitude
    // are child elements rather than attributes.
    std::string_view xText = element.GetAttribute("X");
    if (xText.empty())
        return ReadLegacyXml(element);
    // Once X is an attribute, X and Y are both required and must be whole integers. The type set
    // above stays in m_nType even when this returns false.
    if (!platform::WholeInt(xText, m_nX))
        return false;
    std::string_view yText = element.GetAttribute("Y");
    if (yText.empty() || !platform::WholeInt(yText, m_nY))
        return false;

    // Latitude and Longitude are optional. A missing one leaves the field as it was before the
    // call. A present one that is not wholly a number fails the point.
    std::string_view latitudeText = element.GetAttribute("Latitude");
    std::string_view longitudeText = element.GetAttribute("Longitude");
    if (!latitudeText.empty() && !platform::WholeDouble(latitudeText, m_dLatitude))
        return false;
    if (!longitudeText.empty() && !platform::WholeDouble(longitudeText, m_dLongitude))
        return false;

    // An ident upgrades a plain GeoPoint, including one with no type attribute, to NavAidLocation.
    // Every other named type keeps its number.
    std::string_view identText = element.GetAttribute("Ident");
    if (!identText.empty()) {
        m_pIdent = identText;
        if (m_nType == PointType::GeoPoint)
            m_nType = PointType::NavAidLocation;
    }
    // Only an unrecognised type name reaches here. An ident, whether read now or already held,
    // makes it NavAidLocation. Otherwise both coordinates make it GeoPoint, and without them it
    // stays None. Example: GeoPointType="Foo" with Latitude and Longitude and no Ident gives
    // GeoPoint.
    if (m_nType == PointType::None) {
        if (m_pIdent)
            m_nType = PointType::NavAidLocation;
        else if (!latitudeText.empty() && !longitudeText.empty())
            m_nType = PointType::GeoPoint;
    }
    return true;
}

// Reads X, Y, Latitude and Longitude in that order. The first missing or non-number child stops
// the read with false, and the fields read before it stay stored.
bool CGeoPoint::ReadLegacyXml(const XMLElement& element)
{
    return ChildInt(element, "X", m_nX) && ChildInt(element, "Y", m_nY)
        && ChildDouble(element, "Latitude", m_dLatitude) && ChildDouble(element, "Longitude", m_dLongitude);
}

// A type not in kPointTypes, such as 0 or 4, writes no GeoPointType. ReadXml treats that absence
// as GeoPoint, so such a point reads back as a GeoPoint.
bool CGeoPoint::WriteXml(XMLElement& element) const
{
    for (const NamedNumber& type : kPointTypes)
        if (m_nType == type.number)
            element.SetAttribute("GeoPointType", std::string(type.name));
    element.SetAttribute("X", m_nX);
    element.SetAttribute("Y", m_nY);
    // A latitude of exactly 0 or outside -90..90 is not written. Reading the point back then
    // leaves its latitude as it was. Longitude follows the same rule with -180..180.
    if (m_dLatitude != 0.0 && m_dLatitude >= -90.0 && m_dLatitude <= 90.0)
        element.SetAttribute("Latitude", DoubleText(m_dLatitude));
    if (m_dLongitude != 0.0 && m_dLongitude >= -180.0 && m_dLongitude <= 180.0)
        element.SetAttribute("Longitude", DoubleText(m_dLongitude));
    if (m_pIdent)
        element.SetAttribute("Ident", *m_pIdent);
    return true;
}

// --- legacy point list -----------------------------------------------------------------------

bool CGeoReferenceData::ReadXml(const XMLElement& element)
{
    // An element with no child nodes is refused. One whose children include no GeoPoint element
    // succeeds with an empty list.
    if (element.GetChildNodes().empty())
        return false;
    // Walks the child elements' sibling chain and skips every element not named GeoPoint.
    for (const XMLElement* child = element.GetChildElement(""); child; child = child->GetNextSiblingElement()) {
        if (child->GetNodeName() != "GeoPoint")
            continue;
        // The list holds raw pointers. On a failed point only that point is deleted, and the
        // points already pushed remain in m_geoPoints.
        auto* point = new CGeoPoint;
        if (!point->ReadXml(*child)) {
            GuardedDelete(point);
            return false;
        }
        m_geoPoints.push_back(point);
    }
    return true;
}

// --- Chart -----------------------------------------------------------------------------------

// The first two entries of an old file's point list become the two reference points.
void CChart::AppendLegacyReferencePoints(const CGeoReferenceData& list)
{
    // Always takes entries 0 and 1. Unlike the readers, these go through the setters, so their
    // range limits apply.
    for (int entry = 0; entry < 2; ++entry) {
        CGeoPoint point;
        point.SetType(PointType::GeoPoint);
        point.SetX(list.GetX(entry));
        point.SetY(list.GetY(entry));
        point.SetLatitude(list.GetLatitude(entry)); // a value out of range leaves 0
        point.SetLongitude(list.GetLongitude(entry));
        m_geoPoints.push_back(std::move(point));
    }
    // The points changed, so the cached boundary is marked stale.
    PointsChanged();
}

bool CChart::ReadXml(const XMLElement& element)
{
    // A chart with no Name attribute, or an empty one, is taken to be in the older child-element
    // layout.
    m_strName = element.GetAttribute("Name");
    if (m_strName.empty())
        return ReadLegacyXml(element);
    m_strFileName = element.GetAttribute("File");
    if (m_strFileName.empty())
        return false;

    // FileDateTime is colon-separated and filled in the order year, month, day, hour, minute,
    // second, millisecond. Three pieces set only year, month and day. The first non-number piece
    // stops the loop and leaves the later fields as they were. Pieces beyond seven are ignored,
    // and no range check is made, unlike SetFileDateTime.
    std::string_view dateText = element.GetAttribute("FileDateTime");
    if (!dateText.empty()) {
        std::vector<std::string> pieces;
        SplitString(std::string(dateText), ':', pieces);
        int* fields[] = {&m_fileDateTime.year, &m_fileDateTime.month, &m_fileDateTime.day,
                         &m_fileDateTime.hour, &m_fileDateTime.minute, &m_fileDateTime.second,
                         &m_fileDateTime.millisecond};
        for (std::size_t i = 0; i < pieces.size() && i < std::size(fields); ++i)
            if (!platform::WholeInt(pieces[i], *fields[i]))
                break;
    }

    // Method text matching none of the branches leaves m_nGeoReferenceMethod unchanged.
    std::string_view methodText = element.GetAttribute("GeoReferenceMethod");
    if (methodText == kMethodNone) {
        m_nGeoReferenceMethod = Method::None;
    } else if (methodText == kMethodTwoPoint) {
        m_nGeoReferenceMethod = Method::TwoPoint;
        // A missing rotation element keeps the current rotation. One that is not a number resets
        // it to 0.
        if (element.GetChildElement("MapRotationAngledegrees") && !ChildDouble(element, "MapRotationAngledegrees", m_dMapRotation))
            m_dMapRotation = 0.0;
    } else if (methodText == kMethodCircle || methodText == kMethodLine) {
        m_nGeoReferenceMethod = methodText == kMethodCircle ? Method::ThreePointCirclePerimeter : Method::ReferenceLine;
        // A missing element keeps the field; one that is not a number gives the fallback.
        auto read = [&](const char* name, double& field, double fallback) {
            if (element.GetChildElement(name) && !ChildDouble(element, name, field))
                field = fallback;
        };
        // A present but non-numeric distance falls back to 0.001, not 0.
        read("ReferenceDistancePixels", m_dReferenceDistancePixels, 0.001);
        read("ReferenceDistanceMeters", m_dReferenceDistanceMeters, 0.001);
        if (element.GetChildElement("ReferenceDistanceUnits") && !ChildInt(element, "ReferenceDistanceUnits", m_nReferenceDistanceUnits))
            m_nReferenceDistanceUnits = 0;
        read("MapRotationAngledegrees", m_dMapRotation, 0.0);
    } else if (methodText == kMethodEmbedded) {
        m_nGeoReferenceMethod = Method::EmbededGeoReferenceData;
        // Reading only ever sets this flag. WriteXml's default case uses it to still write the
        // embedded method name.
        m_bEmbeddedGeoReference = true;
    }

    // From the first "GeoPoint" on, every element of the chain is read as a point.
    int boundaryCorners = 0;
    for (const XMLElement* child = element.GetChildElement("GeoPoint"); child; child = child->GetNextSiblingElement()) {
        CGeoPoint point;
        // One unreadable point fails the whole chart, and the points appended before it stay.
        if (!point.ReadXml(*child))
            return false;
        // Only the first four MapBoundary points are kept. Example: with six boundary corners, the
        // fifth and sixth bring the counter to 5 and 6 and are skipped.
        if (point.Type() == PointType::MapBoundary && ++boundaryCorners > 4)
            continue;
        m_geoPoints.push_back(std::move(point));
    }
    PointsChanged();

    // A legacy point list inside the new layout appends its two reference points after the others.
    // It forces the TwoPoint method whatever the attribute said.
    if (const XMLElement* legacy = element.GetChildElement("GeoReferenceData")) {
        CGeoReferenceData list;
        list.ReadXml(*legacy);
        AppendLegacyReferencePoints(list);
        m_nGeoReferenceMethod = Method::TwoPoint;
    }
    return true;
}

// Name and File must both be child elements. The method is fixed to TwoPoint with rotation 0.
// Legacy points are added only when the list reads.
bool CChart::ReadLegacyXml(const XMLElement& element)
{
    const XMLElement* name = element.GetChildElement("Name");
    if (!name)
        return false;
    m_strName = name->GetText();
    const XMLElement* file = element.GetChildElement("File");
    if (!file)
        return false;
    m_strFileName = file->GetText();
    m_nGeoReferenceMethod = Method::TwoPoint;
    m_dMapRotation = 0.0;
    if (const XMLElement* legacy = element.GetChildElement("GeoReferenceData")) {
        CGeoReferenceData list;
        if (list.ReadXml(*legacy))
            AppendLegacyReferencePoints(list);
    }
    return true;
}

bool CChart::WriteXml(XMLElement& element) const
{
    // A chart without a name or file name is refused, and CArea::WriteXml then leaves it out.
    if (m_strName.empty() || m_strFileName.empty())
        return false;
    element.SetAttribute("Name", m_strName);
    element.SetAttribute("File", m_strFileName);
    // The date is always written as seven colon-joined fields, in the same order that ReadXml
    // splits them back.
    std::string dateText;
    JoinStrings(dateText,
                {IntText(m_fileDateTime.year), IntText(m_fileDateTime.month), IntText(m_fileDateTime.day),
                 IntText(m_fileDateTime.hour), IntText(m_fileDateTime.minute), IntText(m_fileDateTime.second),
                 IntText(m_fileDateTime.millisecond)},
                ':');
    element.SetAttribute("FileDateTime", std::move(dateText));

    switch (m_nGeoReferenceMethod) {
    case Method::None:
        element.SetAttribute("GeoReferenceMethod", std::string(kMethodNone));
        // Returns before the points, so a chart whose method is None writes none of its points.
        return true; // no child elements, no points
    case Method::TwoPoint:
        element.SetAttribute("GeoReferenceMethod", std::string(kMethodTwoPoint));
        AppendTextElement(element, "MapRotationAngledegrees", DoubleText(m_dMapRotation));
        break;
    case Method::ThreePointCirclePerimeter:
    case Method::ReferenceLine:
        element.SetAttribute("GeoReferenceMethod",
                             std::string(m_nGeoReferenceMethod == Method::ReferenceLine ? kMethodLine : kMethodCircle));
        AppendTextElement(element, "ReferenceDistancePixels", DoubleText(m_dReferenceDistancePixels));
        AppendTextElement(element, "ReferenceDistanceMeters", DoubleText(m_dReferenceDistanceMeters));
        AppendTextElement(element, "ReferenceDistanceUnits", IntText(m_nReferenceDistanceUnits));
        AppendTextElement(element, "MapRotationAngledegrees", DoubleText(m_dMapRotation));
        break;
    case Method::EmbededGeoReferenceData:
        element.SetAttribute("GeoReferenceMethod", std::string(kMethodEmbedded));
        break;
    default:
        // An unknown method writes the embedded name only when the flag is set. Otherwise no
        // GeoReferenceMethod is written, and on reading that matches no branch.
        if (m_bEmbeddedGeoReference)
            element.SetAttribute("GeoReferenceMethod", std::string(kMethodEmbedded));
        break;
    }
    // Points must come after the method's child elements. ReadXml reads every element from the
    // first GeoPoint on as a point, and an element without X fails there as a legacy point.
    for (const CGeoPoint& point : m_geoPoints)
        point.WriteXml(*element.AppendChild(std::make_unique<XMLElement>("GeoPoint")));
    return true;
}

// --- Area ------------------------------------------------------------------------------------

bool CArea::ReadXml(const XMLElement& element)
{
    // An area without a Name child element is refused.
    const XMLElement* name = element.GetChildElement("Name");
    if (!name)
        return false;
    m_strName = name->GetText();
    for (const XMLElement* child = element.GetChildElement(""); child; child = child->GetNextSiblingElement()) {
        if (child->GetNodeName() != "Chart")
            continue;
        auto* chart = new CChart;
        // The directory is set before reading so that the chart's full path can be built from it
        // later.
        chart->SetDirectory(m_strDirectory);
        // A chart that fails to read fails the area. Charts already added stay in m_charts.
        if (!chart->ReadXml(*child)) {
            GuardedDelete(chart);
            return false;
        }
        // m_chartIndex holds the names. When insert reports a duplicate, the first chart of that
        // name is kept.
        if (!m_chartIndex.insert(chart->GetName()).second) {
            GuardedDelete(chart); // a second chart of the same name is not added
            continue;
        }
        m_charts.push_back(chart);
    }
    return true;
}

bool CArea::WriteXml(XMLElement& element) const
{
    AppendTextElement(element, "Name", m_strName);
    // Charts that refuse to write, having no name or file name, are dropped from the output, and
    // the area still answers true.
    for (const CChart* chart : m_charts) {
        auto chartElement = std::make_unique<XMLElement>("Chart");
        if (chart->WriteXml(*chartElement))
            element.AppendChild(std::move(chartElement));
    }
    return true;
}

} // namespace gazetta
