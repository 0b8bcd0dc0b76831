#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

struct Symbol {
    int id;
    const char* text;
    const char* column; // after "Symbol Display "
    int x, y;
};

// Three columns; the "Ident" and "Text" boxes stand indented under their symbol.
const Symbol kSymbols[] = {
    {1016, "ILS", "ILS", 15, 15}, {1017, "Ident / Freq", "ILS Text", 27, 27},
    {1018, "VOR", "VOR", 15, 45}, {1019, "Ident / Freq", "VOR Text", 27, 57},
    {1020, "NDB", "NDB", 15, 75}, {1021, "Ident / Freq", "NDB Text", 27, 87},
    {1022, "Airport", "Airports", 15, 105}, {1023, "Ident", "Airport Text", 27, 117},
    {1024, "Markers", "Markers", 135, 15}, {1025, "Waypoints", "Waypoints", 135, 30},
    {1026, "Jet Routes", "Jet Routes", 135, 45}, {1027, "Victor Routes", "Victor Routes", 135, 60},
    {1028, "Lead A/C Track", "Lead Aircraft", 135, 75}, {1029, "Wing A/C Track", "Wing Aircraft", 135, 90},
    {1030, "Lat/Lon Grid", "LatLon Grid", 135, 105}, {1032, "Weather Areas", "Weather Areas", 135, 120},
    {1031, "Mouse Lat/Lon", "Mouse LatLon", 255, 15}, {1290, "Decimal Deg", "Decimal Degrees", 267, 27},
    {1291, "Obstacle", "Obstacles", 255, 45}, {1292, "Text", "Obstacles Text", 267, 57},
    {1293, "Practice Area", "Practice Areas", 255, 75}, {1294, "Text", "Practice Areas Text", 267, 87},
    {1295, "Line", "Lines", 255, 105}, {1296, "Text", "Lines Text", 267, 117},
};

platform::ui::DialogTemplate SymbolDisplayTemplate()
{
    platform::ui::DialogTemplate page{132, "Symbol Display", 360, 265, true, {}};
    for (const Symbol& symbol : kSymbols)
        page.controls.push_back(Check(symbol.id, symbol.text, symbol.x, symbol.y, 85));
    return page;
}

} // namespace

CSymbolDisplayPage::CSymbolDisplayPage() : LessonPage(SymbolDisplayTemplate(), std::make_unique<CSymbolDisplayRecordSet>())
{
    for (const Symbol& symbol : kSymbols)
        BindCheck(symbol.id, std::string("Symbol Display ") + symbol.column);
}

} // namespace kettleby
