/*
 * Builds the Recorded Files page and backs it with the recordings recordset. It has ten numbered
 * edit fields bound to the Demo File 1 to 10 columns and one edit bound to Formation Lead File 1,
 * each set inside its own group box.
 */
#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

constexpr int kFirstDemoFile = 1241; // 1241 to 1250: Demo File 1 to 10
constexpr int kFormationLeadFile = 1252;

PageTable RecordedFilesTable()
{
    PageTable page{144, "Recorded Files", 360, 265, {Group("Demonstration Files", 7, 7, 346, 178)}};
    for (int n = 0; n < 10; ++n) {
        const std::string number = std::to_string(n + 1);
        page.rows.push_back(Label(number, 15, 20 + 16 * n, 12));
        // Demo File n+1 gets identifier 1241+n and stands 16 units below the one before, so for n
        // = 2 it is Demo File 3, identifier 1243, at y 52.
        page.rows.push_back({Edit(kFirstDemoFile + n, 30, 20 + 16 * n, 315), EditColumn("Demo File " + number)});
    }
    page.rows.push_back(Group("Formation Lead Profiles", 7, 192, 346, 30));
    page.rows.push_back({Edit(kFormationLeadFile, 15, 204, 330), EditColumn("Formation Lead File 1")});
    return page;
}

} // namespace

CRecordedFilesPage::CRecordedFilesPage() : LessonPage(RecordedFilesTable(), std::make_unique<CRecordingsRecordSet>()) {}

} // namespace kettleby
