// Feeds arbitrary bytes to the page reader as a page file, then renders and formats what it read.
#include <stdlib.h>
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
    // One scratch file per process in a folder of its own (mkdtemp, 0700), removed at exit.
    static const struct Scratch {
        std::string folder = [] {
            std::string pattern = (std::filesystem::temp_directory_path() / "jub-page-fuzz-XXXXXX").string();
            return ::mkdtemp(pattern.data()) ? pattern : std::string();
        }();
        std::string path = folder.empty() ? std::string() : folder + "/page.xml";
        ~Scratch()
        {
            std::error_code ignored;
            if (!folder.empty())
                std::filesystem::remove_all(folder, ignored);
        }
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
