#pragma once
// The application object: runs the main dialog modally between CoInitialize and CoUninitialize.
#include <functional>

#include "platform/ui/Command.h"

namespace rostrel {

class CRostrelDlg;

class CRostrelApp : public platform::ui::CommandTarget {
public:
    // Runs the dialog; answers false, so the program ends when it closes. `started` (tests) runs
    // once the dialog shows.
    bool InitInstance(const std::function<void(CRostrelDlg&)>& started = {});
};

// The program's strings: its title and the About item.
void RegisterStrings();

// The whole run: the Qt application first, then the application object and InitInstance.
int RunRostrel(int argc, char** argv, const std::function<void(CRostrelDlg&)>& started = {});

} // namespace rostrel
