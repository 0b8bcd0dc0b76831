/*
 * Implements the dialogs that add an area or a chart to the catalogue, and the dialogs that
 * rename, reorder and delete the entries of the area or chart list. Both kinds build their
 * controls from the templates here and read the names fresh from the document's catalogue each
 * time, so no list is cached between calls. Add Chart makes its chart as the dialog opens, names
 * and places it on OK, and deletes it again on Cancel; Add Area makes its area only on OK. The
 * list editor changes the catalogue at once, selects the matching chart in the document, and posts
 * messages so the chart dialog and the main window catch up afterwards.
 */
#include "lists/ListDialogs.h"

#include <QApplication>
#include <QStyle>

#include "PrivateMessages.h"
#include "gazetta/IGazetta.h"
#include "platform/Prompt.h"
#include "zorvane/editing/ListRules.h"

namespace zorvane {

using namespace listdialog;
using platform::ui::ControlKind;

namespace {

// One layout serves both forms: the control ids switch between area and chart, -1 marks labels
// that are never addressed, and kGroup starts the button group and the Insert At radio group.
platform::ui::DialogTemplate AddTemplate(bool area)
{
    using namespace platform::ui;
    const int nameId = area ? IDC_AREA_NAME : IDC_CHART_NAME;
    const int listId = area ? IDC_AREA_LIST : IDC_CHART_LIST;
    return {area ? IDD_ADD_AREA : IDD_ADD_CHART, area ? "Add Area" : "ADD Chart", 200, 130, false, {
        {-1, ControlKind::Static, area ? "Area name:" : "Chart Name:", 7, 7, 60, 8},
        {nameId, ControlKind::Edit, "", 7, 17, 130, 12},
        {listId, ControlKind::ListBox, "", 7, 34, 130, 89},
        {kIdOk, ControlKind::DefaultButton, "OK", 143, 7, 50, 14, kGroup},
        {kIdCancel, ControlKind::Button, "Cancel", 143, 24, 50, 14},
        {-1, ControlKind::Static, "Insert At:", 143, 48, 50, 8},
        {IDC_FRONT, ControlKind::RadioButton, "Front", 143, 58, 50, 10, kGroup},
        {IDC_BEFORE, ControlKind::RadioButton, "Before", 143, 70, 50, 10},
        {IDC_AFTER, ControlKind::RadioButton, "After", 143, 82, 50, 10},
        {IDC_END, ControlKind::RadioButton, "End", 143, 94, 50, 10},
    }};
}

platform::ui::DialogTemplate EditTemplate(bool area)
{
    using namespace platform::ui;
    const int nameId = area ? IDC_AREA_NAME : IDC_CHART_NAME;
    const int listId = area ? IDC_AREA_LIST : IDC_CHART_LIST;
    // The five move and delete buttons have no caption; OnInitDialog gives them icons.
    return {area ? IDD_EDIT_AREA_LIST : IDD_EDIT_CHART_LIST, area ? "Edit Area List" : "Edit Chart List", 214, 150,
            false, {
        {1048, ControlKind::Static, area ? "Area name:" : "Chart name:", 7, 7, 60, 8},
        {nameId, ControlKind::Edit, "", 7, 17, 130, 12},
        {IDC_RENAME, ControlKind::Button, "Rename", 143, 16, 30, 14},
        {IDC_UNDO, ControlKind::Button, "Undo", 177, 16, 30, 14},
        {listId, ControlKind::ListBox, "", 7, 34, 130, 109},
        {IDC_TOP, ControlKind::Button, "", 143, 36, 22, 20},
        {IDC_UP, ControlKind::Button, "", 143, 58, 22, 20},
        {IDC_DOWN, ControlKind::Button, "", 143, 80, 22, 20},
        {IDC_BOTTOM, ControlKind::Button, "", 143, 102, 22, 20},
        {IDC_DELETE, ControlKind::Button, "", 177, 102, 22, 20},
        {kIdOk, ControlKind::DefaultButton, "OK", 157, 129, 50, 14},
    }};
}

// Without a catalogue the count stays 0 and the list is empty. The index the document reports as
// UndoArea is skipped, so past it the list positions are one lower than the catalogue indices.
std::vector<std::string> AreaNames(IPageDocument& document)
{
    std::vector<std::string> names;
    GazettaV2::IGazettaV2* catalogue = document.Catalogue();
    int count = 0;
    if (catalogue)
        catalogue->GetAreaCount(&count);
    for (int i = 0; i < count; ++i)
        if (i != document.UndoArea())
            names.push_back(catalogue->GetAreaName(i));
    return names;
}

std::vector<std::string> ChartNames(IPageDocument& document, int area)
{
    std::vector<std::string> names;
    GazettaV2::IGazettaV2* catalogue = document.Catalogue();
    int count = 0;
    // A missing catalogue or a failed count gives an empty list.
    if (catalogue && catalogue->GetChartCount(area, &count))
        for (int i = 0; i < count; ++i)
            names.push_back(catalogue->GetChartName(area, i));
    return names;
}

void ShowProblem(const std::string& message)
{
    platform::ShowMessage(message, "Zorvane", platform::PromptButtons::Ok, platform::PromptIcon::Warning);
}

} // namespace

// --- Add Area / Add Chart ---------------------------------------------------------------------

CAddItemDialog::CAddItemDialog(bool area, IPageDocument& document, platform::ui::Window* /*chartDialog*/)
    : Dialog(AddTemplate(area)), m_area(area), m_document(document)
{
}

CAddItemDialog::~CAddItemDialog()
{
    DestroyWidgetNow();
}

std::vector<std::string> CAddItemDialog::Names() const
{
    if (m_area)
        return AreaNames(m_document);
    // The chart made in OnInitDialog is left out, so the list and the name checks see only the
    // charts that were there before; with three old charts and the new one at index 3, indices
    // 0..2 remain.
    std::vector<std::string> names = ChartNames(m_document, m_nSavedArea);
    if (m_nNewIndex >= 0 && m_nNewIndex < static_cast<int>(names.size()))
        names.erase(names.begin() + m_nNewIndex);
    return names;
}

bool CAddItemDialog::OnInitDialog()
{
    GazettaV2::IGazettaV2* catalogue = m_document.Catalogue();
    const int listId = m_area ? IDC_AREA_LIST : IDC_CHART_LIST;
    const int nameId = m_area ? IDC_AREA_NAME : IDC_CHART_NAME;
    // The current area and chart are saved so that Cancel can reselect them.
    m_nSavedArea = m_document.CurrentArea();
    m_nSavedChart = m_document.CurrentChart();
    for (const std::string& name : Names())
        AddString(listId, name);
    // The current item starts selected; it is the reference row for Before and After.
    SetCurSel(listId, m_area ? m_nSavedArea : m_nSavedChart);
    // The default name is chosen against the existing names before any chart is made.
    const std::string name = editing::UniqueDefaultName(m_area ? "NEW AREA" : "NEW CHART", Names());
    SetItemText(nameId, name);
    SelectAllText(nameId);
    if (!m_area && catalogue && m_nSavedArea >= 0) {
        // The chart is made now, at the end of the area, and becomes current.
        m_nNewIndex = catalogue->AddChart(m_nSavedArea);
        catalogue->SetChartName(m_nSavedArea, m_nNewIndex, name.c_str());
        m_document.SelectChart(m_nSavedArea, m_nNewIndex);
    }
    // After the current item is the default placement.
    CheckRadioButton(IDC_FRONT, IDC_END, IDC_AFTER);
    FocusItem(nameId);
    return false;
}

void CAddItemDialog::OnOK()
{
    GazettaV2::IGazettaV2* catalogue = m_document.Catalogue();
    if (!catalogue)
        return;
    const int nameId = m_area ? IDC_AREA_NAME : IDC_CHART_NAME;
    const std::string name = GetItemText(nameId);
    const std::vector<std::string> names = Names();
    const std::string problem =
        editing::NameProblem(m_area ? editing::ItemKind::Area : editing::ItemKind::Chart, name, names, -1);
    if (!problem.empty()) {
        ShowProblem(problem);
        FocusItem(nameId);
        return;
    }
    editing::Placement placement = editing::Placement::End;
    switch (CheckedRadioButton(IDC_FRONT, IDC_END)) {
    case IDC_FRONT: placement = editing::Placement::Front; break;
    case IDC_BEFORE: placement = editing::Placement::Before; break;
    case IDC_AFTER: placement = editing::Placement::After; break;
    // End is kept when none of the other three buttons is reported checked.
    default: break;
    }
    const int selected = GetCurSel(m_area ? IDC_AREA_LIST : IDC_CHART_LIST);
    // PlaceNewItem turns the placement, the selected row and the count into a move target
    // (negative leaves the item where it was added) and the item's resulting index.
    const editing::PlacementMove move = editing::PlaceNewItem(placement, selected, static_cast<int>(names.size()));
    if (m_area) {
        m_nNewIndex = catalogue->AddArea();
        const int chart = catalogue->AddChart(m_nNewIndex);
        // The new area gets one chart, which is named only when the area name was accepted.
        if (catalogue->SetAreaName(m_nNewIndex, name.c_str()))
            catalogue->SetChartName(m_nNewIndex, chart, "NEW CHART");
        if (move.target >= 0)
            catalogue->MoveArea(m_nNewIndex, move.target);
    } else {
        catalogue->SetChartName(m_nSavedArea, m_nNewIndex, name.c_str());
        if (move.target >= 0)
            catalogue->MoveChart(m_nSavedArea, m_nNewIndex, move.target);
    }
    // m_nNewIndex now holds the item's position after the move.
    m_nNewIndex = move.index;
    EndDialog(platform::ui::kIdOk);
}

void CAddItemDialog::OnCancel()
{
    GazettaV2::IGazettaV2* catalogue = m_document.Catalogue();
    // Only Add Chart has made its item by now.
    if (!m_area && catalogue && m_nNewIndex >= 0)
        catalogue->DeleteChart(m_nSavedArea, m_nNewIndex);
    // -1 records that no item is left added.
    m_nNewIndex = -1;
    // The document returns to the area and chart saved on opening, away from the discarded chart.
    m_document.SelectChart(m_nSavedArea, m_nSavedChart);
    EndDialog(platform::ui::kIdCancel);
}

// --- Edit Area List / Edit Chart List ----------------------------------------------------------

CEditListDialog::CEditListDialog(bool area, IPageDocument& document, platform::ui::Window* chartDialog)
    : Dialog(EditTemplate(area)), m_area(area), m_document(document), m_chartDialog(chartDialog)
{
    // Typing in the name field enables Rename and Undo; Undo only shows the stored name again and
    // disables both.
    OnEditChange(NameId(), [this] { EnableRenameUndo(true); });
    OnCommand(IDC_RENAME, [this] { Rename(); });
    OnCommand(IDC_UNDO, [this] { ShowName(); });
    OnSelChange(ListId(), [this] { SelectionChanged(); });
    for (int button : {IDC_TOP, IDC_UP, IDC_DOWN, IDC_BOTTOM})
        OnCommand(button, [this, button] { Move(button); });
    OnCommand(IDC_DELETE, [this] { Delete(); });
}

CEditListDialog::~CEditListDialog()
{
    DestroyWidgetNow();
}

int CEditListDialog::ListId() const { return m_area ? IDC_AREA_LIST : IDC_CHART_LIST; }
int CEditListDialog::NameId() const { return m_area ? IDC_AREA_NAME : IDC_CHART_NAME; }
// The names are read from the catalogue on every call, so Count and NameOf always see the latest
// renames, moves and deletions.
std::vector<std::string> CEditListDialog::Names() const
{
    return m_area ? AreaNames(m_document) : ChartNames(m_document, m_nArea);
}
int CEditListDialog::Count() const { return static_cast<int>(Names().size()); }
std::string CEditListDialog::NameOf(int index) const
{
    const std::vector<std::string> names = Names();
    // An out-of-range index, such as -1 after the last entry is deleted, gives an empty name.
    return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : std::string();
}

bool CEditListDialog::OnInitDialog()
{
    QStyle* style = QApplication::style();
    // The skip icons are rotated 90 degrees so that the Top and Bottom buttons point up and down.
    SetItemIcon(IDC_TOP, style->standardIcon(QStyle::SP_MediaSkipBackward).pixmap(16).transformed(QTransform().rotate(90)));
    SetItemIcon(IDC_UP, style->standardIcon(QStyle::SP_ArrowUp));
    SetItemIcon(IDC_DOWN, style->standardIcon(QStyle::SP_ArrowDown));
    SetItemIcon(IDC_BOTTOM, style->standardIcon(QStyle::SP_MediaSkipForward).pixmap(16).transformed(QTransform().rotate(90)));
    SetItemIcon(IDC_DELETE, style->standardIcon(QStyle::SP_DialogCloseButton));
    // m_nArea ties the chart form to the area that was current when the dialog opened.
    m_nArea = m_document.CurrentArea();
    m_nCurrent = m_area ? m_document.CurrentArea() : m_document.CurrentChart();
    FillList();
    ShowName();
    FocusItem(NameId());
    return false;
}

void CEditListDialog::FillList()
{
    ResetContent(ListId());
    for (const std::string& name : Names())
        AddString(ListId(), name);
    // The selection is set again after each refill, so the highlight follows the current item's
    // index.
    SetCurSel(ListId(), m_nCurrent);
}

void CEditListDialog::EnableRenameUndo(bool enable)
{
    EnableItem(IDC_RENAME, enable);
    EnableItem(IDC_UNDO, enable);
}

void CEditListDialog::ShowName()
{
    SetItemText(NameId(), NameOf(m_nCurrent));
    SelectAllText(NameId());
    // Rename and Undo stay disabled until the text is edited again.
    EnableRenameUndo(false);
}

void CEditListDialog::PostSelect()
{
    // Posted, so the chart dialog acts on it later; the area form sends (area, 0) and the chart
    // form sends (area, chart).
    if (m_chartDialog)
        platform::ui::PostMessage(m_chartDialog->Handle(), WM_SELECT_CHART, m_area ? m_nCurrent : m_nArea,
                                  m_area ? 0 : m_nCurrent);
}

void CEditListDialog::PostChanged()
{
    // Posted only when a main window exists.
    if (platform::ui::Window* main = platform::ui::MainWindow())
        platform::ui::PostMessage(main->Handle(), WM_CHARTS_CHANGED, 0, 0);
}

void CEditListDialog::SelectionChanged()
{
    m_nCurrent = GetCurSel(ListId());
    ShowName();
    // The chart dialog follows by the posted message; this dialog already knows its current item.
    PostSelect();
}

void CEditListDialog::Rename()
{
    GazettaV2::IGazettaV2* catalogue = m_document.Catalogue();
    if (!catalogue || m_nCurrent < 0)
        return;
    const std::string name = GetItemText(NameId());
    // The item's own index is passed, unlike Add's -1, because this item is already among Names().
    const std::string problem = editing::NameProblem(m_area ? editing::ItemKind::Area : editing::ItemKind::Chart,
                                                     name, Names(), m_nCurrent);
    if (!problem.empty()) {
        ShowProblem(problem);
        FocusItem(NameId());
        return;
    }
    if (m_area)
        catalogue->SetAreaName(m_nCurrent, name.c_str());
    else
        catalogue->SetChartName(m_nArea, m_nCurrent, name.c_str());
    // Refilling shows the new name at the same index.
    FillList();
    EnableRenameUndo(false);
}

void CEditListDialog::Move(int button)
{
    GazettaV2::IGazettaV2* catalogue = m_document.Catalogue();
    const int count = Count();
    if (!catalogue || m_nCurrent < 0 || m_nCurrent >= count)
        return;
    // Up on the first entry and Down on the last are ignored; Top and Bottom are not checked this
    // way.
    if ((button == IDC_UP && m_nCurrent <= 0) || (button == IDC_DOWN && m_nCurrent >= count - 1))
        return;
    // The undo copy is dropped before the catalogue changes.
    m_document.DropUndoCopy();
    // The document's chart index is saved so the area form can reselect the same chart index in
    // the moved area.
    const int chart = m_document.CurrentChart();
    // Bottom gives target -1, and the current index then becomes count-1. With 5 entries and 3
    // current: Up targets 2, Down 4, Top 0, and Bottom leaves 4 current.
    const int target = button == IDC_TOP ? 0 : button == IDC_UP ? m_nCurrent - 1 : button == IDC_DOWN ? m_nCurrent + 1 : -1;
    if (m_area)
        catalogue->MoveArea(m_nCurrent, target);
    else
        catalogue->MoveChart(m_nArea, m_nCurrent, target);
    m_nCurrent = target >= 0 ? target : count - 1;
    FillList();
    // Top scrolls the list to its start and Bottom to its end, so the moved entry stays visible.
    if (button == IDC_TOP)
        SetTopIndex(ListId(), 0);
    else if (button == IDC_BOTTOM)
        ScrollToLastEntry();
    if (m_area)
        m_document.SelectChart(m_nCurrent, chart);
    else
        m_document.SelectChart(m_nArea, m_nCurrent);
    PostChanged();
}

// The list's last entry shows, with as many entries above it as the list has room for.
void CEditListDialog::ScrollToLastEntry()
{
    const int itemHeight = GetItemHeight(ListId());
    // A zero item height would divide by zero, so the list is left as it is.
    if (itemHeight <= 0)
        return;
    // A list 100 pixels high with 13-pixel items holds 7 rows; with 10 entries the top index
    // becomes 3, showing entries 3 to 9.
    const int rows = GetItemClientRect(ListId()).height() / itemHeight;
    const int count = GetCount(ListId());
    if (count > rows)
        SetTopIndex(ListId(), count - rows);
}

void CEditListDialog::Delete()
{
    GazettaV2::IGazettaV2* catalogue = m_document.Catalogue();
    if (!catalogue || m_nCurrent < 0 || m_nCurrent >= Count())
        return;
    m_document.DropUndoCopy();
    // The dialog's own current item: a posted selection may not have reached the document yet.
    int i = m_nCurrent;
    // The list row is removed before the catalogue entry, both at the same index.
    DeleteString(ListId(), i);
    if (m_area)
        catalogue->DeleteArea(i);
    else
        catalogue->DeleteChart(m_nArea, i);
    // The entry above becomes current, or the first when the first was deleted: deleting index 3
    // leaves 2 current, and deleting 0 leaves 0 if anything remains.
    i = std::max(i - 1, 0);
    if (i < Count()) {
        m_nCurrent = i;
        SetCurSel(ListId(), i);
        // Deleting an area selects the first chart of the new current area.
        m_document.SelectChart(m_area ? i : m_nArea, m_area ? 0 : i);
        ShowName();
        PostSelect();
    } else {
        // Nothing left: no current item, as after deleting the last chart.
        m_nCurrent = -1;
        SetItemText(NameId(), "");
        EnableRenameUndo(false);
        // The area form clears the area too; the chart form keeps its area with no chart.
        m_document.SelectChart(m_area ? -1 : m_nArea, -1);
    }
    PostChanged();
    // The chart dialog follows the chart list's deletion after the main window has heard of it,
    // also when no chart is left to select.
    if (!m_area)
        PostSelect();
}

} // namespace zorvane
