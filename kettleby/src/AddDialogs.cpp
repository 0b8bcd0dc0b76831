#include "AddDialogs.h"

#include "DaoMessage.h"
#include "LessonTables.h"
#include "Resource.h"
#include "platform/Prompt.h"

namespace kettleby {
namespace {

using platform::ui::ControlKind;

// Both dialogs: a label over an edit, twice, and the Add and Cancel buttons.
platform::ui::DialogTemplate AddTemplate(int id, const char* caption, int firstEdit, const char* firstLabel,
                                         int secondEdit)
{
    return {id, caption, 186, 95, false, {
        {-1, ControlKind::Static, firstLabel, 10, 8, 166, 8},
        {firstEdit, ControlKind::Edit, "", 10, 18, 166, 13},
        {-1, ControlKind::Static, "Description", 10, 38, 166, 8},
        {secondEdit, ControlKind::Edit, "", 10, 48, 166, 13},
        {platform::ui::kIdOk, ControlKind::DefaultButton, "Add", 37, 72, 50, 14},
        {platform::ui::kIdCancel, ControlKind::Button, "Cancel", 99, 72, 50, 14},
    }};
}

// A refused entry: the message, then the focus on the field to correct.
void Refuse(platform::ui::Dialog& dialog, int id, const std::string& message)
{
    platform::ShowMessage(message, {}, platform::PromptButtons::Ok, platform::PromptIcon::Warning);
    dialog.FocusItem(id);
}

// A field the user must fill; an empty one is refused.
bool Filled(platform::ui::Dialog& dialog, int id, const std::string& text, const std::string& message)
{
    if (text.empty())
        Refuse(dialog, id, message);
    return !text.empty();
}

} // namespace

// ---- Add Base -------------------------------------------------------------------------------

CAddBaseDlg::CAddBaseDlg(CBasesRecordSet* set)
    : Dialog(AddTemplate(IDD_ADD_BASE, "Add Base", IDC_BASE_IDENT, "Base Ident", IDC_BASE_DESCRIPTION)), m_pSet(set)
{
}

void CAddBaseDlg::DoDataExchange(platform::ui::DataExchange& dx)
{
    dx.Text(IDC_BASE_DESCRIPTION, m_strDescription);
    dx.Text(IDC_BASE_IDENT, m_strIdent);
}

void CAddBaseDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (!Filled(*this, IDC_BASE_IDENT, m_strIdent, "You must enter a base ident.") ||
        !Filled(*this, IDC_BASE_DESCRIPTION, m_strDescription, "You must enter a base description."))
        return;
    // The database's key decides whether the base exists already.
    const bool added = ReportingDaoErrors([this] {
        m_pSet->AddNew();
        m_pSet->SetText(kBaseId, m_strIdent);
        m_pSet->SetText("Base Name", m_strDescription);
        m_pSet->Update();
    });
    if (added)
        EndDialog(platform::ui::kIdOk);
}

// ---- Add Lesson -----------------------------------------------------------------------------

CAddLessonDlg::CAddLessonDlg(CSortieRecordSet* sortieSet, std::string base)
    : Dialog(AddTemplate(IDD_ADD_LESSON, "Add Lesson", IDC_LESSON_TITLE, "Lesson Title", IDC_LESSON_DESCRIPTION)),
      m_pSortieSet(sortieSet), m_strBase(std::move(base))
{
}

bool CAddLessonDlg::OnInitDialog()
{
    SetWindowText(m_template.caption + " @ " + m_strBase);
    return Dialog::OnInitDialog();
}

void CAddLessonDlg::DoDataExchange(platform::ui::DataExchange& dx)
{
    dx.Text(IDC_LESSON_DESCRIPTION, m_strDescription);
    dx.Text(IDC_LESSON_TITLE, m_strTitle);
}

void CAddLessonDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (!Filled(*this, IDC_LESSON_TITLE, m_strTitle, "You must enter a lesson title.") ||
        !Filled(*this, IDC_LESSON_DESCRIPTION, m_strDescription, "You must enter a lesson description."))
        return;
    bool exists = false;
    if (!ReportingDaoErrors([&] { exists = m_pSortieSet->FindFirst(LessonCriteria(m_strBase, m_strTitle)); }))
        return;
    if (exists) {
        Refuse(*this, IDC_LESSON_TITLE,
               "Lesson " + m_strTitle + " already exists for Base " + m_strBase + "\nPlease choose a different lesson title.");
        return;
    }
    // A table that cannot be opened stops here with the dialog open; once the tables are open the
    // dialog closes, also when adding stopped at a refused row (reported by AddNewLesson).
    const bool done = ReportingDaoErrors([this] {
        CLessonTables tables;
        tables.m_strBase = m_strBase;
        tables.m_strLesson = m_strTitle;
        tables.m_strDescription = m_strDescription;
        tables.AddNewLesson();
        m_pSortieSet->Requery();
    });
    if (done)
        EndDialog(platform::ui::kIdOk);
}

} // namespace kettleby
