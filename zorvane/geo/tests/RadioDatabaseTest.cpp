#include "zorvane/geo/RadioDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RadioFileBuilder.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/TempFolder.h"
#include "zorvane/geo/IdentCode.h"

namespace zorvane {
namespace {

using testing::AllRecordKinds;
using testing::ByteOrder;
using testing::PutU32;
using testing::RadioFileBuilder;
using testing::RadioFileLayout;
using testing::TestNavaid;

constexpr ByteOrder kBothOrders[] = {ByteOrder::Little, ByteOrder::Big};

const char* Name(ByteOrder order) { return order == ByteOrder::Little ? "little-endian" : "big-endian"; }

// Prefix, number, suffix, built by appending (GCC 12 warns falsely on "literal" + string).
std::string Numbered(const char* prefix, int number, const char* suffix = "")
{
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

// One record of every kind, with four- and five-character idents and positions on every side.
RadioFileBuilder EveryKind(std::vector<TestNavaid>* added = nullptr)
{
    RadioFileBuilder builder;
    int n = 0;
    for (const auto& kind : AllRecordKinds()) {
        TestNavaid navaid;
        navaid.kind = kind.kind;
        const std::string ident = n % 2 ? Numbered("K", 100 + n, "D") : Numbered("N", 10 + n);
        navaid.identCode = IdentTextToCode(ident.size() == 5 ? ident : ident + std::string(4 - ident.size(), ' '));
        navaid.latitude = (n % 3 - 1) * (10.25 + n);
        navaid.longitude = (n % 2 ? -1 : 1) * (100.5 + 3 * n);
        navaid.classLetter = static_cast<char>('A' + n % 26);
        builder.Add(navaid);
        if (added)
            added->push_back(navaid);
        ++n;
    }
    return builder;
}

bool Load(CWynRadioDB& db, const std::vector<std::byte>& file) { return db.LoadRadioDatabase(std::span(file)); }

TEST(RadioDatabase, BothByteOrdersLoadToTheSameRecords)
{
    std::vector<TestNavaid> navaids;
    const RadioFileBuilder builder = EveryKind(&navaids);
    const std::vector<std::byte> expected = builder.HostOrderRecords();
    for (ByteOrder order : kBothOrders) {
        SCOPED_TRACE(Name(order));
        CWynRadioDB db;
        ASSERT_TRUE(Load(db, builder.Build(order)));
        EXPECT_TRUE(db.IsLoaded());
        ASSERT_TRUE(std::ranges::equal(db.RecordBlock(), expected)) << "records not fixed to host order";
        EXPECT_EQ(db.TableACount(), navaids.size());
        EXPECT_EQ(db.IdentIndexCount(), navaids.size());
        EXPECT_EQ(db.TableCCount(), navaids.size());
        for (const TestNavaid& navaid : navaids) {
            const RadioRecord record = db.FindFirstNavaidRecord(static_cast<std::int32_t>(navaid.identCode));
            ASSERT_TRUE(record) << IdentCodeToText(navaid.identCode);
            EXPECT_EQ(record.IdentCode(), navaid.identCode);
            EXPECT_EQ(record.Kind(), navaid.kind);
            EXPECT_EQ(record.ClassLetter(), navaid.classLetter);
            EXPECT_NEAR(record.Latitude(), navaid.latitude, 1e-7);
            EXPECT_NEAR(record.Longitude(), navaid.longitude, 1e-7);
            EXPECT_FALSE(db.FindNextNavaidRecord());
        }
    }
}

TEST(RadioDatabase, SearchReturnsEveryRecordOfACodeInIndexOrder)
{
    const std::uint32_t vor = IdentTextToCode("VOR ");
    RadioFileBuilder builder;
    builder.Add({IdentTextToCode("ZZZZ"), 1, 1});
    for (int i = 0; i < 4; ++i) {
        builder.Add({vor, 11.25 * i, 22.5, 'V', AllRecordKinds()[i * 5].kind});
        builder.Add({IdentTextToCode(Numbered("A", i, "  ")), 0, 0});
    }
    builder.Add({IdentTextToCode("VOR1 "), 5, 5});
    for (ByteOrder order : kBothOrders) {
        SCOPED_TRACE(Name(order));
        CWynRadioDB db;
        ASSERT_TRUE(Load(db, builder.Build(order)));
        std::vector<double> latitudes;
        for (RadioRecord r = db.FindFirstNavaidRecord(static_cast<std::int32_t>(vor)); r; r = db.FindNextNavaidRecord())
            latitudes.push_back(r.Latitude());
        EXPECT_EQ(latitudes, (std::vector<double>{0, 11.25, 22.5, 33.75}));
        EXPECT_FALSE(db.FindNextNavaidRecord()) << "the search stays at its end";

        // A new search ends the one before, also when it finds nothing.
        ASSERT_TRUE(db.FindFirstNavaidRecord(static_cast<std::int32_t>(vor)));
        EXPECT_FALSE(db.FindFirstNavaidRecord(static_cast<std::int32_t>(IdentTextToCode("NONE"))));
        EXPECT_FALSE(db.FindNextNavaidRecord());
    }
}

TEST(RadioDatabase, IndexIsSearchedWithSignedCodes)
{
    // Five-character codes are negative as signed numbers and come first in the index.
    const std::uint32_t codes[] = {0x20202020, 0x7FFFFFFF, 0x80000000, 0xBFFFFFFF, 0xC0000000,
                                   0xFFFFFFFF, IdentTextToCode("LAX  "), IdentTextToCode("LAX "), 0x00000001};
    RadioFileBuilder builder;
    int n = 0;
    for (std::uint32_t code : codes)
        builder.Add({code, 2.8125 * n++, 0});
    CWynRadioDB db;
    ASSERT_TRUE(Load(db, builder.Build(ByteOrder::Little)));
    n = 0;
    for (std::uint32_t code : codes) {
        const RadioRecord record = db.FindFirstNavaidRecord(static_cast<std::int32_t>(code));
        ASSERT_TRUE(record) << std::hex << code;
        EXPECT_EQ(record.Latitude(), 2.8125 * n++);
    }
    EXPECT_FALSE(db.FindFirstNavaidRecord(0x7FFFFFFE));
    EXPECT_FALSE(db.FindFirstNavaidRecord(static_cast<std::int32_t>(0xC0000001)));
}

class RadioDatabaseFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = platform::testing::MakeTempFolder("zorvane_geo");
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    std::filesystem::path m_folder;
};

TEST_F(RadioDatabaseFile, LoadsFromAFileAndFailsEmpty)
{
    const RadioFileBuilder builder = EveryKind();
    builder.WriteFile(PathOf("radio.bin"), ByteOrder::Big);
    std::ofstream(PathOf("short.bin")) << "too short";

    CWynRadioDB db;
    ASSERT_TRUE(db.LoadRadioDatabase(PathOf("radio.bin")));
    EXPECT_TRUE(std::ranges::equal(db.RecordBlock(), builder.HostOrderRecords()));

    // A path stored with Windows separators reaches the same file.
    std::string windowsPath = PathOf("radio.bin");
    windowsPath[windowsPath.rfind('/')] = '\\';
    EXPECT_TRUE(db.LoadRadioDatabase(windowsPath));

    const std::string failures[] = {"", PathOf("missing.bin"), PathOf(""), PathOf("short.bin")};
    for (const std::string& path : failures) {
        ASSERT_TRUE(db.LoadRadioDatabase(PathOf("radio.bin")));
        EXPECT_FALSE(db.LoadRadioDatabase(path)) << '"' << path << '"';
        EXPECT_FALSE(db.IsLoaded());
        EXPECT_TRUE(db.RecordBlock().empty());
        EXPECT_FALSE(db.FindFirstNavaidRecord(static_cast<std::int32_t>(IdentTextToCode("N10 "))));
        EXPECT_FALSE(db.FindNextNavaidRecord());
    }
}

TEST_F(RadioDatabaseFile, WhatIsNotARegularFileIsNotLoaded)
{
    EveryKind().WriteFile(PathOf("radio.bin"), ByteOrder::Little);
    CWynRadioDB db;
    platform::testing::ForEachNotRegularFile(PathOf("odd.bin"), [&](const char* what) {
        ASSERT_TRUE(db.LoadRadioDatabase(PathOf("radio.bin")));
        EXPECT_FALSE(db.LoadRadioDatabase(PathOf("odd.bin"))) << what;
        EXPECT_FALSE(db.IsLoaded());
        EXPECT_TRUE(db.RecordBlock().empty());
    });
}

// A database padded to the limit loads; one byte more, or gigabytes more, is a file that cannot
// be read, refused before it is taken into memory.
TEST_F(RadioDatabaseFile, AFileOverItsLimitIsNotLoaded)
{
    const std::vector<std::byte> built = EveryKind().Build(ByteOrder::Little);
    const std::string_view bytes(reinterpret_cast<const char*>(built.data()), built.size());
    CWynRadioDB db;
    const auto loads = [&] { return db.LoadRadioDatabase(PathOf("radio.bin")); };
    EXPECT_EQ(platform::testing::SizeLimitFaults(PathOf("radio.bin"), kRadioDatabaseLimit, loads, bytes), "");
}

// Three records of three lengths, for tests that change their file.
RadioFileBuilder ThreeRecords()
{
    RadioFileBuilder builder;
    builder.Add({IdentTextToCode("AAA "), 1, 1, 'A', 0x400});      // 32 bytes
    builder.Add({IdentTextToCode("BBB "), 2, 2, 'B', 0x40000000}); // 84 bytes
    builder.Add({IdentTextToCode("CCCCC"), 3, 3, 'C', 0x4000});    // 40 bytes
    return builder;
}

std::uint32_t U32(std::size_t n) { return static_cast<std::uint32_t>(n); }

using Change = std::function<void(std::vector<std::byte>&, const RadioFileLayout&, ByteOrder)>;
struct ChangeCase {
    const char* what;
    Change change;
};

// Calls check with the three-record file and with each case's change of it, in both byte orders.
template <std::size_t N, typename Check>
void ForEachChangedFile(const ChangeCase (&cases)[N], Check check)
{
    const RadioFileBuilder builder = ThreeRecords();
    for (ByteOrder order : kBothOrders) {
        RadioFileLayout layout;
        const std::vector<std::byte> good = builder.Build(order, &layout);
        for (const ChangeCase& c : cases) {
            SCOPED_TRACE(std::string(Name(order)) + ": " + c.what);
            std::vector<std::byte> file = good;
            c.change(file, layout, order);
            check(good, file);
        }
    }
}

Change PutAt(std::size_t offset, std::uint32_t value)
{
    return [=](std::vector<std::byte>& f, const RadioFileLayout&, ByteOrder o) { PutU32(f, offset, value, o); };
}

// A damaged file is refused and leaves the reader empty, whatever was loaded before.
TEST(RadioDatabase, DamagedFilesAreRefused)
{
    const ChangeCase cases[] = {
        {"header cut short", [](auto& f, auto&, auto) { f.resize(255); }},
        {"header only", [](auto& f, auto&, auto) { f.resize(256); }},
        {"table C cut short", [](auto& f, auto&, auto) { f.pop_back(); }},
        {"table A below 256", PutAt(116, 200)},
        {"table A at 0", PutAt(116, 0)},
        {"table A past the end", PutAt(116, 0x7FFFFFF0)},
        {"table A without entries", PutAt(120, 0)},
        {"index without entries", PutAt(136, 0)},
        {"table C without entries", PutAt(152, 0)},
        {"index count too large", PutAt(136, 0xFFFFFFFF)},
        {"table C count wrapping 32 bits", PutAt(152, 0x40000001)},
        {"index past the end", PutAt(132, 0xFFFFFFFC)},
        {"table C past the end", PutAt(148, 0xFFFFFFF8)},
        {"index entry in the header", [](auto& f, auto& l, auto o) { PutU32(f, l.identIndexOffset, 0, o); }},
        {"index entry just before the records",
         [](auto& f, auto& l, auto o) { PutU32(f, l.identIndexOffset + 4, 255, o); }},
        {"index entry past the end", [](auto& f, auto& l, auto o) { PutU32(f, l.identIndexOffset + 8, 0xFFFFFFFF, o); }},
        // The block keeps 28 zero bytes after it: a record header starting 5 bytes past the
        // block's end would reach beyond them.
        {"index entry past the block",
         [](auto& f, auto& l, auto o) { PutU32(f, l.identIndexOffset, U32(l.tableAOffset + 5), o); }},
    };
    ForEachChangedFile(cases, [](const std::vector<std::byte>& good, const std::vector<std::byte>& file) {
        CWynRadioDB db;
        ASSERT_TRUE(Load(db, good));
        EXPECT_FALSE(Load(db, file));
        EXPECT_FALSE(db.IsLoaded());
        EXPECT_TRUE(db.RecordBlock().empty());
        EXPECT_EQ(db.TableACount() + db.IdentIndexCount() + db.TableCCount(), 0u);
        EXPECT_FALSE(db.FindFirstNavaidRecord(static_cast<std::int32_t>(IdentTextToCode("AAA "))));
    });
}

// Puts bytes between the records and table A.
Change PadRecords(std::byte fill, std::size_t count)
{
    return [=](std::vector<std::byte>& f, const RadioFileLayout& l, ByteOrder o) {
        f.insert(f.begin() + static_cast<std::ptrdiff_t>(l.tableAOffset), count, fill);
        PutU32(f, 116, U32(l.tableAOffset + count), o);
        PutU32(f, 132, U32(l.identIndexOffset + count), o);
        PutU32(f, 148, U32(l.tableCOffset + count), o);
    };
}

// Records, ident index, table C, table A: the record block then holds the other two tables.
void MoveTableAToTheEnd(std::vector<std::byte>& f, const RadioFileLayout& l, ByteOrder o)
{
    const std::size_t size = l.identIndexOffset - l.tableAOffset;
    std::rotate(f.begin() + static_cast<std::ptrdiff_t>(l.tableAOffset),
                f.begin() + static_cast<std::ptrdiff_t>(l.identIndexOffset), f.end());
    PutU32(f, 116, U32(f.size() - size), o);
    PutU32(f, 132, U32(l.identIndexOffset - size), o);
    PutU32(f, 148, U32(l.tableCOffset - size), o);
}

// The record walk ends at a kind it does not know, so anything may follow the records; tables
// may come in any order; table A and C entries are not used, so they may name anything.
TEST(RadioDatabase, ReadsWhatTheRecordWalkAllows)
{
    const ChangeCase cases[] = {
        {"zero padding after the records", PadRecords(std::byte{0}, 44)},
        {"other bytes after the records", PadRecords(std::byte{0xFF}, 44)},
        {"tables in another order", MoveTableAToTheEnd},
        // The last record runs 4 bytes into the zero bytes kept after the block.
        {"block ending inside the last record",
         [](auto& f, auto& l, auto o) { PutU32(f, 116, U32(l.tableAOffset - 4), o); }},
        {"table A entries in the header and inside a record",
         [](auto& f, auto& l, auto o) {
             PutU32(f, l.tableAOffset, 0, o);
             PutU32(f, l.tableAOffset + 8, U32(l.recordOffsets[2] + 4), o);
         }},
        {"table C entries past the end and inside a record",
         [](auto& f, auto& l, auto o) {
             PutU32(f, l.tableCOffset + 8, 0xFFFFFFFF, o);
             PutU32(f, l.tableCOffset + 20, U32(l.recordOffsets[0] + 24), o);
         }},
    };
    const std::vector<std::byte> host = ThreeRecords().HostOrderRecords();
    ForEachChangedFile(cases, [&](const std::vector<std::byte>&, const std::vector<std::byte>& file) {
        CWynRadioDB db;
        ASSERT_TRUE(Load(db, file));
        EXPECT_EQ(db.TableACount() + db.IdentIndexCount() + db.TableCCount(), 9u);
        const std::size_t common = std::min(db.RecordBlock().size(), host.size());
        EXPECT_TRUE(std::ranges::equal(db.RecordBlock().first(common), std::span(host).first(common)));
        int n = 1;
        for (const char* ident : {"AAA ", "BBB ", "CCCCC"}) {
            const RadioRecord record = db.FindFirstNavaidRecord(static_cast<std::int32_t>(IdentTextToCode(ident)));
            ASSERT_TRUE(record) << ident;
            EXPECT_NEAR(record.Latitude(), n, 1e-7);
            EXPECT_NEAR(record.Longitude(), n++, 1e-7);
        }
    });
}

TEST(RadioDatabase, TheRecordWalkEndsAtAnUnknownKind)
{
    // The records from there on keep their bytes as stored; those before it are read. A record
    // that would reach past the zero bytes after the block ends the walk too.
    struct Case {
        const char* what;
        std::size_t record;
        std::uint32_t kind;
    };
    const Case cases[] = {{"unknown kind", 1, 0x03000000}, {"84-byte kind on the last 40 bytes", 2, 0x48000000}};
    for (ByteOrder order : kBothOrders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(Name(order)) + ": " + c.what);
            RadioFileLayout layout;
            std::vector<std::byte> file = ThreeRecords().Build(order, &layout);
            PutU32(file, layout.recordOffsets[c.record] + 8, c.kind, order);
            CWynRadioDB db;
            ASSERT_TRUE(Load(db, file));
            const std::size_t from = layout.recordOffsets[c.record];
            const std::span<const std::byte> block = db.RecordBlock();
            EXPECT_TRUE(std::ranges::equal(block.subspan(from - 256), std::span(file).subspan(from, block.size() + 256 - from)));
            const RadioRecord first = db.FindFirstNavaidRecord(static_cast<std::int32_t>(IdentTextToCode("AAA ")));
            ASSERT_TRUE(first);
            EXPECT_NEAR(first.Latitude(), 1, 1e-7);
            EXPECT_EQ(first.ClassLetter(), 'A');
        }
    }
}

// An index entry is read wherever its record header lies whole in the block and the zero
// bytes after it, also where no record starts.
TEST(RadioDatabase, IndexEntriesReachAnyRecordHeaderInTheBlock)
{
    for (ByteOrder order : kBothOrders) {
        SCOPED_TRACE(Name(order));
        RadioFileLayout layout;
        std::vector<std::byte> file = ThreeRecords().Build(order, &layout);
        // The index holds CCCCC (a negative code), AAA, BBB: its first entry now reaches the
        // zero bytes after the block, code 0, so the index stays ordered.
        PutU32(file, layout.identIndexOffset, U32(layout.tableAOffset + 4), order);
        CWynRadioDB db;
        ASSERT_TRUE(Load(db, file));
        const RadioRecord zero = db.FindFirstNavaidRecord(0);
        ASSERT_TRUE(zero);
        EXPECT_EQ(zero.Latitude(), 0);
        EXPECT_EQ(zero.ClassLetter(), 0);
        EXPECT_TRUE(db.FindFirstNavaidRecord(static_cast<std::int32_t>(IdentTextToCode("BBB "))));

        PutU32(file, layout.identIndexOffset + 4, U32(layout.recordOffsets[1] + 6), order);
        EXPECT_TRUE(Load(db, file)) << "an entry inside a record, not on a word";
    }
}

TEST(RadioDatabase, TablesMayLieAnywhereAfterTheRecords)
{
    // Tables sharing bytes, and bits outside the kind mask, are not damage.
    RadioFileBuilder builder;
    builder.Add({IdentTextToCode("AAA "), 1, 1});
    builder.Add({IdentTextToCode("BBB "), 2, 2});
    RadioFileLayout layout;
    std::vector<std::byte> file = builder.Build(ByteOrder::Big, &layout);
    PutU32(file, 132, static_cast<std::uint32_t>(layout.tableAOffset), ByteOrder::Big); // index := table A
    CWynRadioDB db;
    ASSERT_TRUE(Load(db, file));
    EXPECT_TRUE(db.FindFirstNavaidRecord(static_cast<std::int32_t>(IdentTextToCode("BBB "))));
}

} // namespace
} // namespace zorvane
