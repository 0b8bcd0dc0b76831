#pragma once
// The lesson's property sheet: the twelve pages on the lesson's rows.
#include <memory>
#include <string>
#include <vector>

#include "LessonPage.h"
#include "platform/dao/Criteria.h"
#include "platform/ui/PropertySheet.h"

namespace kettleby {

// What the view asks of the lesson sheet.
struct LessonSheetRequest {
    std::string caption;              // "Lesson: L1 at B7"
    std::string base;
    std::string lesson;
    platform::dao::Criteria criteria; // the lesson criteria the pages find their rows with
};

class CLessonSheet : public platform::ui::PropertySheet {
public:
    explicit CLessonSheet(const LessonSheetRequest& request);
    ~CLessonSheet() override;

    // Runs the sheet modally; after OK, tells the user once which pages stored nothing.
    int Run();
    LessonPage& Page(int index) const { return *m_pages[static_cast<size_t>(index)]; }
    template <typename T> T& PageAs(int index) const { return dynamic_cast<T&>(Page(index)); }

private:
    std::vector<std::unique_ptr<LessonPage>> m_pages;
};

// The sheet of the program: what the view runs for a lesson.
void RunLessonSheet(const LessonSheetRequest& request);

} // namespace kettleby
