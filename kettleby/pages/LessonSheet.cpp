/*
 * Builds the lesson's property sheet with its twelve pages, in display order, and gives each page
 * the request's criteria. Run shows the sheet modally, then lists the captions of the pages that
 * stored nothing. Each page's flag is set only in its OnOK, so the warning can appear only after
 * the sheet was confirmed.
 */
#include "LessonSheet.h"

#include "LessonPages.h"
#include "platform/Prompt.h"

namespace kettleby {

CLessonSheet::CLessonSheet(const LessonSheetRequest& request) : PropertySheet(request.caption)
{
    m_pages.push_back(std::make_unique<CConfigurationPage>());
    m_pages.push_back(std::make_unique<CGlobalWeatherPage>());
    m_pages.push_back(std::make_unique<CMapSettingsPage>());
    m_pages.push_back(std::make_unique<CRepositionPage>());
    m_pages.push_back(std::make_unique<CSymbolDisplayPage>());
    m_pages.push_back(std::make_unique<CThreatControlPage>());
    m_pages.push_back(std::make_unique<CWeatherArea1Page>());
    m_pages.push_back(std::make_unique<CWeatherArea2Page>());
    m_pages.push_back(std::make_unique<CWeatherArea3Page>());
    m_pages.push_back(std::make_unique<CWeatherArea4Page>());
    m_pages.push_back(std::make_unique<CRecordedFilesPage>());
    m_pages.push_back(std::make_unique<CMalfunctionsPage>());
    for (auto& page : m_pages) {
        // The criteria reach each page before AddPage, and so before any page's OnInitDialog
        // searches for its row.
        page->m_strFilter = request.criteria;
        AddPage(page.get());
    }
}

CLessonSheet::~CLessonSheet()
{
    DestroyWidgetNow(); // the sheet's window holds the pages' windows
}

int CLessonSheet::Run()
{
    const int result = DoModal();
    std::string skipped;
    for (const auto& page : m_pages) {
        if (page->NothingStored())
            skipped += (skipped.empty() ? "" : ", ") + page->Caption();
    }
    if (!skipped.empty())
        platform::ShowMessage("The lesson has no row for these pages, or they could not be read, so their values "
                              "were not stored: " + skipped + ".",
                              {}, platform::PromptButtons::Ok, platform::PromptIcon::Warning);
    return result;
}

void RunLessonSheet(const LessonSheetRequest& request)
{
    CLessonSheet sheet(request);
    // The sheet's result is not used, and the sheet and its pages are destroyed on return.
    sheet.Run();
}

} // namespace kettleby
