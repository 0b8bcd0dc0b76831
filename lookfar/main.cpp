// Lookfar: opens a chart catalogue and lists the charts that cover a latitude/longitude, or,
// without a catalogue, runs a self-check against the test catalogue.
//
// Exit codes: 0 success; 1 the library or its factory is missing, the catalogue does not open,
// or the self-check failed; 2 a "-lat"/"-lon" value is not a number.
#include <cstdio>
#include <cstring>

#include "gazetta/IGazetta.h"
#include "platform/Module.h"
#include "platform/Numbers.h"

namespace {

GazettaV2::IGazettaV2* g_pGazetta = nullptr;

const char* FindArg(const char* option, int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return argv[i];
    return nullptr;
}

// The word after the first occurrence of option; an option that is the last word has no value.
const char* FindArgValue(const char* option, int argc, char** argv)
{
    for (int i = 0; i < argc - 1; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return argv[i + 1];
    return nullptr;
}

void PrintUsage()
{
    std::printf("Lookfar\n\n\n");
    std::printf("-h  display this help info\n");
    std::printf("-f <ChartFilename>  Open this chart file instead of the default chart file.\n");
    std::printf("   You will probably also want to specify a latitude/longitude.\n");
    std::printf("-lat <latitude>  The latitude to search for. -90.00 to +90.00\n");
    std::printf("-lon <longitude> The longitude to search for. -180.00 to +180.00\n");
    std::printf("\n\n\n");
}

// Checks the lookups against what the test catalogue is known to hold; true when all pass.
bool RunAutoTest()
{
    int failures = 0;

    int count = 0;
    g_pGazetta->GetAreaCount(&count);
    std::printf("Found a total of %d areas\n", count);
    if (count == 2) {
        std::printf("Test 1 succeess\n");
    } else {
        std::printf("Test 1 failed\n");
        ++failures;
    }

    const double latitude = 30.0, longitude = -98.0;
    g_pGazetta->FindChartsAtPosition(latitude, longitude, &count);
    std::printf("    Found %d charts at %f, %f\n", count, latitude, longitude);
    bool seenFirst = false, seenSecond = false;
    for (int i = 0; i < count; ++i) {
        int area = -1, chart = -1;
        if (g_pGazetta->GetChartAtPosition(latitude, longitude, i, &area, &chart)) {
            seenFirst = seenFirst || (area == 1 && chart == 0);
            seenSecond = seenSecond || (area == 1 && chart == 2);
            std::printf("    Found chart %d:%d\n", area, chart);
        }
    }
    if (seenFirst && seenSecond && count == 2) {
        std::printf("Test 2 succeess\n");
    } else {
        std::printf("Test 2 failed\n");
        ++failures;
    }

    int area = -1, chart = -1;
    if (!g_pGazetta->GetChartByName("No_Name", false, 0, &area, &chart)) {
        std::printf("GetChartByName(\"No_Name\", false, 0, area, chart))) failed.\n");
        ++failures;
    } else if (area != 0 || chart != 1) {
        std::printf("GetChartByName(\"No_Name\", false, 0, area, chart))) found the wrong chart.  found %d:%d.\n",
                    area, chart);
        ++failures;
    }
    if (!g_pGazetta->GetChartByName("No_Name", false, 1, &area, &chart)) {
        std::printf("GetChartByName(\"No_Name\", false, 1, area, chart))) failed.\n");
        ++failures;
    } else if (area != 1 || chart != 1) {
        std::printf("GetChartByName(\"No_Name\", false, 1, area, chart))) found the wrong chart.  found %d:%d.\n",
                    area, chart);
        ++failures;
    }
    if (g_pGazetta->GetChartByName("No_Name", false, 2, &area, &chart)) {
        std::printf("GetChartByName(\"No_Name\", false, 2, area, chart))) found a chart it shouldn't have %d:%d.\n",
                    area, chart);
        ++failures;
    }
    if (!g_pGazetta->GetChartByName("NO_NAME", true, 0, &area, &chart)) {
        std::printf("GetChartByName(\"NO_NAME\", true, 0, area, chart))) failed.\n");
        ++failures;
    } else if (area != 0 || chart != 1) {
        std::printf("GetChartByName(\"NO_NAME\", true, 0, area, chart))) found the wrong chart.  found %d:%d.\n",
                    area, chart);
        ++failures;
    }

    std::printf(failures == 0 ? "Auto test ok\n" : "Auto test failed\n");
    return failures == 0;
}

// Reads a "-lat"/"-lon" value when given; false when it is given but is not one number that
// fits a double.
bool ReadCoordinate(const char* option, int argc, char** argv, double& value)
{
    const char* text = FindArgValue(option, argc, argv);
    if (!text)
        return true;
    if (platform::WholeDoubleInRange(text, value))
        return true;
    std::fprintf(stderr, "Error: %s value \"%s\" is not a number\n", option, text);
    return false;
}

// Lists the charts at the position; answers the exit code.
int ListChartsAt(int argc, char** argv)
{
    int count = 0;
    g_pGazetta->GetAreaCount(&count);
    std::printf("Found a total of %d areas\n", count);

    double latitude = 0.0, longitude = 0.0;
    bool latitudeOk = ReadCoordinate("-lat", argc, argv, latitude);
    bool longitudeOk = ReadCoordinate("-lon", argc, argv, longitude);
    if (!latitudeOk || !longitudeOk)
        return 2;

    // An exact 0 counts as not given.
    if (latitude != 0.0 && longitude != 0.0) {
        g_pGazetta->FindChartsAtPosition(latitude, longitude, &count);
        std::printf("    Found %d charts at %f, %f\n", count, latitude, longitude);
        for (int i = 0; i < count; ++i) {
            int area = -1, chart = -1;
            if (!g_pGazetta->GetChartAtPosition(latitude, longitude, i, &area, &chart))
                continue;
            const char* areaName = g_pGazetta->GetAreaName(area);
            const char* chartName = g_pGazetta->GetChartName(area, chart);
            std::printf("    %d:%d\n", area, chart);
            std::printf("     %s:%s\n", areaName ? areaName : "NoAreaName", chartName ? chartName : "NoChartName");
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (FindArg("-h", argc, argv)) {
        PrintUsage();
        return 0;
    }

    // Freed when main ends; the catalogue object is not destroyed.
    const platform::LoadedModule library("Gazetta.dll");
    if (!library) {
        std::fprintf(stderr, "Error: cannot load Gazetta.dll: %s\n", platform::LastModuleError().c_str());
        return 1;
    }
    auto create = library.Find<CreateGazettaV2Function>("CreateGazettaV2");
    if (!create) {
        std::fprintf(stderr, "Error: Gazetta.dll has no CreateGazettaV2\n");
        return 1;
    }
    g_pGazetta = create();
    if (!g_pGazetta) {
        std::fprintf(stderr, "Error: CreateGazettaV2 made no catalogue\n");
        return 1;
    }

    int exitCode = 0;
    const char* path = FindArgValue("-f", argc, argv);
    if (!path) {
        g_pGazetta->LoadFile("../../TestData/Gazetta.xml");
        exitCode = RunAutoTest() ? 0 : 1;
    } else if (!g_pGazetta->LoadFile(path)) {
        std::printf("Error: Could not open %s\n", path);
        exitCode = 1;
    } else {
        exitCode = ListChartsAt(argc, argv);
    }

    // Waits for one character; at the end of input (no terminal) it returns at once.
    std::printf("\nPress <Enter>\n");
    std::fflush(stdout);
    std::getchar();
    return exitCode;
}
