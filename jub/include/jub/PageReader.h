#pragma once
// Reads a page file into the current page (title and widgets) and registers every variable
// that the page shows or writes with the value cache.
//
// Page file: root "JubPage" (Title) with "JubWidget" rows; a row holds a "JubText" (x, y, X, Y,
// StaticText, Type, Width, Precision; "CommsDisplay" children name the shown variable) and a
// "JubEvent" (ButtonLabel, Name, Type, Scope; action children "CommsDialogue", "Toggle",
// "Command", "Select"). Names are matched exactly; absent attributes read as empty text.
#include <memory>
#include <string>
#include <vector>

#include "jub/PanelPage.h"

class CXmlNode;

// The page shown: its title and its widgets in page order. Part of the panel's state; used by
// the panel's worker thread alone.
struct CPanelPage {
    std::string g_strPageTitle;
    std::vector<std::unique_ptr<CPanelWidget>> g_widgets;
};

// Appends the file's widgets to the page's and sets its title. A file that cannot be read, is
// not well-formed or has another root changes nothing.
void LoadPageFile(const std::string& path, CPanelPage& page);

void ReadWidget(const CXmlNode& widget, CPanelPage& page);
void ReadCommsDisplay(CPanelText& text, const CXmlNode& element);
void ReadCommsDialogue(CPanelEvent& event, const CXmlNode& element);
void ReadToggle(CPanelEvent& event, const CXmlNode& element);
void ReadCommand(CPanelEvent& event, const CXmlNode& element);
void ReadSelect(CPanelEvent& event, const CXmlNode& element);
