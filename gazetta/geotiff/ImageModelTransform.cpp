#include "ImageModelTransform.h"

#include <cstdint>

namespace gazetta::geotiff {
namespace {

constexpr ttag_t kTiePointsTag = 33922;
constexpr ttag_t kPixelScaleTag = 33550;
constexpr ttag_t kMatrixTag = 34264;

// The value count of a double array tag (0 when absent), as libgeotiff reads it.
int DoubleArrayTag(TIFF* tiff, ttag_t tag, const double** values)
{
    std::uint16_t count = 0;
    *values = nullptr;
    if (!TIFFGetField(tiff, tag, &count, values) || *values == nullptr)
        return 0;
    return count;
}

} // namespace

bool CImageModelTransform::Read(TIFF* tiff)
{
    m_bRead = false;
    const double* tiePoints = nullptr;
    const double* pixelScale = nullptr;
    const double* matrix = nullptr;
    const int tiePointCount = DoubleArrayTag(tiff, kTiePointsTag, &tiePoints);
    const int scaleCount = DoubleArrayTag(tiff, kPixelScaleTag, &pixelScale);
    const int matrixCount = DoubleArrayTag(tiff, kMatrixTag, &matrix);
    // libgeotiff takes the tie point formula exactly when there is no 16-value matrix, at
    // least one whole tie point and at least three scale values.
    if (matrixCount == 16 || tiePointCount < 6 || scaleCount < 3)
        return false;
    for (int i = 0; i < 6; ++i)
        m_tiePoint[i] = tiePoints[i];
    m_pixelScale[0] = pixelScale[0];
    m_pixelScale[1] = pixelScale[1];
    m_bRead = true;
    return true;
}

void CImageModelTransform::ImageToModel(double* x, double* y) const
{
    *x = (*x - m_tiePoint[0]) * m_pixelScale[0] + m_tiePoint[3];
    *y = (*y - m_tiePoint[1]) * (-1 * m_pixelScale[1]) + m_tiePoint[4];
}

void CImageModelTransform::ModelToImage(double* x, double* y) const
{
    *x = (*x - m_tiePoint[3]) / m_pixelScale[0] + m_tiePoint[0];
    *y = (*y - m_tiePoint[4]) / (-1 * m_pixelScale[1]) + m_tiePoint[1];
}

} // namespace gazetta::geotiff
