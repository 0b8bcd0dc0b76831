/*
 * Converts between chart pixels and latitude/longitude for two georeferencing methods: a two-point
 * fit and a Lambert conformal conic on the WGS 84 ellipsoid anchored at one reference point. Each
 * conversion asks the chart for a frame, from GetTwoPointFrame or GetConicFrame, that holds the
 * derived scales or conic constants and the rotation's cosine and sine. The frame is rebuilt only
 * when an input it was made from changes. Forward conversions work in a y-up plane, rotate by the
 * map rotation and then flip into downward pixel y. Inverse conversions undo the same steps in
 * reverse order.
 */
#include "Conversions.h"

#include <cmath>
#include <cstring>

#include "Chart.h"
#include "gazetta/Geodesy.h"

namespace gazetta {
namespace {

// RotatePoint about (0, 0) with the angle's cosine and sine computed once: the same values as
// RotatePoint(angle), and RotatePoint(-angle) with the sine negated.
void Rotate(double cosine, double sine, double x, double y, double* outX, double* outY)
{
    *outX = x * cosine + y * sine;
    *outY = y * cosine - x * sine;
}

// Compares bit patterns rather than values: a NaN matches an identical NaN, and 0.0 does not match
// -0.0, so a cached conic frame is reused only for exactly the inputs it was built from.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- Lambert conformal conic, one reference point, WGS 84 --------------------------------

constexpr double kSemiMajor = 6378137.0;
constexpr double kEccentricity = 0.081819221;
constexpr double kQuarterTurn = 0.785398163;             // pi/4 to nine decimals, as the method has it
constexpr double kHalfTurn = 1.5707963267948966;         // pi/2
constexpr int kMaxIterations = 20;
constexpr double kConvergence = 1e-10;

double ConformalT(double phi)
{
    const double es = kEccentricity * std::sin(phi);
    return std::tan(kQuarterTurn - phi / 2.0) / std::pow((1.0 - es) / (1.0 + es), kEccentricity / 2.0);
}


} // namespace

// The frame is made again only when one of the values it was made from has changed.
const CChart::TwoPointFrame& CChart::GetTwoPointFrame() const
{
    // Takes the first two reference points in list order; any later reference points are ignored.
    const CGeoPoint* p1 = nullptr;
    const CGeoPoint* p2 = nullptr;
    for (const CGeoPoint& point : m_geoPoints) {
        if (!point.IsReference())
            continue;
        if (!p1) {
            p1 = &point;
        } else {
            p2 = &point;
            break;
        }
    }
    TwoPointFrame& f = m_twoPoint;
    // With fewer than two reference points the frame is marked invalid and the cache is forgotten,
    // so a later call that finds two points rebuilds it.
    if (!p2) {
        f.valid = false;
        m_twoPointKnown = false;
        return f;
    }
    // The cache key is these nine doubles compared bytewise; a change in any pixel, degree value
    // or the rotation forces a rebuild.
    const double key[9] = {double(p1->GetX()), double(p1->GetY()), p1->GetLatitude(), p1->GetLongitude(),
                           double(p2->GetX()), double(p2->GetY()), p2->GetLatitude(), p2->GetLongitude(),
                           m_dMapRotation};
    if (m_twoPointKnown && std::memcmp(key, f.key, sizeof key) == 0)
        return f;

    f = TwoPointFrame{};
    std::memcpy(f.key, key, sizeof key);
    m_twoPointKnown = true;
    // In doubles: pixels near the ends of the int range must not overflow.
    const double x1 = p1->GetX(), y1 = p1->GetY(), x2 = p2->GetX(), y2 = p2->GetY();
    f.meanX = (x1 + x2) / 2.0;
    f.meanY = (y1 + y2) / 2.0;
    f.meanLatitude = (p1->GetLatitude() + p2->GetLatitude()) / 2.0;
    f.meanLongitude = (p1->GetLongitude() + p2->GetLongitude()) / 2.0;

    double dx = x1 - x2;
    double dy = y1 - y2;
    f.rotationRadians = m_dMapRotation * kDegreesToRadians;
    if (f.rotationRadians != 0.0) {
        f.cosRotation = std::cos(f.rotationRadians);
        f.sinRotation = std::sin(f.rotationRadians);
        double u, v;
        // The pixel difference is turned y-up, rotated by minus the map rotation and turned back,
        // so the scale below is measured along unrotated axes.
        Rotate(f.cosRotation, -f.sinRotation, dx, -dy, &u, &v); // R(-rotation)
        dx = u;
        dy = -v;
    }
    // At a mean latitude of exactly plus or minus 90 the cosine is zero; the frame keeps valid
    // false from the reset above, and it also keeps its key, so these inputs stay invalid until
    // one changes.
    if (f.meanLatitude == 90.0 || f.meanLatitude == -90.0)
        return f; // not valid

    const double cosMean = std::cos(f.meanLatitude * kDegreesToRadians);
    // The scale comes from the axis with the larger pixel span, and the other axis is derived
    // through the cosine of the mean latitude. Example: pixels (100,200) and (300,200) at degrees
    // (10,20) and (10,22) give dx -200 and dy 0. So longitudePerPixel is 2/200 = 0.01, and
    // latitudePerPixel is cos 10 degrees times 0.01, about 0.00985.
    if (std::fabs(dy) < std::fabs(dx)) {
        f.longitudePerPixel = std::fabs((p1->GetLongitude() - p2->GetLongitude()) / dx);
        f.latitudePerPixel = std::fabs(cosMean * f.longitudePerPixel);
    } else {
        f.latitudePerPixel = std::fabs((p1->GetLatitude() - p2->GetLatitude()) / dy);
        f.longitudePerPixel = std::fabs(f.latitudePerPixel / cosMean);
    }
    f.valid = true;
    return f;
}

// Builds the conic constants from the first reference point, the reference distance in metres and
// pixels, and the map rotation; these seven inputs are compared with SameBits, and the frame is
// rebuilt when any of them differs.
const CChart::ConicFrame& CChart::GetConicFrame() const
{
    double x0 = 0.0, y0 = 0.0, latitude0 = 0.0, longitude0 = 0.0;
    for (const CGeoPoint& point : m_geoPoints) {
        if (point.IsReference()) {
            x0 = point.GetX();
            y0 = point.GetY();
            latitude0 = point.GetLatitude();
            longitude0 = point.GetLongitude();
            break;
        }
    }
    ConicFrame& f = m_conic;
    if (m_conicKnown && SameBits(f.x0, x0) && SameBits(f.y0, y0) && SameBits(f.latitude0, latitude0)
        && SameBits(f.longitude0, longitude0) && SameBits(f.meters, m_dReferenceDistanceMeters)
        && SameBits(f.pixels, m_dReferenceDistancePixels) && SameBits(f.rotation, m_dMapRotation))
        return f;

    f = ConicFrame{};
    f.x0 = x0;
    f.y0 = y0;
    f.latitude0 = latitude0;
    f.longitude0 = longitude0;
    f.meters = m_dReferenceDistanceMeters;
    f.pixels = m_dReferenceDistancePixels;
    f.rotation = m_dMapRotation;
    m_conicKnown = true;

    const double phi0 = latitude0 * kDegreesToRadians;
    f.lambda0 = longitude0 * kDegreesToRadians;
    f.n = std::sin(phi0);
    // n is the sine of the reference latitude, so the cone's single standard parallel is that
    // latitude; with no reference point every input is zero and n is zero. Example: a reference at
    // 30 degrees gives n = 0.5.
    if (f.n == 0.0)
        return f; // not valid: a reference on the equator, or none
    const double m0 = std::cos(phi0) / std::sqrt(1.0 - kEccentricity * kEccentricity * f.n * f.n);
    const double t0n = std::pow(ConformalT(phi0), f.n);
    f.aF = kSemiMajor * (m0 / (f.n * t0n));
    f.rho0 = f.aF * t0n;
    f.metresPerPixel = f.meters / f.pixels;
    f.rotationRadians = f.rotation * kDegreesToRadians;
    f.cosRotation = std::cos(f.rotationRadians);
    f.sinRotation = std::sin(f.rotationRadians);
    f.valid = true;
    return f;
}

// Example with the frame above (mean pixel (200,200), mean degrees (10,21)) and no rotation:
// latitude 10, longitude 21.5 gives px = 0.5/0.01 = 50 and py = 0, so the result is pixel
// (250,200).
bool TwoPointLatLonToPixel(const CChart& chart, double latitude, double longitude, double* x, double* y)
{
    const CChart::TwoPointFrame& frame = chart.GetTwoPointFrame();
    if (!frame.valid)
        return false;
    double px = (longitude - frame.meanLongitude) / frame.longitudePerPixel;
    double py = (latitude - frame.meanLatitude) / frame.latitudePerPixel;
    if (frame.rotationRadians != 0.0) {
        double u, v;
        Rotate(frame.cosRotation, frame.sinRotation, px, py, &u, &v);
        px = u;
        py = v;
    }
    *x = frame.meanX + px;
    *y = frame.meanY - py;
    return true;
}

bool TwoPointPixelToLatLon(const CChart& chart, double x, double y, double* latitude, double* longitude)
{
    const CChart::TwoPointFrame& frame = chart.GetTwoPointFrame();
    if (!frame.valid)
        return false;
    double ax = x - frame.meanX;
    double ay = frame.meanY - y;
    if (frame.rotationRadians != 0.0) {
        double u, v;
        Rotate(frame.cosRotation, -frame.sinRotation, ax, ay, &u, &v);
        ax = u;
        ay = v;
    }
    *longitude = frame.meanLongitude + ax * frame.longitudePerPixel;
    *latitude = frame.meanLatitude + ay * frame.latitudePerPixel;
    return true;
}

// At the reference point t equals t0, r equals rho0 and theta is 0, so px and py are 0 and the
// result is the reference pixel (x0, y0).
bool LccLatLonToPixel(const CChart& chart, double latitude, double longitude, double* x, double* y)
{
    const CChart::ConicFrame& frame = chart.GetConicFrame();
    if (!frame.valid)
        return false;
    const double t = ConformalT(latitude * kDegreesToRadians);
    const double r = frame.aF * std::pow(t, frame.n);
    const double theta = frame.n * (longitude * kDegreesToRadians - frame.lambda0);
    double px = r * std::sin(theta) / frame.metresPerPixel;
    double py = (frame.rho0 - r * std::cos(theta)) / frame.metresPerPixel;
    if (frame.rotation != 0.0) {
        double u, v;
        Rotate(frame.cosRotation, frame.sinRotation, px, py, &u, &v);
        px = u;
        py = v;
    }
    *x = frame.x0 + px;
    *y = frame.y0 - py;
    return true;
}

bool LccPixelToLatLon(const CChart& chart, double x, double y, double* latitude, double* longitude)
{
    const CChart::ConicFrame& frame = chart.GetConicFrame();
    if (!frame.valid)
        return false;
    double ax = x - frame.x0;
    double ay = frame.y0 - y;
    if (frame.rotation != 0.0) {
        double u, v;
        Rotate(frame.cosRotation, -frame.sinRotation, ax, ay, &u, &v);
        ax = u;
        ay = v;
    }
    ax *= frame.metresPerPixel;
    ay *= frame.metresPerPixel;

    // Radius and angle are recovered from the metre offsets; for a southern reference n is
    // negative and so is aF, and r takes that sign so that r/aF stays positive for the power
    // below.
    double r = std::sqrt((frame.rho0 - ay) * (frame.rho0 - ay) + ax * ax);
    if (frame.n < 0.0)
        r = -r;
    const double theta = std::atan(ax / (frame.rho0 - ay));
    const double t = std::pow(r / frame.aF, 1.0 / frame.n);
    const double lambda = theta / frame.n + frame.lambda0;

    double phi = -2.0 * std::atan(t);
    // Solves the conformal latitude by fixed-point iteration of phi = half turn - 2 atan(t times
    // ((1 - e sin phi)/(1 + e sin phi)) to the e/2).
    for (int i = 0; i < kMaxIterations; ++i) {
        const double es = kEccentricity * std::sin(phi);
        const double next = kHalfTurn - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), kEccentricity / 2.0));
        const bool converged = std::fabs(next - phi) < kConvergence;
        phi = next;
        if (converged)
            break;
    }
    *latitude = phi * kRadiansToDegrees;
    *longitude = lambda * kRadiansToDegrees;
    return true;
}

} // namespace gazetta
