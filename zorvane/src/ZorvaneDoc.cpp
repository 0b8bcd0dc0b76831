/*
 * Implements the document. The constructor registers the File-menu commands, binds the catalogue
 * library and, when that works, loads the start project. SelectChart drops the previous undo copy,
 * makes a new copy of the chosen chart and hands the chart's file to LoadChartImage.
 * LoadChartImage opens the file through the image-type registry, sets or clears the embedded
 * georeference method and refreshes the boundary points. Both hold a ShowingChart guard so these
 * automatic edits do not count as project changes. Point deletions shift the held selected and
 * boundary indices, and calls into the chart dialog go through m_pChartDialog, which may be null.
 */
#include "ZorvaneDoc.h"

#include <algorithm>
#include <iterator>

#include "AppGlobals.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "GazettaLibrary.h"
#include "ImageTypeRegistry.h"
#include "ProjectLocation.h"
#include "Resource.h"
#include "ZorvaneView.h"
#include "platform/Environment.h"
#include "platform/FileTime.h"
#include "platform/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace zorvane {

using GazettaV2::GeoReferenceMethod::EmbededGeoReferenceData;
using GazettaV2::GeoReferenceMethod::None;

CZorvaneDoc::CZorvaneDoc()
{
    GetAppGlobals()->m_pDocument = this;
    m_strRadioDbFile = GetEditorSettings()->m_strRadioDatabaseFilename;
    OnCommand(ID_PROJECT_NEW, [this] { OnNewProject(); });
    OnCommand(ID_PROJECT_OPEN, [this] { OnOpenProject(); });
    OnCommand(ID_PROJECT_SAVE, [this] { OnSaveProject(); });
    OnCommand(ID_PROJECT_SAVE_AS, [this] { OnSaveProjectAs(); });
    OnCommand(ID_RADIO_DATABASE_OPEN, [this] { OnOpenRadioDatabase(); });

    // Without the library the constructor returns early: no project is loaded, HasCatalogue is
    // false and InitInstance ends start-up.
    m_library = std::make_unique<CGazettaLibrary>();
    m_pGazetta = m_library->Catalogue();
    if (!m_pGazetta) {
        platform::ShowMessage("Gazetta.dll was not loaded into memory.\n\n" + m_library->Failure(), {},
                              platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        return;
    }
    LoadStartProject();
    ResetImageInfo();
}

CZorvaneDoc::~CZorvaneDoc()
{
    DestroyImageTypeRegistry();
    DestroyAppGlobals();
    m_pGazetta = nullptr;
    m_library.reset();
}

void CZorvaneDoc::LoadStartProject()
{
    const CEditorSettings* settings = GetEditorSettings();
    const ProjectLocation location = FindStartProject(settings->m_strProjectFilename, settings->m_strProjectDirectory,
                                                      !settings->m_bSettingsUnreadable);
    m_strProjectFile = location.file;
    m_strProjectDirectory = location.directory;
    // No file chosen: nothing is loaded and m_bProjectLoaded stays false.
    if (m_strProjectFile.empty())
        return;
    m_pGazetta->SetDataDirectory(m_strProjectDirectory.c_str());
    m_bProjectLoaded = m_pGazetta->LoadFile(m_strProjectFile.c_str());
    if (!m_bProjectLoaded)
        ForgetProjectThatDidNotLoad(); // the settings keep naming it for the next start
    m_changes.TakeAsSaved(); // a converted old project is a change to save
    if (m_pGazetta->GetFileVersion() < 3)
        ConvertOldProject();
}

void CZorvaneDoc::EnterProjectFolder()
{
    if (m_bProjectLoaded)
        platform::SetCurrentDirectory(m_strProjectDirectory);
}

void CZorvaneDoc::ResetImageInfo()
{
    m_bImageLoaded = false;
    m_nImageHeight = 0;
    m_nImageWidth = 0;
}

bool CZorvaneDoc::SelectChart(int area, int chart)
{
    if (!m_pGazetta)
        return false;
    RunPendingRecalc(); // of the chart that was current, while it still is
    // Held to the end so the undo copy and the image's automatic edits are not counted as user
    // changes.
    const auto showing = ShowingChart();
    if (area == -1) {
        // No current chart (the list dialogs deleted the last area): no image either.
        DropUndoCopy();
        ForgetCurrentChart();
        UpdateAllViews();
        return true;
    }
    // Selecting the undo copy itself is refused and leaves everything as it is.
    if (area == m_nUndoArea && chart == m_nUndoChart)
        return false;
    // Dropped before counting, since the undo copy is an extra last area; an area index out of
    // range still loses the copy and returns false.
    DropUndoCopy();
    int areas = 0;
    m_pGazetta->GetAreaCount(&areas);
    if (area < 0 || area >= areas)
        return false;
    m_nCurArea = area;
    // Chart 0 stands in for an out-of-range chart, with no undo copy; otherwise CopyChart writes
    // the copy's indices into m_nUndoArea and m_nUndoChart.
    m_nCurChart = 0;
    int charts = 0;
    if (m_pGazetta->GetChartCount(area, &charts) && chart >= 0 && chart < charts) {
        m_nCurChart = chart;
        m_pGazetta->CopyChart(area, chart, &m_nUndoArea, &m_nUndoChart);
    }
    LoadChartImage(m_pGazetta->GetChartFileName(m_nCurArea, m_nCurChart, true));
    UpdateAllViews();
    return true;
}

bool CZorvaneDoc::LoadChartImage(const std::string& path)
{
    // The file's time, the method of an image with its own georeference and the boundary
    // points are what the editor notes by itself when it shows a chart.
    const auto showing = ShowingChart();
    // Selection and corners are cleared before the load, so a failed load leaves them at -1.
    m_nSelectedPoint = -1;
    for (int& corner : m_nBoundaryPoint)
        corner = -1;
    {
        platform::ui::WaitCursor wait;
        m_bImageLoaded = GetImageTypeRegistry()->OpenImage(path);
    }
    // The file time is stored even when no image type opened the file.
    UpdateChartFileTime(path);
    if (!m_bImageLoaded)
        return false; // the chart's method and points stay as they are
    if (GetImageTypeRegistry()->ImageHasGeoReference()) {
        m_pGazetta->SetGeoReferenceMethod(m_nCurArea, m_nCurChart, EmbededGeoReferenceData);
    } else {
        // An image without its own georeference cannot keep the embedded method, so such a chart
        // falls back to None.
        int method = None;
        if (m_pGazetta->GetGeoReferenceMethod(m_nCurArea, m_nCurChart, &method) && method == EmbededGeoReferenceData)
            m_pGazetta->SetGeoReferenceMethod(m_nCurArea, m_nCurChart, None);
    }
    m_strImageFile = path;
    m_nImageHeight = GetImageTypeRegistry()->GetImageHeight();
    m_nImageWidth = GetImageTypeRegistry()->GetImageWidth();
    EnsureBoundaryPoints();
    RecalcBoundaryPoints(m_nCurArea, m_nCurChart);
    UpdateAllViews();
    return true;
}

bool CZorvaneDoc::OpenChartImage(const std::string& path)
{
    ResetImageInfo();
    return LoadChartImage(path);
}

void CZorvaneDoc::DropUndoCopy()
{
    if (!m_pGazetta)
        return;
    // The chart goes before its area, and each index becomes -1, so a second call does nothing.
    if (m_nUndoChart >= 0) {
        m_pGazetta->DeleteChart(m_nUndoArea, m_nUndoChart);
        m_nUndoChart = -1;
    }
    if (m_nUndoArea >= 0) {
        m_pGazetta->DeleteArea(m_nUndoArea);
        m_nUndoArea = -1;
    }
}

void CZorvaneDoc::RestoreUndoCopy()
{
    if (m_pGazetta && m_nCurArea >= 0 && m_nCurChart >= 0 && HasUndoCopy())
        m_pGazetta->CopyChart(m_nUndoArea, m_nUndoChart, &m_nCurArea, &m_nCurChart);
}

void CZorvaneDoc::UpdateChartFileTime(const std::string& path)
{
    platform::FileTime time;
    if (!m_pGazetta || !platform::GetFileLastWriteTime(path, time))
        return;
    m_pGazetta->SetFileDateTime(m_nCurArea, m_nCurChart, time.year, time.month, time.day, time.hour, time.minute,
                                time.second, time.millisecond);
}

bool CZorvaneDoc::IsBoundaryPoint(int point) const
{
    // Rejecting negative points keeps -1, the mark of a missing corner, from matching.
    return point >= 0 && std::find(std::begin(m_nBoundaryPoint), std::end(m_nBoundaryPoint), point) != std::end(m_nBoundaryPoint);
}

void CZorvaneDoc::PointDeleted(int point)
{
    // Example: deleting point 3 turns a held 5 into 4, sets a held 3 to -1 and leaves a held 2 as
    // it is.
    auto follow = [point](int& index) {
        if (index == point)
            index = -1;
        else if (index > point)
            --index;
    };
    follow(m_nSelectedPoint);
    for (int& corner : m_nBoundaryPoint)
        follow(corner);
}

void CZorvaneDoc::RunPendingRecalc()
{
    if (m_pChartDialog)
        m_pChartDialog->RunPendingRecalc();
}

bool CZorvaneDoc::TakePageEdits()
{
    // With no chart dialog there is nothing to take, so the step may go on.
    return !m_pChartDialog || m_pChartDialog->TakePageEdits();
}

CWynRadioDB& CZorvaneDoc::RadioDatabase()
{
    return GetAppGlobals()->m_radioDB;
}

void CZorvaneDoc::DrawChartImage(DeviceContext* dc, int originX, int originY, double zoom, int left, int right,
                                 int above, int below)
{
    GetImageTypeRegistry()->DrawCurrentImage(dc, originX, originY, zoom, left, right, above, below);
}

} // namespace zorvane
