#include "RadioFileBuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace zorvane::testing {
namespace {

// How a number is stored: in the file's byte order, or most significant byte first in every
// file.
enum class Storage { FileOrder, MsbFirst };

struct FieldRun {
    std::size_t offset;
    int count;
    int width; // 2 or 4 bytes
    Storage storage;
};

struct KindLayout {
    std::vector<std::uint32_t> kinds;
    std::size_t length;
    std::vector<FieldRun> fields; // kind-specific fields whose byte order is fixed
};

const std::vector<KindLayout>& KindLayouts()
{
    using S = Storage;
    static const std::vector<KindLayout> layouts = {
        {{0x400, 0x200000, 0x400000, 0x800000}, 32, {{24, 4, 2, S::FileOrder}}},
        {{0x800, 0x1000}, 32, {{24, 4, 2, S::MsbFirst}}},
        {{0x4000000, 0x8000000, 0xC000000, 0x10000000, 0x14000000, 0x18000000, 0x1C000000},
         32,
         {{24, 4, 2, S::FileOrder}}},
        {{0x2000}, 64, {{24, 10, 4, S::FileOrder}}},
        {{0x8000}, 64, {{24, 2, 2, S::FileOrder}, {28, 1, 4, S::FileOrder}, {32, 1, 2, S::FileOrder}}},
        {{0x4000}, 40, {{32, 2, 4, S::MsbFirst}, {24, 4, 2, S::FileOrder}}},
        {{0x20000000, 0x28000000},
         64,
         {{32, 2, 4, S::MsbFirst}, {24, 4, 2, S::FileOrder}, {40, 12, 2, S::FileOrder}}},
        {{0x40000000, 0x48000000},
         84,
         {{32, 2, 4, S::MsbFirst},
          {24, 4, 2, S::FileOrder},
          {40, 4, 2, S::FileOrder},
          {48, 8, 4, S::FileOrder},
          {80, 2, 2, S::FileOrder}}},
    };
    return layouts;
}

const KindLayout& LayoutOf(std::uint32_t kind)
{
    for (const KindLayout& layout : KindLayouts())
        if (std::find(layout.kinds.begin(), layout.kinds.end(), kind) != layout.kinds.end())
            return layout;
    throw std::invalid_argument("unknown record kind");
}

void Put(std::byte* p, std::uint64_t value, int width, bool little)
{
    for (int i = 0; i < width; ++i) {
        const int shift = little ? 8 * i : 8 * (width - 1 - i);
        p[i] = static_cast<std::byte>((value >> shift) & 0xFF);
    }
}

// One record as the layout lays it out in a file of the given byte order, or with every
// number in host order (`host`), as a reader holds it. The words and fields hold values that
// differ from record to record and byte to byte, so a byte put in the wrong place shows.
std::vector<std::byte> RecordBytes(const TestNavaid& navaid, int number, ByteOrder order, bool host)
{
    auto little = [&](Storage storage) {
        if (host)
            return std::endian::native == std::endian::little;
        return storage == Storage::FileOrder && order == ByteOrder::Little;
    };
    const KindLayout& layout = LayoutOf(navaid.kind);
    std::vector<std::byte> record(layout.length);
    // Bytes the layout leaves as they are: a plain pattern.
    for (std::size_t i = 24; i < record.size(); ++i)
        record[i] = static_cast<std::byte>(0xA0 + (number * 7 + i) % 0x50);

    Put(&record[0], navaid.identCode, 4, little(Storage::MsbFirst));
    Put(&record[4], 0x01020304u + static_cast<std::uint32_t>(number), 4, little(Storage::MsbFirst));
    // Bits outside the kind mask must not change the kind.
    Put(&record[8], navaid.kind | 0x83000001u, 4, little(Storage::FileOrder));
    // Only the low byte is the class letter.
    Put(&record[12], 0x5A6B7C00u | static_cast<unsigned char>(navaid.classLetter), 4, little(Storage::FileOrder));
    Put(&record[16], static_cast<std::uint32_t>(DegreesToUnits(navaid.latitude)), 4, little(Storage::FileOrder));
    Put(&record[20], static_cast<std::uint32_t>(DegreesToUnits(navaid.longitude)), 4, little(Storage::FileOrder));
    for (const FieldRun& run : layout.fields) {
        for (int i = 0; i < run.count; ++i) {
            const std::uint64_t value = run.width == 2 ? 0x1100u + number * 16 + i : 0x10203000u + number * 256 + i;
            Put(&record[run.offset + i * run.width], value, run.width, little(run.storage));
        }
    }
    return record;
}

} // namespace

const std::vector<RecordKindInfo>& AllRecordKinds()
{
    static const std::vector<RecordKindInfo> kinds = [] {
        std::vector<RecordKindInfo> all;
        for (const KindLayout& layout : KindLayouts())
            for (std::uint32_t kind : layout.kinds)
                all.push_back({kind, layout.length});
        return all;
    }();
    return kinds;
}

std::int32_t DegreesToUnits(double degrees)
{
    const double units = std::round(degrees * 2147483648.0 / 180.0);
    return static_cast<std::int32_t>(std::clamp(units, -2147483648.0, 2147483647.0));
}

int RadioFileBuilder::Add(const TestNavaid& navaid)
{
    LayoutOf(navaid.kind); // refuses an unknown kind here rather than at Build
    m_navaids.push_back(navaid);
    return static_cast<int>(m_navaids.size()) - 1;
}

std::vector<std::byte> RadioFileBuilder::HostOrderRecords() const
{
    std::vector<std::byte> block;
    for (std::size_t i = 0; i < m_navaids.size(); ++i) {
        const std::vector<std::byte> record = RecordBytes(m_navaids[i], static_cast<int>(i), ByteOrder::Little, true);
        block.insert(block.end(), record.begin(), record.end());
    }
    return block;
}

std::vector<std::byte> RadioFileBuilder::Build(ByteOrder order, RadioFileLayout* layout) const
{
    RadioFileLayout where;
    std::vector<std::byte> file(256);
    for (std::size_t i = 0; i < 254; ++i)
        file[i] = static_cast<std::byte>(i * 31 + 5); // the header is not read
    file[254] = std::byte{1};
    file[255] = order == ByteOrder::Little ? std::byte{1} : std::byte{0};

    for (std::size_t i = 0; i < m_navaids.size(); ++i) {
        where.recordOffsets.push_back(file.size());
        const std::vector<std::byte> record = RecordBytes(m_navaids[i], static_cast<int>(i), order, false);
        file.insert(file.end(), record.begin(), record.end());
    }

    // Table A: every record in file order.
    where.tableAOffset = file.size();
    file.resize(file.size() + 4 * m_navaids.size());
    for (std::size_t i = 0; i < m_navaids.size(); ++i)
        PutU32(file, where.tableAOffset + 4 * i, static_cast<std::uint32_t>(where.recordOffsets[i]), order);

    // The ident index: by ident code as a signed number; records of one code keep their order.
    std::vector<std::size_t> byCode(m_navaids.size());
    std::iota(byCode.begin(), byCode.end(), 0);
    std::stable_sort(byCode.begin(), byCode.end(), [&](std::size_t a, std::size_t b) {
        return static_cast<std::int32_t>(m_navaids[a].identCode) < static_cast<std::int32_t>(m_navaids[b].identCode);
    });
    where.identIndexOffset = file.size();
    file.resize(file.size() + 4 * byCode.size());
    for (std::size_t i = 0; i < byCode.size(); ++i)
        PutU32(file, where.identIndexOffset + 4 * i, static_cast<std::uint32_t>(where.recordOffsets[byCode[i]]), order);

    // Table C: two carried words and the record.
    where.tableCOffset = file.size();
    file.resize(file.size() + 12 * m_navaids.size());
    for (std::size_t i = 0; i < m_navaids.size(); ++i) {
        const std::size_t entry = where.tableCOffset + 12 * i;
        PutU32(file, entry, static_cast<std::uint32_t>(i), order);
        PutU32(file, entry + 4, static_cast<std::uint32_t>(0xC0DE0000 + i), order);
        PutU32(file, entry + 8, static_cast<std::uint32_t>(where.recordOffsets[i]), order);
    }

    const std::size_t count = m_navaids.size();
    PutU32(file, 116, static_cast<std::uint32_t>(where.tableAOffset), order);
    PutU32(file, 120, static_cast<std::uint32_t>(count), order);
    PutU32(file, 132, static_cast<std::uint32_t>(where.identIndexOffset), order);
    PutU32(file, 136, static_cast<std::uint32_t>(count), order);
    PutU32(file, 148, static_cast<std::uint32_t>(where.tableCOffset), order);
    PutU32(file, 152, static_cast<std::uint32_t>(count), order);
    if (layout)
        *layout = where;
    return file;
}

void RadioFileBuilder::WriteFile(const std::string& path, ByteOrder order) const
{
    const std::vector<std::byte> file = Build(order);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void PutU32(std::vector<std::byte>& file, std::size_t offset, std::uint32_t value, ByteOrder order)
{
    Put(&file.at(offset + 3) - 3, value, 4, order == ByteOrder::Little);
}

} // namespace zorvane::testing
