// The binary contract: the order of the virtual operations and the library's exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "GazettaLibrary.h"
#include "platform/testing/TestPaths.h"
#include "platform/testing/VtableSlot.h"

namespace {

using GazettaV2::IGazettaV2;

// The virtual destructor takes slots 0 and 1.
using platform::testing::SlotOf;

// One row of the table: the operation's name for the failure message, the slot SlotOf measured,
// and the slot the operation must occupy.
struct Slot {
    const char* name;
    long slot;
    long expected;
};

// Adds 1 to the position because the destructor fills slots 0 and 1, so position 1 is slot 2.
#define SLOT(function, position) Slot{#function, SlotOf(&IGazettaV2::function), position + 1}
// GetChartByName is overloaded, so its address stays ambiguous until the cast picks one signature.
#define SLOT_AS(function, type, position) \
    Slot{#function, SlotOf(static_cast<type>(&IGazettaV2::function)), position + 1}

using ByName3 = bool (IGazettaV2::*)(const char*, int*, int*);
using ByName5 = bool (IGazettaV2::*)(const char*, bool, int, int*, int*);

TEST(Interface, VirtualOperationsKeepTheirSlots)
{
    // Position 1 is the first operation after the destructor.
    const Slot slots[] = {
        SLOT(LoadFile, 1), SLOT(SaveFile, 2), SLOT(GetFileVersion, 3), SLOT(GetAreaName, 4),
        SLOT(GetChartFileName, 5), SLOT(GetChartName, 6), SLOT(Clear, 7), SLOT(SetAreaName, 8),
        SLOT(SetChartFileName, 9), SLOT(SetChartName, 10), SLOT(SetDataDirectory, 11),
        SLOT(AddArea, 12), SLOT(AddChart, 13), SLOT(InsertChart, 14), SLOT(InsertGeoPoint, 15),
        SLOT(DeleteArea, 16), SLOT(DeleteChart, 17), SLOT(GetNumAreas, 18), SLOT(GetNumCharts, 19),
        SLOT(GetGeoPointX, 20), SLOT(GetGeoPointY, 21), SLOT(GetGeoPointLatitude, 22),
        SLOT(GetGeoPointLongitude, 23), SLOT(SetGeoPointX, 24), SLOT(SetGeoPointY, 25),
        SLOT(SetGeoPointLatitude, 26), SLOT(SetGeoPointLongitude, 27), SLOT(LatLonToPixel, 28),
        SLOT(PixelToLatLon, 29),
        // the second generation's further operations
        SLOT(AddGeoPoint, 30), SLOT(CopyChart, 31), SLOT(GetGeoReferenceMethod, 32),
        SLOT(IsGeoReferenced, 33), SLOT(GetMapRotation, 34), SLOT(GetGeoPointCount, 35),
        SLOT(GetAreaCount, 36), SLOT(GetChartCount, 37), SLOT(GetChartAtPosition, 38),
        SLOT_AS(GetChartByName, ByName3, 39), SLOT_AS(GetChartByName, ByName5, 40),
        SLOT(GetFileDateTime, 41), SLOT(FindChartsAtPosition, 42), SLOT(GetGeoPoint, 43),
        SLOT(GetGeoPointIdent, 44), SLOT(GetReferenceDistanceMeters, 45),
        SLOT(GetReferenceDistancePixels, 46), SLOT(GetReferenceDistanceUnits, 47),
        SLOT(MoveArea, 48), SLOT(MoveChart, 49), SLOT(DeleteGeoPoint, 50),
        SLOT(SetFileDateTime, 51), SLOT(SetGeoReferenceMethod, 52), SLOT(SetGeoPoint, 53),
        SLOT(SetGeoPointIdent, 54), SLOT(SetMapRotation, 55), SLOT(SetReferenceDistanceMeters, 56),
        SLOT(SetReferenceDistancePixels, 57), SLOT(SetReferenceDistanceUnits, 58),
    };
    // Checks the table itself, so an entry dropped or added cannot pass unnoticed.
    EXPECT_EQ(std::size(slots), 58u); // + the destructor = 59 operations
    for (const Slot& s : slots)
        EXPECT_EQ(s.slot, s.expected) << s.name;
    // The first generation has the same first 29 operations in the same places.
    EXPECT_EQ(SlotOf(&IGazetta::PixelToLatLon), 30);
    // With PixelToLatLon at slot 30 and LoadFile at slot 2, the first generation puts these
    // operations where positions 29 and 1 put them in IGazettaV2.
    EXPECT_EQ(SlotOf(&IGazetta::LoadFile), 2);
}

TEST(Interface, OnlyTheTwoFactoriesAreExported)
{
    ASSERT_NE(gazetta_test::GazettaModule(), nullptr) << platform::LastModuleError();
    void* factory = platform::FindExport(gazetta_test::GazettaModule(), "CreateGazettaV2");
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(platform::FindExport(gazetta_test::GazettaModule(), "CreateGazetta"), nullptr);

    // Lists the dynamic symbols defined in the file that holds CreateGazettaV2. The path is quoted
    // for the shell.
    const std::string command = "nm -D --defined-only " + platform::testing::ShellWord(platform::ModulePathOf(factory));
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        char address[64], kind[8], name[900];
        // Each line holds an address, a kind and a name. The widths keep every field inside its
        // buffer, and lines without all three fields are skipped.
        if (std::sscanf(line, "%63s %7s %899s", address, kind, name) == 3)
            exported.insert(name);
    }
    // A nonzero status from nm fails the test, so a partial list is never compared.
    ASSERT_EQ(pclose(pipe), 0);
    // The set must equal exactly the two factories, so any further exported symbol fails the test.
    EXPECT_EQ(exported, (std::set<std::string>{"CreateGazetta", "CreateGazettaV2"}));
}

// The first generation reports file version 4 and the second reports 5. An area added to one does
// not appear in the other.
TEST(Interface, FactoriesMakeIndependentObjects)
{
    auto first = gazetta_test::NewFirstGeneration();
    auto second = gazetta_test::NewCatalogue();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetFileVersion(), 4);
    EXPECT_EQ(second->GetFileVersion(), 5);
    first->AddArea();
    EXPECT_EQ(first->GetNumAreas(), 1);
    EXPECT_EQ(second->GetNumAreas(), 0);
}

} // namespace
