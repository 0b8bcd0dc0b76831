#pragma once
// What every page of the lesson sheet does: it owns a recordset of its table, loads the lesson's
// row (found by m_strFilter) into its controls when the sheet first shows it, and stores the
// controls back into that row, and only that row, when the sheet is confirmed.
//
// A page declares its controls in a table whose rows bind controls to columns (check box, radio
// group, lookup list, edit), and its lookup lists in the order they are read; pages with rules of
// their own add hooks.
// A page that finds no row of the lesson, or could not finish loading (a table or a lookup list
// that could not be read), stores nothing; the sheet tells the user once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PageTable.h"
#include "RecordSets.h"
#include "platform/dao/Criteria.h"
#include "platform/ui/PropertySheet.h"

namespace kettleby {

class LessonPage : public platform::ui::PropertyPage {
public:
    // Lays the page out by its table and binds the rows that carry a column.
    LessonPage(const PageTable& page, std::unique_ptr<platform::dao::Recordset> set);
    ~LessonPage() override;

    // The lesson criteria, set by the view before the sheet shows.
    platform::dao::Criteria m_strFilter;

    // The sheet was confirmed and this page stored nothing (no row of the lesson, or not loaded).
    bool NothingStored() const { return m_nothingStored; }
    std::string Caption() const { return m_template.caption; }

protected:
    // Reads a lookup table's text column into the lists, row by row, in the order of the table.
    void AddLookupList(std::function<std::unique_ptr<platform::dao::Recordset>()> makeSet, std::vector<int> lists);
    // Another step among the lists (run in the order added).
    void AddFillStep(std::function<void()> step);

    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void OnOK() override;

    // The lesson's row is current: read the page's own columns / write them before the update.
    virtual void LoadColumns() {}
    virtual void StoreColumns() {}
    // The values have reached the controls.
    virtual void AfterLoad() {}

    platform::dao::Recordset& Set() { return *m_pSet; }
    bool RowFound() const { return m_rowFound; }
    // Opens the page's table when needed and finds the lesson's row; database errors throw.
    void OpenAndFind();
    void LoadBindings();
    void StoreBindings();
    void FillLookup(platform::dao::Recordset& lookup, const std::vector<int>& lists);
    // The loading finished: confirming the sheet may store the page.
    void MarkLoaded() { m_loaded = true; }

private:
    using Rule = ColumnBinding::Rule;
    // A bound control and the member that holds its value between the exchanges.
    struct Binding : ColumnBinding {
        int id = 0;
        int number = 0; // check flag or radio index
        std::string text;
    };
    void Bind(int id, const ColumnBinding& column);

    std::unique_ptr<platform::dao::Recordset> m_pSet;
    std::vector<Binding> m_bindings;
    std::vector<std::function<void()>> m_fillSteps;
    bool m_rowFound = false;
    bool m_loaded = false;
    bool m_nothingStored = false;
};

} // namespace kettleby
