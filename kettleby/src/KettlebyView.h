#pragma once
// The lesson selection form: pick a base and one of its lessons, add or delete bases and lessons,
// and open the selected lesson in its sheet of pages. Started with a base and a lesson on the
// command line, it opens that lesson at once and ends the program when the sheet closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LessonSheet.h"
#include "RecordSets.h"
#include "platform/dao/Criteria.h"
#include "platform/ui/FormView.h"

namespace kettleby {

class CKettlebyDoc;

// What the view needs from outside: the sheet that edits a lesson (modal), and the end of the
// program after a sheet opened from the command line. Empty members take the program's own.
struct ViewServices {
    std::function<void(const LessonSheetRequest&)> runLessonSheet;
    std::function<void()> postQuit;
};

// The base and lesson the program was started with (either may be empty).
struct StartSelection {
    std::string base;
    std::string lesson;
};

class CKettlebyView : public platform::ui::FormView {
public:
    // Opens the view's own [Sortie Table] recordset (a failure is reported; the view works on).
    CKettlebyView(CKettlebyDoc& document, StartSelection start, ViewServices services = {});
    ~CKettlebyView() override;

    // The first update: fills the lists, fits the frame, and follows the command line.
    void OnInitialUpdate();
    CBasesRecordSet* OnGetRecordset() const { return m_pSet; }

    // Handlers (commands and notifications of the form's controls).
    void OnDefaultButton();
    void OnAddEdit();
    void OnSelchangeBase();
    void OnDblclkBase();
    void OnSelchangeLesson();
    void OnDblclkLesson();
    void OnDeleteBase();
    void OnDeleteLesson();
    void OnFileOpen();

    const std::string& SelectedBase() const { return m_strSelBase; }

protected:
    void DoDataExchange(platform::ui::DataExchange& dx) override;

private:
    void AddBase();
    void AddLesson();
    // Adds a lesson when the selected base is one of the database's, else says why not.
    void AddLessonOrRefuse();
    bool IsRealBase(const std::string& base);
    void FillBaseCombo();
    void FillLessonCombo();
    void OpenLesson();
    std::optional<std::string> SelectedText(int listId) const;
    // Stores the list's selected text; false (nothing stored) without a selection.
    bool TakeSelection(int listId, std::string& into) const;
    // The entry equal to text (without case), else the first that begins with it.
    void SelectInList(int listId, const std::string& text);

    CKettlebyDoc& m_document;
    StartSelection m_start;
    ViewServices m_services;

    CBasesRecordSet* m_pSet = nullptr;
    std::string m_strBaseName;   // static 1236
    std::string m_strLessonDesc; // static 1237
    platform::dao::Criteria m_strFilter;
    std::string m_strSelBase;
    std::string m_strSelLesson;
    std::unique_ptr<CSortieRecordSet> m_pSortieSet;
    bool m_bFromCmdLine = false;
};

} // namespace kettleby
