// Feeds arbitrary bytes to the page reader as a page file, then renders and formats what it read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "jub/CommsValueCache.h"
#include "jub/PageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One scratch file per process, removed at exit.
    static const struct Scratch {
        std::string path = (std::filesystem::temp_directory_path() /
                            ("jub-page-fuzz-" + std::to_string(::getpid()) + ".xml")).string();
        ~Scratch() { std::remove(path.c_str()); }
    } scratch;
    const std::string& path = scratch.path;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CPanelPage page;
    LoadPageFile(path, page);
    for (const auto& widget : page.g_widgets) {
        (void)widget->RenderWidgetLine();
        const CPanelText& text = widget->GetText();
        for (const char* value : {"", "0", "1", "-12.75", "99999999999999999999", "abc"})
            (void)text.FormatValue(value);
        (void)widget->GetEvent().GetDialogLines();
    }
    g_commsCache.ClearCache();
    return 0;
}
