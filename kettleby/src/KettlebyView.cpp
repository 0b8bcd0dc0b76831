/*
 * Runs the form where a base and one of its lessons are picked, added, deleted or opened. Both
 * combos begin with an "Add New" entry. The base list is read from the document's bases recordset
 * (m_pSet), and the lesson list from the view's own sortie recordset, filtered by the selected
 * base. Handlers store the choices in m_strSelBase and m_strSelLesson, and DoDataExchange pushes
 * the base name and lesson description into two static labels. Opening a lesson writes the
 * hand-off file and runs the lesson sheet through ViewServices; when both came from the command
 * line, it also queues the program's end.
 */
#include "KettlebyView.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "AddDialogs.h"
#include "DaoMessage.h"
#include "HandOffFile.h"
#include "KettlebyDoc.h"
#include "LessonTables.h"
#include "Resource.h"
#include "platform/Prompt.h"
#include "platform/ui/Frame.h"

namespace kettleby {
namespace {

using platform::ui::ControlKind;

// The first entry of both lists; choosing it asks for an add instead of naming a row.
constexpr const char* kAddNew = "Add New";
constexpr const char* kNothingSelected = "Either a Base or Lesson was not selected";

platform::ui::DialogTemplate FormTemplate()
{
    const unsigned centred = platform::ui::kCentre;
    // The hidden default button gets the Enter key, which OnDefaultButton turns into an add or a
    // move to the next control.
    return {IDD_KETTLEBY_FORM, "", 360, 265, true, {
        {-1, ControlKind::Static, "Select Base", 55, 55, 90, 8},
        {IDC_BASE_LIST, ControlKind::SimpleCombo, "", 55, 65, 90, 90},
        {-1, ControlKind::Static, "Select Lesson", 215, 55, 90, 8},
        {IDC_LESSON_LIST, ControlKind::SimpleCombo, "", 215, 65, 90, 90},
        {IDC_BASE_NAME, ControlKind::Static, "", 55, 160, 90, 20, centred},
        {IDC_LESSON_DESCRIPTION_TEXT, ControlKind::Static, "", 213, 160, 96, 33, centred},
        {IDC_DELETE_BASE, ControlKind::Button, "Delete Base", 75, 200, 50, 14},
        {IDC_ADD_EDIT, ControlKind::Button, "Add / Edit", 155, 165, 50, 28},
        {IDC_DELETE_LESSON, ControlKind::Button, "Delete Lesson", 235, 200, 50, 14},
        {IDC_DEFAULT_BUTTON, ControlKind::DefaultButton, "", 176, 228, 6, 6, platform::ui::kHidden},
    }};
}

void Say(const std::string& text)
{
    platform::ShowMessage(text, {}, platform::PromptButtons::Ok, platform::PromptIcon::None);
}

bool Confirm(const std::string& text)
{
    return platform::ShowMessage(text, {}, platform::PromptButtons::YesNo, platform::PromptIcon::Question) ==
           platform::PromptAnswer::Yes;
}

// The quit is queued: it ends the event loop once that runs (also when asked before it does).
void QueueQuit()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace

CKettlebyView::CKettlebyView(CKettlebyDoc& document, StartSelection start, ViewServices services)
    : FormView(FormTemplate()), m_document(document), m_start(std::move(start)), m_services(std::move(services)),
      m_pSortieSet(std::make_unique<CSortieRecordSet>())
{
    if (!m_services.runLessonSheet)
        m_services.runLessonSheet = RunLessonSheet;
    if (!m_services.postQuit)
        m_services.postQuit = QueueQuit;
    // Only the sortie recordset is opened here; the bases recordset belongs to the document and is
    // opened in OnInitialUpdate.
    if (!m_pSortieSet->IsOpen())
        ReportingDaoErrors([this] { m_pSortieSet->Open(); });

    OnCommand(IDC_DEFAULT_BUTTON, [this] { OnDefaultButton(); });
    OnCommand(IDC_ADD_EDIT, [this] { OnAddEdit(); });
    OnSelChange(IDC_BASE_LIST, [this] { OnSelchangeBase(); });
    OnDoubleClick(IDC_BASE_LIST, [this] { OnDblclkBase(); });
    OnSelChange(IDC_LESSON_LIST, [this] { OnSelchangeLesson(); });
    OnDoubleClick(IDC_LESSON_LIST, [this] { OnDblclkLesson(); });
    OnCommand(IDC_DELETE_BASE, [this] { OnDeleteBase(); });
    OnCommand(IDC_DELETE_LESSON, [this] { OnDeleteLesson(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

CKettlebyView::~CKettlebyView()
{
    DestroyWidgetNow();
}

void CKettlebyView::DoDataExchange(platform::ui::DataExchange& dx)
{
    dx.Text(IDC_BASE_NAME, m_strBaseName);
    dx.Text(IDC_LESSON_DESCRIPTION_TEXT, m_strLessonDesc);
}

// ---- lists ----------------------------------------------------------------------------------

std::optional<std::string> CKettlebyView::SelectedText(int listId) const
{
    // A negative index means the list has no selection.
    const int index = GetCurSel(listId);
    if (index < 0)
        return std::nullopt;
    return GetItemString(listId, index);
}

bool CKettlebyView::TakeSelection(int listId, std::string& into) const
{
    const std::optional<std::string> text = SelectedText(listId);
    if (text)
        into = *text;
    return text.has_value();
}

void CKettlebyView::SelectInList(int listId, const std::string& text)
{
    // For a list "Add New", "KAB", "KABX": "KAB" finds index 1 exactly, while "KA" has no exact
    // match and SelectString picks the first entry beginning with it.
    const int exact = FindStringExact(listId, text);
    if (exact >= 0)
        SetCurSel(listId, exact);
    else
        SelectString(listId, text);
}

void CKettlebyView::FillBaseCombo()
{
    ResetContent(IDC_BASE_LIST);
    AddString(IDC_BASE_LIST, kAddNew);
    ReportingDaoErrors([this] {
        // Reads from the recordset's current row to its end without moving to the first row, one
        // kBaseId value per entry.
        for (; !m_pSet->IsEOF(); m_pSet->MoveNext())
            AddString(IDC_BASE_LIST, m_pSet->GetText(kBaseId));
    });
}

void CKettlebyView::FillLessonCombo()
{
    ResetContent(IDC_LESSON_LIST);
    AddString(IDC_LESSON_LIST, kAddNew);
    ReportingDaoErrors([this] {
        // Only rows matching the selected base are listed: FindFirst, then FindNext with the same
        // criteria, stopping at the first failed find or at EOF.
        const platform::dao::Criteria criteria = BaseCriteria(m_strSelBase);
        for (bool found = m_pSortieSet->FindFirst(criteria); found && !m_pSortieSet->IsEOF();
             found = m_pSortieSet->FindNext(criteria))
            AddString(IDC_LESSON_LIST, m_pSortieSet->GetText(kLessonId));
    });
}

// ---- first update ---------------------------------------------------------------------------

void CKettlebyView::OnInitialUpdate()
{
    // The view borrows the document's recordset; the frame destroys the view before the document,
    // so the pointer does not outlive its target.
    m_pSet = &m_document.m_basesSet;
    const bool opened = ReportingDaoErrors([this] {
        if (!m_pSet->IsOpen())
            m_pSet->Open();
    });
    // No base is chosen yet, so the lesson list holds only "Add New".
    ResetContent(IDC_LESSON_LIST);
    AddString(IDC_LESSON_LIST, kAddNew);
    if (opened) {
        FillBaseCombo();
    } else {
        ResetContent(IDC_BASE_LIST);
        AddString(IDC_BASE_LIST, kAddNew);
    }
    if (auto* frame = dynamic_cast<platform::ui::FrameWindow*>(platform::ui::MainWindow()))
        frame->RecalcLayout();
    ResizeParentToFit(true);
    // Without its bases the view cannot follow the command line.
    if (!opened)
        return;

    // Only a base and a lesson together mark a command-line start, so only then does OpenLesson
    // end the program; "/Base KX" alone just selects KX.
    if (!m_start.base.empty() && !m_start.lesson.empty())
        m_bFromCmdLine = true;
    if (!m_start.base.empty()) {
        SelectInList(IDC_BASE_LIST, m_start.base);
        OnSelchangeBase();
    }
    if (!m_start.lesson.empty()) {
        SelectInList(IDC_LESSON_LIST, m_start.lesson);
        OnSelchangeLesson();
    }
    // Runs on every first update: without a base selection it returns at once, and with the start
    // selection it adds or opens as the lists now stand.
    OnAddEdit();
    FocusItem(IDC_BASE_LIST);
}

// ---- selections -----------------------------------------------------------------------------

void CKettlebyView::OnSelchangeBase()
{
    if (!TakeSelection(IDC_BASE_LIST, m_strSelBase))
        return;
    if (m_strSelBase == kAddNew) {
        // The lesson list follows, so that no lesson of the previous base stays selectable.
        m_strBaseName = kAddNew;
        m_strLessonDesc.clear();
        UpdateData(false);
        FillLessonCombo();
        return;
    }
    ReportingDaoErrors([this] {
        if (m_pSet->FindFirst(BaseCriteria(m_strSelBase)))
            m_strBaseName = m_pSet->GetText("Base Name");
    });
    m_strLessonDesc.clear();
    UpdateData(false);
    FillLessonCombo();
}

void CKettlebyView::OnSelchangeLesson()
{
    if (!TakeSelection(IDC_LESSON_LIST, m_strSelLesson))
        return;
    if (m_strSelLesson == kAddNew) {
        m_strLessonDesc = kAddNew;
        UpdateData(false);
        return;
    }
    ReportingDaoErrors([this] {
        if (m_pSortieSet->FindFirst(LessonCriteria(m_strSelBase, m_strSelLesson))) {
            m_strLessonDesc = m_pSortieSet->GetText("Sortie Description");
            UpdateData(false);
        }
    });
}

// ---- opening a lesson -----------------------------------------------------------------------

void CKettlebyView::OnAddEdit()
{
    // Trace: with the base on "Add New" and the dialog cancelled, AddBase leaves m_strSelBase
    // empty. A lesson on "Add New" then fails IsRealBase, the lesson is cleared, and the message
    // below is shown.
    if (!TakeSelection(IDC_BASE_LIST, m_strSelBase))
        return;
    if (m_strSelBase == kAddNew)
        AddBase();
    if (!TakeSelection(IDC_LESSON_LIST, m_strSelLesson))
        return;
    if (m_strSelLesson == kAddNew) {
        if (IsRealBase(m_strSelBase))
            AddLesson();
        else
            m_strSelLesson.clear(); // told below
    }
    if (m_strSelBase.empty() || m_strSelLesson.empty()) {
        Say(kNothingSelected);
        return;
    }
    OpenLesson();
}

void CKettlebyView::OpenLesson()
{
    // Another program learns which lesson is open; a file that cannot be written is not reported.
    WriteHandOffFile(m_strSelBase, m_strSelLesson);
    // The criteria are kept in m_strFilter and handed to the sheet with the base, the lesson and
    // the caption.
    m_strFilter = LessonCriteria(m_strSelBase, m_strSelLesson);
    m_services.runLessonSheet({"Lesson: " + m_strSelLesson + " at " + m_strSelBase, m_strSelBase, m_strSelLesson,
                               m_strFilter});
    // The sheet is modal, so the quit is queued only after it closes.
    if (m_bFromCmdLine)
        m_services.postQuit();
}

void CKettlebyView::OnDefaultButton()
{
    const std::optional<std::string> base = SelectedText(IDC_BASE_LIST);
    const std::optional<std::string> lesson = SelectedText(IDC_LESSON_LIST);
    if (base)
        m_strSelBase = *base;
    if (lesson)
        m_strSelLesson = *lesson;
    // An "Add New" base wins over an "Add New" lesson; with neither, Enter only moves focus and
    // never opens a lesson.
    if (base && *base == kAddNew)
        AddBase();
    else if (lesson && *lesson == kAddNew)
        AddLessonOrRefuse();
    else
        FocusNextControl();
}

void CKettlebyView::OnDblclkBase()
{
    if (!TakeSelection(IDC_BASE_LIST, m_strSelBase))
        return;
    if (m_strSelBase == kAddNew)
        AddBase();
}

void CKettlebyView::OnDblclkLesson()
{
    if (!TakeSelection(IDC_LESSON_LIST, m_strSelLesson))
        return;
    // A real lesson is opened through OnAddEdit, which reads both lists again.
    if (m_strSelLesson == kAddNew)
        AddLessonOrRefuse();
    else
        OnAddEdit();
}

// ---- adding ---------------------------------------------------------------------------------

void CKettlebyView::AddBase()
{
    CAddBaseDlg dialog(m_pSet);
    // A cancelled dialog added nothing, whatever a refused Add left in its fields.
    const bool added = dialog.DoModal() == platform::ui::kIdOk;
    // Empty when cancelled; the stored base and the shown name are then emptied below.
    const std::string ident = added ? dialog.m_strIdent : std::string();
    // A failed requery leaves the lists as they were.
    if (!ReportingDaoErrors([this] { m_pSet->Requery(); }))
        return;
    FillBaseCombo();
    SelectInList(IDC_BASE_LIST, ident);
    m_strSelBase = ident;
    m_strBaseName = added ? dialog.m_strDescription : std::string();
    UpdateData(false);
}

bool CKettlebyView::IsRealBase(const std::string& base)
{
    bool found = false;
    // An empty base is never real and is not searched for.
    ReportingDaoErrors([&] { found = !base.empty() && m_pSet->FindFirst(BaseCriteria(base)); });
    return found;
}

void CKettlebyView::AddLessonOrRefuse()
{
    if (IsRealBase(m_strSelBase))
        AddLesson();
    else
        Say(kNothingSelected);
}

void CKettlebyView::AddLesson()
{
    CAddLessonDlg dialog(m_pSortieSet.get(), m_strSelBase);
    // A cancelled dialog added nothing, whatever a refused Add left in its fields.
    const bool added = dialog.DoModal() == platform::ui::kIdOk;
    const std::string title = added ? dialog.m_strTitle : std::string();
    // Refilled whether or not a lesson was added.
    FillLessonCombo();
    SelectInList(IDC_LESSON_LIST, title);
    m_strSelLesson = title;
    m_strLessonDesc = added ? dialog.m_strDescription : std::string();
    UpdateData(false);
}

// ---- deleting -------------------------------------------------------------------------------

void CKettlebyView::OnDeleteBase()
{
    if (!TakeSelection(IDC_BASE_LIST, m_strSelBase))
        return;
    if (!Confirm(m_strSelBase + " is about to be deleted.\nDo you wish to proceed?"))
        return;
    // Only the [Bases] row goes; the base's lessons stay in the lesson tables.
    ReportingDaoErrors([this] {
        if (!m_pSet->FindFirst(BaseCriteria(m_strSelBase)))
            return;
        // Nested so that a failed delete is reported while the requery and refill below still run;
        // a failed requery ends the outer block before the lists are refilled.
        ReportingDaoErrors([this] { m_pSet->Delete(); });
        m_pSet->Requery();
        FillBaseCombo();
        m_strBaseName.clear();
        // With the base gone, the lesson list returns to its single "Add New" entry.
        ResetContent(IDC_LESSON_LIST);
        AddString(IDC_LESSON_LIST, kAddNew);
        m_strLessonDesc.clear();
        UpdateData(false);
    });
}

void CKettlebyView::OnDeleteLesson()
{
    // Uses the stored selections as they stand; the lists are not read again here.
    if (!Confirm(m_strSelLesson + " at " + m_strSelBase + " is about to be deleted.\nDo you wish to proceed?"))
        return;
    ReportingDaoErrors([this] {
        CLessonTables tables;
        tables.m_strBase = m_strSelBase;
        tables.m_strLesson = m_strSelLesson;
        tables.m_strDescription = m_strLessonDesc;
        tables.DeleteLesson();
        // Requeried so that the refill reflects the deletion.
        m_pSortieSet->Requery();
        FillLessonCombo();
    });
}

// ---- another database -----------------------------------------------------------------------

void CKettlebyView::OnFileOpen()
{
    platform::FileDialogRequest request;
    // Pairs of description and pattern separated by "|", ended by "||".
    request.filter = "All Files (*.*)|*.*||";
    std::string path;
    if (!platform::ChooseFile(request, path))
        return;
    // Recordsets open already stay on the file they have.
    CSortieDbLocation::SetSortieDbPath(path);
    if (platform::ui::Window* frame = platform::ui::MainWindow())
        frame->SetWindowText(path);
    // Repeats the first update on the new path: the lists are refilled, and the start base and
    // lesson are selected and followed again.
    OnInitialUpdate();
}

} // namespace kettleby
