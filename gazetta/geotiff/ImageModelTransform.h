#pragma once
// Pixel <-> model (projected) coordinates of an open image, for the layout that charts use:
// one tie point and a pixel scale, without a transformation matrix.
//
// libgeotiff's GTIFImageToPCS/GTIFPCSToImage read the three georeferencing tags again on every
// call, each into a freshly cleared scratch buffer of some 8 KB, which costs more than the
// projection itself. For this layout the tags are read once when the image opens and the same
// arithmetic as libgeotiff's is applied (bit for bit the same results). Any other layout (a
// matrix, several tie points without a scale, missing tags) is left to libgeotiff's functions.
#include <tiffio.h>

namespace gazetta::geotiff {

class CImageModelTransform {
public:
    // Reads the tags; false (and nothing kept) unless libgeotiff would convert this image
    // with its tie point and pixel scale.
    bool Read(TIFF* tiff);
    void Clear() { m_bRead = false; }
    bool IsRead() const { return m_bRead; }

    // What GTIFImageToPCS and GTIFPCSToImage compute for this layout.
    void ImageToModel(double* x, double* y) const;
    void ModelToImage(double* x, double* y) const;

private:
    bool m_bRead = false;
    double m_tiePoint[6] = {};   // pixel i, j, k, model x, y, z
    double m_pixelScale[2] = {}; // model units per pixel across and down
};

} // namespace gazetta::geotiff
