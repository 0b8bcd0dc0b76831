#pragma once
// What the georeference pages and the area and chart list dialogs use of the editor's
// document. The document answers through this small interface, so the pages can be driven in
// tests with the real catalogue library and no view.
namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane {

class CWynRadioDB;

// The chart's four map-boundary corners.
enum BoundaryCorner : int { kNorthWest = 0, kNorthEast = 1, kSouthWest = 2, kSouthEast = 3 };

class IPageDocument {
public:
    virtual ~IPageDocument() = default;

    // The catalogue object (null when the library is not bound) and the current chart.
    virtual GazettaV2::IGazettaV2* Catalogue() = 0;
    virtual int CurrentArea() const = 0;
    virtual int CurrentChart() const = 0;

    // The point a right-click on the chart places (-1: none).
    virtual int SelectedPoint() const = 0;
    virtual void SetSelectedPoint(int point) = 0;
    // The point of a map-boundary corner of the current chart (-1: none).
    virtual int BoundaryPoint(BoundaryCorner corner) const = 0;
    // Whether the point is one of the chart's four map-boundary corners.
    virtual bool IsBoundaryPoint(int point) const = 0;
    // A page deleted a point of the current chart: point indices held by the document are
    // found again.
    virtual void PointDeleted(int point) = 0;
    // The latitude and longitude of the chart's map-boundary points (of one point) from their
    // pixel positions.
    virtual void RecalcBoundaryPoints(int area, int chart) = 0;
    virtual void RecalcBoundaryPoint(int area, int chart, int point) = 0;
    virtual void UpdateAllViews() = 0;

    // The radio database of the ident lookup.
    virtual CWynRadioDB& RadioDatabase() = 0;

    // List dialogs: the chart made current (with its undo copy), the undo copy dropped, and
    // the hidden area that holds it (-1 when none).
    virtual bool SelectChart(int area, int chart) = 0;
    virtual void DropUndoCopy() = 0;
    virtual int UndoArea() const = 0;
};

} // namespace zorvane
