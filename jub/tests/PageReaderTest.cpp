/*
 * Tests LoadPageFile by loading small page files, written on the spot or taken from the sample
 * folder, into one CPanelPage. They then inspect its title and widgets and the global
 * g_commsCache. Reset runs before and after each test: it empties the widgets, sets the title to
 * the marker "previous" and clears the cache. That way a test can tell whether a load touched the
 * page at all, and registrations from one test cannot leak into the next. Page, Watched and
 * TargetType are helpers that write a file or query the cache.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "jub/CommsValueCache.h"
#include "jub/PageReader.h"
#include "platform/testing/NotRegularFiles.h"

namespace {

// Folder of the sample pages, from the JUB_SAMPLES_DIR macro; the sample test needs MainPage.xml,
// Engine.xml and Radio.xml there.
const std::string kSamples = JUB_SAMPLES_DIR;

class PageReader : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // The cache is global, so it is cleared here as well as the page's own fields.
    void Reset()
    {
        m_page.g_widgets.clear();
        m_page.g_strPageTitle = "previous";
        g_commsCache.ClearCache();
    }

    // The temporary stream is flushed and closed at the end of the full expression, so the whole
    // text is on disk before the name is returned.
    static std::string Page(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
        return name;
    }

    // True when the cache holds an entry for the name; the value read is ignored.
    static bool Watched(const std::string& name)
    {
        std::string value;
        return g_commsCache.ReadCachedValue(name, value);
    }

    // Returns -1 when the cache has no target type for the name, which the tests read as the name
    // not being registered for writing.
    static long TargetType(const std::string& name)
    {
        long type = -1;
        return g_commsCache.GetTargetType(name, type) ? type : -1;
    }

    CPanelPage m_page;
};

TEST_F(PageReader, FilesThatAreNoPageChangeNothing)
{
    // A missing file, unclosed XML, a different root, a lower-case root and an empty path.
    const std::string files[] = {
        "page-missing.xml",
        Page("page-bad.xml", "<JubPage Title=\"T\"><JubWidget>"),
        Page("page-other-root.xml", "<Page Title=\"T\"><JubWidget><JubText><CommsDisplay Name=\"V\"/></JubText></JubWidget></Page>"),
        Page("page-lower-case.xml", "<jubpage Title=\"T\"><JubWidget/></jubpage>"),
        "",
    };
    // Each must leave the marker title, no widgets, and V unwatched, although two of the files
    // name V.
    const auto unchanged = [&](const std::string& file, const std::string& what) {
        LoadPageFile(file, m_page);
        EXPECT_EQ(m_page.g_strPageTitle, "previous") << what;
        EXPECT_TRUE(m_page.g_widgets.empty()) << what;
        EXPECT_FALSE(Watched("V"));
    };
    for (const auto& file : files)
        unchanged(file, file);
    // The same check is repeated for each kind of entry the helper places at that name, and each
    // is labelled with its description.
    platform::testing::ForEachNotRegularFile("page-entry.xml", [&](const char* what) { unchanged("page-entry.xml", what); });
}

TEST_F(PageReader, TitleAndRowsInFileOrder)
{
    // The comment, the Other element, the stray text and the lower-case jubwidget are all skipped,
    // leaving two rows. Positions keep only the leading whole number: "2e1" gives 2, not 20, and
    // "+7.9" gives 7.
    LoadPageFile(Page("page-rows.xml",
        "<JubPage Title=\"ROWS\">\n  <!-- comment -->\n  <JubWidget/>\n  <Other/>text\n"
        "  <JubWidget><JubText x=\"3abc\" y=\"2e1\" X=\"+7.9\" StaticText=\"A\"/></JubWidget>\n  <jubwidget/>\n</JubPage>"), m_page);
    EXPECT_EQ(m_page.g_strPageTitle, "ROWS");
    ASSERT_EQ(m_page.g_widgets.size(), 2u);
    EXPECT_FALSE(m_page.g_widgets[0]->HasText());
    // A widget without text still renders: the cursor moves to 0;0, an empty reverse-video label
    // is drawn, then three blanks.
    EXPECT_EQ(m_page.g_widgets[0]->RenderWidgetLine(), "\x1b[0;0H\x1b[7;m\x1b[0;m   ");
    const CPanelText& text = m_page.g_widgets[1]->GetText();
    EXPECT_EQ(text.GetPosition(), (std::pair<int, int>(3, 2)));      // leading whole numbers
    EXPECT_EQ(text.GetValuePosition(), (std::pair<int, int>(7, 0))); // absent reads 0, not the default 1

    // The empty page clears the title but keeps the two rows from the earlier load.
    LoadPageFile(Page("page-empty.xml", "<JubPage/>"), m_page);
    EXPECT_EQ(m_page.g_strPageTitle, "");
    EXPECT_EQ(m_page.g_widgets.size(), 2u); // appended to, never emptied by the reader
}

TEST_F(PageReader, RegistersWhatThePageShowsAndWrites)
{
    LoadPageFile(Page("page-vars.xml",
        "<JubPage Title=\"VARS\">"
        "<JubWidget><JubText Type=\"d\"><CommsDisplay Name=\"FIRST\"/><CommsDisplay Name=\"SECOND[1]\"/></JubText></JubWidget>"
        "<JubWidget><JubText><CommsDisplay/></JubText></JubWidget>"
        "<JubWidget><JubEvent Type=\"Command\"><Command Symbol=\"CMD\" Value=\"5\"/></JubEvent></JubWidget>"
        "<JubWidget><JubEvent Type=\"Command\"><Command Symbol=\"CMD7\" Value=\"5\" Type=\"7\"/></JubEvent></JubWidget>"
        "<JubWidget><JubEvent Type=\"CommsDialog\"><CommsDialogue Symbol=\"DLG\" Title=\"T\" Min=\"1\" Max=\"9\"/></JubEvent></JubWidget>"
        "<JubWidget><JubEvent Type=\"Toggle\"><Toggle Symbol=\"TGL\"/></JubEvent></JubWidget>"
        "<JubWidget><JubEvent Type=\"Select\"><Select Symbol=\"SEL\" Value=\"2\" Modal=\"True\" Type=\"\"/></JubEvent></JubWidget>"
        "</JubPage>"), m_page);
    ASSERT_EQ(m_page.g_widgets.size(), 7u);

    // Both displays are registered; the second is the one shown.
    EXPECT_TRUE(Watched("FIRST"));
    EXPECT_TRUE(Watched("SECOND[1]"));
    EXPECT_EQ(m_page.g_widgets[0]->GetText().GetCommsName(), "SECOND[1]");
    // A display without a name binds the empty name.
    EXPECT_TRUE(Watched(""));
    EXPECT_TRUE(m_page.g_widgets[1]->GetText().HasComms());

    // The default target type is 4 for Command and Toggle and 0 for CommsDialogue. An empty Type
    // also gives 0.
    EXPECT_EQ(TargetType("CMD"), 4);   // Command without Type
    EXPECT_EQ(m_page.g_widgets[2]->GetEvent().GetVariableType(), "4");
    EXPECT_EQ(TargetType("CMD7"), 7);
    EXPECT_EQ(TargetType("DLG"), 0);   // CommsDialogue without Type
    EXPECT_EQ(TargetType("TGL"), 4);
    EXPECT_TRUE(Watched("TGL"));      // a toggle also watches its variable
    EXPECT_EQ(TargetType("SEL"), 0);   // Type present and empty
    // A command only writes, so CMD is a target but is never watched.
    EXPECT_FALSE(Watched("CMD"));

    const CPanelEvent& dialog = m_page.g_widgets[4]->GetEvent();
    EXPECT_TRUE(dialog.IsCommsDialog());
    EXPECT_EQ(dialog.GetSymbol(), "DLG");
    EXPECT_EQ(dialog.GetMaxValue(), 9.0);
    EXPECT_EQ(m_page.g_widgets[5]->GetEvent().GetVariableType(), "4");
    EXPECT_TRUE(m_page.g_widgets[6]->GetEvent().IsModal());
}

TEST_F(PageReader, LaterItemsReplaceEarlierOnesAndActionsShareFields)
{
    // One widget with two texts, and one event holding a command, a toggle and a second command.
    LoadPageFile(Page("page-replace.xml",
        "<JubPage><JubWidget>"
        "<JubText StaticText=\"OLD\"><CommsDisplay Name=\"OLDVAR\"/></JubText>"
        "<JubText StaticText=\"NEW\"/>"
        "<JubEvent ButtonLabel=\"1\" Type=\"Command\" Scope=\"S\" Name=\"N\">"
        "<Command Symbol=\"A\" Value=\"1\"/><Toggle Symbol=\"B\"/><Command Symbol=\"C\" Value=\"3\" Type=\"9\"/>"
        "</JubEvent></JubWidget></JubPage>"), m_page);
    ASSERT_EQ(m_page.g_widgets.size(), 1u);
    const CPanelWidget& w = *m_page.g_widgets[0];
    EXPECT_EQ(w.GetText().GetStaticText(), "NEW");
    EXPECT_FALSE(w.GetText().HasComms());
    EXPECT_TRUE(Watched("OLDVAR")); // stays registered
    // Toggles are read before commands: the last command's fields win.
    EXPECT_EQ(w.GetEvent().GetSymbol(), "C");
    EXPECT_EQ(w.GetEvent().GetValue(), "3");
    EXPECT_EQ(w.GetEvent().GetVariableType(), "9");
    EXPECT_EQ(w.GetEvent().GetScope(), "S");
    EXPECT_EQ(w.GetEvent().GetName(), "N");
    // All three symbols stay registered as targets, even though only C's fields remain on the
    // event.
    for (const char* name : {"A", "B", "C"})
        EXPECT_NE(TargetType(name), -1) << name;
}

TEST_F(PageReader, SamplePagesRenderAndFormat)
{
    LoadPageFile(kSamples + "/MainPage.xml", m_page);
    EXPECT_EQ(m_page.g_strPageTitle, "INSTRUCTOR PANEL");
    ASSERT_EQ(m_page.g_widgets.size(), 5u);
    EXPECT_EQ(m_page.g_widgets[0]->RenderWidgetLine(), "\x1b[3;1H\x1b[7;m1\x1b[0;m-> ENGINE");
    EXPECT_EQ(m_page.g_widgets[2]->RenderWidgetLine(), "\x1b[6;1H\x1b[7;mF1\x1b[0;m + FREEZE");
    EXPECT_EQ(m_page.g_widgets[2]->GetText().FormatValue("1"), " ON");
    EXPECT_EQ(m_page.g_widgets[4]->GetText().FormatValue("3725"), "  3725");

    // The reader appends to the page, so it is reset before each sample load to keep the widget
    // indexes from 0.
    Reset();
    LoadPageFile(kSamples + "/Engine.xml", m_page);
    ASSERT_EQ(m_page.g_widgets.size(), 6u);
    EXPECT_EQ(m_page.g_widgets[1]->GetText().FormatValue("612.46"), " 612.5");
    EXPECT_EQ(m_page.g_widgets[4]->GetText().FormatValue("2"), "RUN");
    EXPECT_TRUE(Watched("FuelFlow[2]"));

    Reset();
    LoadPageFile(kSamples + "/Radio.xml", m_page);
    ASSERT_EQ(m_page.g_widgets.size(), 5u);
    EXPECT_EQ(m_page.g_widgets[0]->GetText().FormatValue("121.5"), "121.500");
    EXPECT_EQ(m_page.g_widgets[1]->GetText().FormatValue("7"), "0007");
    EXPECT_EQ(m_page.g_widgets[0]->GetEvent().GetDialogLines(),
              (std::list<std::string>{"COM1 FREQUENCY", "    Min:118.000       Max:136.975"}));
    EXPECT_EQ(TargetType("Com1Frequency"), 7);
}

} // namespace
