#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

constexpr int kFirstDemoFile = 1241; // 1241 to 1250: Demo File 1 to 10
constexpr int kFormationLeadFile = 1252;

platform::ui::DialogTemplate RecordedFilesTemplate()
{
    platform::ui::DialogTemplate page{144, "Recorded Files", 360, 265, true, {Group("Demonstration Files", 7, 7, 346, 178)}};
    for (int n = 0; n < 10; ++n) {
        page.controls.push_back(Label(std::to_string(n + 1), 15, 20 + 16 * n, 12));
        page.controls.push_back(Edit(kFirstDemoFile + n, 30, 20 + 16 * n, 315));
    }
    page.controls.push_back(Group("Formation Lead Profiles", 7, 192, 346, 30));
    page.controls.push_back(Edit(kFormationLeadFile, 15, 204, 330));
    return page;
}

} // namespace

CRecordedFilesPage::CRecordedFilesPage() : LessonPage(RecordedFilesTemplate(), std::make_unique<CRecordingsRecordSet>())
{
    for (int n = 0; n < 10; ++n)
        BindEdit(kFirstDemoFile + n, "Demo File " + std::to_string(n + 1));
    BindEdit(kFormationLeadFile, "Formation Lead File 1");
}

} // namespace kettleby
