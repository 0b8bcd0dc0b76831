/*
 * Lays out three malfunction blocks, each with a malfunction list, a Describe button, activation
 * radios and two pre-select conditions, and stores them in the lesson's malfunction row. The page
 * loads itself instead of using the base loading: it finds the row, fills the shared lookup lists
 * and the malfunction list, and then reads the bindings. The activation radios and the chosen
 * malfunction are kept outside the table bindings, in m_nActivation and m_descriptions, and
 * StoreColumns writes them. Clicking an activation button or changing a logical list re-reads the
 * controls and re-enables that block's fields.
 */
#include "DaoMessage.h"
#include "LessonPages.h"
#include "PageLayout.h"
#include "platform/Numbers.h"

namespace kettleby {
namespace {

using namespace layout;

// The controls of one malfunction (n = 1, 2, 3).
struct MalfunctionIds {
    int activation[3]; // OFF, Armed via Pre-select, Active on Load
    int malfunction, describe;
    int firstType, firstOperator, firstValue, logical, secondType, secondOperator, secondValue;
};
const MalfunctionIds kIds[3] = {
    {{1249, 1251, 1252}, 1248, 1268, 1246, 1253, 1256, 1257, 1258, 1259, 1260},
    {{1254, 1255, 1261}, 1250, 1269, 1247, 1262, 1263, 1264, 1265, 1266, 1267},
    {{1281, 1282, 1283}, 1280, 1270, 1279, 1284, 1285, 1286, 1287, 1288, 1289},
};

// For example, Column(2, "Label") gives "Malfunction 2 Label".
std::string Column(int n, const std::string& name)
{
    return "Malfunction " + std::to_string(n) + " " + name;
}

PageTable MalfunctionsTable()
{
    PageTable page{143, "Malfunctions", 360, 265, {}};
    for (int n = 1; n <= 3; ++n) {
        const MalfunctionIds& ids = kIds[n - 1];
        // Blocks start 85 units apart: y is 3, 88 and 173. The third block's 82-unit group ends at
        // 255, inside the page's height of 265.
        const int y = 3 + 85 * (n - 1);
        page.rows.insert(page.rows.end(), {
            Group("Malfunction #" + std::to_string(n), 7, y, 346, 82),
            DropDown(ids.malfunction, 15, y + 11, 200), Button(ids.describe, "Describe", 222, y + 10),
            Group("Activation Status", 15, y + 26, 100, 53),
            Radio(ids.activation[0], "OFF", 21, y + 37, true, 90),
            Radio(ids.activation[1], "Armed via Pre-select", 21, y + 51, false, 90),
            Radio(ids.activation[2], "Active on Load", 21, y + 65, false, 90),
            Group("Pre-select", 120, y + 26, 228, 53),
            {DropDown(ids.firstType, 126, y + 36, 70), LookupColumn(Column(n, "Preselect 1 Type"))},
            {DropDown(ids.firstOperator, 200, y + 36, 40), LookupColumn(Column(n, "Preselect 1 Operator"))},
            {Edit(ids.firstValue, 244, y + 36, 50), EditColumn(Column(n, "Preselect 1 Value"))},
            {DropDown(ids.logical, 126, y + 50, 50), LookupColumn(Column(n, "Preselect Logical"))},
            {DropDown(ids.secondType, 126, y + 64, 70), LookupColumn(Column(n, "Preselect 2 Type"))},
            {DropDown(ids.secondOperator, 200, y + 64, 40), LookupColumn(Column(n, "Preselect 2 Operator"))},
            {Edit(ids.secondValue, 244, y + 64, 50), EditColumn(Column(n, "Preselect 2 Value"))},
        });
    }
    return page;
}

} // namespace

CMalfunctionsPage::CMalfunctionsPage() : LessonPage(MalfunctionsTable(), std::make_unique<CMalfunctionsRecordSet>())
{
    for (int n = 1; n <= 3; ++n) {
        const MalfunctionIds& ids = kIds[n - 1];
        auto follow = [this, n] {
            // The controls are read into the members first, so m_nActivation already holds the
            // button just clicked.
            UpdateData(true);
            UpdateMalfunctionControls(n);
        };
        for (int button : ids.activation)
            OnCommand(button, follow);
        OnSelChange(ids.logical, follow);
        OnCommand(ids.describe, [this, n] { OnDescribe(n); });
    }
}

bool CMalfunctionsPage::OnInitDialog()
{
    if (!ReportingDaoErrors([this] { OpenAndFind(); }))
        return true;
    // The row is searched before anything else, so a lesson without one skips every list and
    // enabling step.
    if (!RowFound()) {
        // No row: nothing is listed or disabled, and confirming stores nothing.
        UpdateData(false);
        return true;
    }
    // The base LessonPage::OnInitDialog is bypassed, so no fill steps, LoadColumns or AfterLoad
    // run. LoadMalfunctions does that work instead.
    PropertyPage::OnInitDialog();
    // A list or the malfunction database that cannot be read ends the loading: the page then
    // stores nothing, so malfunctions 1-3 keep their values.
    if (!ReportingDaoErrors([this] { LoadMalfunctions(); }))
        return true;
    UpdateData(false);
    MarkLoaded();
    return true;
}

void CMalfunctionsPage::LoadMalfunctions()
{
    for (int n = 1; n <= 3; ++n)
        m_nActivation[n - 1] = platform::LeadingWholeInt(Set().GetText(Column(n, "Activation")));
    m_descriptions.clear();
    // Each row goes to the lists of malfunction 1, then 2, then 3.
    std::vector<int> typeLists, operatorLists, logicalLists;
    for (const MalfunctionIds& ids : kIds) {
        typeLists.insert(typeLists.end(), {ids.firstType, ids.secondType});
        operatorLists.insert(operatorLists.end(), {ids.firstOperator, ids.secondOperator});
        logicalLists.push_back(ids.logical);
    }
    CMalfPreselectTypeRecordSet types;
    FillLookup(types, typeLists);
    CMalfPreselectOperatorRecordSet operators;
    FillLookup(operators, operatorLists);
    CMalfPreselectBooleanRecordSet logicals;
    FillLookup(logicals, logicalLists);

    // Each title goes to all three lists in the same order as m_descriptions, so a list index is
    // also an index into m_descriptions, which Chosen relies on.
    for (const MalfunctionIds& ids : kIds)
        ResetContent(ids.malfunction);
    CMalfDocRecordSet malfunctions;
    malfunctions.Open();
    for (; !malfunctions.IsEOF(); malfunctions.MoveNext()) {
        CMalfDescRecord record;
        record.m_strLabel = malfunctions.GetText("mfLabel");
        record.m_strTitle = malfunctions.GetText("mfTitle");
        record.m_strCause = malfunctions.GetText("mfCause");
        record.m_strEffects = malfunctions.GetText("mfEffects");
        for (const MalfunctionIds& ids : kIds)
            AddString(ids.malfunction, record.m_strTitle);
        m_descriptions.push_back(std::move(record));
    }
    malfunctions.Close();

    for (const MalfunctionIds& ids : kIds)
        SetCurSel(ids.malfunction, m_descriptions.empty() ? -1 : 0);
    // The bindings are read only after all lookup lists are filled, so their stored indexes can be
    // checked against full lists.
    LoadBindings();
    for (int n = 1; n <= 3; ++n) {
        // The first malfunction with the stored label (exactly), else the first stays.
        const std::string label = Set().GetText(Column(n, "Label"));
        for (size_t i = 0; i < m_descriptions.size(); ++i) {
            if (m_descriptions[i].m_strLabel == label) {
                SetCurSel(kIds[n - 1].malfunction, static_cast<int>(i));
                break;
            }
        }
        // The enabling follows the final selection and the loaded activation of each block.
        UpdateMalfunctionControls(n);
    }
}

void CMalfunctionsPage::DoDataExchange(platform::ui::DataExchange& dx)
{
    LessonPage::DoDataExchange(dx);
    for (int n = 1; n <= 3; ++n)
        dx.Radio(kIds[n - 1].activation[0], m_nActivation[n - 1]);
}

void CMalfunctionsPage::UpdateMalfunctionControls(int n)
{
    const MalfunctionIds& ids = kIds[n - 1];
    const int activation = m_nActivation[n - 1];
    const bool chosen = activation > 0;
    const bool armed = activation == 1;
    // For example, activation 1 with a logical selection past the first entry enables every field.
    // Activation 2 enables only the malfunction list and Describe, and 0 or -1 disables the whole
    // block.
    const bool second = armed && GetCurSel(ids.logical) > 0;
    for (int id : {ids.malfunction, ids.describe})
        EnableItem(id, chosen);
    for (int id : {ids.firstType, ids.firstOperator, ids.firstValue, ids.logical})
        EnableItem(id, armed);
    for (int id : {ids.secondType, ids.secondOperator, ids.secondValue})
        EnableItem(id, second);
}

const CMalfDescRecord* CMalfunctionsPage::Chosen(int n) const
{
    const int index = GetCurSel(kIds[n - 1].malfunction);
    // The range check covers both "no selection" (-1) and an index outside m_descriptions.
    if (index < 0 || index >= static_cast<int>(m_descriptions.size()))
        return nullptr;
    return &m_descriptions[static_cast<size_t>(index)];
}

void CMalfunctionsPage::StoreColumns()
{
    for (int n = 1; n <= 3; ++n) {
        // The activation index is stored as a number, so no chosen button stores "-1".
        Set().SetText(Column(n, "Activation"), std::to_string(m_nActivation[n - 1]));
        // Without a chosen malfunction the label and description keep their values.
        if (const CMalfDescRecord* record = Chosen(n)) {
            Set().SetText(Column(n, "Label"), record->m_strLabel);
            // The Description column receives the malfunction's title.
            Set().SetText(Column(n, "Description"), record->m_strTitle);
        }
    }
}

void CMalfunctionsPage::OnDescribe(int n)
{
    const CMalfDescRecord* record = Chosen(n);
    if (!record)
        return;
    CMalfDescDlg dialog;
    dialog.m_strTitle = record->m_strTitle;
    dialog.m_strCause = record->m_strCause;
    dialog.m_strEffects = record->m_strEffects;
    // The fields are copied in before the dialog opens, so its data exchange shows them in the
    // read-only boxes.
    dialog.DoModal(this);
}

// ---- the description dialog -----------------------------------------------------------------

namespace {

constexpr int kTitle = 1256;
constexpr int kCause = 1260;
constexpr int kEffects = 1271;

platform::ui::DialogTemplate MalfDescTemplate()
{
    const unsigned readOnly = platform::ui::kReadOnly;
    // The three multi-line edits are read-only, so the dialog only displays the record, and OK
    // merely closes it.
    return {148, "Malfunction Description Information", 320, 287, false, {
        Group("Malfunction Title", 7, 7, 306, 40),
        {kTitle, ControlKind::MultiLineEdit, "", 15, 18, 290, 22, readOnly},
        Group("Malfunction Cause", 7, 52, 306, 100),
        {kCause, ControlKind::MultiLineEdit, "", 15, 63, 290, 82, readOnly},
        Group("Malfunction Effects", 7, 157, 306, 100),
        {kEffects, ControlKind::MultiLineEdit, "", 15, 168, 290, 82, readOnly},
        {platform::ui::kIdOk, ControlKind::DefaultButton, "OK", 135, 265, 50, 14},
    }};
}

} // namespace

CMalfDescDlg::CMalfDescDlg() : Dialog(MalfDescTemplate()) {}

void CMalfDescDlg::DoDataExchange(platform::ui::DataExchange& dx)
{
    dx.Text(kTitle, m_strTitle);
    dx.Text(kCause, m_strCause);
    dx.Text(kEffects, m_strEffects);
}

} // namespace kettleby
