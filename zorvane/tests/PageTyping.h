#pragma once
// Typing into the georeference pages as the user does, and the radio database with the one
// navaid "TST" (N29 W098) that the tests look up by its ident.
#include <cstddef>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "RadioFileBuilder.h"
#include "pages/GeoPageIds.h"
#include "platform/ui/Dialog.h"
#include "zorvane/geo/IdentCode.h"

namespace testsupport {

// Types a text into a field and leaves it.
inline void TypeAndLeave(platform::ui::Dialog& page, int id, const std::string& text, int nextId)
{
    page.FocusItem(id);
    QCoreApplication::processEvents();
    page.SetItemText(id, text);
    page.FocusItem(nextId);
    QCoreApplication::processEvents();
}

// On the two-point page: point 1 at (x1, y1) given N30 W098 by typing, point 2 at (x2, y2)
// given by the ident "tst".
inline void EnterTwoPoints(platform::ui::Dialog& page, int x1, int y1, int x2, int y2)
{
    using namespace zorvane::geopage;
    page.SendCommand(IDC_RADIO_POINT1);
    page.SetItemText(IDC_POINT1_X, std::to_string(x1));
    page.SetItemText(IDC_POINT1_Y, std::to_string(y1));
    TypeAndLeave(page, IDC_POINT1_LAT, "N30 00 00.00", IDC_POINT1_LON);
    TypeAndLeave(page, IDC_POINT1_LON, "W098 00 00.00", IDC_POINT2_X);
    page.SetItemText(IDC_POINT2_X, std::to_string(x2));
    page.SetItemText(IDC_POINT2_Y, std::to_string(y2));
    TypeAndLeave(page, IDC_POINT2_IDENT, "tst", IDC_POINT1_X);
}

inline std::vector<std::byte> RadioFileWithTst()
{
    zorvane::testing::RadioFileBuilder builder;
    builder.Add({zorvane::IdentTextToCode("TST "), 29.0, -98.0, 'V'});
    return builder.Build(zorvane::testing::ByteOrder::Little);
}

} // namespace testsupport
