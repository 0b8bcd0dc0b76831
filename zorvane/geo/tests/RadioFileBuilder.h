#pragma once
// Builds radio database files for tests, from the file layout alone: a 256-byte header with
// the byte-order flag and three table descriptors, the records, table A, the ident index
// (ordered by signed ident code) and table C. Every record kind can be made; the fields of
// each kind are written in the byte order the layout gives them, so a file of either byte
// order describes the same records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::testing {

enum class ByteOrder { Little, Big };

struct TestNavaid {
    std::uint32_t identCode = 0x20202020;
    double latitude = 0;  // degrees
    double longitude = 0;
    char classLetter = ' ';
    std::uint32_t kind = 0x400;
};

// Where the parts of a built file lie, for tests that damage them.
struct RadioFileLayout {
    std::vector<std::size_t> recordOffsets; // file offsets, in the order the records were added
    std::size_t tableAOffset = 0;
    std::size_t identIndexOffset = 0;
    std::size_t tableCOffset = 0;
};

// Every record kind the layout knows, with its length.
struct RecordKindInfo {
    std::uint32_t kind;
    std::size_t length;
};
const std::vector<RecordKindInfo>& AllRecordKinds();

// The stored latitude/longitude unit nearest to a number of degrees.
std::int32_t DegreesToUnits(double degrees);

class RadioFileBuilder {
public:
    // Records are laid out in the order they are added; answers the record's number.
    int Add(const TestNavaid& navaid);

    std::vector<std::byte> Build(ByteOrder order, RadioFileLayout* layout = nullptr) const;
    // The record block as a reader holds it after fixing every number into host order.
    std::vector<std::byte> HostOrderRecords() const;
    void WriteFile(const std::string& path, ByteOrder order) const;

private:
    std::vector<TestNavaid> m_navaids;
};

// Writes a 32-bit number into a file image in the given byte order.
void PutU32(std::vector<std::byte>& file, std::size_t offset, std::uint32_t value, ByteOrder order);

} // namespace zorvane::testing
