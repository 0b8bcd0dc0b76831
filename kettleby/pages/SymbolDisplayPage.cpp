/*
 * Builds the Symbol Display page and backs it with the symbol display recordset. It has
 * twenty-four check boxes in three columns, each bound through the check rule to a "Symbol
 * Display" column, and the page adds no rules of its own.
 */
#include "LessonPages.h"
#include "PageLayout.h"

namespace kettleby {
namespace {

using namespace layout;

// A symbol's check box and its column ("Symbol Display " and the name given).
PageRow Symbol(int id, const char* text, const char* column, int x, int y)
{
    // Each box is 85 wide, and its column is the prefix plus the given name, so "ILS Text" binds
    // Symbol Display ILS Text whatever the caption says.
    return {Check(id, text, x, y, 85), CheckColumn(std::string("Symbol Display ") + column)};
}

// Three columns; the "Ident" and "Text" boxes stand indented under their symbol.
PageTable SymbolDisplayTable()
{
    // Rows are listed top to bottom within each column, and the template takes controls in this
    // order rather than identifier order (1032 comes before 1031). Each sub box sits 12 to the
    // right of and 12 below its symbol.
    return {132, "Symbol Display", 360, 265, {
        Symbol(1016, "ILS", "ILS", 15, 15), Symbol(1017, "Ident / Freq", "ILS Text", 27, 27),
        Symbol(1018, "VOR", "VOR", 15, 45), Symbol(1019, "Ident / Freq", "VOR Text", 27, 57),
        Symbol(1020, "NDB", "NDB", 15, 75), Symbol(1021, "Ident / Freq", "NDB Text", 27, 87),
        Symbol(1022, "Airport", "Airports", 15, 105), Symbol(1023, "Ident", "Airport Text", 27, 117),
        Symbol(1024, "Markers", "Markers", 135, 15), Symbol(1025, "Waypoints", "Waypoints", 135, 30),
        Symbol(1026, "Jet Routes", "Jet Routes", 135, 45), Symbol(1027, "Victor Routes", "Victor Routes", 135, 60),
        Symbol(1028, "Lead A/C Track", "Lead Aircraft", 135, 75), Symbol(1029, "Wing A/C Track", "Wing Aircraft", 135, 90),
        Symbol(1030, "Lat/Lon Grid", "LatLon Grid", 135, 105), Symbol(1032, "Weather Areas", "Weather Areas", 135, 120),
        Symbol(1031, "Mouse Lat/Lon", "Mouse LatLon", 255, 15), Symbol(1290, "Decimal Deg", "Decimal Degrees", 267, 27),
        Symbol(1291, "Obstacle", "Obstacles", 255, 45), Symbol(1292, "Text", "Obstacles Text", 267, 57),
        Symbol(1293, "Practice Area", "Practice Areas", 255, 75), Symbol(1294, "Text", "Practice Areas Text", 267, 87),
        Symbol(1295, "Line", "Lines", 255, 105), Symbol(1296, "Text", "Lines Text", 267, 117),
    }};
}

} // namespace

CSymbolDisplayPage::CSymbolDisplayPage() : LessonPage(SymbolDisplayTable(), std::make_unique<CSymbolDisplayRecordSet>()) {}

} // namespace kettleby
