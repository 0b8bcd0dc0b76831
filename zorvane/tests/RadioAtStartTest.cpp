// The radio database that the settings name is loaded when the application object is made;
// one that cannot be loaded leaves the editor without it, silently, and keeps the setting.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "AppGlobals.h"
#include "EditorSettings.h"
#include "EditorSingletons.h"
#include "RadioFileBuilder.h"
#include "ZorvaneApp.h"
#include "ZorvaneTestSupport.h"
#include "platform/Prompt.h"
#include "platform/Settings.h"
#include "zorvane/geo/IdentCode.h"

namespace {

using namespace zorvane;
using zorvane::testing::ByteOrder;
using zorvane::testing::RadioFileBuilder;
using zorvane::testing::TestNavaid;

// Runs the application's start once per case and checks what it does with the radio database. Each
// case makes a scratch folder, lets its prepare function write a file there and return the name to
// store, stores that name in the editor's settings key, clears the in-memory editor settings and
// makes a CZorvaneApp. A good file must leave the globals marked loaded and must find the navaid
// by its ident code at the written position; a bad or absent one must leave everything unloaded.
// In every case no message may be shown, and the stored name must survive the run.
const std::uint32_t kIdent = IdentTextToCode("ABC ");

// Builds a database holding a single navaid; the checks later look up its ident code and compare
// its position.
RadioFileBuilder OneNavaid()
{
    RadioFileBuilder builder;
    TestNavaid navaid;
    navaid.identCode = kIdent;
    navaid.latitude = 45.5;
    navaid.longitude = -73.25;
    builder.Add(navaid);
    return builder;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

platform::SettingsKey Key()
{
    return platform::SettingsKey(platform::SettingsHive::LocalMachine, kEditorSettingsKey);
}

TEST(RadioDatabaseAtStart, LoadsTheFileTheSettingsNameOrStaysUnloadedSilently)
{
    struct Case {
        const char* name;
        // Makes the file in the folder and answers the setting's value.
        std::function<std::string(const std::filesystem::path& folder)> prepare;
        bool loads;
    } cases[] = {
        {"little-endian file", [](const auto& folder) {
             OneNavaid().WriteFile((folder / "radio.bin").string(), ByteOrder::Little);
             return (folder / "radio.bin").string();
         }, true},
        {"big-endian file named with backslashes", [](const auto& folder) {
             OneNavaid().WriteFile((folder / "radio.bin").string(), ByteOrder::Big);
             // The name joins the folder and the file with a backslash, yet the case expects a
             // load, so the start must accept that separator.
             return folder.string() + "\\radio.bin";
         }, true},
        {"no setting", [](const auto&) { return std::string(); }, false},
        {"missing file", [](const auto& folder) { return (folder / "missing.bin").string(); }, false},
        {"truncated file", [](const auto& folder) {
             std::vector<std::byte> bytes = OneNavaid().Build(ByteOrder::Little);
             // Drops the last four bytes of an otherwise valid file; the case expects the start to
             // refuse the shortened file.
             bytes.resize(bytes.size() - 4);
             WriteBytes(folder / "radio.bin", bytes);
             return (folder / "radio.bin").string();
         }, false},
        {"ident index outside the file", [](const auto& folder) {
             std::vector<std::byte> bytes = OneNavaid().Build(ByteOrder::Little);
             // Overwrites the 32-bit value at byte 132, which the case name calls the ident index,
             // with a value far beyond the length of a one-navaid file.
             zorvane::testing::PutU32(bytes, 132, 0x7FFFFFF0, ByteOrder::Little);
             WriteBytes(folder / "radio.bin", bytes);
             return (folder / "radio.bin").string();
         }, false},
        {"a folder", [](const auto& folder) { return folder.string(); }, false},
    };
    testsupport::QtApp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case also points the settings at a fresh directory inside it, so
        // no case sees a value left by the one before.
        testsupport::ScratchFolder folder("radio");
        platform::ScriptedPromptSink prompts;
        const std::string setting = c.prepare(folder.Path());
        Key().WriteString("RadioDatabaseFilename", setting);
        *GetEditorSettings() = CEditorSettings();
        {
            // The app lives only in this block, so its destructor runs before the checks below;
            // they then see any message or setting written at the end of the run.
            CZorvaneApp app;
            CAppGlobals* globals = GetAppGlobals();
            EXPECT_EQ(globals->m_bRadioDbLoaded, c.loads);
            EXPECT_EQ(globals->m_radioDB.IsLoaded(), c.loads);
            const RadioRecord record = globals->m_radioDB.FindFirstNavaidRecord(static_cast<std::int32_t>(kIdent));
            ASSERT_EQ(static_cast<bool>(record), c.loads);
            if (record) {
                EXPECT_NEAR(record.Latitude(), 45.5, 1e-7);
                EXPECT_NEAR(record.Longitude(), -73.25, 1e-7);
            }
            EXPECT_EQ(GetEditorSettings()->m_strRadioDatabaseFilename, setting);
        }
        EXPECT_TRUE(prompts.messages.empty()) << "no message at start";
        EXPECT_EQ(Key().ReadString("RadioDatabaseFilename"), setting) << "kept for the next start";
    }
}

} // namespace
