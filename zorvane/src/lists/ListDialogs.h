#pragma once
// The modal dialogs that add areas and charts and move, rename and delete them. Each changes
// the catalogue at once and keeps the document's current chart on the item worked on.
#include <string>
#include <vector>

#include "pages/PageDocument.h"
#include "platform/ui/Dialog.h"

namespace zorvane {

namespace listdialog {
enum : int {
    IDD_ADD_AREA = 156, IDD_EDIT_AREA_LIST = 157, IDD_ADD_CHART = 159, IDD_EDIT_CHART_LIST = 160,
    IDC_AREA_NAME = 1141, IDC_CHART_NAME = 1145, IDC_AREA_LIST = 1089, IDC_CHART_LIST = 1144,
    IDC_FRONT = 1132, IDC_BEFORE = 1138, IDC_AFTER = 1139, IDC_END = 1140,
    IDC_RENAME = 1129, IDC_UNDO = 1143, IDC_TOP = 1056, IDC_UP = 1055, IDC_DOWN = 1057, IDC_BOTTOM = 1058,
    IDC_DELETE = 1059,
};
}

// Add Area and Add Chart.
class CAddItemDialog : public platform::ui::Dialog {
public:
    ~CAddItemDialog() override;
    int m_nNewIndex = -1;

protected:
    CAddItemDialog(bool area, IPageDocument& document, platform::ui::Window* chartDialog);
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    std::vector<std::string> Names() const; // the items of the list (the new chart left out)
    bool m_area;
    IPageDocument& m_document;
    int m_nSavedArea = -1;
    int m_nSavedChart = -1;
};

class CiddAddArea : public CAddItemDialog {
public:
    explicit CiddAddArea(IPageDocument& document, platform::ui::Window* chartDialog = nullptr)
        : CAddItemDialog(true, document, chartDialog) {}
};
class CiddAddChart : public CAddItemDialog {
public:
    explicit CiddAddChart(IPageDocument& document, platform::ui::Window* chartDialog = nullptr)
        : CAddItemDialog(false, document, chartDialog) {}
};

// Edit Area List and Edit Chart List.
class CEditListDialog : public platform::ui::Dialog {
public:
    ~CEditListDialog() override;
    int Current() const { return m_nCurrent; }

protected:
    CEditListDialog(bool area, IPageDocument& document, platform::ui::Window* chartDialog);
    bool OnInitDialog() override;

private:
    int Count() const;
    std::vector<std::string> Names() const;
    std::string NameOf(int index) const;
    int ListId() const;
    int NameId() const;
    void FillList();
    void EnableRenameUndo(bool enable);
    void ShowName();
    void SelectionChanged();
    void Rename();
    void Move(int button);
    void ScrollToLastEntry();
    void Delete();
    void PostSelect();
    void PostChanged();

    bool m_area;
    IPageDocument& m_document;
    platform::ui::Window* m_chartDialog;
    int m_nArea = -1;
    int m_nCurrent = -1;
};

class CiddEditAreaList : public CEditListDialog {
public:
    explicit CiddEditAreaList(IPageDocument& document, platform::ui::Window* chartDialog = nullptr)
        : CEditListDialog(true, document, chartDialog) {}
};
class CiddEditChartList : public CEditListDialog {
public:
    explicit CiddEditChartList(IPageDocument& document, platform::ui::Window* chartDialog = nullptr)
        : CEditListDialog(false, document, chartDialog) {}
};

} // namespace zorvane
