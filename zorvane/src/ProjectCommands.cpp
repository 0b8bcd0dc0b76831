// The document's File menu: New, Open, Save and Save As of a project, and Open Radio Database.
#include "ZorvaneDoc.h"

#include "AppGlobals.h"
#include "ChartsLeftOut.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "GazettaLibrary.h"
#include "ImageTypeRegistry.h"
#include "PrivateMessages.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

namespace zorvane {
namespace {

constexpr char kProjectFilter[] = "Xml Files (*.xml)|*.xml||";
constexpr char kOpenProjectFilter[] = "XML Files (*.xml)|*.xml||";
constexpr char kRadioFilter[] = "Radio Database (*.bin)|*.bin||";
constexpr char kCreateQuestion[] = "The file does not exist or could not be read.  Do you wish to create/overwrite?";
// A project not saved to a file yet is named as the frame's first title names it.
constexpr char kUntitled[] = "Untitled";

// A save dialog for a project file, in the current folder (the project's), as Open and Browse
// start. It asks before replacing a file that is there: the project is written to it at once.
bool ChooseProjectToSave(std::string& path)
{
    platform::FileDialogRequest request;
    request.save = true;
    request.initialPath = platform::GetCurrentDirectory();
    request.defaultExtension = ".xml";
    request.filter = kProjectFilter;
    request.confirmOverwrite = true;
    return platform::ChooseFile(request, path);
}

// Where a chart of the session lies in a catalogue read from the file it was saved to. The file
// knows areas and charts by their names (a second area of a name is read into the first, a chart
// without an image file is not written), so they are found by name: area -1 when the area is not
// there, chart 0 when the chart is not.
struct ChartPlace {
    int area = -1;
    int chart = 0;
};

ChartPlace FindByNames(GazettaV2::IGazettaV2& catalogue, const std::string& areaName, const std::string& chartName)
{
    ChartPlace place;
    int areas = 0;
    catalogue.GetAreaCount(&areas);
    for (int area = 0; area < areas && place.area < 0; ++area)
        if (areaName == catalogue.GetAreaName(area))
            place.area = area;
    int charts = 0;
    catalogue.GetChartCount(place.area, &charts);
    for (int chart = 0; chart < charts; ++chart)
        if (chartName == catalogue.GetChartName(place.area, chart))
            return {place.area, chart};
    return place;
}

} // namespace

void CZorvaneDoc::PostToChartDialog(unsigned message)
{
    platform::ui::PostMessage(GetAppGlobals()->m_hChartDialog, message);
}

void CZorvaneDoc::ForgetCurrentChart()
{
    ResetImageInfo();
    m_nSelectedPoint = -1;
    for (int& corner : m_nBoundaryPoint)
        corner = -1;
    m_nCurArea = m_nCurChart = -1;
    m_nUndoArea = m_nUndoChart = -1;
}

void CZorvaneDoc::ForgetProjectThatDidNotLoad()
{
    m_pGazetta->Clear();
    m_strProjectFile.clear();
}

void CZorvaneDoc::MoveProjectTo(const std::string& path)
{
    m_strProjectFile = path;
    m_strProjectDirectory = platform::FolderOf(path);
    // Charts of areas made from now on are found in (and named relative to) the new folder.
    m_pGazetta->SetDataDirectory(m_strProjectDirectory.c_str());
    platform::SetCurrentDirectory(m_strProjectDirectory);
}

void CZorvaneDoc::TakeProjectFile(const std::string& path)
{
    MoveProjectTo(path);
    CEditorSettings* settings = GetEditorSettings();
    settings->m_strProjectFilename = m_strProjectFile;
    settings->m_strProjectDirectory = m_strProjectDirectory;
}

bool CZorvaneDoc::SaveModified()
{
    if (!m_pGazetta)
        return true;
    // A change the page has not taken or worked out yet is a change all the same.
    if (!TakePageEdits())
        return false;
    if (!ProjectChanged())
        return true;
    const std::string name = m_strProjectFile.empty() ? kUntitled : m_strProjectFile;
    switch (platform::ShowMessage("Save changes to " + name + "?", {}, platform::PromptButtons::YesNoCancel,
                                  platform::PromptIcon::Question)) {
    case platform::PromptAnswer::Yes: return OnSaveProject(); // a save that failed keeps the changes here
    case platform::PromptAnswer::No: return true;
    default: return false;
    }
}

void CZorvaneDoc::OnNewProject()
{
    if (!m_pGazetta || !SaveModified())
        return;
    // The image goes at once, also when the dialog is cancelled.
    m_bImageLoaded = GetImageTypeRegistry()->OpenImage("");
    std::string path;
    if (!ChooseProjectToSave(path)) {
        UpdateAllViews();
        return;
    }
    TakeProjectFile(path);
    m_pGazetta->Clear();
    m_pGazetta->SaveFile(m_strProjectFile.c_str());
    ForgetCurrentChart();
    m_changes.TakeAsSaved();
    m_bProjectLoaded = true;
    PostToChartDialog(WM_PROJECT_CLEARED);
    UpdateAllViews();
}

void CZorvaneDoc::OnOpenProject()
{
    if (!m_pGazetta || !SaveModified())
        return;
    platform::SetCurrentDirectory(platform::FolderOf(m_strProjectFile));
    platform::FileDialogRequest request;
    request.initialPath = m_strProjectFile;
    request.filter = kOpenProjectFilter;
    std::string path;
    if (!platform::ChooseFile(request, path))
        return;

    m_bImageLoaded = GetImageTypeRegistry()->OpenImage(""); // the old chart's image goes with its project
    ForgetCurrentChart();
    m_pGazetta->Clear();
    m_bProjectLoaded = m_pGazetta->LoadFile(path.c_str());
    if (m_bProjectLoaded) {
        TakeProjectFile(path);
    } else if (platform::ShowMessage(kCreateQuestion, {}, platform::PromptButtons::YesNo,
                                     platform::PromptIcon::Question) == platform::PromptAnswer::Yes) {
        // A new project at that name: what the failed read left is written there on Save.
        TakeProjectFile(path);
        m_bProjectLoaded = true;
    } else {
        // No project any more: Save asks for a name rather than writing this empty catalogue
        // over the project that was open before.
        ForgetProjectThatDidNotLoad();
    }
    m_changes.TakeAsSaved(); // a converted old project is a change to save
    if (m_pGazetta->GetFileVersion() < 3)
        ConvertOldProject();
    PostToChartDialog(WM_PROJECT_OPENED);
    UpdateAllViews();
}

bool CZorvaneDoc::OnSaveProject()
{
    if (!m_pGazetta)
        return false;
    if (m_strProjectFile.empty())
        return OnSaveProjectAs();
    m_strProjectDirectory = platform::FolderOf(m_strProjectFile);
    platform::SetCurrentDirectory(m_strProjectDirectory);
    return SaveCatalogueTo(m_strProjectFile);
}

bool CZorvaneDoc::OnSaveProjectAs()
{
    std::string path;
    if (!m_pGazetta || !TakePageEdits() || !ChooseProjectToSave(path))
        return false;
    // The project moves only once it is written there: a save that fails leaves it where it was.
    if (!SaveCatalogueTo(path))
        return false;
    // The session's areas find their charts in the folder the project was read from or made in,
    // the file in its own folder: in another folder the file is read again.
    const bool anotherFolder = platform::FolderOf(path) != platform::FolderOf(m_strProjectFile);
    MoveProjectTo(path); // the settings keep the project the editor starts with
    if (anotherFolder)
        ReadSavedProjectAgain();
    UpdateAllViews(); // the title names the new file
    return true;
}

bool CZorvaneDoc::SaveCatalogueTo(const std::string& path)
{
    if (!TakePageEdits()) // the file holds what the page shows
        return false;
    DropUndoCopy();
    UpdateAllViews();
    // The file keeps no chart without an image file: say which ones stay behind.
    const std::string leftOut = ChartsLeftOutWarning(ChartsLeftOutOfFile(*m_pGazetta));
    if (!leftOut.empty())
        platform::ShowMessage(leftOut, {}, platform::PromptButtons::Ok, platform::PromptIcon::Warning);
    const bool saved = m_pGazetta->SaveFile(path.c_str());
    if (m_nCurArea >= 0 && m_nCurChart >= 0)
        m_pGazetta->CopyChart(m_nCurArea, m_nCurChart, &m_nUndoArea, &m_nUndoChart);
    if (saved)
        m_changes.TakeAsSaved();
    UpdateAllViews();
    return saved;
}

void CZorvaneDoc::ReadSavedProjectAgain()
{
    // Read into a catalogue of its own first: a file that does not read back leaves the session
    // as it was saved.
    auto library = std::make_unique<CGazettaLibrary>();
    GazettaV2::IGazettaV2* catalogue = library->Catalogue();
    if (!catalogue)
        return;
    catalogue->SetDataDirectory(m_strProjectDirectory.c_str());
    if (!catalogue->LoadFile(m_strProjectFile.c_str()))
        return;
    const std::string areaName = m_pGazetta->GetAreaName(m_nCurArea);
    const std::string chartName = m_pGazetta->GetChartName(m_nCurArea, m_nCurChart);
    const bool chartWasCurrent = m_nCurArea >= 0;
    // The old catalogue goes with the undo copy in it.
    ForgetCurrentChart();
    m_pGazetta = catalogue;
    m_library = std::move(library);
    m_bProjectLoaded = true;
    m_changes.TakeAsSaved(); // what the file gave back is the saved project
    if (chartWasCurrent) {
        const ChartPlace place = FindByNames(*m_pGazetta, areaName, chartName);
        if (place.area >= 0)
            SelectChart(place.area, place.chart);
    }
    // The chart dialog lists what was read and shows the chart that stays current.
    PostToChartDialog(WM_PROJECT_OPENED);
}

void CZorvaneDoc::OnOpenRadioDatabase()
{
    CEditorSettings* settings = GetEditorSettings();
    platform::FileDialogRequest request;
    request.defaultExtension = ".bin";
    request.initialPath = settings->m_strRadioDatabaseFilename;
    request.filter = kRadioFilter;
    request.fileMustExist = true;
    std::string path;
    if (!platform::ChooseFile(request, path))
        return;
    settings->m_strRadioDatabaseFilename = path;
    CAppGlobals* globals = GetAppGlobals();
    globals->m_bRadioDbLoaded = globals->m_radioDB.LoadRadioDatabase(path);
    if (!globals->m_bRadioDbLoaded)
        settings->m_strRadioDatabaseFilename.clear();
    m_strRadioDbFile = settings->m_strRadioDatabaseFilename;
    UpdateAllViews();
}

} // namespace zorvane
