#include "PluginManager.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "plugins/PluginExports.h"

namespace zorvane {

namespace {

// What one read with an 80-byte buffer gives: at most 79 characters, up to and including a
// line break. Lists written on Windows end their lines with CR LF; the pair is one line break
// (and one character of the 79), so such a list splits into the same pieces as one with LF.
bool ReadPiece(std::string_view& rest, std::string& piece)
{
    constexpr std::size_t kPieceLength = 79;
    piece.clear();
    while (piece.size() < kPieceLength && !rest.empty()) {
        char c = rest.front();
        rest.remove_prefix(1);
        if (c == '\r' && !rest.empty() && rest.front() == '\n') {
            c = '\n';
            rest.remove_prefix(1);
        }
        piece += c;
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

// The real path of file when it lies beneath folder (a real path), else nothing: a link in the
// name, or a link that the file is, may lead anywhere, and a name cannot reach out that way.
std::optional<std::filesystem::path> RealPathBeneath(const std::filesystem::path& folder, const std::string& file)
{
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error)
        return std::nullopt;
    const auto [inFolder, inFile] = std::mismatch(folder.begin(), folder.end(), real.begin(), real.end());
    if (inFolder != folder.end() || inFile == real.end())
        return std::nullopt;
    return real;
}

} // namespace

bool CTextFileLines::ReadPluginConfig(const std::string& path)
{
    Clear();
    const std::optional<std::string> file = platform::ReadRegularFile(path, kPluginListLimit);
    if (!file)
        return false;
    std::string_view rest = *file;
    std::string line;
    while (ReadPiece(rest, line)) {
        if (line.back() == '\n')
            line.pop_back();
        m_lines.push_back(line);
    }
    return true;
}

void CTextFileLines::Clear()
{
    m_lines.clear();
    m_next = 0;
}

bool CTextFileLines::NextLine(std::string& line)
{
    if (m_next >= m_lines.size())
        return false;
    line = m_lines[m_next++];
    return true;
}

PluginName ClassifyPluginName(const std::string& name)
{
    const auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
    if (name.empty() || isSeparator(name[0]))
        return PluginName::Refused;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return PluginName::Refused; // a drive: "C:\x.dll" or "C:x.dll"
    bool hasFolder = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && !isSeparator(name[i]))
            continue;
        if (name.compare(start, i - start, "..") == 0)
            return PluginName::Refused;
        hasFolder = hasFolder || i < name.size();
        start = i + 1;
    }
    return hasFolder ? PluginName::InSubfolder : PluginName::Bare;
}

CPluginManager::CPluginManager()
{
    LoadPlugins();
}

CPluginManager::~CPluginManager()
{
    UnloadPlugins();
}

void CPluginManager::LoadPlugins()
{
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    if (error)
        return;
    const std::filesystem::path realDirectory = std::filesystem::canonical(directory, error);
    if (error)
        return;
    UnloadPlugins();
    if (!m_configLines.ReadPluginConfig((directory / "PluginConfig.txt").string()))
        return;
    m_configLines.Rewind();
    std::string name;
    while (m_configLines.NextLine(name)) {
        // A list cannot reach outside its folder, neither by its names nor through links; a bare
        // name not found beside the list is the editor's own library of that name, never one
        // from the system's search path.
        const PluginName kind = ClassifyPluginName(name);
        if (kind == PluginName::Refused)
            continue;
        const std::string besideList = platform::SharedLibraryFileName(platform::JoinPath(directory.string(), name));
        if (kind == PluginName::Bare && access(besideList.c_str(), F_OK) != 0) {
            LoadPlugin(platform::JoinPath(platform::ExecutableDirectory(), name));
            continue;
        }
        // The file checked is the file loaded: links are not followed a second time.
        if (const auto real = RealPathBeneath(realDirectory, besideList))
            LoadPlugin(real->string());
    }
    std::filesystem::current_path(directory, error);
}

bool CPluginManager::LoadPlugin(const std::string& path)
{
    platform::LoadedModule library(path);
    auto discover = library.Find<plugins::GetInterfaceImplementationsFn>(plugins::kDiscoveryExport);
    if (!discover)
        return false; // a library that loaded is freed by its owner
    auto module = std::make_unique<CPluginModule>();
    module->handle = std::move(library);
    char interfaceName[plugins::kNameBufferSize] = {};
    char implementationName[plugins::kNameBufferSize] = {};
    while (discover(interfaceName, implementationName)) {
        // The plug-in copies terminated names; a missing terminator stays inside the buffer.
        module->pairs.push_back({std::string(interfaceName, strnlen(interfaceName, sizeof interfaceName)),
                                 std::string(implementationName, strnlen(implementationName, sizeof implementationName))});
    }
    m_modules.push_back(std::move(module));
    return true;
}

platform::ModuleHandle CPluginManager::FindFirstImplementation(const std::string& interfaceName)
{
    m_itSearch = 0;
    return FindNextImplementation(interfaceName);
}

platform::ModuleHandle CPluginManager::FindNextImplementation(const std::string& interfaceName)
{
    for (; m_itSearch < m_modules.size(); ++m_itSearch) {
        const CPluginModule& module = *m_modules[m_itSearch];
        for (const CInterfacePair& pair : module.pairs) {
            if (pair.interfaceName == interfaceName) {
                ++m_itSearch;
                return module.handle.Get();
            }
        }
    }
    return nullptr;
}

void CPluginManager::UnloadPlugins()
{
    for (auto& module : m_modules)
        module->handle.Free(); // in load order
    m_modules.clear();
    m_itSearch = 0;
}

} // namespace zorvane
