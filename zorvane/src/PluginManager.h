#pragma once
// The image-type plug-ins: the list "PluginConfig.txt" in the current directory names one
// library a line; each library tells which interfaces it implements.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Module.h"

namespace zorvane {

// The largest plug-in list read: it names a few libraries.
inline constexpr std::size_t kPluginListLimit = 4 * 1024 * 1024;

// The lines of a text file, with a read cursor.
class CTextFileLines {
public:
    // Reads the file's lines (in pieces of at most 79 characters, as a fixed 80-byte reader
    // does), each without its line break (LF or CR LF). False when the file could not be
    // opened or read, or is over kPluginListLimit; the list is then empty.
    bool ReadPluginConfig(const std::string& path);

    void Clear();
    size_t Count() const { return m_lines.size(); }
    const std::vector<std::string>& Lines() const { return m_lines; }
    void Rewind() { m_next = 0; }
    // The next line; false at the end.
    bool NextLine(std::string& line);

private:
    std::vector<std::string> m_lines;
    size_t m_next = 0;
};

struct CInterfacePair {
    std::string interfaceName;
    std::string implementationName;
};

struct CPluginModule {
    platform::LoadedModule handle;
    std::vector<CInterfacePair> pairs; // in the order the plug-in reported them
};

class CPluginManager {
public:
    // Loads the plug-ins of the current directory's list.
    CPluginManager();
    // Frees every plug-in library.
    ~CPluginManager();
    CPluginManager(const CPluginManager&) = delete;
    CPluginManager& operator=(const CPluginManager&) = delete;

    // (Re)reads the list and loads the plug-ins it names, each by its real path, and only when
    // that lies beneath the list's folder (links included).
    void LoadPlugins();
    // Loads one library and records its interface pairs; false when it does not load or has no
    // discovery export.
    bool LoadPlugin(const std::string& path);
    // Modules that list the interface (exact name), each at most once per search, in load order.
    platform::ModuleHandle FindFirstImplementation(const std::string& interfaceName);
    platform::ModuleHandle FindNextImplementation(const std::string& interfaceName);
    void UnloadPlugins();

    const std::vector<std::unique_ptr<CPluginModule>>& Modules() const { return m_modules; }
    const CTextFileLines& ConfigLines() const { return m_configLines; }

private:
    std::vector<std::unique_ptr<CPluginModule>> m_modules;
    CTextFileLines m_configLines;
    size_t m_itSearch = 0;
};

// How a line of the list names a library. Names stay inside the list's folder: an absolute
// name (from the root, a drive or a network share) or one with a ".." folder is refused.
enum class PluginName {
    Refused,
    Bare,        // a file name alone: beside the list, else the editor's own library
    InSubfolder, // a relative path: below the list's folder only
};
PluginName ClassifyPluginName(const std::string& name);

} // namespace zorvane
