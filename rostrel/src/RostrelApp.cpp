#include "RostrelApp.h"

#include <QTimer>

#include "Resource.h"
#include "RostrelDlg.h"
#include "platform/com/Runtime.h"
#include "platform/ui/Application.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"

namespace rostrel {

void RegisterStrings()
{
    platform::ui::SetResourceStrings({
        {platform::ui::kStringAppTitle, "Rostrel"},
        {IDS_ABOUTBOX, "&About Rostrel..."},
    });
}

bool CRostrelApp::InitInstance(const std::function<void(CRostrelDlg&)>& started)
{
    platform::com::CoInitialize(nullptr);
    {
        CRostrelDlg dialog;
        // The main window is known by its window, which DoModal makes: it becomes the main
        // window as soon as its loop runs.
        QTimer::singleShot(0, [&dialog, started] {
            platform::ui::SetMainWindow(&dialog);
            if (started)
                started(dialog);
        });
        dialog.DoModal();
        platform::ui::SetMainWindow(nullptr);
    }
    platform::com::CoUninitialize();
    return false;
}

int RunRostrel(int argc, char** argv, const std::function<void(CRostrelDlg&)>& started)
{
    platform::ui::Application application(argc, argv);
    RegisterStrings();
    CRostrelApp app;
    app.InitInstance(started);
    return 0;
}

} // namespace rostrel
