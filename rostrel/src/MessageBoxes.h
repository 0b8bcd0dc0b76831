#pragma once
// The two kinds of message box Rostrel shows, each with an OK button.
#include <string>

namespace rostrel {

// The application's box: the program's name as caption and the class library's default
// exclamation icon.
void ShowApplicationMessage(const std::string& text);

// A box of the dialog's own: the caption given, no icon.
void ShowDialogMessage(const std::string& text, const std::string& caption);

} // namespace rostrel
