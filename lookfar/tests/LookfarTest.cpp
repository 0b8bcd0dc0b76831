// Runs the real Lookfar program as a subprocess and checks what it prints and its exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gazetta_test/LargeCatalogue.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestPaths.h"

namespace fs = std::filesystem;
using platform::testing::BinDir;
using platform::testing::TempFolder;

namespace {

// Exit code -1 means the child did not exit normally, for example when the alarm signal ended it;
// out and err hold everything it wrote to standard output and standard error.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads the file's bytes unchanged; a file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The source tree: the self-check reads its TestData folder.
fs::path SourceDir() { return LOOKFAR_SOURCE_DIR; }

// Runs program with args in folder cwd, standard input at its end; a program still running after
// limitSeconds (when given) is ended and answers -1.
Result RunProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd,
                  unsigned limitSeconds = 0)
{
    // Captured output goes to files in a temporary folder rather than pipes, so the parent only
    // has to wait for the child and then read both files.
    const platform::testing::TempFolder outputs;
    const fs::path outFile = outputs.File("out");
    const fs::path errFile = outputs.File("err");
    pid_t child = fork();
    if (child == 0) {
        // Exit codes 126 (folder not entered) and 127 (exec failed) stay apart from Lookfar's own
        // 0, 1 and 2, so a failed launch does not look like a program result.
        if (chdir(cwd.c_str()) != 0)
            _exit(126);
        // Standard input at end of file makes the closing getchar of Lookfar return at once
        // instead of waiting for a key.
        int in = open("/dev/null", O_RDONLY);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // argv[0] is the program path; execv needs the list to end with a null pointer, pushed
        // after the arguments.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        // alarm(0) sets no limit; when a limit expires the default action of the alarm signal
        // kills the process, so WIFEXITED is false and exitCode becomes -1.
        alarm(limitSeconds); // kept across exec
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // The child has ended here, so both files hold its complete output before they are read.
    waitpid(child, &status, 0);
    Result run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return run;
}

// Runs from the source folder by default, so relative names such as missing.xml resolve there.
Result Lookfar(const std::vector<std::string>& args, const fs::path& cwd = SourceDir(), unsigned limitSeconds = 0)
{
    return RunProgram(BinDir() / "Lookfar", args, cwd, limitSeconds);
}

std::string TestCatalogue() { return (SourceDir() / "TestData" / "Gazetta.xml").string(); }

const char* const kUsage =
    "Lookfar\n\n\n"
    "-h  display this help info\n"
    "-f <ChartFilename>  Open this chart file instead of the default chart file.\n"
    "   You will probably also want to specify a latitude/longitude.\n"
    "-lat <latitude>  The latitude to search for. -90.00 to +90.00\n"
    "-lon <longitude> The longitude to search for. -180.00 to +180.00\n"
    "\n\n\n";


TEST(Lookfar, HelpWinsOverEveryOtherOption)
{
    // main checks -h before it loads the library or reads any other option, so each of these
    // prints only the usage and exits with 0.
    for (const auto& args : std::vector<std::vector<std::string>>{{"-h"}, {"-f", "x.xml", "-h"}, {"-lat", "1", "-h"}}) {
        Result run = Lookfar(args);
        EXPECT_EQ(run.out, kUsage);
        EXPECT_EQ(run.exitCode, 0);
    }
}

TEST(Lookfar, SelfCheckOnTheTestCatalogue)
{
    // The self-check opens ../../TestData/Gazetta.xml: run it two folders below the sources.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"-f"}}) {
        // A trailing -f has no value, so FindArgValue answers null and the self-check runs; it
        // resolves ../../TestData from lookfar/tests back to the source folder.
        Result run = Lookfar(args, SourceDir() / "lookfar" / "tests");
        EXPECT_EQ(run.out,
                  "Found a total of 2 areas\n"
                  "Test 1 succeess\n"
                  "    Found 2 charts at 30.000000, -98.000000\n"
                  "    Found chart 1:0\n"
                  "    Found chart 1:2\n"
                  "Test 2 succeess\n"
                  "Auto test ok\n"
                  "\nPress <Enter>\n");
        EXPECT_EQ(run.exitCode, 0);
    }
}

TEST(Lookfar, SelfCheckAgainstAWrongCatalogueFails)
{
    TempFolder temp;
    fs::create_directories(fs::path(temp.Path()) / "TestData");
    fs::create_directories(fs::path(temp.Path()) / "a" / "b");
    std::ofstream(temp.File("TestData/Gazetta.xml"))
        << "<?xml version=\"1.0\"?><Gazetta Version=\"5\"><Area><Name>Only</Name>"
           "<Chart File=\"a.pdf\" Name=\"No_Name\" GeoReferenceMethod=\"None\"/></Area></Gazetta>";
    Result run = Lookfar({}, temp.File("a/b"));
    // With only chart 0:0 named No_Name, index 0 finds 0:0 instead of 0:1, index 1 finds nothing,
    // index 2 correctly finds nothing and prints no line, and the case-insensitive search again
    // finds 0:0.
    EXPECT_EQ(run.out,
              "Found a total of 1 areas\n"
              "Test 1 failed\n"
              "    Found 0 charts at 30.000000, -98.000000\n"
              "Test 2 failed\n"
              "GetChartByName(\"No_Name\", false, 0, area, chart))) found the wrong chart.  found 0:0.\n"
              "GetChartByName(\"No_Name\", false, 1, area, chart))) failed.\n"
              "GetChartByName(\"NO_NAME\", true, 0, area, chart))) found the wrong chart.  found 0:0.\n"
              "Auto test failed\n"
              "\nPress <Enter>\n");
    EXPECT_EQ(run.exitCode, 1);
}

TEST(Lookfar, SearchesAtAPosition)
{
    struct Case {
        const char* latitude;
        const char* longitude;
        const char* output;
    } cases[] = {
        {"30", "-98",
         "Found a total of 2 areas\n"
         "    Found 2 charts at 30.000000, -98.000000\n"
         "    1:0\n     Test Area Two:Charlie\n"
         "    1:2\n     Test Area Two:Delta\n"},
        // On the northern edge of a chart: the bearing test takes it.
        {"41", "-100",
         "Found a total of 2 areas\n"
         "    Found 1 charts at 41.000000, -100.000000\n"
         "    0:0\n     Test Area One:Alpha\n"},
        // An exact 0 counts as not given: no search.
        {"0", "10", "Found a total of 2 areas\n"},
        // Out of range: the library refuses and nothing is found.
        {"95", "10", "Found a total of 2 areas\n    Found 0 charts at 95.000000, 10.000000\n"},
    };
    // Each case passes both coordinates as text, so the program's own number reading is exercised.
    for (const auto& c : cases) {
        Result run = Lookfar({"-f", TestCatalogue(), "-lat", c.latitude, "-lon", c.longitude});
        EXPECT_EQ(run.out, std::string(c.output) + "\nPress <Enter>\n") << c.latitude << ", " << c.longitude;
        EXPECT_EQ(run.exitCode, 0);
    }
}

// In the sanitizer build a leak at exit makes the program fail: a large catalogue leaves none.
TEST(Lookfar, LargeCatalogueIsSearchedAndReleased)
{
    TempFolder temp;
    // The catalogue must reach at least 1u << 20 bytes (1,048,576) to count as large; the run
    // expects it to hold 20 areas.
    std::ofstream(temp.File("large.xml"), std::ios::binary) << gazetta_test::LargeCatalogueText(2000);
    ASSERT_GE(fs::file_size(temp.File("large.xml")), 1u << 20);
    // Runs in the temporary folder and also checks that nothing reaches standard error.
    Result run = Lookfar({"-f", temp.File("large.xml"), "-lat", "10", "-lon", "10"}, temp.Path());
    EXPECT_EQ(run.out, "Found a total of 20 areas\n    Found 0 charts at 10.000000, 10.000000\n\nPress <Enter>\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(Lookfar, ReportsWhatWentWrongWithANonZeroExit)
{
    // The catalogue fails to open before any coordinate is read, so only the error and the closing
    // prompt appear.
    Result missing = Lookfar({"-f", "missing.xml", "-lat", "30", "-lon", "-98"});
    EXPECT_EQ(missing.out, "Error: Could not open missing.xml\n\nPress <Enter>\n");
    EXPECT_EQ(missing.exitCode, 1);

    // What is not a regular file is refused as a missing file is, at once.
    TempFolder temp;
    const std::string entry = temp.File("catalogue.xml");
    platform::testing::ForEachNotRegularFile(entry, [&](const char* what) {
        // The 5-second limit means an entry that blocks the program ends the run with exit code -1
        // instead of hanging the test.
        Result run = Lookfar({"-f", entry, "-lat", "1", "-lon", "1"}, temp.Path(), 5);
        EXPECT_EQ(run.out, "Error: Could not open " + entry + "\n\nPress <Enter>\n") << what;
        EXPECT_EQ(run.exitCode, 1) << what;
    });

    // Not a number, and a number beyond the largest double.
    for (const std::string bad : {"30x", "1e400"}) {
        // The catalogue opens and the area count is printed before the coordinates are read; a bad
        // -lat then returns 2 without any search.
        Result badLatitude = Lookfar({"-f", TestCatalogue(), "-lat", bad, "-lon", "-98"});
        EXPECT_EQ(badLatitude.out, "Found a total of 2 areas\n\nPress <Enter>\n");
        EXPECT_NE(badLatitude.err.find("-lat value \"" + bad + "\" is not a number"), std::string::npos)
            << badLatitude.err;
        EXPECT_EQ(badLatitude.exitCode, 2);
    }
}

TEST(Lookfar, MissingLibraryIsReportedOnStandardError)
{
    // A copy of the program whose folder holds no catalogue library.
    TempFolder temp;
    // The copied program sits in a folder that holds only it and libVeltracoSystem.so, so loading
    // Gazetta.dll fails there.
    fs::copy_file(BinDir() / "Lookfar", temp.File("Lookfar"));
    fs::copy_file(BinDir() / "libVeltracoSystem.so", temp.File("libVeltracoSystem.so"));
    Result run = RunProgram(temp.File("Lookfar"), {"-f", TestCatalogue()}, temp.Path());
    // The load error goes to standard error and main returns before the "Press <Enter>" prompt, so
    // standard output stays empty.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot load Gazetta.dll"), std::string::npos) << run.err;
    EXPECT_EQ(run.exitCode, 1);
}

} // namespace
