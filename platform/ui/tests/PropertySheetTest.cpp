// Property sheets: pages made when first shown, refused leave, OK to every made page.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "platform/ui/testing/QtTestApp.h"
#include "platform/Prompt.h"
#include "platform/ui/PropertySheet.h"

namespace {

using namespace platform::ui;

// A page with one edit control that DoDataExchange binds to value. It logs "init" and "ok" with
// its title, so tests can see which pages were made and which were confirmed.
class Page : public PropertyPage {
public:
    Page(std::string title, std::vector<std::string>& log)
        : PropertyPage({300, title, 120, 60, true, {{1100, ControlKind::Edit, "", 5, 5, 60, 12}}}),
          m_title(std::move(title)), m_log(log)
    {
    }
    int value = 1;

protected:
    bool OnInitDialog() override
    {
        m_log.push_back("init " + m_title);
        return PropertyPage::OnInitDialog();
    }
    void DoDataExchange(DataExchange& dx) override { dx.Int(1100, value); }
    // Only logs and does not call the base class.
    void OnOK() override { m_log.push_back("ok " + m_title); }

private:
    std::string m_title;
    std::vector<std::string>& m_log;
};

class Sheet : public PropertySheet {
public:
    // The script runs inside DoModal with the sheet shown. OnInitDialog posts a user message to
    // the sheet, and the handler for that message calls the script.
    Sheet(std::function<void(Sheet&)> script) : PropertySheet("Lesson"), m_script(std::move(script)) {}

protected:
    bool OnInitDialog() override
    {
        PropertySheet::OnInitDialog();
        OnMessage(kUserMessage + 1, [this](WParam, LParam) {
            m_script(*this);
            return 0;
        });
        // Posting instead of calling the script here lets OnInitDialog return and the modal loop
        // start first.
        PostMessage(Handle(), kUserMessage + 1);
        return true;
    }

private:
    std::function<void(Sheet&)> m_script;
};

TEST(PropertySheet, PagesAreMadeWhenFirstShownAndOnlyMadePagesConfirm)
{
    testsupport::QtApp();
    std::vector<std::string> log;
    Page one("One", log), two("Two", log), three("Three", log);
    Sheet sheet([&](Sheet& s) {
        log.push_back("shown");
        EXPECT_FALSE(one.Widget()->isWindow()) << "pages are panels inside the sheet";
        // The index is zero-based, so this shows the third page. The second page is never shown,
        // never made, and never confirmed.
        EXPECT_TRUE(s.SetActivePage(2));
        s.SendCommand(kIdOk);
    });
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.AddPage(&three);
    EXPECT_EQ(sheet.DoModal(), kIdOk);
    // Only pages that were made get OnOK, in page order.
    EXPECT_EQ(log, (std::vector<std::string>{"init One", "shown", "init Three", "ok One", "ok Three"}));
    EXPECT_FALSE(two.HasWindow());
}

TEST(PropertySheet, APageThatRefusesItsValuesIsNotLeft)
{
    testsupport::QtApp();
    platform::ScriptedPromptSink prompts;
    std::vector<std::string> log;
    Page one("One", log), two("Two", log);
    Sheet sheet([&](Sheet& s) {
        one.SetItemText(1100, "not a number");
        // The edit text cannot be read as an int, so leaving the page is refused and the active
        // index stays 0.
        EXPECT_FALSE(s.SetActivePage(1));
        EXPECT_EQ(s.GetActiveIndex(), 0);
        // Each refusal shows one message, which ScriptedPromptSink records instead of showing a
        // box; that makes two with this one.
        s.SendCommand(kIdOk); // refused too: stays open
        EXPECT_TRUE(s.HasWindow());
        one.SetItemText(1100, "9");
        EXPECT_TRUE(s.SetActivePage(1));
        s.SendCommand(kIdCancel);
    });
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    EXPECT_EQ(sheet.DoModal(), kIdCancel);
    EXPECT_EQ(prompts.messages.size(), 2u);
    // The exchange that succeeds when leaving the page stores 9.
    EXPECT_EQ(one.value, 9);
    EXPECT_EQ(log, (std::vector<std::string>{"init One", "init Two"})) << "Cancel confirms nothing";
}

TEST(PropertySheet, KeysInsideAPageActOnTheSheet)
{
    testsupport::QtApp();
    struct Case {
        Qt::Key key;
        int result;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {Qt::Key_Return, kIdOk, {"init One", "ok One"}},
        {Qt::Key_Escape, kIdCancel, {"init One"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Page one("One", log);
        // The key goes to the page's edit control, yet the sheet ends: Return as OK with one "ok",
        // Escape as Cancel with none.
        Sheet sheet([&](Sheet&) { QTest::keyClick(one.Item(1100), c.key); });
        sheet.AddPage(&one);
        EXPECT_EQ(sheet.DoModal(), c.result);
        EXPECT_EQ(log, c.log) << "a page never confirms itself while its sheet stays open";
    }
}

} // namespace
