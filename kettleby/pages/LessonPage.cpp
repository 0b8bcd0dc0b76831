/*
 * Each lesson page holds one recordset and a list of bindings from its table. At OnInitDialog the
 * page runs its list-filling steps, finds the lesson's row, copies the bound columns into members
 * or list selections, and pushes them to the controls. At OnOK it finds the row again and writes
 * the members and selections back between Edit and Update. Loading sets two flags, m_rowFound and
 * m_loaded, and OnOK reads them to decide whether anything is stored.
 */
#include "LessonPage.h"

#include "DaoMessage.h"
#include "PageRules.h"

namespace kettleby {

LessonPage::LessonPage(const PageTable& page, std::unique_ptr<platform::dao::Recordset> set)
    : PropertyPage(page.Template()), m_pSet(std::move(set))
{
    // Rows without a column, such as group boxes, are only laid out and never exchanged.
    for (const PageRow& row : page.rows) {
        if (row.column)
            Bind(row.control.id, *row.column);
    }
}

LessonPage::~LessonPage()
{
    // The window is ended here, while the bindings and the recordset still exist, because members
    // are destroyed before the base destructor runs.
    DestroyWidgetNow();
}

void LessonPage::Bind(int id, const ColumnBinding& column)
{
    // Radio groups start with no button, the others empty or clear.
    const int number = column.rule == Rule::Radio ? -1 : 0;
    m_bindings.push_back({column, id, number, {}});
}

void LessonPage::AddLookupList(std::function<std::unique_ptr<platform::dao::Recordset>()> makeSet, std::vector<int> lists)
{
    // The lookup recordset is made only when the step runs inside OnInitDialog, and it is released
    // when the step ends.
    m_fillSteps.push_back([this, makeSet = std::move(makeSet), lists = std::move(lists)] {
        std::unique_ptr<platform::dao::Recordset> lookup = makeSet();
        FillLookup(*lookup, lists);
    });
}

void LessonPage::AddFillStep(std::function<void()> step)
{
    m_fillSteps.push_back(std::move(step));
}

void LessonPage::FillLookup(platform::dao::Recordset& lookup, const std::vector<int>& lists)
{
    lookup.Open();
    for (int list : lists)
        ResetContent(list);
    // Every row is added to every list, so all of them hold the same items and an item's index is
    // its row's position in the table.
    for (; !lookup.IsEOF(); lookup.MoveNext()) {
        const std::string text = lookup.GetText(1); // the column after [Ordinal]
        for (int list : lists)
            AddString(list, text);
    }
    lookup.Close();
    // The toolkit makes the first entry current as it is added; nothing is chosen until the
    // lesson's row says so.
    for (int list : lists)
        SetCurSel(list, -1);
}

void LessonPage::OpenAndFind()
{
    if (!m_pSet->IsOpen())
        m_pSet->Open();
    m_rowFound = m_pSet->FindFirst(m_strFilter);
}

bool LessonPage::OnInitDialog()
{
    PropertyPage::OnInitDialog();
    // A list or the table that cannot be read ends the loading; the page then stores nothing.
    if (!ReportingDaoErrors([this] {
            // The lists are filled before the row is read, so LoadBindings can check a stored
            // index against a list that already holds its items.
            for (const auto& step : m_fillSteps)
                step();
        }))
        return true;
    if (!ReportingDaoErrors([this] {
            OpenAndFind();
            // A page with no row still reaches MarkLoaded, but OnOK then stores nothing because
            // m_rowFound is false.
            if (m_rowFound) {
                LoadBindings();
                LoadColumns();
            }
        }))
        return true;
    UpdateData(false);
    AfterLoad();
    MarkLoaded();
    return true;
}

void LessonPage::LoadBindings()
{
    for (Binding& binding : m_bindings) {
        const std::string text = m_pSet->GetText(binding.column);
        switch (binding.rule) {
        case Rule::Check: binding.number = rules::CheckFromColumn(text); break;
        case Rule::Radio: binding.number = rules::IndexFromColumn(text, binding.offset); break;
        case Rule::Edit: binding.text = text; break;
        case Rule::Lookup: {
            const int index = rules::IndexFromColumn(text, binding.offset);
            // With offset 1, a stored "3" selects index 2; an index of the list's count or more
            // selects nothing.
            SetCurSel(binding.id, index >= 0 && index < GetCount(binding.id) ? index : -1);
            break;
        }
        }
    }
}

void LessonPage::StoreBindings()
{
    for (const Binding& binding : m_bindings) {
        switch (binding.rule) {
        case Rule::Check: m_pSet->SetText(binding.column, rules::CheckToColumn(binding.number)); break;
        case Rule::Radio: m_pSet->SetText(binding.column, rules::IndexToColumn(binding.number, binding.offset)); break;
        case Rule::Edit: m_pSet->SetText(binding.column, binding.text); break;
        case Rule::Lookup:
            // A list with no selection stores -1 plus the offset, for example "0" when the offset
            // is 1.
            m_pSet->SetText(binding.column, rules::IndexToColumn(GetCurSel(binding.id), binding.offset));
            break;
        }
    }
}

void LessonPage::DoDataExchange(platform::ui::DataExchange& dx)
{
    for (Binding& binding : m_bindings) {
        switch (binding.rule) {
        case Rule::Check: dx.Check(binding.id, binding.number); break;
        case Rule::Radio: dx.Radio(binding.id, binding.number); break;
        case Rule::Edit:
            dx.Text(binding.id, binding.text);
            if (binding.maxChars > 0)
                dx.MaxChars(binding.id, binding.text, binding.maxChars);
            break;
        case Rule::Lookup: break; // the selection stays in the list
        }
    }
}

void LessonPage::OnOK()
{
    // A page that never loaded, or that found no row, is reported by the sheet after it closes.
    m_nothingStored = !m_loaded || !m_rowFound;
    if (m_nothingStored)
        return;
    ReportingDaoErrors([this] {
        // The lesson's own row, found again: no other row is ever written.
        if (!m_pSet->FindFirst(m_strFilter)) {
            m_nothingStored = true;
            return;
        }
        // Edit and Update surround both store steps, so a page's own columns land in the same row
        // update as its bindings.
        m_pSet->Edit();
        StoreBindings();
        StoreColumns();
        m_pSet->Update();
    });
}

} // namespace kettleby
