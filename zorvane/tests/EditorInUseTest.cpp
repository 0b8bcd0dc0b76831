// The running editor used as a user uses it: the project named in the settings, the File menu
// and its accelerator, the chart dialog's buttons, lists and tabs clicked and typed into, the
// modal list dialogs answered, and the project files compared before and after.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ChartDialog.h"
#include "EditorTestProject.h"
#include "MainFrame.h"
#include "Resource.h"
#include "ZorvaneApp.h"
#include "ZorvaneDoc.h"
#include "pages/BoundariesPage.h"
#include "pages/GeoPageIds.h"
#include "platform/FileTime.h"
#include "platform/Profile.h"
#include "platform/testing/OtherUser.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/QtPromptSink.h"
#include "platform/ui/Text.h"
#include "PageTyping.h"
#include "view/PaneTexts.h"
#include "zorvane/editing/Rotation.h"
#include "platform/ui/testing/PointerMoves.h"

namespace {

using namespace zorvane;
using testsupport::EditorTestProject;
using testsupport::ReadText;
using testsupport::SavedCatalogue;
using testsupport::WriteText;

// Shows every chart of every area on both tabs, stepping through the lists with the keys, as a
// user looks through a project; ends on the last area.
void LookAtEveryChart(CiddGazetta& dialog)
{
    auto* tabs = dialog.ItemAs<QTabBar>(IDC_PAGE_TABS);
    for (int area = 0; area < dialog.GetCount(IDC_AREA_COMBO); ++area) {
        if (area > 0)
            QTest::keyClick(dialog.Item(IDC_AREA_COMBO), Qt::Key_Down);
        for (int chart = 0; chart < dialog.GetCount(IDC_CHART_COMBO); ++chart) {
            if (chart > 0)
                QTest::keyClick(dialog.Item(IDC_CHART_COMBO), Qt::Key_Down);
            for (int tab : {1, 0}) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                QCoreApplication::processEvents();
            }
        }
    }
}

// The editor started on the test project as the settings name it, with the pattern image type.
struct RunningEditor : ::testing::Test {
    void TearDown() override
    {
        if (platform::ui::MainWindow())
            frame->SendCommand(platform::ui::kCommandAppExit);
        app.reset();
    }
    // The settings as a user's store holds them; the editor reads them when it starts.
    void NameInSettings(const std::filesystem::path& file)
    {
        CEditorSettings settings;
        settings.m_strProjectFilename = file.string();
        settings.m_strProjectDirectory = file.parent_path().string();
        settings.m_nScreenWidth = 1100;
        settings.m_nScreenHeight = 800;
        settings.SaveEditorSettings();
        *GetEditorSettings() = CEditorSettings();
    }
    void Start()
    {
        DestroyImageTypeRegistry(); // the frame makes the image types when it starts
        app = std::make_unique<CZorvaneApp>();
        ASSERT_TRUE(app->InitInstance());
        frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        dialog = dynamic_cast<CiddGazetta*>(frame->GetView()->ChartDialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
        Deliver();
    }
    CZorvaneDoc& Doc() const { return *frame->GetDocument(); }
    static void Deliver() { QCoreApplication::processEvents(); }

    // A menu command, the menu opened with Alt and its underlined letter, the command chosen by
    // its own.
    void FileMenu(Qt::Key letter) { Menu(Qt::Key_F, letter); }
    void Menu(Qt::Key menu, Qt::Key letter)
    {
        QTest::keyClick(frame->Widget(), menu, Qt::AltModifier);
        ASSERT_TRUE(testsupport::WaitUntil(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
        QTest::keyClick(QApplication::activePopupWidget(), letter);
        Deliver();
        // The user is back in the main window; the offscreen platform leaves the closed menu as
        // the active window, where the main window's accelerators do not reach.
        ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
    }
    // An accelerator reaches the main window only while it is the active window.
    void PressCtrlS() { PressCtrl(Qt::Key_S); }
    void PressCtrlO() { PressCtrl(Qt::Key_O); }
    void PressCtrl(Qt::Key key)
    {
        ASSERT_EQ(QApplication::activeWindow(), frame->Widget()) << "the keys would go to another window";
        QTest::keyClick(frame->Widget(), key, Qt::ControlModifier);
        Deliver();
    }
    void ClickToolButton(int command)
    {
        QToolBar* toolBar = frame->MainWindowWidget()->findChild<QToolBar*>();
        ASSERT_NE(toolBar, nullptr);
        for (QAction* action : toolBar->actions())
            if (action->data().toInt() == command)
                QTest::mouseClick(toolBar->widgetForAction(action), Qt::LeftButton);
        Deliver();
    }
    void Click(int id)
    {
        QWidget* control = dialog->Item(id);
        // A radio button answers a click on its mark or its text, not on the blank beyond them.
        const QPoint at =
            qobject_cast<QRadioButton*>(control) ? QPoint(6, control->height() / 2) : control->rect().center();
        QTest::mouseClick(control, Qt::LeftButton, {}, at);
        Deliver();
    }
    // A combo box of the chart dialog moved by the arrow keys, as a user steps through it.
    void StepCombo(int id, Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(dialog->Item(id), key);
        Deliver();
    }
    void ClickTab(int index)
    {
        auto* tabs = dialog->ItemAs<QTabBar>(IDC_PAGE_TABS);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        Deliver();
    }
    CGeoreferencePage* AnyPage() const
    {
        for (PageKind kind : {PageKind::TwoPoint, PageKind::Circle, PageKind::ScaleLine, PageKind::MapBoundaries})
            if (CGeoreferencePage* page = dialog->Page(kind))
                return page;
        return nullptr;
    }
    // The folder the file dialog that open brings up starts in, as the real dialog shows it
    // (then cancelled).
    std::string FileDialogFolder(const std::function<void()>& open)
    {
        platform::ui::QtPromptSink dialogs;
        platform::PromptSink* scripted = platform::SetPromptSink(&dialogs);
        std::string folder = "(no file dialog)";
        testsupport::OnNextModal([&](QWidget* modal) {
            if (auto* files = qobject_cast<QFileDialog*>(modal))
                folder = platform::ui::FromQt(files->directory().absolutePath());
            modal->close();
        });
        open();
        platform::SetPromptSink(scripted);
        EXPECT_TRUE(testsupport::ShowActive(frame->Widget())); // back from the dialog, as a user is
        return folder;
    }
    // The folder "Browse..." opens in.
    std::string BrowseFolder()
    {
        return FileDialogFolder([this] { Click(IDC_BROWSE_CHART_FILE); });
    }
    // What the editor shows of the current chart: its image, where its corners are, the file
    // time it stores, and two pixels of the view at zoom 1 (inside 120 x 80 and outside it).
    struct Shown {
        std::string image;
        int width = 0, height = 0;
        std::vector<std::pair<int, int>> corners;
        platform::FileTime time;
        QRgb inside = 0, outside = 0;
    };
    Shown WhatIsShown() const
    {
        Shown shown;
        shown.image = Doc().m_strImageFile;
        shown.width = Doc().m_nImageWidth;
        shown.height = Doc().m_nImageHeight;
        GazettaV2::IGazettaV2& catalogue = *Doc().m_pGazetta;
        const int area = Doc().m_nCurArea, chart = Doc().m_nCurChart;
        for (int corner : Doc().m_nBoundaryPoint)
            shown.corners.emplace_back(catalogue.GetGeoPointX(area, chart, corner),
                                       catalogue.GetGeoPointY(area, chart, corner));
        catalogue.GetFileDateTime(area, chart, &shown.time.year, &shown.time.month, &shown.time.day, &shown.time.hour,
                                  &shown.time.minute, &shown.time.second, &shown.time.millisecond);
        if (const QImage* buffer = frame->GetView()->BackBuffer()) {
            shown.inside = buffer->pixel(60, 40);
            shown.outside = buffer->pixel(200, 150);
        }
        return shown;
    }
    void Picture(platform::ui::Window& window, const std::string& name)
    {
        if (const auto dir = platform::testing::ScreenshotDir()) {
            EXPECT_TRUE(window.SaveImage((*dir / name).string()));
        }
    }

    EditorTestProject project{"in-use"};
    std::unique_ptr<CZorvaneApp> app;
    CMainFrame* frame = nullptr;
    CiddGazetta* dialog = nullptr;
};

// A start project whose read fails part way is never written over by Save, whether Save comes
// by its accelerator or its tool button; Save asks for a name instead.
TEST_F(RunningEditor, StartProjectThatDidNotLoadIsNeverWrittenOverBySave)
{
    const std::string good = testsupport::kTestProject;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string catalogue;
    } cases[] = {
        // The first area is read whole; the second fails: Save would write only the first.
        {"a chart without a file",
         replaced(R"(<Chart File="charts\geo.pat" GeoReferenceMethod)", R"(<Chart GeoReferenceMethod)")},
        {"a version above 5", replaced(R"(Version="5")", R"(Version="6")")},
        {"a point whose X is no number", replaced(R"(X="400" Y="300")", R"(X="four" Y="300")")},
        {"a file cut short", good.substr(0, good.find("<Name>South"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.WriteProject(c.catalogue);
        NameInSettings(project.ProjectFile());
        const std::string before = ReadText(project.ProjectFile());
        Start();
        EXPECT_FALSE(Doc().m_bProjectLoaded);
        EXPECT_EQ(dialog->GetCount(IDC_AREA_COMBO), 0) << "nothing of it is shown";
        EXPECT_FALSE(dialog->IsItemEnabled(IDC_ADD_AREA));

        project.prompts.fileDialogs.clear();
        project.prompts.chosenFiles = {"", ""}; // both save dialogs cancelled
        PressCtrlS();
        ClickToolButton(ID_PROJECT_SAVE);
        ASSERT_EQ(project.prompts.fileDialogs.size(), 2u) << "Save asks for a name";
        EXPECT_TRUE(project.prompts.fileDialogs[0].save);
        EXPECT_TRUE(project.prompts.fileDialogs[1].save);
        EXPECT_EQ(ReadText(project.ProjectFile()), before);

        // A name given: the project is written there, and still not over the one that failed.
        const auto elsewhere = project.Path() / "elsewhere" / "Saved.xml";
        std::filesystem::create_directories(elsewhere.parent_path());
        project.prompts.chosenFiles = {elsewhere.string()};
        PressCtrlS();
        // What is shown (nothing), in a file that reads again, also after a refused version.
        const SavedCatalogue written(elsewhere);
        EXPECT_TRUE(written.Loaded()) << ReadText(elsewhere);
        EXPECT_EQ(written.Areas(), 0);
        EXPECT_EQ(ReadText(project.ProjectFile()), before);
        std::filesystem::remove(elsewhere);
        TearDown();
    }
}

// A start project that cannot be read: the editor's document reads it as a user whom the
// permissions stop (nobody, when the tests run as root) and keeps nothing of it, not even its
// name, so Save asks for a name. That user may write the file, so a Save that went to it would
// show. The read runs in a forked child of this program, whose toolkit runs threads of its own
// and is not to be used after a fork: the child makes only the document (no window, no event);
// the windows of a start project that did not load are those of the test above.
TEST(UnreadableStartProject, IsNeverWrittenOverBySave)
{
    using platform::testing::kOtherGroup;
    using platform::testing::kOtherUser;
    const bool asOtherUser = ::geteuid() == 0;
    if (asOtherUser && !platform::testing::CanRunAsOtherUser())
        GTEST_SKIP() << "root here cannot run work as another user";
    EditorTestProject project("unreadable");
    project.WriteProject(); // and named in the settings
    const std::filesystem::path file = project.ProjectFile();
    const std::string before = ReadText(file);
    if (asOtherUser) {
        ASSERT_EQ(::chown(file.c_str(), kOtherUser, kOtherGroup), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), 0200), 0); // its owner may write it, not read it
    const CGazettaLibrary loaded; // the child finds the library loaded, whoever may read its file
    project.prompts.chosenFiles = {""}; // the name Save asks for: cancelled

    const bool keptNothing = platform::testing::InChild(asOtherUser, [&] {
        if (::access(file.c_str(), R_OK) == 0)
            return false;
        CZorvaneDoc document; // reads the start project, as the editor does when it starts
        int areas = -1;
        document.m_pGazetta->GetAreaCount(&areas);
        document.OnSaveProject();
        const bool asked = project.prompts.fileDialogs.size() == 1 && project.prompts.fileDialogs[0].save;
        if (!document.m_bProjectLoaded && document.m_strProjectFile.empty() && areas == 0 && asked &&
            project.prompts.messages.empty())
            return true;
        std::fprintf(stderr, "loaded %d, file \"%s\", %d areas, name asked %d, %zu messages\n",
                     document.m_bProjectLoaded, document.m_strProjectFile.c_str(), areas, asked,
                     project.prompts.messages.size());
        return false;
    });
    EXPECT_TRUE(keptNothing);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(ReadText(file), before);
}

// Settings that are there but cannot be read (here a file over the size limit) name the start
// project: the editor says which file and why, starts on no project (the data root's does not
// stand in for the one named), and closed through File > Exit writes nothing over the file, also
// when the file can be read by then (as one that another program held at the start).
TEST_F(RunningEditor, SettingsThatCannotBeReadAreSaidAndNeverWrittenOver)
{
    project.WriteProject();
    *GetEditorSettings() = CEditorSettings(); // the run knows only what it reads
    const platform::testing::ScopedEnvironment saved{"Plotara"};
    setenv("Plotara", project.Path().c_str(), 1);
    WriteText(project.Path() / "Dat" / "Gazetta.xml", testsupport::kTestProject);
    const std::string settings = (project.Path() / "settings" / "user" / "plotara.ini").string();
    std::filesystem::create_directories(project.Path() / "settings" / "user");
    const std::string named = "[Zorvane]\nProjectFilename=s:" + project.ProjectFile().string() +
                              "\nProjectDirectory=s:" + project.ProjectFile().parent_path().string() + "\n";
    platform::testing::MakeFileOfSize(settings, platform::kIniFileLimit + 1, named);

    Start();
    EXPECT_FALSE(Doc().m_bProjectLoaded);
    EXPECT_EQ(Doc().m_strProjectFile, "");
    EXPECT_EQ(dialog->GetCount(IDC_AREA_COMBO), 0);
    ASSERT_EQ(project.prompts.messages.size(), 1u);
    EXPECT_NE(project.prompts.messages[0].text.find("'" + settings + "'"), std::string::npos)
        << project.prompts.messages[0].text;

    ASSERT_EQ(::truncate(settings.c_str(), static_cast<off_t>(named.size())), 0); // readable now
    const std::string before = ReadText(settings);
    QTest::keyClick(frame->Widget(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(testsupport::WaitUntil(
        [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_X); // E&xit
    Deliver();
    ASSERT_EQ(platform::ui::MainWindow(), nullptr) << "File > Exit closed the editor";
    app.reset(); // the end of the run: the settings are saved
    EXPECT_TRUE(ReadText(settings) == before) << "the settings file was written over";
    EXPECT_EQ(project.prompts.messages.size(), 1u) << "said again";
}

// Started on a project in another folder than the current one, Browse opens in the project's
// folder from the start, as after Open.
TEST_F(RunningEditor, BrowseOpensInTheStartProjectsFolder)
{
    project.WriteProject();
    NameInSettings(project.ProjectFile());
    ASSERT_NE(std::filesystem::current_path(), project.ProjectFile().parent_path());
    Start();
    EXPECT_EQ(BrowseFolder(), project.ProjectFile().parent_path().string());
}

// Save As and New Project start in the current folder, as Open and Browse do: after Save As into
// another folder the next one opens there, not in the folder a dialog was last in.
TEST_F(RunningEditor, SaveAsAndNewProjectStartInTheProjectsFolder)
{
    project.WriteProject();
    NameInSettings(project.ProjectFile());
    Start();
    EXPECT_EQ(FileDialogFolder([this] { FileMenu(Qt::Key_A); }), project.ProjectFile().parent_path().string());
    const auto moved = project.Path() / "moved" / "Gazetta.xml";
    std::filesystem::create_directories(moved.parent_path());
    project.prompts.chosenFiles = {moved.string()};
    FileMenu(Qt::Key_A); // Save Project As...
    ASSERT_TRUE(SavedCatalogue(moved).Loaded());
    EXPECT_EQ(FileDialogFolder([this] { FileMenu(Qt::Key_A); }), moved.parent_path().string());
    EXPECT_EQ(FileDialogFolder([this] { FileMenu(Qt::Key_N); }), moved.parent_path().string());
}

// After Save As into another folder, Browse shows the file the user chose (not a file of the
// same name where the project was), takes its size and time, and areas made afterwards find
// their charts in the new folder, as after New and Open.
TEST_F(RunningEditor, SaveAsElsewhereThenBrowseShowsTheChosenFile)
{
    project.WriteProject();
    NameInSettings(project.ProjectFile());
    Start();
    const auto moved = project.Path() / "moved" / "Gazetta.xml";
    std::filesystem::create_directories(moved.parent_path());
    project.prompts.chosenFiles = {moved.string()};
    FileMenu(Qt::Key_A); // Save Project As...
    ASSERT_TRUE(SavedCatalogue(moved).Loaded());
    EXPECT_EQ(Doc().m_strProjectDirectory, moved.parent_path().string());
    EXPECT_EQ(std::filesystem::current_path(), moved.parent_path());
    EXPECT_EQ(GetEditorSettings()->m_strProjectFilename, project.ProjectFile().string())
        << "Save As keeps the settings";

    // A chart of the same name in the new folder, smaller than the one in the old folder.
    const auto chosen = moved.parent_path() / "charts" / "alpha.pat";
    WriteText(chosen, "120 80");
    struct timespec times[2] = {{1735787045, 678000000}, {1735787045, 678000000}}; // 2025-01-02 03:04:05.678
    ASSERT_EQ(::utimensat(AT_FDCWD, chosen.c_str(), times, 0), 0);
    project.prompts.chosenFiles = {chosen.string()};
    Click(IDC_BROWSE_CHART_FILE);
    EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), ".\\charts\\alpha.pat");
    EXPECT_EQ(Doc().m_strImageFile, chosen.string());
    EXPECT_EQ(Doc().m_nImageWidth, 120);
    EXPECT_EQ(Doc().m_nImageHeight, 80);
    const int se = Doc().m_nBoundaryPoint[kSouthEast];
    EXPECT_EQ(Doc().m_pGazetta->GetGeoPointX(0, 0, se), 119) << "held on the chosen image";
    EXPECT_EQ(Doc().m_pGazetta->GetGeoPointY(0, 0, se), 79);
    platform::FileTime stored;
    ASSERT_TRUE(Doc().m_pGazetta->GetFileDateTime(0, 0, &stored.year, &stored.month, &stored.day, &stored.hour,
                                                  &stored.minute, &stored.second, &stored.millisecond));
    EXPECT_EQ(stored, (platform::FileTime{2025, 1, 2, 3, 4, 5, 678}));

    // Saved and read back from the new folder: the name finds the chosen file there.
    PressCtrlS();
    SavedCatalogue saved(moved);
    ASSERT_TRUE(saved.Loaded());
    EXPECT_EQ(std::string(saved->GetChartFileName(0, 0, false)), ".\\charts\\alpha.pat");
    // The folder joined with the stored name as it stands, its ".\" included: the same file.
    EXPECT_TRUE(std::filesystem::equivalent(saved->GetChartFileName(0, 0, true), chosen))
        << saved->GetChartFileName(0, 0, true);

    // A new area keeps its charts in the new folder: shown again after a switch, it loads.
    testsupport::OnNextModal(
        [](QWidget* add) { QTest::mouseClick(testsupport::ButtonWithText(add, "OK"), Qt::LeftButton); });
    Click(IDC_ADD_AREA);
    EXPECT_EQ(dialog->ItemAs<QComboBox>(IDC_AREA_COMBO)->currentText(), "NEW AREA");
    ASSERT_EQ(Doc().m_nCurArea, 1) << "after the current area";
    WriteText(moved.parent_path() / "maps" / "one.pat", "30 20");
    project.prompts.chosenFiles = {(moved.parent_path() / "maps" / "one.pat").string()};
    Click(IDC_BROWSE_CHART_FILE);
    EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), ".\\maps\\one.pat");
    StepCombo(IDC_AREA_COMBO, Qt::Key_Up);
    ASSERT_EQ(Doc().m_nCurArea, 0);
    StepCombo(IDC_AREA_COMBO, Qt::Key_Down);
    ASSERT_EQ(Doc().m_nCurArea, 1);
    EXPECT_TRUE(Doc().m_bImageLoaded);
    EXPECT_EQ(Doc().m_nImageWidth, 30);
}

// A pattern chart file last written at the given time.
void WritePatternFile(const std::filesystem::path& file, const std::string& size, const timespec& written)
{
    WriteText(file, size);
    const timespec times[2] = {written, written};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

constexpr QRgb kWhite = 0xFFFFFFFFu; // where the view shows no image

// Save As into another folder that holds chart files of the same names, of other sizes and
// times: from then on every chart opens from there, as the saved file names it, and the chart
// that was current stays current. Switched away and back, the view, the corners and the stored
// file time come from the new folder's file; Ctrl+S writes them, and the project opened again
// shows the same. Browse opens in the new folder.
TEST_F(RunningEditor, SaveAsIntoAnotherFolderOpensEveryChartFromThere)
{
    project.WriteProject();
    NameInSettings(project.ProjectFile());
    const auto second = project.Path() / "second";
    const auto alpha = second / "charts" / "alpha.pat";
    const auto beta = second / "charts" / "beta.pat";
    WritePatternFile(alpha, "120 80", {1735787045, 678000000}); // 2025-01-02 03:04:05.678
    WritePatternFile(beta, "60 50", {1704067200, 0});           // 2024-01-01 00:00:00
    Start();
    EXPECT_EQ(BrowseFolder(), project.ProjectFile().parent_path().string()) << "the start project's folder";
    StepCombo(IDC_CHART_COMBO, Qt::Key_Down); // "Beta", 200 x 100 in the first folder
    ASSERT_EQ(Doc().m_nImageWidth, 200);

    const auto saved = second / "Gazetta.xml";
    project.prompts.chosenFiles = {saved.string()};
    FileMenu(Qt::Key_A); // Save Project As...
    Deliver();
    ASSERT_TRUE(SavedCatalogue(saved).Loaded());
    EXPECT_EQ(Doc().m_strProjectFile, saved.string());
    EXPECT_EQ(dialog->ItemAs<QComboBox>(IDC_AREA_COMBO)->currentText(), "North");
    EXPECT_EQ(dialog->ItemAs<QComboBox>(IDC_CHART_COMBO)->currentText(), "Beta") << "the current chart stays";
    EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), "charts\\beta.pat");
    EXPECT_EQ(Doc().m_strImageFile, beta.string());
    EXPECT_EQ(Doc().m_nImageWidth, 60);
    EXPECT_EQ(BrowseFolder(), second.string());

    // Undo goes back to the chart as it was saved, also found in the new folder.
    Click(IDC_METHOD_TWO_POINTS);
    QTest::keyClicks(dialog->Item(IDC_CHART_FILE), "x"); // a changed file name enables Undo
    ASSERT_TRUE(dialog->IsItemEnabled(IDC_UNDO_CHART));
    Click(IDC_UNDO_CHART);
    int method = -1;
    Doc().m_pGazetta->GetGeoReferenceMethod(Doc().m_nCurArea, Doc().m_nCurChart, &method);
    EXPECT_EQ(method, GazettaV2::GeoReferenceMethod::None);
    EXPECT_EQ(Doc().m_strImageFile, beta.string());
    EXPECT_EQ(Doc().m_nImageWidth, 60);

    StepCombo(IDC_CHART_COMBO, Qt::Key_Up);   // "Alpha"
    StepCombo(IDC_CHART_COMBO, Qt::Key_Down); // "Beta"
    StepCombo(IDC_CHART_COMBO, Qt::Key_Up);   // "Alpha" again
    ASSERT_EQ(Doc().m_nCurChart, 0);
    const Shown shown = WhatIsShown();
    EXPECT_EQ(shown.image, alpha.string());
    EXPECT_EQ(shown.width, 120);
    EXPECT_EQ(shown.height, 80);
    EXPECT_EQ(shown.corners, (std::vector<std::pair<int, int>>{{0, 0}, {119, 0}, {0, 79}, {119, 79}}))
        << "held on the new folder's image";
    EXPECT_EQ(shown.time, (platform::FileTime{2025, 1, 2, 3, 4, 5, 678}));
    EXPECT_EQ(shown.inside, testsupport::PatternPixel(60, 40));
    EXPECT_EQ(shown.outside, kWhite) << "the old folder's larger image is not drawn";

    PressCtrlS();
    {
        SavedCatalogue written(saved);
        ASSERT_TRUE(written.Loaded());
        EXPECT_EQ(std::string(written->GetChartFileName(0, 0, true)), alpha.string());
        int maxX = 0, maxY = 0;
        for (const ChartGeoPoint& point : ReadChartGeoPoints(*written, 0, 0))
            if (point.type == GazettaV2::GeoPointType::MapBoundary)
                maxX = std::max(maxX, point.x), maxY = std::max(maxY, point.y);
        EXPECT_EQ(maxX, 119);
        EXPECT_EQ(maxY, 79);
        platform::FileTime time;
        ASSERT_TRUE(written->GetFileDateTime(0, 1, &time.year, &time.month, &time.day, &time.hour, &time.minute,
                                             &time.second, &time.millisecond));
        EXPECT_EQ(time, (platform::FileTime{2024, 1, 1, 0, 0, 0, 0})) << "Beta, shown from the new folder";
    }

    // Opened again, the saved project shows the same.
    project.prompts.chosenFiles = {saved.string()};
    PressCtrlO();
    ASSERT_TRUE(Doc().m_bProjectLoaded);
    ASSERT_EQ(Doc().m_nCurChart, 0);
    const Shown reopened = WhatIsShown();
    EXPECT_EQ(reopened.image, shown.image);
    EXPECT_EQ(reopened.width, shown.width);
    EXPECT_EQ(reopened.height, shown.height);
    EXPECT_EQ(reopened.corners, shown.corners);
    EXPECT_EQ(reopened.time, shown.time);
    EXPECT_EQ(reopened.inside, shown.inside);
    EXPECT_EQ(reopened.outside, shown.outside);
}

// A Save As that is not written (onto a read-only file, the question answered No) leaves the
// project where it was: its file and folder, the current folder, where its charts and the
// charts of areas added afterwards are found, and where Save writes. One into the same folder
// keeps the charts where they are.
TEST_F(RunningEditor, SaveAsNotWrittenLeavesTheProjectWhereItWas)
{
    project.WriteProject();
    NameInSettings(project.ProjectFile());
    const auto second = project.Path() / "second";
    WritePatternFile(second / "charts" / "alpha.pat", "120 80", {1735787045, 0});
    WritePatternFile(second / "charts" / "beta.pat", "60 50", {1735787045, 0});
    const auto readOnly = second / "Gazetta.xml";
    WriteText(readOnly, "kept");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    Start();
    const std::string before = ReadText(project.ProjectFile());
    const auto startFolder = std::filesystem::current_path();

    project.prompts.chosenFiles = {readOnly.string()};
    project.prompts.answers = {platform::PromptAnswer::No};
    FileMenu(Qt::Key_A); // Save Project As...
    Deliver();
    ASSERT_EQ(project.prompts.messages.size(), 1u) << "asked before writing over the read-only file";
    EXPECT_EQ(ReadText(readOnly), "kept");
    EXPECT_EQ(Doc().m_strProjectFile, project.ProjectFile().string());
    EXPECT_EQ(Doc().m_strProjectDirectory, project.ProjectFile().parent_path().string());
    EXPECT_EQ(std::filesystem::current_path(), startFolder);
    EXPECT_EQ(BrowseFolder(), startFolder.string());

    StepCombo(IDC_CHART_COMBO, Qt::Key_Down); // "Beta"
    StepCombo(IDC_CHART_COMBO, Qt::Key_Up);   // "Alpha"
    EXPECT_EQ(Doc().m_strImageFile, (project.ProjectFile().parent_path() / "charts" / "alpha.pat").string());
    EXPECT_EQ(Doc().m_nImageWidth, 400);

    // A new area keeps its charts in the project's folder.
    testsupport::OnNextModal(
        [](QWidget* add) { QTest::mouseClick(testsupport::ButtonWithText(add, "OK"), Qt::LeftButton); });
    Click(IDC_ADD_AREA);
    ASSERT_EQ(Doc().m_nCurArea, 1);
    project.prompts.chosenFiles = {(project.ProjectFile().parent_path() / "charts" / "beta.pat").string()};
    Click(IDC_BROWSE_CHART_FILE);
    StepCombo(IDC_AREA_COMBO, Qt::Key_Up);
    StepCombo(IDC_AREA_COMBO, Qt::Key_Down);
    ASSERT_EQ(Doc().m_nCurArea, 1);
    EXPECT_EQ(Doc().m_nImageWidth, 200);

    // Save writes the project where it was, without asking for a name.
    const size_t dialogsAsked = project.prompts.fileDialogs.size();
    ASSERT_TRUE(testsupport::ShowActive(frame->Widget())); // back in the main window after the dialogs
    PressCtrlS();
    EXPECT_EQ(project.prompts.fileDialogs.size(), dialogsAsked);
    EXPECT_NE(ReadText(project.ProjectFile()), before);
    SavedCatalogue written(project.ProjectFile());
    ASSERT_TRUE(written.Loaded());
    EXPECT_EQ(written.Areas(), 3);
    EXPECT_EQ(ReadText(readOnly), "kept");

    // Saved as another file of the same folder: the title names it, and the charts, the new
    // area's too, still open from that folder.
    const auto copy = project.ProjectFile().parent_path() / "Copy.xml";
    project.prompts.chosenFiles = {copy.string()};
    FileMenu(Qt::Key_A); // Save Project As...
    Deliver();
    ASSERT_TRUE(SavedCatalogue(copy).Loaded());
    EXPECT_EQ(frame->GetWindowText(), "Plotara Editor - " + copy.string());
    EXPECT_EQ(Doc().m_nCurArea, 1);
    EXPECT_EQ(Doc().m_nImageWidth, 200);
    StepCombo(IDC_AREA_COMBO, Qt::Key_Up);
    EXPECT_EQ(Doc().m_nImageWidth, 400);
}

// The map-boundaries rows of a chart whose image did not load are empty, not the previous
// chart's.
TEST_F(RunningEditor, MapBoundaryRowsOfAChartWithoutAnImageAreEmpty)
{
    project.WriteProject();
    NameInSettings(project.ProjectFile());
    Start();
    ClickTab(1);
    auto* page = static_cast<iddGeoDataChartBoundaries*>(dialog->Page(PageKind::MapBoundaries));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetItemText(IDC_SE_X), "399");
    EXPECT_EQ(page->GetItemText(IDC_SE_Y), "299");

    StepCombo(IDC_CHART_COMBO, Qt::Key_Down, 2); // "Gamma": its file is missing
    ASSERT_EQ(Doc().m_nCurChart, 2);
    ASSERT_FALSE(Doc().m_bImageLoaded);
    ASSERT_EQ(dialog->Page(PageKind::MapBoundaries), page);
    for (int id : {IDC_NW_X, IDC_NW_Y, IDC_NW_LAT, IDC_NW_LON, IDC_NE_X, IDC_NE_Y, IDC_NE_LAT, IDC_NE_LON, IDC_SE_X,
                   IDC_SE_Y, IDC_SE_LAT, IDC_SE_LON, IDC_SW_X, IDC_SW_Y, IDC_SW_LAT, IDC_SW_LON})
        EXPECT_EQ(page->GetItemText(id), "") << id;
    Picture(*dialog, "zorvane-map-boundaries-no-image.png");

    // An arrow on the empty page moves nothing and fills nothing in.
    QTest::mouseClick(page->Item(IDC_ARROW_UP), Qt::LeftButton);
    EXPECT_EQ(page->GetItemText(IDC_NW_Y), "");

    StepCombo(IDC_CHART_COMBO, Qt::Key_Up); // "Beta", 200 x 100
    EXPECT_EQ(page->GetItemText(IDC_SE_X), "199");
    EXPECT_EQ(page->GetItemText(IDC_SE_Y), "99");
    EXPECT_NE(page->GetItemText(IDC_SE_LAT), "");
}

// New Project empties the file field; Add Chart in a project without areas makes no chart, and
// no page or method is shown for one.
TEST_F(RunningEditor, NewProjectAndAddChartWithoutAnAreaShowNoChart)
{
    project.WriteProject();
    NameInSettings(project.ProjectFile());
    Start();
    ClickTab(1);
    ASSERT_NE(AnyPage(), nullptr);
    const auto fresh = project.Path() / "fresh" / "New.xml";
    std::filesystem::create_directories(fresh.parent_path());
    project.prompts.chosenFiles = {fresh.string()};
    FileMenu(Qt::Key_N); // New Project...
    ASSERT_EQ(Doc().m_strProjectFile, fresh.string());
    EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), "");
    EXPECT_FALSE(dialog->IsItemEnabled(IDC_CHART_FILE));
    EXPECT_EQ(AnyPage(), nullptr) << "no page of the old project's chart";
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), 0);

    testsupport::OnNextModal([](QWidget* add) {
        auto* name = add->findChild<QLineEdit*>();
        EXPECT_NE(name, nullptr);
        if (name)
            QTest::keyClicks(name, "LONELY");
        QTest::mouseClick(testsupport::ButtonWithText(add, "OK"), Qt::LeftButton);
    });
    Click(IDC_ADD_CHART);
    EXPECT_EQ(AnyPage(), nullptr) << "no page for a chart that does not exist";
    EXPECT_EQ(dialog->GetItemText(IDC_CHART_FILE), "");
    EXPECT_EQ(dialog->GetCount(IDC_CHART_COMBO), 0);
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), 0);
    int areas = -1;
    Doc().m_pGazetta->GetAreaCount(&areas);
    EXPECT_EQ(areas, 0);

    // Nor does a method button make one.
    Click(IDC_METHOD_TWO_POINTS);
    EXPECT_EQ(AnyPage(), nullptr);
    EXPECT_EQ(dialog->CheckedRadioButton(IDC_METHOD_NONE, IDC_METHOD_EMBEDDED), 0);
    Picture(*dialog, "zorvane-chart-dialog-new-project.png");

    // The first area holds a chart again, and its page comes with it.
    testsupport::OnNextModal(
        [](QWidget* add) { QTest::mouseClick(testsupport::ButtonWithText(add, "OK"), Qt::LeftButton); });
    Click(IDC_ADD_AREA);
    EXPECT_EQ(dialog->GetCount(IDC_CHART_COMBO), 1);
    Click(IDC_METHOD_TWO_POINTS);
    EXPECT_NE(dialog->Page(PageKind::TwoPoint), nullptr);
}

// Edit > Audit chart set on a chart whose file lies in a folder that does not exist: the user
// is told that the file could not be found.
TEST_F(RunningEditor, AuditFindsNoChartFileInAFolderThatDoesNotExist)
{
    std::string catalogue = testsupport::kTestProject;
    const std::string beta = R"(File="charts\beta.pat" GeoReferenceMethod="None")";
    catalogue.replace(catalogue.find(beta), beta.size(),
                      R"(File="no-such-folder\beta.pat" GeoReferenceMethod="ReferenceLine")");
    project.WriteProject(catalogue);
    NameInSettings(project.ProjectFile());
    Start();
    Menu(Qt::Key_E, Qt::Key_D); // Audit chart set
    ASSERT_NE(frame->m_pAuditDlg, nullptr);
    platform::ui::Dialog& audit = *frame->m_pAuditDlg;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return audit.GetItemText(IDC_AUDIT_STATUS) == "Audit complete"; }, 5000));
    EXPECT_EQ(audit.GetItemText(IDC_AUDIT_AREA[0]), "North");
    EXPECT_EQ(audit.GetItemText(IDC_AUDIT_CHART[0]), "Beta");
    EXPECT_EQ(audit.GetItemText(IDC_AUDIT_MESSAGE[0]),
              "The chart file could not be found.\r\nOpen the chart record and locate the PDF or TIFF file.");
    EXPECT_EQ(audit.GetItemText(IDC_AUDIT_CHART[1]), "") << "the only finding";
}

// A stored rotation far beyond a turn (a file may hold any finite value): the chart dialog
// opens the two-point chart at once and stores the rotation its points give.
TEST_F(RunningEditor, HugeStoredRotationOpensAtOnce)
{
    std::string catalogue = testsupport::kTestProject;
    const std::string zero = "<MapRotationAngledegrees>0</MapRotationAngledegrees>";
    catalogue.replace(catalogue.find(zero), zero.size(), "<MapRotationAngledegrees>1e308</MapRotationAngledegrees>");
    project.WriteProject(catalogue);
    NameInSettings(project.ProjectFile());
    Start();
    CGeoreferencePage* page = dialog->Page(PageKind::TwoPoint);
    ASSERT_NE(page, nullptr);
    const std::optional<double> computed = editing::RotationFromTwoPoints({0, 0, 31, -99}, {400, 300, 30, -98});
    ASSERT_TRUE(computed);
    double stored = 0;
    ASSERT_TRUE(Doc().m_pGazetta->GetMapRotation(0, 0, &stored));
    EXPECT_DOUBLE_EQ(stored, editing::FoldRotation(*computed));
    EXPECT_EQ(page->GetItemText(geopage::IDC_ROTATION_STATIC), editing::FormatRotation(stored));
}

// The settings name the project, as a user's last run left them; the editor reads them at start.
void StartOnItNextTime(const std::filesystem::path& project)
{
    CEditorSettings settings;
    settings.m_strProjectFilename = (project / "Gazetta.xml").string();
    settings.m_strProjectDirectory = project.string();
    settings.SaveEditorSettings();
    *GetEditorSettings() = CEditorSettings();
}

// The sample project opened and saved with no edit, every chart shown on both tabs: not a byte
// changes, as its charts are at rest (what the generator wrote is what the editor computes). Its
// chart files keep the time stored for them, as files that did not change since.
TEST(SampleProjectInTheEditor, OpenedShownAndSavedItChangesNoByte)
{
    testsupport::QtApp();
    if (!testsupport::PdfPluginBuilt())
        GTEST_SKIP() << "Leafcast is not built";
    testsupport::ScratchFolder folder("sample-at-rest");
    const auto sample = testsupport::CopyOfTheSampleProject(folder);
    struct timespec stored[2] = {{1793610000, 0}, {1793610000, 0}}; // 2026-11-02 09:00:00 UTC
    for (const char* chart :
         {"vfr/hill-country.pdf", "vfr/lake-circuit.pdf", "vfr/river-approach.pdf", "terrain/plateau.tif"})
        ASSERT_EQ(::utimensat(AT_FDCWD, (sample / chart).c_str(), stored, 0), 0) << chart;
    StartOnItNextTime(sample);
    const std::string before = ReadText(sample / "Gazetta.xml");
    {
        platform::ScriptedPromptSink prompts;
        CZorvaneApp app;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        auto* dialog = dynamic_cast<CiddGazetta*>(frame->GetView()->ChartDialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
        LookAtEveryChart(*dialog); // "Hill Country", "Lake Circuit", "River Approach", "Plateau Relief"
        ASSERT_EQ(frame->GetDocument()->m_nCurArea, 2);
        QTest::keyClick(frame->Widget(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(prompts.messages.empty());
        frame->SendCommand(platform::ui::kCommandAppExit);
    }
    GetPluginManager()->UnloadPlugins();
    EXPECT_EQ(ReadText(sample / "Gazetta.xml"), before);
}

// ---- unsaved changes and the recalculation a page still has pending ----------------------------

// The running editor on the test project, and what a user types into Alpha's two-point page.
struct EditingEditor : RunningEditor {
    void StartOnProject()
    {
        NameInSettings(project.ProjectFile());
        Start();
    }
    platform::ui::Dialog* PointPage() const { return dialog->Page(PageKind::TwoPoint); }
    // Clicks into a field of the page and types over its text, then leaves it with Tab.
    void TypeOver(int id, const std::string& text, bool leave = true)
    {
        ASSERT_NE(PointPage(), nullptr);
        QWidget* field = PointPage()->Item(id);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::fromStdString(text));
        if (leave)
            QTest::keyClick(field, Qt::Key_Tab);
        Deliver();
    }
    void TypeLatitude() { TypeOver(geopage::IDC_POINT1_LAT, "N30 30 00.00"); }
    double StoredLatitude() const { return Doc().m_pGazetta->GetGeoPointLatitude(0, 0, 0); }
    // A File menu item chosen with the keys, back in the main window after any dialog; the menu
    // closes on its own (Exit ends the frame).
    void ChooseFileMenuItem(Qt::Key letter)
    {
        ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
        QTest::keyClick(frame->Widget(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(testsupport::WaitUntil(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
        QTest::keyClick(QApplication::activePopupWidget(), letter);
        Deliver();
        if (platform::ui::MainWindow()) {
            ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
        }
    }
};

enum class WayOut { Exit, CloseBox, NewProject, OpenProject };

// Exit, the close box, New Project and Open Project, after no change and after a typed
// latitude, the question answered Yes, No and Cancel: the project file before and after, and
// whether the editor went on.
TEST_F(EditingEditor, UnsavedChangesAreAskedForBeforeTheProjectGoes)
{
    const auto other = project.Path() / "other" / "Gazetta.xml";
    WriteText(other, testsupport::kTestProject);
    const auto fresh = project.Path() / "fresh" / "New.xml";
    std::filesystem::create_directories(fresh.parent_path());
    using platform::PromptAnswer;
    const struct Way {
        WayOut way;
        const char* name;
    } ways[] = {{WayOut::Exit, "File > Exit"},
                {WayOut::CloseBox, "the close box"},
                {WayOut::NewProject, "New Project"},
                {WayOut::OpenProject, "Open Project"}};
    const struct Case {
        bool change;
        PromptAnswer answer;
    } cases[] = {{false, PromptAnswer::Cancel}, // not asked, so not answered
                 {true, PromptAnswer::Yes},
                 {true, PromptAnswer::No},
                 {true, PromptAnswer::Cancel}};
    for (const Way& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + (c.change ? ", a change answered " : ", no change") +
                         (!c.change                        ? ""
                          : c.answer == PromptAnswer::Yes ? "Yes"
                          : c.answer == PromptAnswer::No  ? "No"
                                                          : "Cancel"));
            project.WriteProject();
            std::filesystem::remove(fresh);
            StartOnProject();
            if (c.change)
                TypeLatitude();
            const std::string before = ReadText(project.ProjectFile());
            const std::filesystem::path next = way.way == WayOut::NewProject ? fresh : other;
            project.prompts.messages.clear();
            project.prompts.fileDialogs.clear();
            project.prompts.answers = {c.answer};
            project.prompts.chosenFiles = {next.string()};
            switch (way.way) {
            case WayOut::Exit: ChooseFileMenuItem(Qt::Key_X); break;
            case WayOut::CloseBox: frame->Widget()->close(); break;
            case WayOut::NewProject: ChooseFileMenuItem(Qt::Key_N); break;
            case WayOut::OpenProject: PressCtrlO(); break;
            }
            Deliver();

            if (c.change) {
                ASSERT_EQ(project.prompts.messages.size(), 1u);
                EXPECT_EQ(project.prompts.messages[0].text, "Save changes to " + project.ProjectFile().string() + "?");
                EXPECT_EQ(project.prompts.messages[0].buttons, platform::PromptButtons::YesNoCancel);
            } else {
                EXPECT_TRUE(project.prompts.messages.empty()) << "looking at the first chart is no change";
            }
            const bool goesOn = !c.change || c.answer != PromptAnswer::Cancel;
            const bool closes = way.way == WayOut::Exit || way.way == WayOut::CloseBox;
            EXPECT_EQ(platform::ui::MainWindow() == nullptr, closes && goesOn);
            if (!closes && platform::ui::MainWindow()) {
                EXPECT_EQ(Doc().m_strProjectFile, goesOn ? next.string() : project.ProjectFile().string());
            }
            if (c.change && c.answer == PromptAnswer::Yes) {
                const SavedCatalogue saved(project.ProjectFile());
                ASSERT_TRUE(saved.Loaded());
                EXPECT_EQ(saved->GetGeoPointLatitude(0, 0, 0), 30.5);
            } else {
                EXPECT_EQ(ReadText(project.ProjectFile()), before);
            }
            if (!goesOn) {
                EXPECT_TRUE(project.prompts.fileDialogs.empty()) << "Cancel asks for no other project";
                EXPECT_TRUE(Doc().ProjectChanged());
                EXPECT_EQ(StoredLatitude(), 30.5) << "the change stays";
            }
            project.prompts.answers.clear();
            TearDown(); // asked again where the change stayed: the default answer, No
        }
    }
}

// Yes with a save that fails (a read-only file the user will not overwrite, a folder that is
// gone): the editor stays open with the change, and asks again the next time.
TEST_F(EditingEditor, ASaveThatFailsOnYesKeepsTheEditorOpenWithTheChange)
{
    using platform::PromptAnswer;
    const struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        std::deque<PromptAnswer> answers; // the question, then what the save asks
    } cases[] = {
        {"a read-only file, not overwritten",
         [](const std::filesystem::path& file) { ASSERT_EQ(::chmod(file.c_str(), 0444), 0); },
         {PromptAnswer::Yes, PromptAnswer::No}},
        {"its folder gone", [](const std::filesystem::path& file) { std::filesystem::remove_all(file.parent_path()); },
         {PromptAnswer::Yes, PromptAnswer::Ok}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.WriteProject();
        StartOnProject();
        TypeLatitude();
        const std::string before = ReadText(project.ProjectFile());
        c.spoil(project.ProjectFile());
        project.prompts.messages.clear();
        project.prompts.answers = c.answers;
        ChooseFileMenuItem(Qt::Key_X);
        ASSERT_NE(platform::ui::MainWindow(), nullptr) << "the editor stays";
        ASSERT_EQ(project.prompts.messages.size(), 2u) << "the save said why it did not write";
        EXPECT_TRUE(Doc().ProjectChanged());
        EXPECT_EQ(StoredLatitude(), 30.5);
        if (std::filesystem::exists(project.ProjectFile())) {
            EXPECT_EQ(ReadText(project.ProjectFile()), before);
        }

        project.prompts.messages.clear();
        project.prompts.answers = {PromptAnswer::No};
        ChooseFileMenuItem(Qt::Key_X);
        EXPECT_EQ(project.prompts.messages.size(), 1u) << "asked again";
        EXPECT_EQ(platform::ui::MainWindow(), nullptr);
        if (std::filesystem::exists(project.ProjectFile())) {
            ASSERT_EQ(::chmod(project.ProjectFile().c_str(), 0644), 0);
        }
        TearDown();
    }
}

// What counts as a change, through the widgets a user changes it with, and what does not:
// looking at every chart on both tabs (charts whose file time the project does not hold, corners
// added, an image that carries its own georeference), an edit taken back, a dialog cancelled.
TEST_F(EditingEditor, EveryChangeAndNothingElseAsksAtExit)
{
    // Alpha also holds the navaid "TST", not where the radio database has it, and the rotation its
    // two points give, so that an edit taken back leaves it as it was.
    std::string catalogue = testsupport::kTestProject;
    const std::string last = R"(<GeoPoint GeoPointType="GeoPoint" Latitude="30" Longitude="-98" X="400" Y="300"/>)";
    catalogue.insert(catalogue.find(last) + last.size(), R"(
            <GeoPoint GeoPointType="NavAidLocation" Ident="TST" Latitude="29.5" Longitude="-98" X="200" Y="150"/>)");
    const std::optional<double> rotation = editing::RotationFromTwoPoints({0, 0, 31, -99}, {400, 300, 30, -98});
    ASSERT_TRUE(rotation);
    char rotationText[64];
    std::snprintf(rotationText, sizeof rotationText, "%.17g", editing::FoldRotation(*rotation));
    const std::string zero = "<MapRotationAngledegrees>0<";
    catalogue.replace(catalogue.find(zero), zero.size(), "<MapRotationAngledegrees>" + std::string(rotationText) + "<");
    const auto radio = project.Path() / "radio.bin";
    const std::vector<std::byte> radioFile = testsupport::RadioFileWithTst();
    WriteText(radio, std::string(reinterpret_cast<const char*>(radioFile.data()), radioFile.size()));
    auto answerListDialog = [](const std::function<void(QWidget*)>& answer) { testsupport::OnNextModal(answer); };
    auto clickButton = [](QWidget* modal, const char* text) {
        QTest::mouseClick(testsupport::ButtonWithText(modal, text), Qt::LeftButton);
    };
    const struct Case {
        const char* name;
        std::function<void(EditingEditor&)> act;
        bool change;
    } cases[] = {
        {"nothing but looking at every chart",
         [](EditingEditor& e) {
             LookAtEveryChart(*e.dialog);
             EXPECT_EQ(e.Doc().m_nCurArea, 1);
         },
         false},
        {"a latitude typed", [](EditingEditor& e) { e.TypeLatitude(); }, true},
        {"a latitude typed and typed back",
         [](EditingEditor& e) {
             e.TypeLatitude();
             e.TypeOver(geopage::IDC_POINT1_LAT, "N31 00 00.00");
         },
         false},
        {"a latitude typed, then Undo",
         [](EditingEditor& e) {
             e.TypeLatitude();
             QTest::keyClicks(e.dialog->Item(IDC_CHART_FILE), "x"); // a changed file name enables Undo
             e.Click(IDC_UNDO_CHART);
         },
         false},
        {"another method", [](EditingEditor& e) { e.Click(IDC_METHOD_CIRCLE); }, true},
        {"a map-boundary corner moved",
         [](EditingEditor& e) {
             e.ClickTab(1);
             QTest::mouseClick(e.dialog->Page(PageKind::MapBoundaries)->Item(IDC_ARROW_UP), Qt::LeftButton);
         },
         true},
        {"Browse to another chart file",
         [](EditingEditor& e) {
             e.project.prompts.chosenFiles = {(e.project.ProjectFile().parent_path() / "charts" / "beta.pat").string()};
             e.Click(IDC_BROWSE_CHART_FILE);
         },
         true},
        {"Add Chart, then Cancel",
         [&](EditingEditor& e) {
             answerListDialog([&](QWidget* add) { clickButton(add, "Cancel"); });
             e.Click(IDC_ADD_CHART);
         },
         false},
        {"Add Chart",
         [&](EditingEditor& e) {
             answerListDialog([&](QWidget* add) { clickButton(add, "OK"); });
             e.Click(IDC_ADD_CHART);
         },
         true},
        {"an area renamed in its list",
         [&](EditingEditor& e) {
             answerListDialog([&](QWidget* list) {
                 auto* name = list->findChild<QLineEdit*>();
                 ASSERT_NE(name, nullptr);
                 QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(name, "EAST");
                 clickButton(list, "Rename");
                 clickButton(list, "OK");
             });
             e.Click(IDC_EDIT_AREAS);
         },
         true},
        {"Refresh Idents moving a navaid",
         [](EditingEditor& e) {
             e.Menu(Qt::Key_E, Qt::Key_R); // Refresh Idents
             ASSERT_NE(e.frame->m_pRefreshDlg, nullptr);
             platform::ui::Dialog& refresh = *e.frame->m_pRefreshDlg;
             QTest::mouseClick(refresh.Item(platform::ui::kIdOk), Qt::LeftButton);
             const auto done = [&] { return refresh.GetItemText(platform::ui::kIdOk) == "OK"; };
             ASSERT_TRUE(testsupport::WaitUntil(done, 5000));
             EXPECT_NEAR(e.Doc().m_pGazetta->GetGeoPointLatitude(0, 0, 2), 29.0, 1e-6);
             QTest::mouseClick(refresh.Item(platform::ui::kIdOk), Qt::LeftButton);
             e.Deliver();
             ASSERT_TRUE(testsupport::ShowActive(e.frame->Widget()));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.WriteProject(catalogue);
        CEditorSettings settings;
        settings.m_strProjectFilename = project.ProjectFile().string();
        settings.m_strProjectDirectory = project.ProjectFile().parent_path().string();
        settings.m_strRadioDatabaseFilename = radio.string();
        settings.SaveEditorSettings();
        *GetEditorSettings() = CEditorSettings();
        Start();
        c.act(*this);
        project.prompts.messages.clear();
        project.prompts.answers = {platform::PromptAnswer::No};
        ChooseFileMenuItem(Qt::Key_X);
        EXPECT_EQ(project.prompts.messages.size(), c.change ? 1u : 0u);
        EXPECT_EQ(platform::ui::MainWindow(), nullptr);
        project.prompts.answers.clear();
        TearDown();
    }
}

// What a user does right after typing a latitude and leaving the field, within the 1.5 s before
// the page works the georeference out again: each reads or writes the georeference.
enum class AfterTyping { CtrlS, SaveAs, ExitAnsweredYes, AnotherChartAndBack, MapBoundariesTabAndBack, TypingOn };

// Whatever reads or writes the georeference first runs the recalculation the page still has
// pending: the file written equals the one the same steps write once the timer has run.
TEST_F(EditingEditor, ASaveRightAfterTypingWritesWhatThePageWorksOut)
{
    project.WriteProject(); // once: the chart files keep their times from run to run
    const std::string original = ReadText(project.ProjectFile());
    const auto copy = project.ProjectFile().parent_path() / "Copy.xml";
    // Runs the steps, at once or after the timer; the file they wrote.
    auto run = [&](AfterTyping after, bool waitForTimer) {
        WriteText(project.ProjectFile(), original);
        std::filesystem::remove(copy);
        StartOnProject();
        TypeLatitude();
        platform::ui::Dialog* page = PointPage();
        EXPECT_NE(page, nullptr);
        if (!page)
            return std::string();
        if (waitForTimer)
            EXPECT_TRUE(testsupport::WaitUntil([&] { return !page->IsTimerRunning(geopage::kRecalcTimer); }, 5000));
        else
            EXPECT_TRUE(page->IsTimerRunning(geopage::kRecalcTimer)) << "the steps come within the timer";
        std::filesystem::path written = project.ProjectFile();
        switch (after) {
        case AfterTyping::CtrlS: PressCtrlS(); break;
        case AfterTyping::SaveAs:
            project.prompts.chosenFiles = {copy.string()};
            ChooseFileMenuItem(Qt::Key_A);
            written = copy;
            break;
        case AfterTyping::ExitAnsweredYes:
            project.prompts.answers = {platform::PromptAnswer::Yes};
            ChooseFileMenuItem(Qt::Key_X);
            EXPECT_EQ(platform::ui::MainWindow(), nullptr);
            break;
        case AfterTyping::AnotherChartAndBack:
            StepCombo(IDC_CHART_COMBO, Qt::Key_Down);
            StepCombo(IDC_CHART_COMBO, Qt::Key_Up);
            PressCtrlS();
            break;
        case AfterTyping::MapBoundariesTabAndBack:
            ClickTab(1);
            ClickTab(0);
            PressCtrlS();
            break;
        case AfterTyping::TypingOn:
            // The longitude is typed into, not left: the save takes it as leaving it would.
            TypeOver(geopage::IDC_POINT1_LON, "W099 30", false);
            PressCtrlS();
            EXPECT_EQ(PointPage()->GetItemText(geopage::IDC_POINT1_LON), "W099 30 00.00");
            EXPECT_EQ(Doc().m_pGazetta->GetGeoPointLongitude(0, 0, 0), -99.5);
            break;
        }
        TearDown();
        return ReadText(written);
    };
    const struct Case {
        AfterTyping after;
        const char* name;
    } cases[] = {
        {AfterTyping::CtrlS, "Ctrl+S"},
        {AfterTyping::SaveAs, "Save As"},
        {AfterTyping::ExitAnsweredYes, "Exit, Yes"},
        {AfterTyping::AnotherChartAndBack, "another chart and back, Ctrl+S"},
        {AfterTyping::MapBoundariesTabAndBack, "the map-boundaries tab and back, Ctrl+S"},
        {AfterTyping::TypingOn, "typing on in the next field, Ctrl+S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string afterTimer = run(c.after, true);
        const std::string atOnce = run(c.after, false);
        EXPECT_NE(afterTimer, original);
        EXPECT_EQ(atOnce, afterTimer);
    }
}

// A chart for each georeference page of the point fields: "Alpha" two points, "Beta" one point +
// circle, "Gamma" one point + scale line (nautical miles).
const char kChartOfEachPage[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Gazetta Version="5">
    <Area>
        <Name>North</Name>
        <Chart File="charts\alpha.pat" GeoReferenceMethod="TwoPoint" Name="Alpha">
            <MapRotationAngledegrees>0</MapRotationAngledegrees>
            <GeoPoint GeoPointType="GeoPoint" Latitude="31" Longitude="-99" X="0" Y="0"/>
            <GeoPoint GeoPointType="GeoPoint" Latitude="30" Longitude="-98" X="400" Y="300"/>
        </Chart>
        <Chart File="charts\beta.pat" GeoReferenceMethod="ThreePointCirclePerimeter" Name="Beta">
            <ReferenceDistancePixels>50</ReferenceDistancePixels>
            <ReferenceDistanceMeters>9260</ReferenceDistanceMeters>
            <ReferenceDistanceUnits>0</ReferenceDistanceUnits>
            <MapRotationAngledegrees>0</MapRotationAngledegrees>
            <GeoPoint GeoPointType="GeoPoint" Latitude="30" Longitude="-98" X="100" Y="50"/>
            <GeoPoint GeoPointType="CirclePerimeter" X="150" Y="50"/>
            <GeoPoint GeoPointType="CirclePerimeter" X="100" Y="0"/>
            <GeoPoint GeoPointType="CirclePerimeter" X="50" Y="50"/>
        </Chart>
        <Chart File="charts\beta.pat" GeoReferenceMethod="ReferenceLine" Name="Gamma">
            <ReferenceDistancePixels>100</ReferenceDistancePixels>
            <ReferenceDistanceMeters>150000</ReferenceDistanceMeters>
            <ReferenceDistanceUnits>0</ReferenceDistanceUnits>
            <MapRotationAngledegrees>0</MapRotationAngledegrees>
            <GeoPoint GeoPointType="GeoPoint" Latitude="30" Longitude="-98" X="100" Y="50"/>
            <GeoPoint GeoPointType="ScaleLineSegmentBegin" X="50" Y="90"/>
            <GeoPoint GeoPointType="ScaleLineSegmentEnd" X="150" Y="90"/>
        </Chart>
    </Area>
</Gazetta>
)";

// What a user does next with text typed into a field, the field not left.
enum class NextStep { CtrlS, SaveButton, SaveAs, ExitWithTheMouse, CloseBox, MapBoundariesTabAndBack };

struct EditingInAField : EditingEditor {
    struct Field {
        const char* name;
        int chart; // entry of the chart list
        int id;
    };
    struct Step {
        NextStep step;
        const char* name;
    };
    static constexpr Step kSteps[] = {
        {NextStep::CtrlS, "Ctrl+S in the field"},
        {NextStep::SaveButton, "the tool bar's Save clicked"},
        {NextStep::SaveAs, "Save As chosen with the mouse"},
        {NextStep::ExitWithTheMouse, "Exit chosen with the mouse, Yes"},
        {NextStep::CloseBox, "the close box, Yes"},
        {NextStep::MapBoundariesTabAndBack, "the Map Boundaries tab and back, Ctrl+S"},
    };

    std::filesystem::path Copy() const { return project.ProjectFile().parent_path() / "Copy.xml"; }

    // Once: the chart files keep their times from run to run.
    void SetUp() override { project.WriteProject(kChartOfEachPage); }

    // The editor on the project, the field's chart shown, the text typed over the field's text
    // (clicked into, all selected, typed), and left with Tab or not.
    void TypeIntoField(const Field& field, const std::string& text, bool leave)
    {
        WriteText(project.ProjectFile(), kChartOfEachPage);
        std::filesystem::remove(Copy());
        StartOnProject();
        StepCombo(IDC_CHART_COMBO, Qt::Key_Down, field.chart);
        platform::ui::Dialog* page = AnyPage();
        ASSERT_NE(page, nullptr);
        QWidget* edit = page->Item(field.id);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromStdString(text));
        if (leave)
            QTest::keyClick(edit, Qt::Key_Tab);
        Deliver();
        EXPECT_EQ(QApplication::focusWidget() == edit, !leave);
    }

    // A File menu item chosen with the mouse: a click on the menu's title, then on the item.
    // A menu opened so takes the focus from no field.
    void ClickFileMenuItem(int command)
    {
        QMenuBar* bar = frame->MainWindowWidget()->menuBar();
        const QList<QAction*> menus = bar->actions();
        ASSERT_FALSE(menus.empty());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menus.front()).center());
        ASSERT_TRUE(testsupport::WaitUntil(
            [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, 2000));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->data().toInt() == command)
                item = action;
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        Deliver();
        // Back in the main window, which the offscreen platform leaves inactive after a menu.
        if (platform::ui::MainWindow()) {
            ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
        }
    }

    // The step taken, every question answered Yes and the name Save As asks for given; the file
    // the step writes to.
    std::filesystem::path Take(NextStep step)
    {
        project.prompts.messages.clear();
        project.prompts.answers = {platform::PromptAnswer::Yes};
        project.prompts.chosenFiles = {Copy().string()};
        switch (step) {
        case NextStep::CtrlS: QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); break;
        case NextStep::SaveButton: ClickToolButton(ID_PROJECT_SAVE); break;
        case NextStep::SaveAs: ClickFileMenuItem(ID_PROJECT_SAVE_AS); return Copy();
        case NextStep::ExitWithTheMouse: ClickFileMenuItem(platform::ui::kCommandAppExit); break;
        case NextStep::CloseBox: frame->Widget()->close(); break;
        case NextStep::MapBoundariesTabAndBack:
            ClickTab(1);
            ClickTab(0);
            PressCtrlS();
            break;
        }
        Deliver();
        return project.ProjectFile();
    }
    static bool Asks(NextStep step) { return step == NextStep::ExitWithTheMouse || step == NextStep::CloseBox; }
};

// Text typed into a field and not left is the user's edit: whatever the user does next (a save
// by key or button, Save As, Exit chosen with the mouse, the close box, the other tab and back)
// writes the file that leaving the field with Tab first writes.
TEST_F(EditingInAField, WhatTheFieldShowsIsSavedAsIfItWereLeft)
{
    using namespace geopage;
    const struct Case {
        Field field;
        const char* text;
    } cases[] = {
        {{"two points: point 1 ident", 0, IDC_POINT1_IDENT}, "abc"},
        {{"two points: point 1 latitude", 0, IDC_POINT1_LAT}, "N31 30 00.00"},
        {{"two points: point 1 longitude", 0, IDC_POINT1_LON}, "W099 30"},
        {{"two points: point 2 ident", 0, IDC_POINT2_IDENT}, "XY"},
        {{"two points: point 2 latitude", 0, IDC_POINT2_LAT}, "N29 45"},
        {{"two points: point 2 longitude", 0, IDC_POINT2_LON}, "W097 15 30"},
        {{"circle: ident", 1, IDC_CIRCLE_IDENT}, "qq"},
        {{"circle: latitude", 1, IDC_GEOREF_LAT}, "N30 30"},
        {{"circle: longitude", 1, IDC_GEOREF_LON}, "W098 30"},
        {{"circle: radius, taken as it is typed", 1, IDC_DISTANCE}, "12"},
        {{"scale line: ident", 2, IDC_SCALE_IDENT}, "zz"},
        {{"scale line: latitude", 2, IDC_GEOREF_LAT}, "N30 15"},
        {{"scale line: longitude", 2, IDC_GEOREF_LON}, "W098 15"},
        {{"scale line: reference distance", 2, IDC_DISTANCE}, "90"},
    };
    const std::string original = kChartOfEachPage;
    for (const Case& c : cases) {
        for (const Step& step : kSteps) {
            SCOPED_TRACE(std::string(c.field.name) + ", " + step.name);
            std::string written[2];
            for (bool leave : {true, false}) {
                TypeIntoField(c.field, c.text, leave);
                const std::filesystem::path file = Take(step.step);
                EXPECT_EQ(project.prompts.messages.size(), Asks(step.step) ? 1u : 0u);
                EXPECT_EQ(platform::ui::MainWindow() == nullptr, Asks(step.step));
                written[leave] = ReadText(file);
                TearDown();
            }
            EXPECT_NE(written[true], original);
            EXPECT_EQ(written[false], written[true]);
        }
    }
}

// Typed text that cannot be read is not saved over the old value, nor lost with the page or the
// editor, whether the field was left or not: the step stops with a message naming the text, and
// the field keeps it and has the focus.
TEST_F(EditingInAField, TextThatCannotBeReadStopsTheStepWithAMessage)
{
    using namespace geopage;
    const struct Case {
        Field field;
        const char* text;
        const char* message;
        const char* corrected; // what the user types then, so that the editor can end
    } cases[] = {
        {{"two points: a latitude without its hemisphere", 0, IDC_POINT1_LAT},
         "31 30",
         "The latitude \"31 30\" cannot be read: correct it before you go on.",
         "N31 30"},
        {{"circle: a longitude without its hemisphere", 1, IDC_GEOREF_LON},
         "98 30",
         "The longitude \"98 30\" cannot be read: correct it before you go on.",
         "W98 30"},
        {{"scale line: a distance beyond any number", 2, IDC_DISTANCE},
         "1e999",
         "The reference distance \"1e999\" cannot be read: correct it before you go on.",
         "90"},
    };
    const std::string original = kChartOfEachPage;
    for (const Case& c : cases) {
        for (const Step& step : kSteps) {
            for (bool leave : {false, true}) {
                SCOPED_TRACE(std::string(c.field.name) + ", " + step.name + (leave ? ", left first" : ""));
                TypeIntoField(c.field, c.text, leave);
                std::filesystem::path file = project.ProjectFile();
                if (step.step == NextStep::MapBoundariesTabAndBack)
                    ClickTab(1); // stopped there
                else
                    file = Take(step.step);
                ASSERT_FALSE(project.prompts.messages.empty());
                EXPECT_EQ(project.prompts.messages.front().text, c.message);
                ASSERT_NE(platform::ui::MainWindow(), nullptr) << "the editor stays";
                EXPECT_EQ(dialog->GetCurSel(IDC_PAGE_TABS), 0) << "the page with the text stays";
                ASSERT_NE(AnyPage(), nullptr);
                EXPECT_EQ(AnyPage()->GetItemText(c.field.id), c.text);
                EXPECT_EQ(QApplication::focusWidget(), AnyPage()->Item(c.field.id));
                EXPECT_FALSE(std::filesystem::exists(Copy()));
                EXPECT_EQ(ReadText(project.ProjectFile()), original);
                QWidget* edit = AnyPage()->Item(c.field.id);
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, c.corrected);
                TearDown();
            }
        }
    }
}

// The status bar's pixel and position panes tell nothing of the previous chart once another is
// chosen, until the pointer moves over the new one.
TEST_F(EditingEditor, StatusPanesForgetThePreviousChart)
{
    project.WriteProject();
    StartOnProject();
    QWidget* canvas = frame->GetView()->Widget()->childAt(frame->GetView()->GetClientRect().center());
    ASSERT_NE(canvas, nullptr);
    auto panes = [&] {
        frame->UpdateCommandStates();
        return std::pair{frame->GetPaneText(1), frame->GetPaneText(2)};
    };
    testsupport::MovePointer(canvas, {40, 30});
    Deliver();
    const auto overAlpha = panes();
    EXPECT_EQ(overAlpha.first, "Pixel X=40  Y=30");
    EXPECT_NE(overAlpha.second, view::kLatLonPaneNeutral) << "Alpha is georeferenced";

    StepCombo(IDC_CHART_COMBO, Qt::Key_Down); // "Beta"
    EXPECT_EQ(panes(), (std::pair<std::string, std::string>{view::kPixelPaneNeutral, view::kLatLonPaneNeutral}));

    testsupport::MovePointer(canvas, {41, 31});
    Deliver();
    EXPECT_EQ(panes().first, "Pixel X=41  Y=31");
}

// The sample project copied without its files' times (so every chart file seems changed since
// the project stored its time), every chart looked at on both tabs: Exit asks nothing.
TEST(SampleProjectInTheEditor, LookedThroughItEndsWithoutAQuestion)
{
    testsupport::QtApp();
    if (!testsupport::PdfPluginBuilt())
        GTEST_SKIP() << "Leafcast is not built";
    testsupport::ScratchFolder folder("sample-looked-at");
    const auto sample = testsupport::CopyOfTheSampleProject(folder);
    StartOnItNextTime(sample);
    const std::string before = ReadText(sample / "Gazetta.xml");
    {
        platform::ScriptedPromptSink prompts;
        prompts.answers = {platform::PromptAnswer::Cancel};
        CZorvaneApp app;
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CMainFrame*>(platform::ui::MainWindow());
        ASSERT_NE(frame, nullptr);
        auto* dialog = dynamic_cast<CiddGazetta*>(frame->GetView()->ChartDialog());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(testsupport::ShowActive(frame->Widget()));
        LookAtEveryChart(*dialog);
        ASSERT_EQ(frame->GetDocument()->m_nCurArea, 2);
        frame->SendCommand(platform::ui::kCommandAppExit);
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(platform::ui::MainWindow(), nullptr);
        if (platform::ui::MainWindow()) { // it asked and Cancel kept it: No this time
            prompts.answers.clear();
            frame->SendCommand(platform::ui::kCommandAppExit);
        }
    }
    GetPluginManager()->UnloadPlugins();
    EXPECT_EQ(ReadText(sample / "Gazetta.xml"), before);
}

} // namespace
