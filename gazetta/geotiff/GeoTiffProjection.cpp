#include "geotiff/GeoTiffProjection.h"

#include <geovalues.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace gazetta::geotiff {
namespace {

constexpr char kPseudoMercatorMethod[] = "1024"; // EPSG's "Popular Visualisation Pseudo Mercator"

// Sizes that every real coordinate system stays within, with a wide margin. Lengths in metres:
// false eastings and northings (the earth's circumference is 4e7), ellipsoid axes (the earth's
// are 6.4e6), datum shifts. Unit sizes from a micrometre to a thousand kilometres.
constexpr double kMaxLength = 1e9;
constexpr double kMinAxis = 1e5;
constexpr double kMaxAxis = 1e8;
constexpr double kMaxAngleDegrees = 360.0;
constexpr double kMaxScaleFactor = 10.0;
constexpr double kMinUnitMetres = 1e-6;
constexpr double kMaxUnitMetres = 1e6;
constexpr double kMaxDatumShift = 1e6; // metres, arc-seconds and parts per million

// False for NaN.
bool Within(double value, double low, double high)
{
    return value >= low && value <= high;
}

bool IsRealisticParameter(int geoKey, double value)
{
    switch (geoKey) {
    case ProjStdParallel1GeoKey:
    case ProjStdParallel2GeoKey:
    case ProjNatOriginLongGeoKey:
    case ProjNatOriginLatGeoKey:
    case ProjFalseOriginLongGeoKey:
    case ProjFalseOriginLatGeoKey:
    case ProjCenterLongGeoKey:
    case ProjCenterLatGeoKey:
    case ProjAzimuthAngleGeoKey:
    case ProjStraightVertPoleLongGeoKey:
    case ProjRectifiedGridAngleGeoKey:
        return Within(value, -kMaxAngleDegrees, kMaxAngleDegrees);
    case ProjScaleAtNatOriginGeoKey:
    case ProjScaleAtCenterGeoKey:
        return value > 0.0 && value <= kMaxScaleFactor;
    default: // false eastings and northings, and the unused slots, which hold 0
        return Within(value, -kMaxLength, kMaxLength);
    }
}

// libgeotiff prints a definition's numbers into its PROJ text with fixed-point formats in
// fixed buffers, which a huge number overruns (the C library then ends the process), and NaN
// or infinity make no projection at all. So every number of the definition, printed or not,
// must be finite and of a size that a real coordinate system has. Then no number prints longer
// than 21 characters, and the whole text at the bounds is some 230.
// An axis of 0 is an ellipsoid that libgeotiff leaves to PROJ's default.
bool HasRealisticNumbers(const GTIFDefn& definition)
{
    for (double axis : {definition.SemiMajor, definition.SemiMinor})
        if (axis != 0.0 && !Within(axis, kMinAxis, kMaxAxis))
            return false;
    if (!Within(definition.UOMLengthInMeters, kMinUnitMetres, kMaxUnitMetres) ||
        !(definition.UOMAngleInDegrees > 0.0 && definition.UOMAngleInDegrees <= kMaxAngleDegrees) ||
        !Within(definition.PMLongToGreenwich, -kMaxAngleDegrees, kMaxAngleDegrees))
        return false;
    if (definition.TOWGS84Count < 0 || definition.TOWGS84Count > static_cast<int>(std::size(definition.TOWGS84)))
        return false;
    for (int i = 0; i < definition.TOWGS84Count; ++i)
        if (!Within(definition.TOWGS84[i], -kMaxDatumShift, kMaxDatumShift))
            return false;
    // libgeotiff reads parameters by their place for the projection, whatever nParms says.
    for (int i = 0; i < MAX_GTIF_PROJPARMS; ++i)
        if (!IsRealisticParameter(definition.ProjParmId[i], definition.ProjParm[i]))
            return false;
    return true;
}

// The projected coordinate system of an EPSG code whose conversion is Web Mercator (spherical
// formulas on the ellipsoid's semi-major axis), as PROJ defines it; null for any other. Such
// codes reach libgeotiff's definition as plain Mercator, whose PROJ string is ellipsoidal.
PJ* WebMercatorSystem(PJ_CONTEXT* context, const GTIFDefn& definition)
{
    if (definition.Model != ModelTypeProjected || definition.CTProjection != CT_Mercator || definition.PCS <= 0 ||
        definition.PCS == KvUserDefined)
        return nullptr;
    const std::string code = std::to_string(definition.PCS);
    PJ* system = proj_create_from_database(context, "EPSG", code.c_str(), PJ_CATEGORY_CRS, 0, nullptr);
    if (system == nullptr)
        return nullptr;
    PJ* conversion = proj_crs_get_coordoperation(context, system);
    const char* method = nullptr;
    const bool webMercator = conversion != nullptr &&
                             proj_coordoperation_get_method_info(context, conversion, nullptr, nullptr, &method) &&
                             method != nullptr && std::strcmp(method, kPseudoMercatorMethod) == 0;
    proj_destroy(conversion);
    if (!webMercator) {
        proj_destroy(system);
        return nullptr;
    }
    return system;
}

// Between a projected system and its own geographic one, longitude before latitude in degrees:
// the conversion alone, with no change of datum.
PJ* BetweenProjectedAndGeographic(PJ_CONTEXT* context, PJ* projected, bool fromLatLong)
{
    PJ* geographic = proj_crs_get_geodetic_crs(context, projected);
    if (geographic == nullptr)
        return nullptr;
    PJ* operation = fromLatLong ? proj_create_crs_to_crs_from_pj(context, geographic, projected, nullptr, nullptr)
                                : proj_create_crs_to_crs_from_pj(context, projected, geographic, nullptr, nullptr);
    proj_destroy(geographic);
    if (operation == nullptr)
        return nullptr;
    PJ* lonLatOrder = proj_normalize_for_visualization(context, operation);
    proj_destroy(operation);
    return lonLatOrder;
}

} // namespace

std::string LongLatDefinition(const GTIFDefn& definition)
{
    std::string text = "+proj=longlat ";
    switch (definition.Ellipsoid) {
    case Ellipse_WGS_84:
        return text + "+ellps=WGS84 ";
    case Ellipse_Clarke_1866:
        return text + "+ellps=clrk66 ";
    case Ellipse_Clarke_1880:
        return text + "+ellps=clrk80 ";
    case Ellipse_GRS_1980:
        return text + "+ellps=GRS80 ";
    default:
        break;
    }
    if (definition.SemiMajor != 0.0 && definition.SemiMinor != 0.0) {
        char axes[128];
        std::snprintf(axes, sizeof axes, "+a=%.3f +b=%.3f ", definition.SemiMajor, definition.SemiMinor);
        text += axes;
    }
    return text;
}

CGeoTiffProjection::~CGeoTiffProjection()
{
    Reset();
}

void CGeoTiffProjection::Reset()
{
    for (CTransformation* slot : {&m_fromLatLong, &m_toLatLong}) {
        if (slot->m_pj != nullptr)
            proj_destroy(slot->m_pj);
        *slot = CTransformation{};
    }
    if (m_context != nullptr) {
        proj_context_destroy(m_context);
        m_context = nullptr;
    }
}

bool CGeoTiffProjection::FromLatLong(GTIFDefn& definition, double* x, double* y)
{
    PJ* pj = Transformation(m_fromLatLong, definition, true);
    if (pj == nullptr)
        return false;
    Apply(pj, x, y);
    return true;
}

bool CGeoTiffProjection::ToLatLong(GTIFDefn& definition, double* x, double* y)
{
    PJ* pj = Transformation(m_toLatLong, definition, false);
    if (pj == nullptr)
        return false;
    Apply(pj, x, y);
    return true;
}

PJ* CGeoTiffProjection::Transformation(CTransformation& slot, GTIFDefn& definition, bool fromLatLong)
{
    if (slot.m_bTried)
        return slot.m_pj;
    slot.m_bTried = true;
    if (!HasRealisticNumbers(definition))
        return nullptr;
    if (m_context == nullptr)
        m_context = proj_context_create();
    if (m_context == nullptr)
        return nullptr;
    // Web Mercator as PROJ (and so GDAL) defines it; every other system as libgeotiff does.
    if (PJ* webMercator = WebMercatorSystem(m_context, definition)) {
        slot.m_pj = BetweenProjectedAndGeographic(m_context, webMercator, fromLatLong);
        proj_destroy(webMercator);
        return slot.m_pj;
    }
    char* projected = GTIFGetProj4Defn(&definition);
    if (projected == nullptr)
        return nullptr;
    const std::string longLat = LongLatDefinition(definition);
    slot.m_pj = fromLatLong ? proj_create_crs_to_crs(m_context, longLat.c_str(), projected, nullptr)
                            : proj_create_crs_to_crs(m_context, projected, longLat.c_str(), nullptr);
    GTIFFreeMemory(projected);
    return slot.m_pj;
}

void CGeoTiffProjection::Apply(PJ* pj, double* x, double* y)
{
    PJ_COORD coord;
    coord.xyzt.x = *x;
    coord.xyzt.y = *y;
    coord.xyzt.z = 0.0;
    coord.xyzt.t = 0.0;
    coord = proj_trans(pj, PJ_FWD, coord);
    *x = coord.xy.x;
    *y = coord.xy.y;
}

} // namespace gazetta::geotiff
