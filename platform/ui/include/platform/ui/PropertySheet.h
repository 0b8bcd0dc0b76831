#pragma once
// Property sheets: a modal dialog with one tab per page. A page's window is made, and its
// OnInitDialog runs, only when its tab is first selected (the first page at once). Leaving a
// page takes its values (OnKillActive, refused: the page stays); OK takes the active page's
// values and then calls OnOK of every page that was made; Cancel writes nothing.
#include <string>
#include <vector>

#include "platform/Export.h"
#include "platform/ui/Dialog.h"

class QTabWidget;

namespace platform::ui {

class PropertySheet;

// Enter and Escape inside a page act on its sheet (OK and Cancel), as the page is part of it;
// Enter on a focused push button of the page presses that button.
class PLATFORM_EXPORT PropertyPage : public Dialog {
public:
    // The template's caption is the tab text.
    explicit PropertyPage(DialogTemplate dialogTemplate);

    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return UpdateData(true); }
    // The sheet was confirmed (the page's values were taken already).
    void OnOK() override {}
    void OnCancel() override {}

protected:
    bool OnKeyPress(int qtKey) override;

private:
    friend class PropertySheet;
    PropertySheet* m_sheet = nullptr;
};

class PLATFORM_EXPORT PropertySheet : public Dialog {
public:
    explicit PropertySheet(std::string caption);

    // Pages stay owned by the caller and must outlive the sheet's window.
    void AddPage(PropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    // Switches as a click on the tab would; false when the active page refused to be left.
    bool SetActivePage(int index);

protected:
    void BuildControls(QWidget* widget) override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void TabChanged(int index);

    std::vector<PropertyPage*> m_pages;
    std::vector<QWidget*> m_containers;
    QTabWidget* m_tabs = nullptr;
    int m_active = -1;
    bool m_switching = false;
};

} // namespace platform::ui
