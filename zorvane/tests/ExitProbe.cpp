// Runs the editor's whole start and stop, closing the main window as soon as it shows; writes
// "probe main returned" to the plug-in event log when the run is over, before the process's
// static objects go.
#include <cstdio>
#include <cstdlib>

#include "ZorvaneApp.h"
#include "platform/ui/Command.h"
#include "platform/ui/Frame.h"

int main(int argc, char** argv)
{
    int code = zorvane::RunEditor(argc, argv, [] {
        if (auto* frame = dynamic_cast<platform::ui::FrameWindow*>(platform::ui::MainWindow()))
            frame->SendCommand(platform::ui::kCommandAppExit);
    });
    if (const char* path = std::getenv("TEST_PLUGIN_LOG")) {
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "probe main returned\n");
            std::fclose(file);
        }
    }
    return code;
}
