#pragma once
// A small real project for the editor's tests, in a scratch folder with the pattern image type
// (PatternPlugin.cpp) loaded: two areas, charts whose images are pattern files, and helpers to
// read back what a saved file holds through a catalogue object of the real library.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AppGlobals.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "GazettaLibrary.h"
#include "ImageTypeRegistry.h"
#include "PluginManager.h"
#include "ZorvaneTestSupport.h"
#include "platform/Prompt.h"
#include "zorvane/geo/ChartGeoPoints.h"

namespace testsupport {

// Areas "North" (charts "Alpha": two points, 400 x 300; "Beta": no method, 200 x 100; "Gamma":
// a file that is not there) and "South" (chart "Delta": an image carrying its own georeference).
inline const char kTestProject[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Gazetta Version="5">
    <Area>
        <Name>North</Name>
        <Chart File="charts\alpha.pat" GeoReferenceMethod="TwoPoint" Name="Alpha">
            <MapRotationAngledegrees>0</MapRotationAngledegrees>
            <GeoPoint GeoPointType="GeoPoint" Latitude="31" Longitude="-99" X="0" Y="0"/>
            <GeoPoint GeoPointType="GeoPoint" Latitude="30" Longitude="-98" X="400" Y="300"/>
        </Chart>
        <Chart File="charts\beta.pat" GeoReferenceMethod="None" Name="Beta"/>
        <Chart File="charts\missing.pat" GeoReferenceMethod="None" Name="Gamma"/>
    </Area>
    <Area>
        <Name>South</Name>
        <Chart File="charts\geo.pat" GeoReferenceMethod="None" Name="Delta"/>
    </Area>
</Gazetta>
)";

// The colour the pattern image type draws for image pixel (x, y) (see PatternPlugin.cpp).
inline std::uint32_t PatternPixel(int x, int y)
{
    return 0xFF000000u | static_cast<std::uint32_t>(x % 256) << 16 | static_cast<std::uint32_t>(y % 256) << 8 | 0x80u;
}

inline std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Fresh editor singletons whose plug-in manager has loaded the list written into the folder.
inline void StartWithPluginList(ScratchFolder& folder, const std::string& list)
{
    folder.WriteList(list);
    zorvane::DestroyImageTypeRegistry();
    zorvane::DestroyAppGlobals();
    zorvane::GetPluginManager()->LoadPlugins();
}

// Whether the PDF plug-in is built beside the tests, for the tests of the sample project.
inline bool PdfPluginBuilt()
{
    return std::filesystem::exists(BinDir() / "libLeafcast.so");
}

#ifdef ZORVANE_SAMPLES_DIR // in the test programs that are told where the samples are
// A copy of the sample project in the folder's "sample", with the PDF plug-in loaded from the
// folder's list; the copy's files have the time of the copy.
inline std::filesystem::path CopyOfTheSampleProject(ScratchFolder& folder)
{
    StartWithPluginList(folder, "Leafcast.dll\n");
    const std::filesystem::path sample = folder.Path() / "sample";
    std::filesystem::copy(std::filesystem::path(ZORVANE_SAMPLES_DIR) / "project", sample,
                          std::filesystem::copy_options::recursive);
    return sample;
}
#endif

// The scratch folder (the current directory) with the pattern image type loaded, the settings
// at their defaults, and a scripted prompt sink; the project files are written on request.
class EditorTestProject {
public:
    explicit EditorTestProject(const std::string& name) : m_folder(name)
    {
        QtApp();
        unsetenv("Plotara");
        m_folder.AddPlugin("TestPattern");
        StartWithPluginList(m_folder, "TestPattern.dll\n");
        zorvane::GetImageTypeRegistry()->CreateImageTypes();
        *zorvane::GetEditorSettings() = zorvane::CEditorSettings();
    }
    ~EditorTestProject()
    {
        zorvane::DestroyImageTypeRegistry();
        zorvane::DestroyAppGlobals();
        zorvane::GetPluginManager()->UnloadPlugins();
    }

    const std::filesystem::path& Path() const { return m_folder.Path(); }
    std::filesystem::path ProjectFile() const { return Path() / "project" / "Gazetta.xml"; }

    // Writes the test project and its pattern files and names it in the settings.
    void WriteProject(const std::string& catalogue = kTestProject) const
    {
        const auto project = Path() / "project";
        WriteText(project / "Gazetta.xml", catalogue);
        WriteText(project / "charts" / "alpha.pat", "400 300");
        WriteText(project / "charts" / "beta.pat", "200 100");
        WriteText(project / "charts" / "geo.pat", "50 40 geo");
        zorvane::GetEditorSettings()->m_strProjectFilename = ProjectFile().string();
        zorvane::GetEditorSettings()->m_strProjectDirectory = project.string();
    }

    platform::ScriptedPromptSink prompts;

private:
    ScratchFolder m_folder;
};

// A catalogue file as the library reads it back.
class SavedCatalogue {
public:
    explicit SavedCatalogue(const std::filesystem::path& file) : m_library(std::make_unique<zorvane::CGazettaLibrary>())
    {
        m_loaded = m_library->Catalogue() && m_library->Catalogue()->LoadFile(file.string().c_str());
    }
    bool Loaded() const { return m_loaded; }
    GazettaV2::IGazettaV2& operator*() const { return *m_library->Catalogue(); }
    GazettaV2::IGazettaV2* operator->() const { return m_library->Catalogue(); }

    int Areas() const
    {
        int count = 0;
        m_library->Catalogue()->GetAreaCount(&count);
        return count;
    }
    int Method(int area, int chart) const
    {
        int method = -1;
        m_library->Catalogue()->GetGeoReferenceMethod(area, chart, &method);
        return method;
    }
    int PointsOfType(int area, int chart, int wanted) const
    {
        const zorvane::ChartGeoPoints points = zorvane::ReadChartGeoPoints(*m_library->Catalogue(), area, chart);
        return static_cast<int>(std::count_if(points.begin(), points.end(),
                                              [&](const zorvane::ChartGeoPoint& p) { return p.type == wanted; }));
    }

private:
    std::unique_ptr<zorvane::CGazettaLibrary> m_library;
    bool m_loaded = false;
};

} // namespace testsupport
