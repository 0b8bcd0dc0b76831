// The stand-in server through its table of operations: the sample rows and their variant types,
// bound parameters, scripted faults at every step, and no object left alive.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/com/BStr.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/OleDate.h"
#include "platform/com/Runtime.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/Profile.h"
#include "platform/Prompt.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/OversizedFiles.h"
#include "platform/testing/ScopedEnvironment.h"
#include "platform/testing/SqliteWhileOpen.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/VtableSlot.h"
#include "trainingrecords/testing/StandinServer.h"

namespace {

using namespace platform::com;
using namespace trainingrecords;
using platform::testing::OperationInSlot;
using platform::testing::SlotOf;

using Rows = std::vector<std::vector<Variant>>;

// Each test gets a fresh StandinServer as a member, built before SetUp and destroyed after
// TearDown, so its settings folder and database file never carry over from one test to the next.
struct StandinFixture : ::testing::Test {
    void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
    void TearDown() override
    {
        // The live count is read only after the runtime is shut down, so any server object still
        // alive at the end of a test fails it; a count of -1 would mean the library never loaded.
        CoUninitialize();
        EXPECT_EQ(server.LiveObjects(), 0);
    }

    // Creates the object the way a client does, in three steps (create, run, ask for ITarrowdel).
    // The first failing result is returned and the later steps are skipped, so a fault scripted at
    // any one step comes back unchanged.
    HRESULT Create(ComPtr<ITarrowdel>& tarrowdel)
    {
        ComPtr<IUnknown> unknown;
        HRESULT hr = CoCreateInstance(CLSID_Tarrowdel, nullptr, 7, IID_IUnknown, unknown.OutVoid());
        if (Succeeded(hr))
            hr = OleRun(unknown.Get());
        if (Succeeded(hr))
            hr = unknown.QueryInterface(IID_ITarrowdel, tarrowdel);
        return hr;
    }

    // All rows of a record set, each with `columns` values.
    static Rows ReadAll(_Recordset* records, int columns)
    {
        Rows rows;
        VARIANT_BOOL eof = VARIANT_FALSE;
        EXPECT_EQ(records->get_EOF(&eof), S_OK);
        // EOF is checked before the first row, so an empty record set gives no rows. Columns are
        // read by index through an integer variant, so callers must pass the true count; a higher
        // index answers item-not-found.
        while (!eof) {
            std::vector<Variant> row;
            for (int column = 0; column < columns; ++column) {
                Variant value;
                EXPECT_EQ(records->get_Collect(Variant(column).Get(), value.Out()), S_OK);
                row.push_back(value);
            }
            rows.push_back(row);
            EXPECT_EQ(records->MoveNext(), S_OK);
            EXPECT_EQ(records->get_EOF(&eof), S_OK);
        }
        return rows;
    }

    // Each query uses a new server object and releases it and its record set on return. On failure
    // the EXPECT reports it and the result is empty, so an empty result alone does not prove that
    // nothing matched.
    template <typename Call>
    Rows Query(Call call, int columns)
    {
        ComPtr<ITarrowdel> tarrowdel;
        EXPECT_EQ(Create(tarrowdel), S_OK);
        if (!tarrowdel)
            return {};
        ComPtr<_Recordset> records;
        EXPECT_EQ(call(tarrowdel.Get(), records.Out()), S_OK);
        if (!records)
            return {};
        return ReadAll(records.Get(), columns);
    }

    // The description of the error information the last failed call left ("" when none).
    static std::string LastErrorDescription()
    {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) != S_OK)
            return "";
        return ComError(E_FAIL, info).Description();
    }

    trainingrecords::testing::StandinServer server;
};

// A value that is not a BSTR yields a marker string, so a wrong type shows up as a failed
// comparison instead of reading the wrong union member.
std::string Text(const Variant& value)
{
    return value.Type() == VT_BSTR ? BstrToUtf8(value.Get().bstrVal) : "<not text>";
}

// Pins each operation to its table slot so a client built to the real interface calls the same
// method. Slots 0 to 6 are IUnknown's three and IDispatch's four, and the two reserved slots keep
// GetSchedEvents and the later operations from shifting.
TEST(TarrowdelInterface, OperationsKeepTheirSlots)
{
    EXPECT_EQ(SlotOf(&ITarrowdel::QueryInterface), 0);
    EXPECT_EQ(SlotOf(&ITarrowdel::Invoke), 6);
    EXPECT_EQ(SlotOf(&ITarrowdel::About), 7);
    EXPECT_EQ(SlotOf(&ITarrowdel::Reserved8), 8);
    EXPECT_EQ(SlotOf(&ITarrowdel::Reserved9), 9);
    EXPECT_EQ(SlotOf(&ITarrowdel::GetSchedEvents), 10);
    EXPECT_EQ(SlotOf(&ITarrowdel::GetOrganizations), 11);
    EXPECT_EQ(SlotOf(&ITarrowdel::GetStudents), 12);
    EXPECT_EQ(SlotOf(&ITarrowdel::GetStudentOptions), 13);
    EXPECT_EQ(SlotOf(&ITarrowdel::GetProdSyl), 14);
    EXPECT_EQ(SlotOf(&ITarrowdel::GetDeviceEvents), 15);
    EXPECT_EQ(SlotOf(&ITarrowdel::IsInstructor), 16);
}

TEST_F(StandinFixture, SampleRowsAnswerTheirVariantTypes)
{
    // Eight columns per event; the sixth sample row holds the values of wrong types checked below.
    Rows events = Query([](ITarrowdel* t, _Recordset** r) { return t->GetSchedEvents(r); }, 8);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(Text(events[0][0]), "J. Okafor");
    ASSERT_EQ(events[0][4].Type(), VT_DATE);
    EXPECT_EQ(DateToParts(events[0][4].Get().date)->minute, 30);
    EXPECT_EQ(events[0][5].Get().lVal, 15000);
    EXPECT_EQ(events[1][5].Type(), VT_NULL) << "no duration";
    EXPECT_EQ(events[2][4].Type(), VT_NULL);
    EXPECT_EQ(Text(events[3][1]), "Zoë Ødegård");
    // OLE dates before 30 Dec 1899 count whole days backwards with a positive time fraction, so
    // -1.25 is 29 Dec 1899 at 06:00 and -1.75 is the same day at 18:00.
    EXPECT_EQ(events[4][4].Get().date, -1.25) << "before 1899";
    EXPECT_EQ(events[4][6].Get().date, -1.75);
    // The row of wrong types.
    EXPECT_EQ(events[5][0].Type(), VT_I2);
    EXPECT_EQ(events[5][1].Type(), VT_I4);
    ASSERT_EQ(events[5][3].Type(), VT_BSTR);
    // A VT_BSTR whose pointer is null, which differs from VT_NULL.
    EXPECT_EQ(events[5][3].Get().bstrVal, nullptr) << "a null BSTR";
    EXPECT_EQ(events[5][4].Type(), VT_BSTR);
    EXPECT_EQ(events[5][5].Type(), VT_BSTR);
    ASSERT_EQ(events[5][6].Type(), VT_DATE);
    EXPECT_TRUE(std::isnan(events[5][6].Get().date));
    EXPECT_EQ(events[5][7].Type(), VT_I4);

    Rows organisations = Query([](ITarrowdel* t, _Recordset** r) { return t->GetOrganizations(r); }, 1);
    ASSERT_EQ(organisations.size(), 4u);
    // The blanks around the name are kept as stored; nothing is trimmed.
    EXPECT_EQ(Text(organisations[0][0]), "  Høgfjell Aero  ");
    EXPECT_EQ(organisations[3][0].Type(), VT_NULL);

    Rows syllabi = Query([](ITarrowdel* t, _Recordset** r) { return t->GetProdSyl(r); }, 3);
    ASSERT_EQ(syllabi.size(), 4u);
    EXPECT_EQ(syllabi[2][1].Type(), VT_NULL) << "a syllabus without version";
}

TEST_F(StandinFixture, RecordValuesCanHoldAnObjectOrBytes)
{
    // The casts store blobs, the form in which a stored value is read as a typed literal: 'OBJECT'
    // becomes an interface, and 'BYTES a|b' becomes an array of the three bytes after the blank.
    server.Sql("DELETE FROM training_orgs");
    server.Sql("INSERT INTO training_orgs VALUES (CAST('OBJECT' AS BLOB)), (CAST('BYTES a|b' AS BLOB))");
    {
        Rows rows = Query([](ITarrowdel* t, _Recordset** r) { return t->GetOrganizations(r); }, 1);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].Type(), VT_UNKNOWN);
        // While the rows are alive the VT_UNKNOWN value holds a server object. The braces end the
        // rows' lifetime so that the check below can see it released.
        EXPECT_GT(server.LiveObjects(), 0) << "the object is the server's";
        ASSERT_EQ(rows[1][0].Type(), VT_ARRAY | VT_UI1);
        const SAFEARRAY* bytes = rows[1][0].Get().parray;
        ASSERT_EQ(bytes->rgsabound[0].cElements, 3u);
        EXPECT_EQ(std::string(static_cast<const char*>(bytes->pvData), 3), "a|b");
    }
    EXPECT_EQ(server.LiveObjects(), 0) << "released with the values";
}

// The record set's table as a client built to the real interface sees it.
TEST_F(StandinFixture, RecordSetSlotsOutsideItsFourOperationsAnswerNotImplemented)
{
    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    ASSERT_EQ(tarrowdel->GetOrganizations(records.Out()), S_OK);
    using Operation = HRESULT (*)(_Recordset*);
    // Each listed slot is called as a function taking only the record set, and each must answer
    // E_NOTIMPL; slot 38 is the one exception checked after the loop.
    for (int slot : {7, 8, 19, 21, 35, 37, 39, 62})
        EXPECT_EQ(OperationInSlot<Operation>(records.Get(), slot)(records.Get()), E_NOTIMPL) << "slot " << slot;
    EXPECT_EQ(OperationInSlot<Operation>(records.Get(), 38)(records.Get()), S_OK)
        << "slot 38 moves to the first record";
}

TEST_F(StandinFixture, DrillDownQueriesBindTheirTextAsAParameter)
{
    const BStr organisation("Høgfjell Aero");
    // The organisation is bound as a parameter; the sample has three students in it, the first
    // with the value 12 in its third column.
    Rows students = Query([&](ITarrowdel* t, _Recordset** r) { return t->GetStudents(r, organisation.Get()); }, 6);
    ASSERT_EQ(students.size(), 3u);
    EXPECT_EQ(Text(students[0][0]), "Zoë Ødegård");
    EXPECT_EQ(students[0][2].Get().lVal, 12);

    const BStr syllabus("12");
    // Syllabus "12" has three student options and two device events, "99" has none, and a null
    // BSTR is bound as empty text and matches nothing.
    EXPECT_EQ(Query([&](ITarrowdel* t, _Recordset** r) { return t->GetStudentOptions(r, syllabus.Get()); }, 4).size(), 3u);
    EXPECT_EQ(Query([&](ITarrowdel* t, _Recordset** r) { return t->GetDeviceEvents(r, syllabus.Get()); }, 2).size(), 2u);
    const BStr unused("99");
    EXPECT_TRUE(Query([&](ITarrowdel* t, _Recordset** r) { return t->GetDeviceEvents(r, unused.Get()); }, 2).empty());
    EXPECT_TRUE(Query([](ITarrowdel* t, _Recordset** r) { return t->GetDeviceEvents(r, nullptr); }, 2).empty())
        << "a null BSTR is the empty text";

    // Text containing quotes is bound as a plain value, so it matches no organisation. The
    // students table still answering three rows afterwards shows the text never ran as SQL.
    const BStr injection("x' OR '1'='1");
    EXPECT_TRUE(Query([&](ITarrowdel* t, _Recordset** r) { return t->GetStudents(r, injection.Get()); }, 6).empty());
    const BStr drop("'; DROP TABLE students; --");
    EXPECT_TRUE(Query([&](ITarrowdel* t, _Recordset** r) { return t->GetStudents(r, drop.Get()); }, 6).empty());
    EXPECT_EQ(Query([&](ITarrowdel* t, _Recordset** r) { return t->GetStudents(r, organisation.Get()); }, 6).size(), 3u);
}

TEST_F(StandinFixture, CreationFailsAtTheScriptedStep)
{
    struct Case {
        const char* step;
        std::uint32_t hr;
    };
    // Before each case the earlier faults are cleared. Creation must return exactly the scripted
    // code, hand back no interface and leave no object alive, including when the failure comes
    // after the object exists (Run, QueryInterface).
    for (const Case& c : {Case{"DllGetClassObject", 0x80040111u}, Case{"CreateInstance", 0x8007000Eu},
                          Case{"Run", 0x80004005u}, Case{"QueryInterface", 0x80004002u}}) {
        server.ClearFaults();
        server.Fault(c.step, c.hr);
        ComPtr<ITarrowdel> tarrowdel;
        EXPECT_EQ(Create(tarrowdel), ResultCode(c.hr)) << c.step;
        EXPECT_FALSE(tarrowdel);
        EXPECT_EQ(server.LiveObjects(), 0) << c.step;
    }
}

TEST_F(StandinFixture, CallsFailWithTheScriptedCodeAndErrorInformation)
{
    // Three kinds of fault: a code with a source and a description; code 0, a success that returns
    // no record set; and a failure code with no error information.
    server.Fault("GetOrganizations", 0x80040E14u, "Tarrowdel", "Login failed");
    server.Fault("GetProdSyl", 0);
    server.Fault("About", 0x80004005u);
    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    EXPECT_EQ(tarrowdel->GetOrganizations(records.Out()), ResultCode(0x80040E14));
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    // Attach takes over the reference GetErrorInfo returned, and BStr::Attach likewise frees the
    // description, so nothing leaks.
    ComPtr<IErrorInfo> held = ComPtr<IErrorInfo>::Attach(info);
    BSTR description = nullptr;
    held->GetDescription(&description);
    EXPECT_EQ(BStr::Attach(description).Utf8(), "Login failed");

    EXPECT_EQ(tarrowdel->GetProdSyl(records.Out()), S_OK);
    EXPECT_FALSE(records) << "success without a record set";
    EXPECT_EQ(tarrowdel->About(), E_FAIL);
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE) << "no error information scripted";
}

TEST_F(StandinFixture, RecordSetFailsAfterTheScriptedRowsAndAtItsEnd)
{
    // The fault waits for two rows: row 0 reads fine, index 5 answers item-not-found (not the
    // fault), row 1 reads fine, and reading at row 2 gives E_FAIL.
    server.Fault("Collect", 0x80004005u, "Tarrowdel.Recordset", "Connection lost", 2);
    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    ASSERT_EQ(tarrowdel->GetOrganizations(records.Out()), S_OK);
    Variant value;
    EXPECT_EQ(records->get_Collect(Variant(0).Get(), value.Out()), S_OK);
    EXPECT_EQ(records->get_Collect(Variant(5).Get(), value.Out()), ADO_E_ITEM_NOT_FOUND);
    EXPECT_EQ(records->MoveNext(), S_OK);
    EXPECT_EQ(records->get_Collect(Variant(0).Get(), value.Out()), S_OK);
    EXPECT_EQ(records->MoveNext(), S_OK);
    EXPECT_EQ(records->get_Collect(Variant(0).Get(), value.Out()), E_FAIL) << "after two rows";

    server.ClearFaults();
    // Syllabus "99" gives an empty set: EOF is true at once, and both moving and reading answer
    // no-current-record.
    ASSERT_EQ(tarrowdel->GetDeviceEvents(records.Out(), BStr("99").Get()), S_OK);
    VARIANT_BOOL eof = VARIANT_FALSE;
    EXPECT_EQ(records->get_EOF(&eof), S_OK);
    EXPECT_EQ(eof, VARIANT_TRUE);
    EXPECT_EQ(records->MoveNext(), ADO_E_NO_CURRENT_RECORD);
    EXPECT_EQ(records->get_Collect(Variant(0).Get(), value.Out()), ADO_E_NO_CURRENT_RECORD);
    // Clears the error information the failing calls left on this thread so it cannot reach a
    // later check.
    SetErrorInfo(0, nullptr);
}

TEST_F(StandinFixture, InstructorCheckAnswersTheListedValueForTheUser)
{
    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    std::int32_t answer = 0;
    EXPECT_EQ(tarrowdel->IsInstructor(&answer), S_OK);
    // Any listed value is passed through as it stands (here 1, then -1); once no user is listed
    // the call still succeeds and answers 0.
    EXPECT_EQ(answer, 1) << "the sample lists the user who made the database";
    server.Sql("UPDATE instructors SET answer = -1");
    EXPECT_EQ(tarrowdel->IsInstructor(&answer), S_OK);
    EXPECT_EQ(answer, -1);
    server.Sql("DELETE FROM instructors");
    EXPECT_EQ(tarrowdel->IsInstructor(&answer), S_OK);
    EXPECT_EQ(answer, 0);
}

TEST_F(StandinFixture, ADatabaseThatCannotBeUsedFailsEveryCall)
{
    // Creation does not need the table, so it succeeds; only the query fails, with the same code
    // as the other database failures in this file.
    server.Sql("DROP TABLE sched_events");
    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    EXPECT_EQ(tarrowdel->GetSchedEvents(records.Out()), ResultCode(0x80040E14));
    SetErrorInfo(0, nullptr);
}

// Settings that are there but cannot be read (here over the size limit) name the database: the
// server opens no other one in its place (not the default in the user's data folder), the settings
// store says which file and why, and the calls fail as on a database that cannot be opened.
TEST_F(StandinFixture, SettingsThatCannotBeReadOpenNoOtherDatabase)
{
    // XDG_DATA_HOME is restored when the test ends. Pointing it into the temporary folder lets the
    // check below see whether a default database was made there.
    const platform::testing::ScopedEnvironment saved{"XDG_DATA_HOME"};
    const std::string data = server.Folder().File("data");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string settings = server.Folder().File("user/tarrowdel.ini");
    // The file names the real database, but it is one byte over kIniFileLimit, so the name cannot
    // be read.
    platform::testing::MakeFileOfSize(settings, platform::kIniFileLimit + 1,
                                      "[Server]\nDatabase=s:" + server.DatabasePath() + "\n");
    // Collects the messages shown to the user: exactly one is expected, quoting the settings
    // file's path.
    platform::ScriptedPromptSink prompts;
    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    EXPECT_EQ(tarrowdel->GetSchedEvents(records.Out()), ResultCode(0x80040E14));
    EXPECT_EQ(LastErrorDescription(), "cannot open the database: the settings that name it cannot be read");
    EXPECT_FALSE(std::filesystem::exists(data)) << "a database was made in the user's data folder";
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].text.find("'" + settings + "'"), std::string::npos) << prompts.messages[0].text;
}

// The schema is the file's: a view over an endless query in place of a table is refused with the
// engine's words rather than run.
TEST_F(StandinFixture, AViewInPlaceOfATableIsNeverRun)
{
    // Each row of the view is crossed with a recursive count that never stops, so running the view
    // would not end; the query must fail with the engine's refusal.
    server.Sql("ALTER TABLE sched_events RENAME TO stored;"
               "CREATE VIEW sched_events AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
               " SELECT stored.rowid AS rowid, stored.* FROM stored, n");
    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    {
        platform::testing::ReadAlarm alarm("a view over an endless query in place of sched_events");
        EXPECT_EQ(tarrowdel->GetSchedEvents(records.Out()), ResultCode(0x80040E14));
    }
    EXPECT_FALSE(records);
    SetErrorInfo(0, nullptr);
}

// Another user's journal beside the database, left by a transaction of theirs: played back, it
// would make the database theirs. The server does not open the database, says why, and the
// database stays as it was.
TEST_F(StandinFixture, AnotherUsersJournalBesideTheDatabaseIsNotPlayedBack)
{
    // Giving a file to another user with chown needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    server.Sql("SELECT 1"); // the database with its sample rows
    const std::string theirs = server.Folder().File("theirs.sqlite");
    const std::string journal = server.DatabasePath() + "-journal";
    // While the other database's transaction is still open, its journal is copied beside our
    // database. The one-page cache and the 400000-character row push pages out to disk, so the
    // journal has content to play back.
    platform::testing::WhileOpen(theirs,
                                 "CREATE TABLE mine (x TEXT); INSERT INTO mine VALUES ('theirs'); PRAGMA cache_size=1;"
                                 " BEGIN; INSERT INTO mine VALUES (hex(zeroblob(200000)))",
                                 [&] { std::filesystem::copy_file(theirs + "-journal", journal); });
    // The journal is owned by user 4343 and writable by all, so only its owner, not its
    // permissions, sets it apart.
    ASSERT_EQ(::chown(journal.c_str(), 4343, 4343), 0);
    ASSERT_EQ(::chmod(journal.c_str(), 0666), 0);
    // Snapshot of the database bytes, to show below that the journal was never played back into
    // it.
    const std::string before = platform::testing::ReadBytes(server.DatabasePath());

    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    EXPECT_EQ(tarrowdel->GetSchedEvents(records.Out()), ResultCode(0x80040E14));
    const std::string description = LastErrorDescription();
    EXPECT_NE(description.find("the journal '" + journal + "' belongs to user 4343, who may not write the database"),
              std::string::npos)
        << description;
    EXPECT_TRUE(platform::testing::ReadBytes(server.DatabasePath()) == before) << "the database changed";
}

// Descriptors of this process open on a file.
int OpenDescriptors(const std::string& path)
{
    // Each link in /proc/self/fd is compared with the path exactly; a link that cannot be read
    // gives an empty path and is not counted.
    int open = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == path)
            ++open;
    }
    return open;
}

TEST_F(StandinFixture, ADatabaseThatCannotBeFilledIsClosedAgain)
{
    // No tables, but a view in the way of the schema: filling fails while the first query is alive.
    sqlite3* db = nullptr;
    // Leaves a database with no tables but with a view named sched_events. The server then tries
    // to fill it, and filling fails on that name.
    ASSERT_EQ(sqlite3_open(server.DatabasePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE VIEW sched_events AS SELECT 1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    ComPtr<ITarrowdel> tarrowdel;
    ASSERT_EQ(Create(tarrowdel), S_OK);
    ComPtr<_Recordset> records;
    EXPECT_EQ(tarrowdel->GetSchedEvents(records.Out()), ResultCode(0x80040E14));
    const std::string description = LastErrorDescription();
    EXPECT_NE(description.find("sched_events"), std::string::npos) << description;
    // The failed connection must be closed, with no descriptor of this process still open on the
    // file.
    EXPECT_EQ(OpenDescriptors(server.DatabasePath()), 0) << "every connection that failed is closed";
}

} // namespace
