#pragma once
// The behaviour the georeference point pages share: the update flag, the recalculation timer,
// point selection by radio button, the arrow buttons, and the latitude, longitude and ident
// fields of a georeference point with their colour feedback and the navaid lookup.
//
// A page stores a value only when the user changed it: texts the page writes itself never
// come back as edits, and a field left with the text the page showed stores nothing.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ColorControls.h"
#include "pages/GeoreferencePage.h"
#include "pages/PageDocument.h"
#include "platform/ui/Dialog.h"
#include "zorvane/editing/FieldEcho.h"

namespace GazettaV2 {
class IGazettaV2;
}

namespace zorvane {

class CPointPage : public CGeoreferencePage {
public:
    ~CPointPage() override;

    // Reloads every field from the current chart, completing the points the method needs.
    // The chart dialog calls it after a change made elsewhere (view, audit, refresh).
    void RefreshPage() override = 0;
    // The recalculation the timer or the typing in a field holds back runs now; text being
    // typed into a field stays as typed.
    void RunPendingRecalc() override;
    // Text typed into a field and not taken yet (the field not left, or left with text the page
    // refused) is taken as leaving the field takes it; then the pending recalculation runs.
    bool TakeEdits() override;

    // Red feedback and green flash (Windows colour values).
    static constexpr ColorRef kRed = 0x6464FF;
    static constexpr ColorRef kGreen = 0x64FF64;

protected:
    // The latitude, longitude and ident fields of one georeference point.
    struct GeoFields {
        int radioId = 0, identId = 0, latId = 0, lonId = 0;
        CColorEdit ident, latitude, longitude;
        editing::FieldEcho identEcho;
    };
    // What happens after a typed latitude or longitude is stored.
    enum class AfterPosition {
        RewriteAndTimer, // rewrite the field, recalculate after 1.5 s (two points)
        RefreshNow,      // recalculate the boundary and refresh the page at once
    };
    // What happens after a navaid lookup changed the stored position.
    enum class AfterLookup {
        RestartTimer,      // recalculate after 1.5 s (two points)
        RecalcBoundaryNow, // recalculate the map boundary at once (circle, scale line)
    };

    // radioIds: the page's point radio buttons, of which one at most is marked.
    CPointPage(platform::ui::DialogTemplate dialogTemplate, std::vector<int> radioIds, IPageDocument& document);

    GazettaV2::IGazettaV2* Catalogue() const { return m_document.Catalogue(); }
    int Area() const { return m_document.CurrentArea(); }
    int Chart() const { return m_document.CurrentChart(); }

    // Kills the recalculation timer and starts it again, so a burst of edits gives one
    // recalculation after the last of them.
    void RestartRecalcTimer(int milliseconds);
    // The page's recalculation at timer expiry, with the update flag set.
    virtual void Recalculate() = 0;
    void OnTimer(int id) override;

    // Writes a field's text without its change handler storing anything; the field then shows
    // the page's text, no longer one the user typed.
    void WriteText(int id, const std::string& text);

    // A field whose text the page takes when the field is left (latitude, longitude, ident, the
    // scale line's distance). changed runs on every change of its text (may be empty); take
    // stores what the field holds, as leaving it does, and answers false when it refuses the
    // text (what shows the refusal is its own). what names the field in the message that a
    // refused text stops the user's next step with.
    void TakeOnLeave(int id, std::string what, std::function<void()> changed, std::function<bool()> take);
    bool Writing() const { return m_writing > 0; }

    // The page's own point shown by an X/Y field pair; false when the point is none of them.
    virtual bool PointFields(int point, int* xId, int* yId) const = 0;

    // Radio button of a point: it becomes the document's selected point.
    void SelectPoint(int radioId, int point);
    // Marks one radio button of the page and clears the others (0 clears all).
    void MarkRadio(int radioId);

    void AttachGeoFields(GeoFields& fields);
    // Shows the stored ident, latitude and longitude of a point (fields written only when
    // their text differs).
    void ShowGeoFields(GeoFields& fields, int point);
    void ResetGeoColors(GeoFields& fields);
    // Text typed in one of the fields: the point becomes the selected one and a pending
    // recalculation waits until the field is left.
    void GeoTextChanged(GeoFields& fields, int point);
    // Connects the three fields of a georeference point (selected by its radio button).
    void ConnectGeoFields(GeoFields& fields, const int& point, AfterPosition afterPosition, AfterLookup afterLookup);
    // False when the text is refused: the field turns red and keeps it, nothing is stored.
    bool PositionLeft(GeoFields& fields, int point, bool latitude, AfterPosition after);
    void IdentLeft(GeoFields& fields, int point, AfterLookup after);
    // A recalculation postponed by typing runs once the field is left, whatever was typed.
    void ResumePostponedRecalc();

    IPageDocument& m_document;
    bool m_bUpdating = false;

private:
    // How a field shows the outcome of a navaid lookup.
    enum class Feedback { Normal, Red, GreenFlash };
    struct Shown {
        std::string text;
        Feedback feedback;
    };
    // Writes the ident, latitude and longitude fields with their colours.
    void ShowLookup(GeoFields& fields, const Shown& ident, const Shown& latitude, const Shown& longitude);
    // Stores a found position where the fields show another; answers whether it moved the point.
    bool TakeFoundPosition(GeoFields& fields, int point, const std::string& ident, double lat, double lon);

    void ConnectArrows();
    // Moves the selected point, whichever it is, by one pixel.
    void OnArrow(int dx, int dy);

    // A field taken when it is left, and whether it holds text the user typed that is not taken.
    struct LeaveTakenField {
        std::string what;
        std::function<bool()> take;
        bool typed = false;
    };
    using TypedTexts = std::vector<std::pair<int, std::string>>;
    // The texts of the fields that hold typed text not taken yet.
    TypedTexts UntakenTexts() const;
    // Puts them back where the page wrote over them, still untaken.
    void PutBack(const TypedTexts& texts);

    std::vector<int> m_radioIds;
    int m_writing = 0;
    bool m_recalcPostponed = false;
    std::map<int, LeaveTakenField> m_leaveTaken; // by control id
};

// The stored ident of a point, whatever its length; the empty text when it has none.
std::string ReadGeoPointIdent(GazettaV2::IGazettaV2& catalogue, int area, int chart, int point);

} // namespace zorvane
