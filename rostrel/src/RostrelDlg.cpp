/*
 * Main window. Each button runs a server query, and its record set fills the list under a header
 * line. m_nListMode records which query filled the list, so a double-click can copy a field of the
 * selected line into m_bstrSelected and run the next query down: organisations lead to students,
 * which lead to student options, and product syllabi lead to device events. Every COM failure goes
 * to ReportComError, which sets the mode back to plain, so a list left over after a failure cannot
 * be drilled into.
 */
#include "RostrelDlg.h"

#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QStyle>

#include "ErrorReport.h"
#include "ListLineDelegate.h"
#include "MessageBoxes.h"
#include "Resource.h"
#include "RostrelAboutDlg.h"
#include "platform/UserName.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/WaitCursor.h"

namespace rostrel {

using namespace platform::com;
using platform::ui::ControlKind;

namespace {

platform::ui::DialogTemplate MainTemplate()
{
    return {IDD_ROSTREL_DIALOG, "Rostrel for Tarrowdel.dll", 502, 199, false, {
        {platform::ui::kIdCancel, ControlKind::Button, "Close", 451, 7, 44, 14},
        {IDC_LIST, ControlKind::ListBox, "", 83, 7, 361, 185},
        {IDC_GETSCHEDEVENTS, ControlKind::Button, "Button1\nGetSchedEvents", 7, 7, 69, 23},
        {IDC_GETORGANIZATIONS, ControlKind::Button, "Button2\nGetOrganizations\nGetStudents\nGetStudentOptions", 7, 39, 69, 36},
        {IDC_GETPRODSYL, ControlKind::Button, "Button3\nGetProdSyl\nGetDeviceEvents", 7, 84, 69, 36},
        {IDC_ISINSTRUCTOR, ControlKind::Button, "Is Instructor?", 7, 132, 69, 24},
        {IDC_SERVERABOUT, ControlKind::Button, "Tarrowdel About", 7, 169, 69, 23},
        {IDC_CLEARLIST, ControlKind::Button, "Clear List", 451, 178, 44, 14},
    }};
}

} // namespace

std::string UserNameText(const std::optional<std::string>& accountName)
{
    constexpr size_t kRoom = 49;
    // An empty name and a 50-character name both give "unknown user"; a 49-character name is used
    // as it is.
    if (!accountName || accountName->empty() || accountName->size() > kRoom)
        return "unknown user";
    return *accountName;
}

CRostrelDlg::CRostrelDlg() : Dialog(MainTemplate())
{
    m_hIcon = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
    OnCommand(IDC_GETSCHEDEVENTS, [this] { OnGetSchedEvents(); });
    OnCommand(IDC_GETORGANIZATIONS, [this] { OnGetOrganizations(); });
    OnCommand(IDC_GETPRODSYL, [this] { OnGetProdSyl(); });
    OnCommand(IDC_ISINSTRUCTOR, [this] { OnIsInstructor(); });
    OnCommand(IDC_SERVERABOUT, [this] { OnServerAbout(); });
    OnCommand(IDC_CLEARLIST, [this] { OnClearList(); });
    // The About command has no button. It arrives only through SendCommand from the context-menu
    // action added in OnInitDialog.
    OnCommand(IDM_ABOUTBOX, [this] { OnAboutBox(); });
    OnDoubleClick(IDC_LIST, [this] { OnDblclkList(); });
}

bool CRostrelDlg::OnInitDialog()
{
    // The base initialisation runs before anything below touches Widget() or the list item.
    Dialog::OnInitDialog();
    // There is no system menu to extend: the About item goes to the window's context menu.
    const std::string aboutItem = platform::ui::ResourceString(IDS_ABOUTBOX);
    // If the resource string is empty, no About item is added and the context-menu policy is left
    // as it is.
    if (!aboutItem.empty()) {
        auto* action = new QAction(platform::ui::ToQt(aboutItem), Widget());
        // The action holds SelfWhileAttached() rather than this. live() gives null once the dialog
        // is no longer attached, and the command is then dropped.
        QObject::connect(action, &QAction::triggered, Widget(), [live = SelfWhileAttached()] {
            if (auto* dialog = static_cast<CRostrelDlg*>(live()))
                dialog->SendCommand(IDM_ABOUTBOX);
        });
        Widget()->addAction(action);
        Widget()->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    Widget()->setWindowIcon(m_hIcon);
    auto* list = ItemAs<QListWidget>(IDC_LIST);
    // The delegate's QObject parent is the list, which it reads for the width, and Qt deletes the
    // delegate together with its parent.
    list->setItemDelegate(new ListLineDelegate(list));
    // Answers true whatever the base initialisation answered.
    return true;
}

void CRostrelDlg::OnAboutBox()
{
    CRostrelAboutDlg about;
    about.DoModal(this);
}

void CRostrelDlg::RunListQuery(int mode, const QueryLayout& layout, const ServerQuery& query)
{
    // The mode is set before the query runs; on a failure ReportComError sets it back to plain.
    m_nListMode = mode;
    try {
        // The cursor, the server and the record set all go when this block ends, also on a
        // failure: before its report is shown.
        platform::ui::WaitCursor wait;
        ComPtr<ITarrowdel> server = CreateServer();
        ComPtr<_Recordset> records;
        // The query fills records through Out(). A failing HRESULT raises a ComError carrying the
        // server's error information.
        CheckServerCall(query(*server.Get(), records.Out()), server.Get());
        // A successful call that gives no record set is raised as E_POINTER, so it goes through
        // the same report as any other failure.
        if (!records)
            throw ComError(E_POINTER);
        const RecordWalker walker(records);
        if (!walker.AtEnd())
            walker.MoveFirst();
        // The old lines are cleared only after the query has succeeded, so a failure leaves the
        // previous list on screen.
        ResetContent(IDC_LIST);
        // The header starts with '*', and GetSelectedField refuses any line that starts that way.
        AddString(IDC_LIST, layout.header);
        while (!walker.AtEnd()) {
            AddString(IDC_LIST, BuildRecordLine(layout, [&](int column) { return walker.Collect(column); }));
            walker.MoveNext();
        }
        SetCurSel(IDC_LIST, 0);
    } catch (const ComError& error) {
        ReportComError(error);
    }
}

void CRostrelDlg::OnGetSchedEvents()
{
    RunListQuery(kListPlain, kSchedEventsLayout,
                 [](ITarrowdel& server, _Recordset** records) { return server.GetSchedEvents(records); });
}

void CRostrelDlg::OnGetOrganizations()
{
    RunListQuery(kListOrganisations, kOrganizationsLayout,
                 [](ITarrowdel& server, _Recordset** records) { return server.GetOrganizations(records); });
}

void CRostrelDlg::OnGetProdSyl()
{
    RunListQuery(kListProductSyllabi, kProdSylLayout,
                 [](ITarrowdel& server, _Recordset** records) { return server.GetProdSyl(records); });
}

void CRostrelDlg::ShowStudents()
{
    // The lambda captures this local copy by reference. It runs inside RunListQuery, so the copy
    // outlives it. For example, with organisation "ORG" the call becomes GetStudents(records,
    // "ORG").
    const BStr organisation = m_bstrSelected;
    RunListQuery(kListStudents, kStudentsLayout, [&](ITarrowdel& server, _Recordset** records) {
        return server.GetStudents(records, organisation.Get());
    });
}

void CRostrelDlg::ShowStudentOptions()
{
    const BStr syllabus = m_bstrSelected;
    RunListQuery(kListPlain, kStudentOptionsLayout, [&](ITarrowdel& server, _Recordset** records) {
        return server.GetStudentOptions(records, syllabus.Get());
    });
}

void CRostrelDlg::ShowDeviceEvents()
{
    const BStr syllabus = m_bstrSelected;
    RunListQuery(kListPlain, kDeviceEventsLayout, [&](ITarrowdel& server, _Recordset** records) {
        return server.GetDeviceEvents(records, syllabus.Get());
    });
}

void CRostrelDlg::OnIsInstructor()
{
    m_nListMode = kListInstructorCheck;
    try {
        // The cursor is held in an optional so it can be reset before the message box appears. In
        // RunListQuery the cursor lasts to the end of the block.
        std::optional<platform::ui::WaitCursor> wait(std::in_place);
        ComPtr<ITarrowdel> server = CreateServer();
        std::int32_t instructor = 0;
        CheckServerCall(server->IsInstructor(&instructor), server.Get());
        const std::string text = "Logged in user(" + UserNameText(platform::CurrentUserName()) + ") is " +
                                 (instructor == 0 ? "not " : "") + "an instructor.";
        wait.reset();
        ShowApplicationMessage(text);
    } catch (const ComError& error) {
        ReportComError(error);
    }
}

// There is no wait cursor here and the list mode is not changed. A failure shows only its code, in
// unpadded hex, rather than going through ShowComError.
void CRostrelDlg::OnServerAbout()
{
    try {
        ComPtr<ITarrowdel> server = CreateServer();
        CheckServerCall(server->About(), server.Get());
    } catch (const ComError& error) {
        char text[32];
        std::snprintf(text, sizeof text, "Error: 0x%x ", CodeBits(error.Error()));
        ShowDialogMessage(text, "Error");
    }
}

void CRostrelDlg::OnClearList()
{
    ResetContent(IDC_LIST);
    // Clearing also drops the mode, so a double-click afterwards does nothing.
    m_nListMode = kListPlain;
}

void CRostrelDlg::OnDblclkList()
{
    // kListPlain and kListInstructorCheck fall to the default, where a double-click does nothing.
    // The field number is a position in the line, so it only matches the intended column when no
    // earlier value was missing.
    switch (m_nListMode) {
    case kListOrganisations:
        if (GetSelectedField(0))
            ShowStudents();
        break;
    case kListStudents:
        if (GetSelectedField(2))
            ShowStudentOptions();
        break;
    case kListProductSyllabi:
        if (GetSelectedField(2))
            ShowDeviceEvents();
        break;
    default:
        break;
    }
}

bool CRostrelDlg::GetSelectedField(int field)
{
    // With nothing selected GetCurSel gives a negative index, and the empty line below ends the
    // call with false.
    const int selected = GetCurSel(IDC_LIST);
    const std::string line = selected >= 0 ? GetItemString(IDC_LIST, selected) : std::string();
    // Header lines and empty lines return false and leave m_bstrSelected as it was.
    if (line.empty() || line[0] == '*')
        return false;
    // A field past the end gives the empty text; that still returns true, and the empty text is
    // passed to the next query.
    m_bstrSelected = BStr(FieldOfLine(line, field));
    return true;
}

void CRostrelDlg::ReportComError(const ComError& error)
{
    // The mode is reset before the message is shown.
    m_nListMode = kListPlain;
    ShowComError(error);
}

} // namespace rostrel
