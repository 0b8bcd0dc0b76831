// Any bytes as a radio database: the reader must refuse or load them without reading outside
// the file, and a loaded database must answer searches within its records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "zorvane/geo/NavaidLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zorvane::CWynRadioDB db;
    if (!db.LoadRadioDatabase(std::span(reinterpret_cast<const std::byte*>(data), size)))
        return 0;
    // Search for the codes at the first record positions, every record of each code.
    const std::span<const std::byte> block = db.RecordBlock();
    for (std::size_t at = 0; at + 4 <= block.size() && at < 32 * 4; at += 4) {
        std::uint32_t code = 0;
        std::memcpy(&code, &block[at], sizeof code);
        for (zorvane::RadioRecord r = db.FindFirstNavaidRecord(static_cast<std::int32_t>(code)); r;
             r = db.FindNextNavaidRecord())
            (void)(r.Latitude() + r.Longitude() + r.ClassLetter() + r.Kind());
        int matches = 0;
        zorvane::FindNavaid(db, code, 0, 45, 7, &matches);
    }
    return 0;
}
