// Fuzzes the catalogue reader: any bytes as a catalogue file must load or be refused without
// harm, and whatever loaded must save and load again to the same areas and charts.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Catalogue.h"

namespace {

// In a folder of this process's own (mkdtemp: a name no one can guess, mode 0700), removed when
// the process ends.
std::string TemporaryFile(const char* name)
{
    struct Folder {
        std::string path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "gazetta-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()))
                path = pattern;
        }
        ~Folder()
        {
            std::error_code ignored;
            if (!path.empty())
                std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path.empty() ? std::string() : folder.path + "/" + name; // empty: nothing is written
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Every area's name, each followed by the names of its charts that a save writes (those with a
// name and a file).
std::vector<std::string> Names(gazetta::CGazettaV2& catalogue)
{
    std::vector<std::string> names;
    for (int area = 0; area < catalogue.GetNumAreas(); ++area) {
        names.push_back(std::string("area ") + catalogue.GetAreaName(area));
        for (int chart = 0; chart < catalogue.GetNumCharts(area); ++chart) {
            const std::string name = catalogue.GetChartName(area, chart);
            if (!name.empty() && *catalogue.GetChartFileName(area, chart, false))
                names.push_back("chart " + name);
        }
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string input = TemporaryFile("in.xml");
    static const std::string output = TemporaryFile("out.xml");
    if (!WriteFile(input, data, size))
        return 0;
    gazetta::CGazettaV2 catalogue;
    if (catalogue.LoadFile(input.c_str())) {
        if (!catalogue.SaveFile(output.c_str()))
            __builtin_trap();
        gazetta::CGazettaV2 again;
        if (!again.LoadFile(output.c_str()) || Names(again) != Names(catalogue))
            __builtin_trap();
    }
    return 0;
}
