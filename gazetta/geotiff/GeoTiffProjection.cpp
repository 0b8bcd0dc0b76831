#include "geotiff/GeoTiffProjection.h"

#include <geovalues.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace gazetta::geotiff {
namespace {

constexpr char kPseudoMercatorMethod[] = "1024"; // EPSG's "Popular Visualisation Pseudo Mercator"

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
