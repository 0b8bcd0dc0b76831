#pragma once
// The editor's one document. It binds the chart catalogue library and owns its catalogue object
// (the model: the document keeps no copy of areas, charts or points), keeps the project file and
// folder, the current chart with a hidden undo copy of it, loads the current chart's image
// through the image-type registry, keeps the chart's four map-boundary points in order, and runs
// the File menu's project commands. It knows whether the user changed the project since it was
// loaded, made or saved, and New, Open and closing the editor ask before such changes go.
#include <memory>
#include <string>

#include "gazetta/IGazetta.h"
#include "pages/PageDocument.h"
#include "platform/ui/View.h"
#include "plugins/DeviceContext.h"
#include "zorvane/editing/ProjectChanges.h"

namespace zorvane {

class CGazettaLibrary;
class IChartDialogLink;
struct ChartGeoPoint;

class CZorvaneDoc : public platform::ui::Document, public IPageDocument {
public:
    // Binds "Gazetta.dll" and loads the start project (settings, else the "Plotara" data root).
    // Without the library it shows "Gazetta.dll was not loaded into memory." followed by the
    // reason, and has no catalogue object.
    CZorvaneDoc();
    // Destroys the image-type registry and the globals, the catalogue object, then frees the
    // library.
    ~CZorvaneDoc() override;

    bool HasCatalogue() const { return m_pGazetta != nullptr; }
    // The start project's folder becomes the current folder, as after Open (nothing when no
    // project loaded). Called once the main frame has read the plug-in list from the folder the
    // editor was started in.
    void EnterProjectFolder();

    // Makes (area, chart) current: the old undo copy goes, a new one is made, the chart's image
    // is loaded. False for the undo copy itself and for an area out of range; a chart out of
    // range selects chart 0 of the area without an undo copy. True also when the image did not
    // load. Area -1: no chart is current and no image is loaded.
    bool SelectChart(int area, int chart) override;
    // Loads the current chart's image from a path; false when no image type takes it. A failed
    // load changes neither the chart's method nor its points.
    bool LoadChartImage(const std::string& path);
    // ResetImageInfo, then LoadChartImage.
    bool OpenChartImage(const std::string& path);
    void ResetImageInfo();

    // The undo copy: a copy of the current chart in an extra last area, never saved.
    void DropUndoCopy() override;
    // Copies the undo copy back over the current chart (the copy stays).
    void RestoreUndoCopy();
    bool HasUndoCopy() const { return m_nUndoArea >= 0 && m_nUndoChart >= 0; }

    // Finds the current chart's four map-boundary points (type 9), adds the missing ones at the
    // image's corners, orders them NW, NE, SW, SE by their positions and keeps them on the image.
    // Nothing while no image is loaded.
    void EnsureBoundaryPoints();
    // Moves a point of the current chart onto the loaded image (nothing without an image).
    void ClampBoundaryPoint(int point);
    // Recomputes the latitude and longitude of every map-boundary point of that chart from its
    // pixel position; a point whose conversion fails keeps its values.
    void RecalcBoundaryPoints(int area, int chart) override;
    void RecalcBoundaryPoint(int area, int chart, int point) override;

    // Whether the user changed the project since it was loaded, made or saved.
    bool ProjectChanged() const { return m_changes.Changed(); }
    // While it lives, what the editor changes by itself to show a chart is no change of the
    // project (see zorvane/editing/ProjectChanges.h). Only for code that shows, never for the
    // user's edits.
    [[nodiscard]] editing::ProjectChanges::Showing ShowingChart() { return m_changes.ShowingChart(); }
    // Before the project goes (Exit, the close box, New, Open): a changed project asks "Save
    // changes to <file>?"; Yes saves as Save does. True when the caller may go on: nothing
    // changed, No, or Yes and the save succeeded.
    bool SaveModified();

    // The chart dialog, which knows what its pages still have to recalculate (null: none).
    void SetChartDialog(IChartDialogLink* dialog) { m_pChartDialog = dialog; }
    void ChartDialogGone(IChartDialogLink* dialog)
    {
        if (m_pChartDialog == dialog)
            m_pChartDialog = nullptr;
    }
    // A recalculation of the current chart's georeference that a page still has pending (its
    // timer runs after an edit) runs now, so that what is read or written next is what the
    // page shows. Every reader and writer of the georeference but the page itself asks first.
    void RunPendingRecalc();
    // Before anything saves, asks, recalculates or shows other data: the text the user typed on
    // the chart dialog's page is taken as leaving its field would take it, then the pending
    // recalculation runs. False when the page refused a typed text and told the user: the step
    // does not go on.
    bool TakePageEdits();

    // Stores the file's last-write time (UTC) on the current chart; nothing when it is missing.
    void UpdateChartFileTime(const std::string& path);
    // Draws the current image (see IImageType::Draw); nothing without one.
    void DrawChartImage(DeviceContext* dc, int originX, int originY, double zoom, int left, int right, int above,
                        int below);
    // Converts a project of file version 1 or 2 through "OrxGeoTiff.dll".
    void ConvertOldProject();

    // What the georeference pages and the list dialogs use (IPageDocument).
    GazettaV2::IGazettaV2* Catalogue() override { return m_pGazetta; }
    int CurrentArea() const override { return m_nCurArea; }
    int CurrentChart() const override { return m_nCurChart; }
    int SelectedPoint() const override { return m_nSelectedPoint; }
    void SetSelectedPoint(int point) override { m_nSelectedPoint = point; }
    int BoundaryPoint(BoundaryCorner corner) const override { return m_nBoundaryPoint[corner]; }
    bool IsBoundaryPoint(int point) const override;
    // The indices the document holds of points behind the deleted one move up one place.
    void PointDeleted(int point) override;
    int UndoArea() const override { return m_nUndoArea; }
    CWynRadioDB& RadioDatabase() override;
    using platform::ui::Document::UpdateAllViews;
    void UpdateAllViews() override { UpdateAllViews(nullptr); }

    // File menu. Save and Save As answer whether the project was written.
    void OnNewProject();
    void OnOpenProject();
    bool OnSaveProject();
    bool OnSaveProjectAs();
    void OnOpenRadioDatabase();

    std::string m_strImageFile;        // the image that loaded last
    std::string m_strProjectDirectory; // the project folder
    std::string m_strProjectFile;      // the catalogue file; empty: none chosen yet, or it did not load
    std::string m_strRadioDbFile;      // the radio database shown in the status bar
    // A project is open for editing: the last load succeeded (also the read after Save As), or a
    // new one was made (New, or an Open answered "create").
    bool m_bProjectLoaded = false;
    GazettaV2::IGazettaV2* m_pGazetta = nullptr; // owned through m_library
    int m_nImageHeight = 0;
    int m_nImageWidth = 0;
    int m_nSelectedPoint = -1;                  // the point a right-click places
    int m_nBoundaryPoint[4] = {-1, -1, -1, -1}; // NW, NE, SW, SE (BoundaryCorner)
    bool m_bImageLoaded = false;
    int m_nCurArea = -1;
    int m_nCurChart = -1;
    int m_nUndoArea = -1;
    int m_nUndoChart = -1;

private:
    void LoadStartProject();
    // The chosen file becomes the project file, and its folder the project and data folder and
    // the current directory.
    void MoveProjectTo(const std::string& path);
    // The same, and the settings remember it.
    void TakeProjectFile(const std::string& path);
    // Drops the undo copy, names the charts the file cannot hold, writes the catalogue there and
    // makes the undo copy again; false when it was not written.
    bool SaveCatalogueTo(const std::string& path);
    // After Save As into another folder: the saved file read again from its place, so that every
    // chart opens from where the file finds it. The current chart stays current (found by its
    // area's and its own name); a file that does not read back changes nothing.
    void ReadSavedProjectAgain();
    void ForgetCurrentChart();
    // What a failed read left goes, and so does the file's name: Save then asks for a name
    // rather than writing a part of the project over the whole of it.
    void ForgetProjectThatDidNotLoad();
    void PostToChartDialog(unsigned message);
    // A map-boundary point's latitude and longitude from its pixel position (other points: nothing).
    void RecalcBoundaryPosition(int area, int chart, const ChartGeoPoint& point);

    std::unique_ptr<CGazettaLibrary> m_library;
    IChartDialogLink* m_pChartDialog = nullptr;
    editing::ProjectChanges m_changes{[this] { return editing::ProjectInCatalogue{m_pGazetta, m_nUndoArea}; }};
};

} // namespace zorvane
