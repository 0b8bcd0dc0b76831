#pragma once
// Reader of the radio database: a binary ".bin" file made outside the system, read whole into
// memory and searched by navaid ident code.
//
// Layout: a 256-byte header (byte 255 is 1 when the file's numbers are little-endian, else
// they are big-endian), three table descriptors (offset and entry count) at 116 (table A),
// 132 (the ident index) and 148 (table C), the records from byte 256 up to table A, and the
// tables, whose entries are file offsets of records. The ident index lists the records in
// the order of their ident codes compared as signed 32-bit numbers. Every record starts with
// its ident code, a carried word, a kind word, a class word, latitude and longitude; its
// length and the byte order of the rest follow from its kind.
//
// The records are fixed into host byte order one after another until a record of a kind the
// reader does not know (zero bytes kept after the block make one where the block ends), so
// padding or other data may follow them. Tables A and C are kept but not used. What is read
// is checked against the file: a table with no entry or outside the file, table A before the
// end of the header, or an ident index entry that does not reach a whole record header in
// the block makes the load fail and leaves the reader empty.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zorvane {

// One record of a loaded database, in host byte order. Empty (false) when none was found;
// valid while the database it came from is neither reloaded nor destroyed.
class RadioRecord {
public:
    RadioRecord() = default;
    explicit RadioRecord(const std::byte* record) : m_pRecord(record) {}

    explicit operator bool() const { return m_pRecord != nullptr; }
    bool operator==(const RadioRecord&) const = default;

    std::uint32_t IdentCode() const { return Word(0); }
    std::uint32_t Kind() const;
    // The least significant byte of the class word.
    char ClassLetter() const { return static_cast<char>(Word(12) & 0xFF); }
    // Degrees: the stored value x 180 / 2^31.
    double Latitude() const;
    double Longitude() const;

private:
    std::uint32_t Word(std::size_t offset) const;

    const std::byte* m_pRecord = nullptr;
};

// The largest radio database read: a world-wide one takes a few tens of megabytes.
inline constexpr std::size_t kRadioDatabaseLimit = 256 * 1024 * 1024;

class CWynRadioDB {
public:
    CWynRadioDB() = default;
    CWynRadioDB(const CWynRadioDB&) = delete;
    CWynRadioDB& operator=(const CWynRadioDB&) = delete;
    virtual ~CWynRadioDB() = default;

    // Drops what an earlier load held, then reads the file. False for an empty path, a file
    // that cannot be read or is over kRadioDatabaseLimit, or one that is damaged; the reader is
    // then empty.
    bool LoadRadioDatabase(const std::string& path);
    // The same from a file's bytes.
    bool LoadRadioDatabase(std::span<const std::byte> file);
    bool IsLoaded() const { return !m_identIndex.empty(); }

    // The first record of the ident index with this code, or none. A new search ends the one
    // before: there is one running search per reader.
    RadioRecord FindFirstNavaidRecord(std::int32_t code);
    // The next record of the running search, or none when the next entry has another code.
    RadioRecord FindNextNavaidRecord();

    // What the load made of the file: the record block in host byte order and the tables'
    // entry counts.
    std::span<const std::byte> RecordBlock() const { return std::span(m_records).first(m_nRecordBlockSize); }
    std::size_t TableACount() const { return m_tableA.size(); }
    std::size_t IdentIndexCount() const { return m_identIndex.size(); }
    std::size_t TableCCount() const { return m_tableC.size(); }

private:
    // An entry of table C: two carried words and a record's file offset.
    struct TableCEntry {
        std::uint32_t first;
        std::uint32_t second;
        std::uint32_t record;
    };

    void Clear();
    bool Parse(std::span<const std::byte> file);
    void FixRecordByteOrder();
    std::int32_t IndexCode(std::size_t position) const;
    RadioRecord RecordAt(std::uint32_t blockOffset) const { return RadioRecord(m_records.data() + blockOffset); }

    std::vector<std::byte> m_records;       // the record block, fixed to host byte order, then zero bytes
    std::size_t m_nRecordBlockSize = 0;
    std::vector<std::uint32_t> m_tableA;    // entries as file offsets
    std::vector<std::uint32_t> m_identIndex; // entries as offsets into m_records
    std::vector<TableCEntry> m_tableC;
    std::int32_t m_nSearchCode = 0;
    std::ptrdiff_t m_nSearchPos = -1;
    bool m_bLittleEndian = false;
};

} // namespace zorvane
