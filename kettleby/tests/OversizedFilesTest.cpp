// Files far bigger than any real one of their kind where the editor reads a file: each is taken for
// a file that cannot be opened before anything of it is read, and the editor goes on as it does
// when that file cannot be opened.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QTest>

#include "EditorTestSupport.h"
#include "HandOffFile.h"
#include "HazardPaths.h"
#include "Resource.h"
#include "platform/Profile.h"
#include "platform/testing/OversizedFiles.h"

namespace {

using namespace kettleby;
using testsupport::EditorRun;

const long long kIniLimit = static_cast<long long>(platform::kIniFileLimit);

TEST(OversizedFilesTest, ReadersRefuseFilesOverTheirLimit)
{
    EditorRun run; // not started: its files and settings
    const std::string handOff = run.files.File("handoff.ini");
    platform::SettingsKey(platform::SettingsHive::LocalMachine, kSortieFilesKey).WriteString(kHandOffValue, handOff);
    const auto writesHandOff = [&] {
        struct stat before {};
        ::stat(handOff.c_str(), &before);
        if (WriteHandOffFile("KVLT", "L1"))
            return true;
        struct stat after {};
        ::stat(handOff.c_str(), &after);
        return after.st_size != before.st_size; // a refused write must leave the file as it was
    };
    EXPECT_EQ(platform::testing::SizeLimitFaults(handOff, kIniLimit, writesHandOff, "[SortieData]\n"), "")
        << "hand-off file";

    const std::string hazards = run.files.File("hazardpaths.ini");
    const auto readsHazards = [&] { return ReadHazardPaths(hazards).size() == 1; };
    EXPECT_EQ(platform::testing::SizeLimitFaults(hazards, kIniLimit, readsHazards,
                                                 "[HEADER]\nNumber of Paths=1\n[Path 1]\nValue=3\nAirport=KBBB\nName=Alpha\n"),
              "")
        << "hazard paths";
}

// Another user's huge sparse file at the hand-off name: the sheet opens at once, nothing is said,
// the file stays as it was and the editor's memory stays small.
TEST(OversizedFilesTest, AHugeHandOffFileLeavesTheLessonSheetToOpen)
{
    EditorRun run;
    const std::string handOff = run.files.File("sortiedata.ini");
    platform::SettingsKey(platform::SettingsHive::LocalMachine, kSortieFilesKey).WriteString(kHandOffValue, handOff);
    platform::testing::MakeFileOfSize(handOff, platform::testing::kHugeFileBytes, "[SortieData]\n");
    ASSERT_TRUE(run.Start());
    run.Choose(IDC_BASE_LIST, "KVLT");
    run.Choose(IDC_LESSON_LIST, "L2");
    const long long before = platform::testing::PeakResidentBytes();
    QTest::mouseClick(run.View().Item(IDC_ADD_EDIT), Qt::LeftButton);
    ASSERT_EQ(run.sheets.size(), 1u);
    EXPECT_EQ(run.sheets[0].caption, "Lesson: L2 at KVLT");
    EXPECT_TRUE(run.prompts.messages.empty());
    EXPECT_EQ(std::filesystem::file_size(handOff), static_cast<std::uintmax_t>(platform::testing::kHugeFileBytes));
    EXPECT_LT(platform::testing::PeakResidentBytes() - before, platform::testing::kRefusalMemory);
}

} // namespace
