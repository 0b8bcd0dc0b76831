#pragma once
// Measures what drawing a page would decode from its images, without decoding anything: a walk
// of the page's content through poppler's own classes with an output device that only counts.
class PDFDoc;

namespace platform::pdf {

class ImageMeter {
public:
    // Walks the document given, which must outlive the meter.
    explicit ImageMeter(PDFDoc& document) : m_document(document) {}
    ImageMeter(const ImageMeter&) = delete;
    ImageMeter& operator=(const ImageMeter&) = delete;

    // Image pixels that drawing page `number` (from 1) for printing decodes: each image as often
    // as it is drawn, by the size it declares. The walk stops once the count passes limit, so
    // the answer is only exact up to it.
    double DecodedPixels(int number, double limit);

private:
    PDFDoc& m_document;
};

} // namespace platform::pdf
