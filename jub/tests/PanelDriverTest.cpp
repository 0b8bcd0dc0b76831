// The panel driver's steps and protocol, and the component's configuration, linked in directly.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "PanelFixture.h"
#include "framework/SimulationStore.h"
#include "jub/CommsValueCache.h"
#include "jub/ControlPanelComponent.h"
#include "jub/PanelProtocol.h"
#include "jub/PanelSetupPage.h"
#include "platform/testing/NotRegularFiles.h"

namespace {

using framework::Scope;

// Each case pairs a title length with the blanks expected before it. Below 32 the numbers fit (32
// - length) / 2 rounded down, so 6 gives 13 and 31 gives 0. At 32 and beyond the count stays 0
// rather than going negative or wrapping round as an unsigned size.
TEST(PanelProtocol, TitleIsCentredWithoutUnderflow)
{
    struct Case {
        std::size_t length;
        std::size_t blanks;
    } cases[] = {{0, 16}, {6, 13}, {29, 1}, {30, 1}, {31, 0}, {32, 0}, {40, 0}};
    for (const auto& c : cases) {
        std::string title(c.length, 'T');
        // The expected line is the ESC [E command, then the blanks, the title and CR LF. The
        // length is streamed so that a failing case can be told apart.
        EXPECT_EQ(panel::TitleLine(title), "\x1b[E" + std::string(c.blanks, ' ') + title + "\r\n") << c.length;
    }    // Characters count, not bytes: "ENG 12°" in UTF-8 is 7 characters on the panel.
    // Seven characters on the panel give (32 - 7) / 2 = 12 blanks before the title.
    const std::string degrees = "ENG 12\xC2\xB0";
    EXPECT_EQ(panel::TitleLine(degrees), "\x1b[E" + std::string(12, ' ') + degrees + "\r\n");
}

// Row 16 carries the end-of-page, entry and idle cursors. The 4t command follows the entry cursor,
// and 5t follows the idle cursor and the end of page.
TEST(PanelProtocol, FixedOutputs)
{
    EXPECT_EQ(panel::EndOfPage(), "\x1b[16;10f\x1b[5t");
    // Row and column go into the string as given, a negative column included, with the text right
    // after the f.
    EXPECT_EQ(panel::ValueOutput(3, -2, "42"), "\x1b[3;-2f42");
    EXPECT_EQ(panel::EntryCursor(14), "\x1b[16;14f\x1b[4t");
    EXPECT_EQ(panel::IdleCursor(), "\x1b[16;0f\x1b[5t");
    EXPECT_EQ(panel::DialogStart(), "\x1b[14;0H\x1b[J");
    EXPECT_EQ(panel::DialogLine(0, "A"), "\x1b[14;3HA");
    EXPECT_EQ(panel::DialogLine(1, "B"), "\x1b[15;3HB");
    EXPECT_EQ(panel::DialogLine(2, "C"), "\x1b[16;3H\x1b[4tC");
    EXPECT_EQ(panel::DialogLine(3, "D"), "D");
    // The entry line sits at row 16, column 0, with ten blanks and a '>' before the entry text.
    EXPECT_EQ(panel::EntryLine("12"), "\x1b[16;0H\x1b[4t          >12");
}

// The anchor is the value column X. In these cases 'a', 'h', 'f' and a 'd' with a Width start the
// value its character count to the left, so "  ON" at 30 starts at 26. 's' starts one column
// further right, so "ABC" starts at 30 - 3 + 1 = 28. A 'd' without a Width, other letters and an
// empty Type stay at the anchor.
TEST(PanelProtocol, ValueColumnByTypeLetter)
{
    struct Case {
        const char* type;
        const char* width;
        const char* precision;
        int anchor;
        std::string value;
        int column;
    } cases[] = {
        {"a", "", "4", 30, "  ON", 26},
        {"h", "", "", 30, "CRANK", 25},
        {"d", "5", "", 30, "   42", 25},
        {"d", "", "", 30, "42", 30},
        {"f", "6", "2", 30, "  3.14", 24},     // shorter than 6 + 2 + 1
        {"f", "6", "2", 30, "123456.00", 21}, // as long as 6 + 2 + 1
        {"s", "", "", 30, "ABC", 28},
        {"x", "", "", 30, "ABC", 30},
        {"", "", "", 30, "ABC", 30},
        {"s", "", "", 2, "ABCDE", -2}, // sent as computed
        {"s", "", "", 30, "12\xC2\xB0", 28}, // characters count, not bytes
        {"a", "", "", 30, "\xC2\xB0" "C", 28},
    };
    // With anchor 2 and "ABCDE" the 's' rule gives 2 - 5 + 1 = -2, which is expected as it stands,
    // not clamped.
    for (const auto& c : cases) {
        // Only the third argument (the value column) and the type, width and precision matter
        // here. Row 1 and an empty label fill the rest.
        CPanelText item(1, 1, c.anchor, 1, "", c.type, c.width, c.precision);
        EXPECT_EQ(panel::ValueColumn(item, c.value), c.column) << c.type << " " << c.value;
    }
}

// For rates 1 to 10 the period is 1000 / rate in whole milliseconds, so 3 gives 333. Rates 0, 11
// and -4 all give 200 ms.
TEST(PanelDriver, CyclePeriodFromRefreshRate)
{
    struct Case {
        int rate, period;
    } cases[] = {{1, 1000}, {3, 333}, {4, 250}, {10, 100}, {0, 200}, {11, 200}, {-4, 200}};
    for (const auto& c : cases)
        EXPECT_EQ(CyclePeriodMs(c.rate), c.period) << c.rate;
}

// Fifteen names in all. The digits are named by their own characters, codes 0x11 and 0x15 are
// named F1 and F5, and 0x16 has no name.
TEST(PanelDriver, KeyMap)
{
    CPanelDriver driver;
    auto& keyNames = driver.State().g_keyNames;
    // The size is checked before the [] lookups below, because on a standard map those would add
    // any key they miss. The absent code uses count for the same reason.
    EXPECT_EQ(keyNames.size(), 15u);
    EXPECT_EQ(keyNames['0'], "0");
    EXPECT_EQ(keyNames['9'], "9");
    EXPECT_EQ(keyNames[0x11], "F1");
    EXPECT_EQ(keyNames[0x15], "F5");
    EXPECT_EQ(keyNames.count(0x16), 0u);
}

// The entry step on its own: no port, no page (a page change finds nothing and draws nothing).
class EntryStepTest : public ::testing::Test {
protected:
    // No port and no page are set up. The state is given directly as an open dialog on Target that
    // accepts 0 to 100, which the range cases in StoringAndLeaving rely on.
    void SetUp() override
    {
        framework::ResetVariables();
        framework::DefineVariable(Scope::Simulation, "Target", 4);
        m_driver = std::make_unique<CPanelDriver>();
        m_state = &m_driver->State();
        m_state->g_strDialogSymbol = "Target";
        m_state->g_dEntryMin = 0;
        m_state->g_dEntryMax = 100;
        m_state->g_bEntryActive = true;
    }
    // The driver is destroyed before the variables are cleared, so neither outlives the test.
    void TearDown() override
    {
        m_driver.reset();
        framework::ResetVariables();
    }
    // Feeds the keys one EntryStep call at a time. The entry and cursor that each key leaves are
    // what the next key sees.
    void Type(const std::string& keys)
    {
        for (char key : keys)
            EntryStep(*m_state, key);
    }
    std::unique_ptr<CPanelDriver> m_driver;
    CPanelState* m_state = nullptr;
};

// In "12<34", the keys 1 and 2 are appended and the cursor follows to 2. Then < moves it to 1, and
// 3 and 4 go in at index 1 while it stays there, giving 1432 with cursor 1.
TEST_F(EntryStepTest, Editing)
{
    struct Case {
        std::string entry;
        int cursor;
        std::string keys;
        std::string expectEntry;
        int expectCursor;
    } cases[] = {
        {"", 0, "12<34", "1432", 1},
        {"12", 1, "X", "1.2", 3},
        {"12", 2, "X", "12.", 3},
        {"", 0, "F", "-", 1},
        {"", 0, "H5", "-5", 2},
        {"7", 1, "F", "7", 1},
        {"123", 3, " ", "12", 2},
        {"123", 1, " ", "23", 0},
        {"12", 2, ">>  ", "", 2},       // past the end each delete takes the last character
        {"", 0, " ", "", 0},            // nothing to delete
        {"", 2, "  ", "", 0},           // a cursor past an empty entry deletes nothing
        {"12", 0, "<D", "12", 0},
        {"", 0, ">E", "", 0},
        {"12", 2, ">9", "129", 3},      // past the end: appended, the cursor follows
    };
    // X puts a '.' at the cursor and leaves the cursor at the end: 3 in both of its cases. F and H
    // give '-' on an empty entry, while F on "7" changes nothing. A space deletes the character
    // before the cursor, so "123" with cursor 1 loses its 1 and the cursor goes to 0.
    for (const auto& c : cases) {
        // Each case sets entry and cursor itself, since the previous case's keys have changed
        // both.
        m_state->g_strEntry = c.entry;
        m_state->g_nCursor = c.cursor;
        Type(c.keys);
        EXPECT_EQ(m_state->g_strEntry, c.expectEntry) << c.entry << " + " << c.keys;
        EXPECT_EQ(m_state->g_nCursor, c.expectCursor) << c.entry << " + " << c.keys;
        // None of the editing keys closes the dialog.
        EXPECT_TRUE(m_state->g_bEntryActive);
    }
}

// Enter with the cursor at 0 writes nothing. "100" equals the maximum and is written, while 142
// and -1 fall outside 0 to 100 and are dropped. The '"' and Y keys store and keep the dialog open;
// Esc and Z close it without a write. Every case leaves the entry empty with the cursor at 0.
TEST_F(EntryStepTest, StoringAndLeaving)
{
    struct Case {
        std::string entry;
        int cursor;
        char key;
        bool written;
        bool stillActive;
    } cases[] = {
        {"42", 2, '\r', true, false},
        {"42", 0, '\r', false, false}, // cursor at 0: nothing written, the dialog closes
        {"142", 3, '\r', false, false}, // above the range
        {"-1", 2, '\r', false, false},  // below it
        {"100", 3, '"', true, true},    // store and stay
        {"7", 1, 'Y', true, true},
        {"7", 1, '\x1b', false, false},
        {"7", 1, 'Z', false, false},
    };
    for (const auto& c : cases) {
        // The journal and the dialog fields are reset for each case, because an earlier case may
        // have written or closed the dialog.
        framework::ClearWriteJournal();
        m_state->g_bEntryActive = true;
        m_state->g_strDialogSymbol = "Target";
        m_state->g_strEntry = c.entry;
        m_state->g_nCursor = c.cursor;
        EntryStep(*m_state, c.key);
        auto journal = framework::WriteJournal();
        EXPECT_EQ(!journal.empty(), c.written) << c.entry << " " << int(c.key);
        // The empty check keeps front() off an empty journal when the expectation on the count has
        // already failed.
        if (c.written && !journal.empty()) {
            // The stored value is the entry text exactly as typed.
            EXPECT_EQ(journal.front().value, c.entry);
        }
        EXPECT_EQ(m_state->g_bEntryActive, c.stillActive) << c.entry << " " << int(c.key);
        EXPECT_EQ(m_state->g_strEntry, "");
        EXPECT_EQ(m_state->g_nCursor, 0);
    }
}

// ---- the component, linked in ----------------------------------------------------------

class TestComponent : public CControlPanelComponent {
public:
    using CControlPanelComponent::CControlPanelComponent;
    using CControlPanelComponent::InitializeComponentConfig;
};

class ComponentConfigTest : public jubtest::PanelTest {};

// A value with an embedded NUL reads back only up to the NUL. A number written as a number reads
// back as its decimal text, and a missing name gives an empty string.
TEST_F(ComponentConfigTest, ReadRegistryStringIsBoundedAndTypeFree)
{
    platform::SettingsKey key(platform::SettingsHive::LocalMachine, "Software\\Veltraco\\OrxSuite\\Reads");
    ASSERT_TRUE(key.WriteString("Text", "COM2"));
    // The explicit length 9 keeps the NUL and the bytes after it, which a plain string literal
    // would cut off.
    ASSERT_TRUE(key.WriteString("WithNul", std::string("COM2\0junk", 9)));
    ASSERT_TRUE(key.WriteNumber("Number", 10));
    // The component is given a name, but each read below uses the key passed to the call.
    TestComponent component("Reads");
    EXPECT_EQ(component.ReadRegistryString(key, "Text"), "COM2");
    EXPECT_EQ(component.ReadRegistryString(key, "WithNul"), "COM2");
    EXPECT_EQ(component.ReadRegistryString(key, "Number"), "10");
    EXPECT_EQ(component.ReadRegistryString(key, "Absent"), "");
}

// Whether the folder is given with a trailing backslash or without, the stored page path ends in
// exactly one.
TEST_F(ComponentConfigTest, LocatePageFileAddsOneBackslash)
{
    const std::string folder = m_pages.string();
    CPanelState state;
    for (const std::string& path : {folder, folder + "\\"}) {
        EXPECT_TRUE(LocatePageFile(state, path, "Main.xml")) << path;
        EXPECT_EQ(state.g_strPagePath, folder + "\\");
        EXPECT_EQ(state.g_strCurrentPage, "Main.xml");
    }
    // After the loop the path held the folder plus a backslash. A failed call leaves it holding
    // the folder exactly as passed, with nothing added.
    EXPECT_FALSE(LocatePageFile(state, folder, "Missing.xml"));
    EXPECT_EQ(state.g_strPagePath, folder); // unchanged path when the page does not open
    EXPECT_FALSE(LocatePageFile(state, folder, ""));
    // A non-regular file is placed at Entry.xml for each kind the helper makes, with its
    // description passed to the callback. Locating the page must fail for every one.
    platform::testing::ForEachNotRegularFile((m_pages / "Entry.xml").string(), [&](const char* what) {
        EXPECT_FALSE(LocatePageFile(state, folder, "Entry.xml")) << what;
    });
}

TEST_F(ComponentConfigTest, DeletingARunningComponentStopsIt)
{
    Configure();
    // The thread set is taken before the component exists, so the last check can tell when every
    // thread the component started has ended.
    const std::set<pid_t> before = jubtest::ThreadIds();
    auto component = std::make_unique<TestComponent>(jubtest::kConfigKey);
    component->InitializeComponentConfig();
    ASSERT_TRUE(component->IsRunning());
    // The first configuration counts as running once the main page's centred title row is drawn
    // and the page is complete.
    ASSERT_TRUE(WaitForPage("MAIN"));

    // A second configuration stops the first panel (which holds the line alone) and starts again.
    component->InitializeComponentConfig();
    ASSERT_TRUE(component->IsRunning());
    // Configuring again leaves one update callback registered, not two.
    EXPECT_EQ(framework::UpdateCallbacks().size(), 1u);

    component.reset(); // no stop first
    EXPECT_EQ(framework::UpdateCallbacks().size(), 1u); // the framework keeps it; it is harmless now
    // m_lineBefore is the cooked 38400 baud line recorded in SetUp. A match shows that the line
    // was put back as the component found it, even though no stop came first.
    EXPECT_EQ(jubtest::ReadLineSettings(m_panel->TerminalDescriptor()), m_lineBefore);
    EXPECT_TRUE(jubtest::WaitUntilOnlyThreads(before)) << "the workers have ended";
}

// The key step on its own, linked in: pages from the fixture's folder, no port.
class KeyStepTest : public jubtest::PanelTest {};

// Key 1 matches three commands and two page links on Two.xml. The commands write 1 and 2 in page
// order, and the command on key 2 is skipped. Of the two links, only the later one, to Main.xml,
// is followed.
TEST_F(KeyStepTest, AKeyRunsAllItsEventsInPageOrderThenChangesPageOnce)
{
    WritePage("Two.xml", R"(<JubPage Title="TWO">
  <JubWidget><JubEvent ButtonLabel="1" Type="Command"><Command Symbol="Reset" Value="1"/></JubEvent></JubWidget>
  <JubWidget><JubEvent ButtonLabel="1" Type="PageLink" Name="Values.xml"/></JubWidget>
  <JubWidget><JubEvent ButtonLabel="2" Type="Command"><Command Symbol="Reset" Value="9"/></JubEvent></JubWidget>
  <JubWidget><JubEvent ButtonLabel="1" Type="Command"><Command Symbol="Reset" Value="2"/></JubEvent></JubWidget>
  <JubWidget><JubEvent ButtonLabel="1" Type="PageLink" Name="Main.xml"/></JubWidget>
</JubPage>)");
    CPanelDriver driver;
    CPanelState& state = driver.State();
    // Locating the file sets the page folder and the current page in the state before the page is
    // shown.
    ASSERT_TRUE(LocatePageFile(state, m_pages.string(), "Two.xml"));
    ShowPage(state, "Two.xml");
    // The journal is cleared after the page is shown, so only the key's writes are counted.
    framework::ClearWriteJournal();

    KeyStep(state, '1');
    auto journal = framework::WriteJournal();
    // ASSERT stops the test here, so the indexed reads below stay in range.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].value, "1");
    EXPECT_EQ(journal[1].value, "2");
    // One page change, to the link set last: the page before is still the one the key was on.
    EXPECT_EQ(state.g_strCurrentPage, "Main.xml");
    EXPECT_EQ(state.g_strPreviousPage, "Two.xml");
    // The title comes from Main.xml, which shows that the linked page was read.
    EXPECT_EQ(state.g_strPageTitle, "MAIN");
}

TEST(PanelSetupPage, MovesNoData)
{
    // The page that CreateSetupPage returns is owned, and freed at scope end, by the unique_ptr.
    std::unique_ptr<CBasePage> page(CreateSetupPage());
    EXPECT_EQ(page->DialogId(), 4500u);
    EXPECT_STREQ(page->GetRuntimeClass()->m_lpszClassName, "CPanelSetupPage");
    EXPECT_STREQ(CPanelSetupPage::Title(), "JUB Hardware Parameters");
    EXPECT_STREQ(CPanelSetupPage::Caption(), "JUB Setup");
    // ASSERT stops the test here, so the index 4 below stays in range.
    ASSERT_EQ(CPanelSetupPage::RadioGroups().size(), 5u);
    EXPECT_STREQ(CPanelSetupPage::RadioGroups()[4].caption, "Baud Rate:");
}

} // namespace
