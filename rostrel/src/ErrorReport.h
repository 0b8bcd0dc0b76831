#pragma once
// How Rostrel reports a failed server call: two codes it tells apart, and a full report of any
// other code.
#include <string>

#include "platform/com/ComError.h"

namespace rostrel {

// Shows the box for the error: "Database connection failed" (0x80040E14) or "No records found"
// (0x800A0BCD) in a box of the dialog with the caption "Error", else the full report in the
// application's box.
void ShowComError(const platform::com::ComError& error);

// "\tCode = 80004005 ErrMsg: <message> Source: <source> Description: <description>".
std::string ComErrorReport(const platform::com::ComError& error);

} // namespace rostrel
