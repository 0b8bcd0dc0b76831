/*
 * Implements a sheet of tabbed property pages inside one dialog. Pages are added before the sheet
 * is built, each tab starts as an empty container, and a page's own window is created the first
 * time its tab becomes active. Switching tabs asks the page being left through OnKillActive, which
 * can refuse the switch. OK asks the active page the same way, then calls OnOK on every page
 * created so far before ending the dialog. Escape and Enter inside a page become the sheet's
 * Cancel and OK.
 */
#include "platform/ui/PropertySheet.h"

#include <algorithm>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/Text.h"

namespace platform::ui {

PropertyPage::PropertyPage(DialogTemplate dialogTemplate) : Dialog(std::move(dialogTemplate))
{
    m_template.child = true;
}

PropertySheet::PropertySheet(std::string caption) : Dialog(DialogTemplate{0, std::move(caption), 0, 0, false, {}}) {}

void PropertySheet::AddPage(PropertyPage* page)
{
    page->m_sheet = this;
    m_pages.push_back(page);
}

bool PropertyPage::OnKeyPress(int qtKey)
{
    // A page that is not in a sheet handles no keys.
    if (!m_sheet)
        return false;
    if (qtKey == Qt::Key_Escape) {
        m_sheet->SendCommand(kIdCancel);
        return true;
    }
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) {
        QWidget* focus = QApplication::focusWidget();
        // Enter on a push button inside the page is left to that button; anywhere else it means
        // OK.
        if (qobject_cast<QPushButton*>(focus) && Widget() && Widget()->isAncestorOf(focus))
            return false;
        m_sheet->SendCommand(kIdOk);
        return true;
    }
    return false;
}

PropertyPage* PropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int PropertySheet::GetActiveIndex() const
{
    return m_active;
}

void PropertySheet::BuildControls(QWidget* widget)
{
    int cx = 0, cy = 0;
    for (PropertyPage* page : m_pages) {
        cx = std::max(cx, page->Template().cx);
        cy = std::max(cy, page->Template().cy);
    }
    // Room for the tabs, the margins and the button row.
    m_template.cx = cx + 14;
    m_template.cy = cy + 50;

    // The handlers call self(), which gives null once the sheet no longer holds its widget, and
    // then they do nothing.
    auto self = [live = SelfWhileAttached()] { return static_cast<PropertySheet*>(live()); };
    auto* layout = new QVBoxLayout(widget);
    m_tabs = new QTabWidget(widget);
    m_tabs->setUsesScrollButtons(true);
    m_containers.clear();
    for (PropertyPage* page : m_pages) {
        auto* container = new QWidget(m_tabs);
        m_tabs->addTab(container, ToQt(page->Template().caption));
        m_containers.push_back(container);
    }
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, widget);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    QObject::connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, widget, [self] { if (auto* s = self()) s->SendCommand(kIdOk); });
    QObject::connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, widget,
                     [self] { if (auto* s = self()) s->SendCommand(kIdCancel); });
    layout->addWidget(buttons);
    QObject::connect(m_tabs, &QTabWidget::currentChanged, widget, [self](int index) { if (auto* s = self()) s->TabChanged(index); });
}

bool PropertySheet::OnInitDialog()
{
    // m_active starts at -1, so TabChanged(0) is not mistaken for the current tab, and the first
    // page is created.
    m_active = -1;
    if (!m_pages.empty())
        TabChanged(0);
    return true;
}

void PropertySheet::TabChanged(int index)
{
    // m_switching makes this method ignore the currentChanged signals raised by its own
    // setCurrentIndex calls.
    if (m_switching || index == m_active)
        return;
    if (PropertyPage* old = GetPage(m_active)) {
        // When the page being left refuses, its tab is put back and nothing else changes.
        if (old->HasWindow() && !old->OnKillActive()) {
            m_switching = true;
            m_tabs->setCurrentIndex(m_active);
            m_switching = false;
            return;
        }
    }
    PropertyPage* page = GetPage(index);
    if (!page)
        return;
    m_active = index;
    if (!page->HasWindow()) {
        // Example: with three pages, opening the sheet creates page 0, and choosing tab 2 creates
        // page 2; page 1 stays without a window, so OnOK skips it.
        page->Create(m_containers[static_cast<size_t>(index)]);
        if (page->Widget())
            page->Widget()->move(0, 0);
    }
    page->OnSetActive();
    m_switching = true;
    m_tabs->setCurrentIndex(index);
    m_switching = false;
}

bool PropertySheet::SetActivePage(int index)
{
    TabChanged(index);
    // True only when the page became active; false when the page being left refused or the index
    // has no page.
    return m_active == index;
}

void PropertySheet::OnOK()
{
    if (PropertyPage* active = GetPage(m_active)) {
        // When the active page refuses, OK leaves the dialog open and no page's OnOK runs.
        if (!active->OnKillActive())
            return;
    }
    for (PropertyPage* page : m_pages) {
        if (page->HasWindow())
            page->OnOK();
    }
    EndDialog(kIdOk);
}

} // namespace platform::ui
