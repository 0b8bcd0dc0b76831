// The dialog offscreen against the stand-in server: every query's lines, the drill-down chain,
// every error report, the instructor check, the server's about box; after every handler no
// server object is alive and the wait cursor is gone (also while a box shows).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "ListLineDelegate.h"
#include "Resource.h"
#include "RostrelApp.h"
#include "RostrelDlg.h"
#include "platform/Prompt.h"
#include "platform/UserName.h"
#include "platform/com/Runtime.h"
#include "platform/testing/NotRegularFiles.h"
#include "platform/testing/TestPaths.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/ListClicks.h"
#include "platform/ui/testing/QtTestApp.h"
#include "trainingrecords/testing/StandinServer.h"

namespace {

using namespace rostrel;
using Lines = std::vector<std::string>;

// Records, with each box, whether the wait cursor was showing.
class WatchingSink : public platform::ScriptedPromptSink {
public:
    // Notes the override cursor at the moment each box is shown, before the scripted sink records
    // the message and gives its answer. The flags therefore line up one to one with the boxes, in
    // the order they were shown.
    platform::PromptAnswer ShowMessage(const platform::MessageRequest& request) override
    {
        waitCursorWithBox.push_back(QApplication::overrideCursor() != nullptr);
        return platform::ScriptedPromptSink::ShowMessage(request);
    }
    // One flag per box for the whole test. TakeBox clears only the messages, so TearDown still
    // sees the flags of boxes that were already taken.
    std::vector<bool> waitCursorWithBox;
};

// Members are built in declaration order and destroyed in reverse, so the dialog object goes
// before the prompt sink and the server. Each test starts with a fresh server, sink and dialog.
struct DialogFixture : ::testing::Test {
    void SetUp() override
    {
        // The resource strings go in before the dialog is created because creation reads them:
        // with IDS_ABOUTBOX empty, a dialog gets no context-menu item.
        RegisterStrings();
        ASSERT_EQ(platform::com::CoInitialize(nullptr), platform::com::S_OK);
        // An ASSERT failing in SetUp stops the test before its body runs, for example when COM or
        // the window cannot be set up.
        ASSERT_TRUE(dialog.Create(static_cast<platform::ui::Window*>(nullptr)));
    }
    void TearDown() override
    {
        // SetUp in reverse: the window goes while COM is still initialised.
        dialog.DestroyWindow();
        platform::com::CoUninitialize();
        for (bool shown : prompts.waitCursorWithBox)
            EXPECT_FALSE(shown) << "the wait cursor ends before a box shows";
    }

    // Presses a button; afterwards no server object is alive and the cursor is restored.
    void Press(int id)
    {
        // Every check below runs as soon as SendCommand returns. The handler must have finished
        // its work, its releases and its cursor restore by then.
        dialog.SendCommand(id);
        // Zero means that each object the server created during the command was released,
        // including the objects that came inside record values.
        EXPECT_EQ(server.LiveObjects(), 0) << "after command " << id;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "after command " << id;
    }
    void DoubleClickLine(int row)
    {
        // An ASSERT in a helper returns from the helper only. The test goes on but is marked
        // failed.
        ASSERT_TRUE(testsupport::DoubleClickEntry(dialog.ItemAs<QListWidget>(IDC_LIST), row));
        EXPECT_EQ(server.LiveObjects(), 0) << "after double-clicking line " << row;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    Lines ListLines() const
    {
        // Reads each row's stored text, which is the whole line even when the row is drawn cut.
        Lines lines;
        for (int i = 0; i < dialog.GetCount(IDC_LIST); ++i)
            lines.push_back(dialog.GetItemString(IDC_LIST, i));
        return lines;
    }
    // The one box shown since the last call: text and caption; its icon goes to boxIcon.
    std::pair<std::string, std::string> TakeBox()
    {
        // Exactly one box is expected. If none came, the pair is empty and boxIcon stays empty, so
        // the icon check fails as well.
        EXPECT_EQ(prompts.messages.size(), 1u);
        boxIcon.reset();
        if (prompts.messages.empty())
            return {};
        // With more than one box, the last one is taken and the count check above reports the
        // rest.
        boxIcon = prompts.messages.back().icon;
        auto box = std::make_pair(prompts.messages.back().text, prompts.messages.back().caption);
        // Every box in these tests must offer only an OK button.
        EXPECT_EQ(prompts.messages.back().buttons, platform::PromptButtons::Ok);
        // Clearing means the next TakeBox sees only boxes shown after this one.
        prompts.messages.clear();
        return box;
    }

    QApplication& application = testsupport::QtApp(); // before the dialog, which loads its icon
    // Built before the dialog and destroyed after it. Tests change its data with Sql and make its
    // calls fail with Fault.
    trainingrecords::testing::StandinServer server;
    WatchingSink prompts;
    CRostrelDlg dialog;
    // Empty until TakeBox finds a box, and reset at the start of each TakeBox.
    std::optional<platform::PromptIcon> boxIcon;
};

// The application's box (the program's name, the exclamation icon) and the dialog's own boxes
// ("Error", no icon).
struct BoxStyle {
    // The caption and icon that the error cases, the instructor check and the about check compare
    // against.
    std::string caption;
    platform::PromptIcon icon;
};
const BoxStyle kApplicationBox{"Rostrel", platform::PromptIcon::Warning};
const BoxStyle kDialogBox{"Error", platform::PromptIcon::None};

// The column names of the scheduled-events query, each between "* " and " *".
const std::string kSchedHeader = "* INSTRUCTOR * STUDENT * EVENT * SORTIEFILE * START * DURATION * END * DEVICE *";

TEST_F(DialogFixture, ScheduledEventsShowEveryRecordWithAbsentValuesLeftOut)
{
    Press(IDC_GETSCHEDEVENTS);
    // Each line joins the values that are present with " | ". A value that is absent or of another
    // type is left out together with its separator, so the lines hold different numbers of fields.
    // Durations show in the general form, as "1.5" and "2.".
    EXPECT_EQ(ListLines(), (Lines{
        kSchedHeader,
        "J. Okafor | M. Lindqvist | IFR-03 Holding | sorties\\ifr03.srt | 24-03-05 09:30 | 1.5 | 24-03-05 11:00 | FTD-2",
        "J. Okafor | A. Brennan | VFR-01 Circuits | sorties\\vfr01.srt | 24-03-05 13:00 | 24-03-05 14:30 | FTD-1",
        "R. Castellano | T. Nakamura | NAV-02 Cross-country | nav02.srt | 2. | FFS-A",
        "R. Castellano | Zo\xC3\xAB \xC3\x98" "deg\xC3\xA5rd | EMER | Engine failure | emer 01.srt | 24-03-06 08:30 | 1.234 | 24-03-06 08:29 | FTD-1",
        "Historic | Wright | First flight | kitty.srt | 99-12-29 06:00 | 1. | 99-12-29 18:00 | Glider",
        "Wrong types |  | ",
    }));
    // Row 0, the header, is selected after the query.
    EXPECT_EQ(dialog.GetCurSel(IDC_LIST), 0) << "the header is selected";
    // Scheduled events set the plain mode, in which double-clicks run nothing.
    EXPECT_EQ(dialog.m_nListMode, kListPlain);
    EXPECT_TRUE(prompts.messages.empty());

    // A screenshot is saved only when ScreenshotDir names a folder; otherwise this step is
    // skipped.
    if (const auto dir = platform::testing::ScreenshotDir()) {
        EXPECT_TRUE(dialog.SaveImage((*dir / "rostrel-scheduled-events.png").string()));
    }

    DoubleClickLine(1);
    EXPECT_EQ(ListLines().size(), 7u) << "mode 0: a double-click runs nothing";
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DialogFixture, AnObjectOrAnArrayInATextColumnIsLeftOutAndReleased)
{
    // Replaces every row with one whose instructor, student and device columns hold BLOBs and
    // whose dates and duration are NULL. Only the two text values reach the line.
    server.Sql("DELETE FROM sched_events");
    server.Sql("INSERT INTO sched_events VALUES (CAST('OBJECT' AS BLOB), CAST('BYTES \x01\x02' AS BLOB), "
               "'Binary fields', 'bin.srt', NULL, NULL, NULL, CAST('OBJECT' AS BLOB))");
    Press(IDC_GETSCHEDEVENTS); // and no server object is left: the values' objects included
    EXPECT_EQ(ListLines(), (Lines{kSchedHeader, "Binary fields | bin.srt | "}));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DialogFixture, DrillDownFromOrganisationToStudentsToSyllabusEvents)
{
    Press(IDC_GETORGANIZATIONS);
    // Organisation names keep their leading and trailing blanks in the list. The last record gives
    // an empty line, the text a record with no present value gets.
    EXPECT_EQ(ListLines(), (Lines{"* TRAININGORG *", "  H\xC3\xB8gfjell Aero  ", "North | South Academy",
                                  "Ridgeway Flight School", ""}));
    EXPECT_EQ(dialog.m_nListMode, kListOrganisations);

    // Row 0 is the header: double-clicking it leaves the list and the mode as they were.
    DoubleClickLine(0);
    EXPECT_EQ(ListLines().size(), 5u) << "the header runs nothing";
    EXPECT_EQ(dialog.m_nListMode, kListOrganisations);

    // Field 0 of the clicked line, with its blanks trimmed, becomes the selection. The students of
    // that organisation then replace the list.
    DoubleClickLine(1);
    EXPECT_EQ(dialog.m_bstrSelected.Utf8(), "H\xC3\xB8gfjell Aero") << "blanks around it removed";
    EXPECT_EQ(ListLines(), (Lines{"* STUDENT * RESID * SYLID * ACTTIME * NOTACTTIME *",
                                  "Zo\xC3\xAB \xC3\x98" "deg\xC3\xA5rd | R-1001 | 12 | 3 | 01:30 | 00:45 | ",
                                  "T. Nakamura | R-1002 | 14 | 02:15 | ", "R-1003 | 12 | 1 | 00:10 | "}));
    EXPECT_EQ(dialog.m_nListMode, kListStudents);

    // Field 2 of a student line is the syllabus id when the name is present: the first student's
    // line gives "12".
    DoubleClickLine(1);
    EXPECT_EQ(dialog.m_bstrSelected.Utf8(), "12");
    EXPECT_EQ(ListLines(), (Lines{"* SYL_ID * SYL_EVNT_NAME * SYL_EVNT_INDEX * RSRC_TYPE *",
                                  "12 | Basic handling | 1 | FTD", "12 | Steep turns | 2 | FTD",
                                  "12 | Stalls | spins | 3 | "}));
    // Syllabus events set the plain mode, so the double-click below runs nothing.
    EXPECT_EQ(dialog.m_nListMode, kListPlain);
    DoubleClickLine(1);
    EXPECT_EQ(ListLines().size(), 4u) << "syllabus events lead nowhere";

    // A student without a name shifts the fields: field 2 is then the index.
    Press(IDC_GETORGANIZATIONS);
    DoubleClickLine(1);
    // Row 3 is "R-1003 | 12 | 1 | 00:10 | ", whose field 2 is "1". Syllabus 1 has no events, so
    // only the header comes back.
    DoubleClickLine(3);
    EXPECT_EQ(dialog.m_bstrSelected.Utf8(), "1");
    EXPECT_EQ(ListLines(), (Lines{"* SYL_ID * SYL_EVNT_NAME * SYL_EVNT_INDEX * RSRC_TYPE *"}));

    // A "|" inside an organisation's name cuts it short.
    Press(IDC_GETORGANIZATIONS);
    DoubleClickLine(2);
    EXPECT_EQ(dialog.m_bstrSelected.Utf8(), "North");
    EXPECT_EQ(ListLines(), (Lines{"* STUDENT * RESID * SYLID * ACTTIME * NOTACTTIME *"}));
    // The header is selected even when it is the only line.
    EXPECT_EQ(dialog.GetCurSel(IDC_LIST), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DialogFixture, DrillDownFromProductSyllabiToDeviceEvents)
{
    Press(IDC_GETPRODSYL);
    EXPECT_EQ(ListLines(), (Lines{"* NAME * VERSION * SYLID *", "Private Pilot | 2.1 | 12", "Instrument Rating | 1.0 | 14",
                                  "Multi-Crew Cooperation | 21", "Type Rating | 3 | 99"}));
    EXPECT_EQ(dialog.m_nListMode, kListProductSyllabi);

    // "Private Pilot | 2.1 | 12" gives field 2, "12", and that syllabus's device events replace
    // the list.
    DoubleClickLine(1);
    EXPECT_EQ(ListLines(), (Lines{"* SYLEVENT * SORTIEFILE *", "Basic handling | ppl\\handling.srt",
                                  "Steep turns | ppl\\turns.srt"}));
    EXPECT_EQ(dialog.m_nListMode, kListPlain);

    Press(IDC_GETPRODSYL);
    // "Multi-Crew Cooperation | 21" has only fields 0 and 1, so the selection is empty.
    DoubleClickLine(3);
    EXPECT_EQ(dialog.m_bstrSelected.Utf8(), "") << "no version: field 2 is missing";
    EXPECT_EQ(ListLines(), (Lines{"* SYLEVENT * SORTIEFILE *"}));

    Press(IDC_GETPRODSYL);
    DoubleClickLine(4);
    EXPECT_EQ(ListLines(), (Lines{"* SYLEVENT * SORTIEFILE *"})) << "an empty set: the header alone";
    EXPECT_EQ(dialog.GetCurSel(IDC_LIST), 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DialogFixture, LongTextsAreDrawnCutAndDrilledIntoWhole)
{
    // Two texts of a megabyte in one syllabus line: the id after them is still field 2.
    server.Sql("UPDATE product_syllabi SET name = 'Private Pilot ' || replace(hex(zeroblob(524288)), '0', 'n'), "
               "version = replace(hex(zeroblob(524288)), '0', 'v') || ' end' WHERE sylid = 12");
    Press(IDC_GETPRODSYL);
    const std::string line = dialog.GetItemString(IDC_LIST, 1);
    // 14 for "Private Pilot ", 1048576 "n"s from the 524288 zero bytes written as hex, 3 for " |
    // ", 1048576 "v"s, 4 for " end", 3 for " | " and 2 for "12".
    EXPECT_EQ(line.size(), 14 + 1048576 + 3 + 1048576 + 4 + 3 + 2) << "the list keeps the whole line";
    EXPECT_EQ(line.substr(line.size() - 12), "vvv end | 12");

    auto* list = dialog.ItemAs<QListWidget>(IDC_LIST);
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    // The delegate's size hint for row 1 measures the text it lays out for that row, not the
    // stored line.
    const QSize drawn = list->itemDelegate()->sizeHint(option, list->model()->index(1, 0));
    EXPECT_GT(drawn.width(), list->width()) << "the cut line still fills the list";
    // The bound of 20 list widths is far below what two megabytes of characters would take, so
    // this holds only if the delegate cuts the line.
    EXPECT_LT(drawn.width(), 20 * list->width()) << "what is laid out is cut to the list's width";
    if (const auto dir = platform::testing::ScreenshotDir()) {
        EXPECT_TRUE(dialog.SaveImage((*dir / "rostrel-long-texts.png").string()));
    }

    // The drill-down reads the whole stored line, so field 2 is still "12" after both long texts.
    DoubleClickLine(1);
    EXPECT_EQ(dialog.m_bstrSelected.Utf8(), "12");
    EXPECT_EQ(ListLines(), (Lines{"* SYLEVENT * SORTIEFILE *", "Basic handling | ppl\\handling.srt",
                                  "Steep turns | ppl\\turns.srt"}));
    EXPECT_TRUE(prompts.messages.empty());
}

// CutLine keeps a line of at most `characters` UTF-16 units as it is. A longer line keeps its
// first `characters` units and gains an ellipsis: "one too many", 12 units cut at 11, becomes "one
// too man" plus the ellipsis.
TEST(ListLines, AreCutAfterTheCharactersALineCanShow)
{
    struct Case {
        QString line;
        qsizetype characters;
        QString shown;
    };
    const QString plane1 = QString::fromUtf16(u"ab\U0001F6E9c"); // a, b, a surrogate pair, c
    // plane1 is five units long. Cut at 3, the third unit is a high surrogate, so the cut moves
    // back to two units. Cut at 4, the pair fits and "c" gives way to the ellipsis.
    const Case cases[] = {
        {"short", 10, "short"},
        {"exactly", 7, "exactly"},
        {"one too many", 11, "one too man\u2026"},
        {"", 0, ""},
        {"x", 0, "\u2026"},
        {plane1, 3, "ab\u2026"}, // the pair is not split
        {plane1, 4, QString::fromUtf16(u"ab\U0001F6E9\u2026")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutLine(c.line, c.characters), c.shown) << c.line.toStdString() << " / " << c.characters;
}

TEST_F(DialogFixture, ErrorsAreReportedAndTheListKeepsWhatItHeld)
{
    struct Case {
        const char* name;
        const char* step;
        std::uint32_t hr;
        const char* source;
        const char* description;
        std::string text;
        BoxStyle box;
    };
    // Two codes get fixed texts in the dialog's own box. Every other failure is written in the
    // application's box as a tab, the code's eight hex digits, its system message, the source and
    // the description. A missing record set is reported as 80004003, and so is a failed
    // QueryInterface with 80004002. A failure at Run shows an empty source and description even
    // though the fault sets them.
    const Case cases[] = {
        {"connection", "GetOrganizations", 0x80040E14u, "Tarrowdel", "Login failed", "Database connection failed", kDialogBox},
        {"no records", "GetOrganizations", 0x800A0BCDu, nullptr, nullptr, "No records found", kDialogBox},
        {"generic", "GetOrganizations", 0x80004005u, "Tarrowdel", "Disk on fire",
         "\tCode = 80004005 ErrMsg: Unspecified error Source: Tarrowdel Description: Disk on fire", kApplicationBox},
        {"dispatch", "GetOrganizations", 0x80040300u, nullptr, nullptr,
         "\tCode = 80040300 ErrMsg: IDispatch error #256 Source:  Description: ", kApplicationBox},
        {"system error", "GetOrganizations", 0x80070002u, "Tarrowdel", "No database file",
         "\tCode = 80070002 ErrMsg: The system cannot find the file specified. Source: Tarrowdel Description: No database file",
         kApplicationBox},
        {"unknown", "GetOrganizations", 0x80050001u, "S", "D", "\tCode = 80050001 ErrMsg: Unknown error 0x80050001 Source: S Description: D",
         kApplicationBox},
        {"no record set", "GetOrganizations", 0u, nullptr, nullptr,
         "\tCode = 80004003 ErrMsg: Invalid pointer Source:  Description: ", kApplicationBox},
        {"class object", "DllGetClassObject", 0x80040111u, nullptr, nullptr,
         "\tCode = 80040111 ErrMsg: ClassFactory cannot supply requested class Source:  Description: ", kApplicationBox},
        {"running", "Run", 0x80004005u, "Tarrowdel", "not now",
         "\tCode = 80004005 ErrMsg: Unspecified error Source:  Description: ", kApplicationBox},
        {"no interface", "QueryInterface", 0x80004002u, nullptr, nullptr,
         "\tCode = 80004003 ErrMsg: Invalid pointer Source:  Description: ", kApplicationBox},
        {"record set", "EOF", 0x80004005u, "Tarrowdel.Recordset", "Cursor lost",
         "\tCode = 80004005 ErrMsg: Unspecified error Source: Tarrowdel.Recordset Description: Cursor lost", kApplicationBox},
    };
    for (const Case& c : cases) {
        // Filling the list with product syllabi first gives the failed query lines to keep and a
        // mode to drop to plain.
        Press(IDC_GETPRODSYL);
        const Lines before = ListLines();
        server.Fault(c.step, c.hr, c.source, c.description);
        Press(IDC_GETORGANIZATIONS);
        EXPECT_EQ(TakeBox(), std::make_pair(c.text, c.box.caption)) << c.name;
        EXPECT_EQ(boxIcon, c.box.icon) << c.name;
        EXPECT_EQ(dialog.m_nListMode, kListPlain) << c.name;
        EXPECT_EQ(ListLines(), before) << c.name;
        // Row 1 is a syllabus line; in plain mode, double-clicking it must change nothing.
        DoubleClickLine(1);
        EXPECT_EQ(ListLines(), before) << c.name << ": a double-click after a failure runs nothing";
        // Faults are cleared so that the next case's product-syllabi query succeeds.
        server.ClearFaults();
    }
}

TEST_F(DialogFixture, AFailureWithinTheRecordsKeepsTheLinesAddedSoFar)
{
    // Only the header and the first two organisations reach the list before the failure, and they
    // stay there while the error box shows.
    server.Fault("Collect", 0x80004005u, "Tarrowdel.Recordset", "Connection lost", 2);
    Press(IDC_GETORGANIZATIONS);
    EXPECT_EQ(ListLines(), (Lines{"* TRAININGORG *", "  H\xC3\xB8gfjell Aero  ", "North | South Academy"}));
    EXPECT_EQ(TakeBox().first,
              "\tCode = 80004005 ErrMsg: Unspecified error Source: Tarrowdel.Recordset Description: Connection lost");
    EXPECT_EQ(dialog.m_nListMode, kListPlain);
}

TEST_F(DialogFixture, AMissingServerIsReported)
{
    // A user class registry in the server's folder points the class at a module that does not
    // exist, so creating the server fails with 8007007e.
    std::filesystem::create_directories(server.Folder().File("user"));
    std::ofstream(server.Folder().File("user/comclasses.ini"))
        << "[{083D6990-541C-11D4-8C56-00B0D04C9CE3}]\nInprocServer32=NoSuchServer.dll\n";
    Press(IDC_GETSCHEDEVENTS);
    EXPECT_EQ(TakeBox().first, "\tCode = 8007007e ErrMsg: The specified module could not be found. Source:  Description: ");
    Press(IDC_SERVERABOUT);
    // The about command reports only the code, in the dialog's box, with a trailing blank.
    EXPECT_EQ(TakeBox(), std::make_pair(std::string("Error: 0x8007007e "), kDialogBox.caption));
    EXPECT_EQ(boxIcon, kDialogBox.icon);
}

TEST_F(DialogFixture, InstructorCheckSaysWhetherTheUserIsAnInstructor)
{
    Press(IDC_GETORGANIZATIONS);
    const Lines before = ListLines();
    // UserNameText of the current user gives the name the box is expected to show.
    const std::string user = UserNameText(platform::CurrentUserName());
    struct Case {
        int answer;
        std::string text;
    };
    // Any non-zero answer, -1 included, is reported as an instructor; only 0 is not.
    for (const Case& c : {Case{1, "Logged in user(" + user + ") is an instructor."},
                          Case{0, "Logged in user(" + user + ") is not an instructor."},
                          Case{-1, "Logged in user(" + user + ") is an instructor."}}) {
        server.Sql("UPDATE instructors SET answer = " + std::to_string(c.answer));
        Press(IDC_ISINSTRUCTOR);
        EXPECT_EQ(TakeBox(), std::make_pair(c.text, kApplicationBox.caption)) << c.answer;
        EXPECT_EQ(boxIcon, kApplicationBox.icon) << c.answer;
        // The check sets its own mode but leaves the organisation lines in the list.
        EXPECT_EQ(dialog.m_nListMode, kListInstructorCheck);
        EXPECT_EQ(ListLines(), before);
    }
    DoubleClickLine(1);
    EXPECT_EQ(ListLines(), before) << "mode 4 runs nothing";

    server.Fault("IsInstructor", 0x80040E14u, "Tarrowdel", "gone");
    // A failed check uses the same fixed text as a failed query and drops the mode to plain.
    Press(IDC_ISINSTRUCTOR);
    EXPECT_EQ(TakeBox().first, "Database connection failed");
    EXPECT_EQ(dialog.m_nListMode, kListPlain);
}

TEST(UserName, AnUnreadableOrOverlongNameShowsAFixedText)
{
    // A name of up to 49 bytes is shown as it is. A name of 50 or more, no name, or an empty name
    // shows the fixed text.
    EXPECT_EQ(UserNameText(std::string("okafor")), "okafor");
    EXPECT_EQ(UserNameText(std::string(49, 'u')), std::string(49, 'u'));
    EXPECT_EQ(UserNameText(std::string(50, 'u')), "unknown user");
    EXPECT_EQ(UserNameText(std::nullopt), "unknown user");
    EXPECT_EQ(UserNameText(std::string()), "unknown user");
}

TEST_F(DialogFixture, ServerAboutShowsTheServersBoxOrTheErrorCode)
{
    Press(IDC_GETORGANIZATIONS);
    const Lines before = ListLines();
    Press(IDC_SERVERABOUT);
    // A working about call shows the server's own box, captioned with the server's name.
    EXPECT_EQ(TakeBox().second, "About Tarrowdel");

    server.Fault("About", 0x80004005u, "Tarrowdel", "no box");
    Press(IDC_SERVERABOUT);
    // Unlike a failed query, a failed about call leaves the mode and the list as they were.
    EXPECT_EQ(TakeBox(), std::make_pair(std::string("Error: 0x80004005 "), kDialogBox.caption));
    EXPECT_EQ(boxIcon, kDialogBox.icon);
    EXPECT_EQ(dialog.m_nListMode, kListOrganisations) << "the mode is kept";
    EXPECT_EQ(ListLines(), before);
}

TEST_F(DialogFixture, ClearListEmptiesTheListAndEndsTheDrillDown)
{
    Press(IDC_GETORGANIZATIONS);
    Press(IDC_CLEARLIST);
    EXPECT_EQ(dialog.GetCount(IDC_LIST), 0);
    EXPECT_EQ(dialog.m_nListMode, kListPlain);
}

TEST_F(DialogFixture, TheAboutItemIsInTheContextMenuOnlyWhenItsStringIsSet)
{
    // Exactly one action, the about item, is put on the dialog's widget, and it is shown through
    // the actions context-menu policy.
    const QList<QAction*> actions = dialog.Widget()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), "&About Rostrel...");
    EXPECT_EQ(dialog.Widget()->contextMenuPolicy(), Qt::ActionsContextMenu);

    // The item opens the About box; grab it, then close it.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == "About Rostrel") {
                if (const auto dir = platform::testing::ScreenshotDir())
                    window->grab().save(QString::fromStdString((*dir / "rostrel-about.png").string()));
                QTest::keyClick(window, Qt::Key_Escape);
            }
        }
    });
    actions[0]->trigger();

    // With IDS_ABOUTBOX empty, a dialog created afterwards adds no action. RegisterStrings then
    // restores the strings for the tests that follow.
    platform::ui::SetResourceString(IDS_ABOUTBOX, "");
    CRostrelDlg plain;
    ASSERT_TRUE(plain.Create(static_cast<platform::ui::Window*>(nullptr)));
    EXPECT_TRUE(plain.Widget()->actions().isEmpty());
    RegisterStrings();
}

TEST(RostrelApp, RunsTheDialogAsTheMainWindowUntilItCloses)
{
    testsupport::QtApp();
    RegisterStrings();
    std::string caption;
    bool wasMain = false;
    CRostrelApp app;
    // The callback runs while the dialog is shown, records whether it is the main window and
    // closes it with Cancel. InitInstance then returns false and no main window is left.
    EXPECT_FALSE(app.InitInstance([&](CRostrelDlg& dialog) {
        caption = dialog.GetWindowText();
        wasMain = platform::ui::MainWindow() == &dialog;
        dialog.SendCommand(platform::ui::kIdCancel);
    }));
    EXPECT_EQ(caption, "Rostrel for Tarrowdel.dll");
    EXPECT_TRUE(wasMain);
    EXPECT_EQ(platform::ui::MainWindow(), nullptr);
}

// A user's class registry that is not a file may name another server: the registry beside the
// program does not stand in for it. Once a run the client says which registry file cannot be
// read; each command reports the class as one that is not registered.
TEST(RostrelApp, AUserClassRegistryThatIsNotAFileIsSaidAndNoOtherServerIsCreated)
{
    testsupport::QtApp();
    RegisterStrings();
    trainingrecords::testing::StandinServer server;
    platform::ScriptedPromptSink prompts;
    const std::string registry = server.Folder().File("user/comclasses.ini");
    std::filesystem::create_directories(server.Folder().File("user"));
    bool first = true;
    // ForEachNotRegularFile puts each kind of non-regular file at the registry path in turn and
    // calls back with a description of it.
    platform::testing::ForEachNotRegularFile(registry, [&](const char* what) {
        SCOPED_TRACE(what);
        Lines lines;
        prompts.messages.clear();
        CRostrelApp app;
        app.InitInstance([&](CRostrelDlg& dialog) {
            dialog.SendCommand(IDC_GETORGANIZATIONS);
            for (int i = 0; i < dialog.GetCount(IDC_LIST); ++i)
                lines.push_back(dialog.GetItemString(IDC_LIST, i));
            dialog.SendCommand(platform::ui::kIdCancel);
        });
        EXPECT_TRUE(lines.empty());
        // Only the first app in this process adds the box naming the unreadable registry; every
        // app then shows one class error.
        ASSERT_EQ(prompts.messages.size(), first ? 2u : 1u);
        if (first) {
            EXPECT_NE(prompts.messages[0].text.find("'" + registry + "' cannot be read"), std::string::npos);
        }
        // rfind at position 0 tests that the text starts with the code 80040154.
        EXPECT_EQ(prompts.messages.back().text.rfind("\tCode = 80040154 ", 0), 0u) << prompts.messages.back().text;
        // No server object was created from another registry.
        EXPECT_EQ(server.LiveObjects(), 0);
        first = false;
    });
}

} // namespace
