// Fuzzes the catalogue reader: any bytes as a catalogue file must load or be refused without
// harm, and whatever loaded must save and load again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Catalogue.h"

namespace {

std::string TemporaryFile(const char* name)
{
    return "/tmp/gazetta-fuzz-" + std::to_string(::getpid()) + "-" + name;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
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
        if (!again.LoadFile(output.c_str()) || again.GetNumAreas() != catalogue.GetNumAreas())
            __builtin_trap();
    }
    return 0;
}
