#pragma once
// The PROJ transformations between an image's projected coordinates and longitude/latitude.
//
// libgeotiff's GTIFProj4FromLatLong/GTIFProj4ToLatLong build a new PROJ context and
// transformation on every call, which costs far more than the conversion itself. This class
// builds the same transformations (libgeotiff's PROJ string for the definition, and a
// "+proj=longlat" string on the same ellipsoid, joined with proj_create_crs_to_crs and applied
// forward) once per open image and keeps them, so each conversion gives the same numbers as
// libgeotiff's functions at the price of one proj_trans.
//
// Web Mercator (EPSG 3857 and the other codes of its method) is the exception: libgeotiff's
// PROJ string for it is ellipsoidal Mercator, some 20 km off in latitude, so its
// transformation is built from PROJ's own definition of the code, as GDAL converts it.
#include <geo_normalize.h>
#include <proj.h>

#include <string>

namespace gazetta::geotiff {

// The "+proj=longlat" definition that libgeotiff pairs with a definition's projection.
std::string LongLatDefinition(const GTIFDefn& definition);

class CGeoTiffProjection {
public:
    CGeoTiffProjection() = default;
    ~CGeoTiffProjection();
    CGeoTiffProjection(const CGeoTiffProjection&) = delete;
    CGeoTiffProjection& operator=(const CGeoTiffProjection&) = delete;

    // Destroys the transformations and their context; the next conversion builds them again.
    void Reset();

    // Longitude/latitude in degrees to projected coordinates, in place. False, values unchanged,
    // when no transformation can be built for the definition, also when one of its numbers is
    // not finite or far beyond any real coordinate system's. A point PROJ cannot convert comes
    // back as infinite values.
    bool FromLatLong(GTIFDefn& definition, double* x, double* y);
    // Projected coordinates to longitude/latitude in degrees, in place; as FromLatLong.
    bool ToLatLong(GTIFDefn& definition, double* x, double* y);

private:
    struct CTransformation {
        PJ* m_pj = nullptr;
        bool m_bTried = false; // built once per definition, also when that failed
    };

    PJ* Transformation(CTransformation& slot, GTIFDefn& definition, bool fromLatLong);
    static void Apply(PJ* pj, double* x, double* y);

    PJ_CONTEXT* m_context = nullptr;
    CTransformation m_fromLatLong;
    CTransformation m_toLatLong;
};

} // namespace gazetta::geotiff
