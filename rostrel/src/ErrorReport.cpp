/*
 * Turns a ComError into what the user sees. Two codes get a fixed message in a dialog box; every
 * other code gets a one-line report of its code, message, source and description.
 */
#include "ErrorReport.h"

#include <cstdio>

#include "MessageBoxes.h"

namespace rostrel {

using namespace platform::com;

std::string ComErrorReport(const ComError& error)
{
    char code[32];
    // %08x pads the code to eight hex digits, and 32 bytes hold the tab, "Code = " and the digits.
    std::snprintf(code, sizeof code, "\tCode = %08x", CodeBits(error.Error()));
    return std::string(code) + " ErrMsg: " + error.ErrorMessage() + " Source: " + error.Source() +
           " Description: " + error.Description();
}

void ShowComError(const ComError& error)
{
    switch (CodeBits(error.Error())) {
    case 0x80040E14u:
        ShowDialogMessage("Database connection failed", "Error");
        break;
    case 0x800A0BCDu:
        ShowDialogMessage("No records found", "Error");
        break;
    default:
        ShowApplicationMessage(ComErrorReport(error));
        break;
    }
}

} // namespace rostrel
