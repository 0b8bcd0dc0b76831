#pragma once
// The map-boundaries page (template 149) of the chart dialog's "Map Boundaries" tab: the
// chart's four map-boundary corners with their pixel position, which the user edits, and their
// latitude and longitude, which the chart's georeference gives.
#include <string>

#include "pages/GeoreferencePage.h"
#include "pages/PageDocument.h"

namespace zorvane {

class iddGeoDataChartBoundaries : public CGeoreferencePage {
public:
    explicit iddGeoDataChartBoundaries(IPageDocument& document);

    // Marks the selected corner (the NW corner when the selected point is none of them) and
    // shows every corner.
    void RefreshPage() override;

    // The page's rows, top to bottom. A row whose corner is not found shows nothing.
    enum Row { kRowNW, kRowNE, kRowSE, kRowSW, kRows };
    bool m_bCornerFound[kRows] = {};
    int m_nX[kRows] = {};
    int m_nY[kRows] = {};
    std::string m_strLatitude[kRows];
    std::string m_strLongitude[kRows];

protected:
    // The first exchange, as every dialog's, without taking its own writes for edits.
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;

private:
    IPageDocument& m_document;

    // The document's point of a row's corner (-1 when none).
    int CornerPoint(Row row) const;
    void OnCornerButton(Row row);
    void OnCoordinateChanged(Row row, bool isX);
    void OnArrow(int dx, int dy);
    // Reloads the selected corner's row from the catalogue; false when it is no corner.
    bool UpdateBoundaryRow();
    void LoadRow(Row row);
    // Shows the members; the fields' own change notifications do not count as edits then.
    void ShowValues();

    bool m_bShowing = false;
};

} // namespace zorvane
