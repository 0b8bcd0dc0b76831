#include "zorvane/geo/RadioDatabase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <optional>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace zorvane {
namespace {

constexpr std::size_t kHeaderSize = 256;
constexpr std::size_t kLittleEndianFlagOffset = 255;
constexpr std::size_t kTableADescriptor = 116;
constexpr std::size_t kIdentIndexDescriptor = 132;
constexpr std::size_t kTableCDescriptor = 148;
constexpr std::uint32_t kKindMask = 0x7CE0FC00;
constexpr std::size_t kRecordHeaderSize = 24; // ident, carried, kind, class, latitude, longitude
// Zero bytes kept after the record block: a record of kind 0 that ends the record walk, and
// whole record headers for index entries at the block's end.
constexpr std::size_t kBlockTail = 28;
constexpr double kDegreesPerUnit = 180.0 / 2147483648.0;

constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;

template <typename T>
T Load(const std::byte* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Brings a number stored in the given byte order into host order, in place.
template <typename T>
void FixInPlace(std::byte* p, bool storedLittleEndian)
{
    if (storedLittleEndian != kHostIsLittleEndian)
        std::reverse(p, p + sizeof(T));
}

template <typename T>
T Read(const std::byte* p, bool storedLittleEndian)
{
    std::byte copy[sizeof(T)];
    std::memcpy(copy, p, sizeof copy);
    FixInPlace<T>(copy, storedLittleEndian);
    return Load<T>(copy);
}

// Length of a record of this kind; 0 for a kind the reader does not know.
std::size_t RecordLength(std::uint32_t kind)
{
    switch (kind) {
    case 0x400: case 0x800: case 0x1000:
    case 0x200000: case 0x400000: case 0x800000:
    case 0x4000000: case 0x8000000: case 0xC000000: case 0x10000000:
    case 0x14000000: case 0x18000000: case 0x1C000000:
        return 32;
    case 0x4000:
        return 40;
    case 0x2000: case 0x8000: case 0x20000000: case 0x28000000:
        return 64;
    case 0x40000000: case 0x48000000:
        return 84;
    default:
        return 0;
    }
}

// Puts the numbers of one record whose kind is known into host order. Idents and the
// fields the kinds name "MSB first" are big-endian in every file; the others follow the
// file; bytes the kinds do not name are kept as they are.
class RecordFixer {
public:
    RecordFixer(std::byte* record, bool littleEndianFile) : m_record(record), m_little(littleEndianFile) {}

    void Fix(std::uint32_t kind)
    {
        Run<std::uint32_t>(0, 2, false);      // ident code and the carried word
        Run<std::uint32_t>(8, 4, m_little);   // kind, class, latitude, longitude
        switch (kind) {
        case 0x800: case 0x1000:
            Run<std::uint16_t>(24, 4, false);
            break;
        case 0x2000:
            Run<std::uint32_t>(24, 10, m_little);
            break;
        case 0x8000:
            Run<std::uint16_t>(24, 2, m_little);
            Run<std::uint32_t>(28, 1, m_little);
            Run<std::uint16_t>(32, 1, m_little);
            break;
        case 0x4000:
            Run<std::uint16_t>(24, 4, m_little);
            Run<std::uint32_t>(32, 2, false);
            break;
        case 0x20000000: case 0x28000000:
            Run<std::uint16_t>(24, 4, m_little);
            Run<std::uint32_t>(32, 2, false);
            Run<std::uint16_t>(40, 12, m_little);
            break;
        case 0x40000000: case 0x48000000:
            Run<std::uint16_t>(24, 4, m_little);
            Run<std::uint32_t>(32, 2, false);
            Run<std::uint16_t>(40, 4, m_little);
            Run<std::uint32_t>(48, 8, m_little);
            Run<std::uint16_t>(80, 2, m_little);
            break;
        default: // the 32-byte kinds with four file-order u16
            Run<std::uint16_t>(24, 4, m_little);
            break;
        }
    }

private:
    template <typename T>
    void Run(std::size_t offset, int count, bool storedLittleEndian)
    {
        for (int i = 0; i < count; ++i)
            FixInPlace<T>(m_record + offset + i * sizeof(T), storedLittleEndian);
    }

    std::byte* m_record;
    bool m_little;
};

// The file's header and tables, every access checked against the file's size.
class FileView {
public:
    explicit FileView(std::span<const std::byte> file)
        : m_file(file), m_little(std::to_integer<int>(file[kLittleEndianFlagOffset]) == 1)
    {
    }

    bool LittleEndian() const { return m_little; }
    std::size_t Size() const { return m_file.size(); }
    std::uint32_t U32(std::size_t offset) const { return Read<std::uint32_t>(m_file.data() + offset, m_little); }

    struct Table {
        std::size_t offset;
        std::size_t count;
    };
    // The table of a descriptor, or false when it has no entry or does not lie in the file.
    bool TableAt(std::size_t descriptor, std::size_t entrySize, Table& table) const
    {
        table.offset = U32(descriptor);
        table.count = U32(descriptor + 4);
        return table.count > 0 && table.offset <= m_file.size() &&
               table.count <= (m_file.size() - table.offset) / entrySize;
    }

private:
    std::span<const std::byte> m_file;
    bool m_little;
};

} // namespace

std::uint32_t RadioRecord::Word(std::size_t offset) const
{
    return Load<std::uint32_t>(m_pRecord + offset);
}

std::uint32_t RadioRecord::Kind() const
{
    return Word(8) & kKindMask;
}

double RadioRecord::Latitude() const
{
    return static_cast<std::int32_t>(Word(16)) * kDegreesPerUnit;
}

double RadioRecord::Longitude() const
{
    return static_cast<std::int32_t>(Word(20)) * kDegreesPerUnit;
}

void CWynRadioDB::Clear()
{
    m_records = {};
    m_nRecordBlockSize = 0;
    m_tableA = {};
    m_identIndex = {};
    m_tableC = {};
    m_nSearchCode = 0;
    m_nSearchPos = -1;
    m_bLittleEndian = false;
}

bool CWynRadioDB::LoadRadioDatabase(const std::string& path)
{
    Clear();
    if (path.empty())
        return false;
    std::optional<std::string> file;
    try {
        file = platform::ReadRegularFile(platform::ToFileSystemPath(path), kRadioDatabaseLimit);
    } catch (const std::exception&) { // no memory for a file under the limit
        return false;
    }
    if (!file)
        return false;
    return LoadRadioDatabase(std::as_bytes(std::span(*file)));
}

bool CWynRadioDB::LoadRadioDatabase(std::span<const std::byte> file)
{
    Clear();
    bool loaded = false;
    try {
        loaded = Parse(file);
    } catch (const std::bad_alloc&) {
        loaded = false;
    }
    if (!loaded)
        Clear();
    return loaded;
}

bool CWynRadioDB::Parse(std::span<const std::byte> file)
{
    if (file.size() < kHeaderSize)
        return false;
    const FileView view(file);
    m_bLittleEndian = view.LittleEndian();

    FileView::Table tableA, identIndex, tableC;
    if (!view.TableAt(kTableADescriptor, 4, tableA) || !view.TableAt(kIdentIndexDescriptor, 4, identIndex) ||
        !view.TableAt(kTableCDescriptor, 12, tableC))
        return false;
    // The records run from the end of the header to table A.
    if (tableA.offset < kHeaderSize)
        return false;
    m_nRecordBlockSize = tableA.offset - kHeaderSize;
    m_records.assign(m_nRecordBlockSize + kBlockTail, std::byte{0});
    std::copy(file.begin() + kHeaderSize, file.begin() + tableA.offset, m_records.begin());
    FixRecordByteOrder();

    // Tables A and C are kept as they are; the ident index is searched, so each of its
    // entries must reach a whole record header in what was read.
    const auto tableEntries = [&](const FileView::Table& table, std::size_t entrySize, std::size_t word,
                                  std::vector<std::uint32_t>& entries) {
        entries.resize(table.count);
        for (std::size_t i = 0; i < table.count; ++i)
            entries[i] = view.U32(table.offset + entrySize * i + word);
    };
    tableEntries(tableA, 4, 0, m_tableA);
    tableEntries(identIndex, 4, 0, m_identIndex);
    for (std::uint32_t& entry : m_identIndex) {
        if (entry < kHeaderSize || entry - kHeaderSize > m_records.size() - kRecordHeaderSize)
            return false;
        entry -= static_cast<std::uint32_t>(kHeaderSize);
    }
    m_tableC.resize(tableC.count);
    for (std::size_t i = 0; i < tableC.count; ++i) {
        const std::size_t entry = tableC.offset + 12 * i;
        m_tableC[i] = {view.U32(entry), view.U32(entry + 4), view.U32(entry + 8)};
    }
    return true;
}

void CWynRadioDB::FixRecordByteOrder()
{
    // Record after record until one of a kind the reader does not know; the zero bytes after
    // the block make one where the block ends on a record's end. A record that would reach
    // past those zero bytes ends the walk too.
    for (std::size_t at = 0; at + 12 <= m_records.size();) {
        const std::uint32_t kind = Read<std::uint32_t>(&m_records[at + 8], m_bLittleEndian) & kKindMask;
        const std::size_t length = RecordLength(kind);
        if (length == 0 || length > m_records.size() - at)
            return;
        RecordFixer(&m_records[at], m_bLittleEndian).Fix(kind);
        at += length;
    }
}

std::int32_t CWynRadioDB::IndexCode(std::size_t position) const
{
    return static_cast<std::int32_t>(RecordAt(m_identIndex[position]).IdentCode());
}

RadioRecord CWynRadioDB::FindFirstNavaidRecord(std::int32_t code)
{
    m_nSearchCode = 0;
    m_nSearchPos = -1;
    if (m_records.empty() || m_identIndex.empty())
        return {};
    std::ptrdiff_t low = 0, high = static_cast<std::ptrdiff_t>(m_identIndex.size()) - 1;
    while (low <= high) {
        std::ptrdiff_t middle = low + (high - low) / 2;
        const std::int32_t found = IndexCode(middle);
        if (found < code) {
            low = middle + 1;
        } else if (found > code) {
            high = middle - 1;
        } else {
            while (middle > 0 && IndexCode(middle - 1) == code)
                --middle;
            m_nSearchCode = code;
            m_nSearchPos = middle;
            return RecordAt(m_identIndex[middle]);
        }
    }
    return {};
}

RadioRecord CWynRadioDB::FindNextNavaidRecord()
{
    if (m_nSearchPos < 0)
        return {};
    const std::size_t next = static_cast<std::size_t>(m_nSearchPos) + 1;
    if (next >= m_identIndex.size() || IndexCode(next) != m_nSearchCode)
        return {};
    m_nSearchPos = static_cast<std::ptrdiff_t>(next);
    return RecordAt(m_identIndex[next]);
}

} // namespace zorvane
