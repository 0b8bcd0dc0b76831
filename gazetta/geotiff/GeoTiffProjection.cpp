#include "geotiff/GeoTiffProjection.h"

#include <geovalues.h>

#include <cstdio>

namespace gazetta::geotiff {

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
