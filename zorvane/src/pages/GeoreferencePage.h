#pragma once
// The pages of the chart dialog's tab control: on "Georeference Data" the page of the current
// chart's method (two points, one point + circle, one point + scale line), on "Map Boundaries"
// the map-boundaries page.
//
// How the chart dialog (CiddGazetta) hosts a page: it makes the page of a kind with
// MakeGeoreferencePage when the chart's method or the selected tab needs it, creates it modeless
// from its template as a child of the chart dialog, places it at CiddGazetta::PageRect() and
// shows it; it calls RefreshPage after every chart change, tab change and right-click placement
// in the view; it removes a page by destroying its window and deleting it. At most one page of
// each kind exists. A page works on the document's current chart.
#include <memory>

#include "platform/ui/Dialog.h"

namespace zorvane {

class IPageDocument;

class CGeoreferencePage : public platform::ui::Dialog {
public:
    using Dialog::Dialog;
    ~CGeoreferencePage() override;

    // Shows the current chart's points again, completing what the page needs.
    virtual void RefreshPage() = 0;
    // A recalculation the page still has pending runs now (pages that have none do nothing).
    virtual void RunPendingRecalc() {}
    // Everything the user has put on the page is taken before anything saves, asks, recalculates
    // or shows other data: text typed into a field that the page takes when the field is left is
    // taken as leaving it would take it, then the pending recalculation runs. False when a field
    // holds text that cannot be read: the field shows so and has the focus, the user was told,
    // and nothing else ran.
    virtual bool TakeEdits()
    {
        RunPendingRecalc();
        return true;
    }

protected:
    // Enter and Escape do nothing: the panel never closes itself.
    void OnOK() override {}
    void OnCancel() override {}
};

enum class PageKind { TwoPoint, Circle, ScaleLine, MapBoundaries };

// A new page of that kind for the document (its window not made yet).
std::unique_ptr<CGeoreferencePage> MakeGeoreferencePage(PageKind kind, IPageDocument& document);

} // namespace zorvane
