// LoadFile and SaveFile: the whole catalogue file through the XML layer.
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "Catalogue.h"
#include "GuardedDelete.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "xml/XMLDocManager.h"

namespace gazetta {
namespace {

using XMLHelp::XMLElement;

bool HasSeparator(const std::string& path)
{
    return path.find_first_of("\\/") != std::string::npos;
}

// A file that may not be written: no write permission for us, or no write bit at all (which
// root would otherwise ignore), as a read-only attribute means on Windows.
bool IsReadOnly(const char* path, struct stat& status)
{
    if (stat(path, &status) != 0)
        return false; // no such file
    return access(path, W_OK) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Asks before a read-only file is overwritten and makes it writable; false leaves it alone.
bool MayOverwrite(const char* path)
{
    struct stat status {};
    if (!IsReadOnly(path, status))
        return true;
    const std::string question = std::string("The file: ") + path + " is read-only.\nDo you want to overwrite this file?";
    if (platform::ShowMessage(question, {}, platform::PromptButtons::YesNo, platform::PromptIcon::Question)
        != platform::PromptAnswer::Yes)
        return false;
    if (chmod(path, (status.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0) {
        platform::ShowMessage(std::string("Unable to change permissions for ") + path, {},
                              platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        return false;
    }
    return true;
}

bool ReadAreas(CCatalogueState& state, const XMLElement& root)
{
    for (const XMLElement* element = root.GetChildElement(""); element; element = element->GetNextSiblingElement()) {
        if (element->GetNodeName() != "Area")
            continue;
        const XMLElement* nameElement = element->GetChildElement("Name");
        if (!nameElement)
            return false;
        std::string_view name = nameElement->GetText();
        auto known = state.m_areaIndex.find(name);
        if (known != state.m_areaIndex.end()) {
            // A second "Area" of a known name adds to that area; its answer does not count.
            known->second->SetDirectory(state.m_strDataDirectory);
            known->second->ReadXml(*element);
            continue;
        }
        auto area = std::make_unique<CArea>();
        area->SetDirectory(state.m_strDataDirectory);
        if (!area->ReadXml(*element))
            return false;
        state.m_areas.push_back(area.get());
        state.m_areaIndex.emplace(name, area.release());
    }
    return true;
}

} // namespace

bool LoadCatalogueFile(CCatalogueState& state, const char* path, int highestVersion)
{
    if (!path || !*path)
        return false;
    try {
        const std::string text(path);
        if (HasSeparator(text))
            state.m_strDataDirectory = platform::FolderOf(text);

        XMLHelp::XMLDocManager manager;
        manager.OpenDocument(path);
        const XMLElement* root = manager.GetDocument()->GetDocumentElement();
        if (!root)
            return false;
        // Kept even when refused, so that GetFileVersion tells what the file said.
        state.m_nVersion = platform::LeadingWholeInt(root->GetAttribute("Version")); // as atoi reads it
        if (state.m_nVersion < 1 || state.m_nVersion > highestVersion)
            return false;
        return ReadAreas(state, *root);
    } catch (...) {
        return false; // the XML layer's faults included: nothing is shown
    }
}

bool SaveCatalogueFile(const CCatalogueState& state, const char* path, int highestVersion)
{
    if (!path || !*path)
        return false;
    try {
        if (!MayOverwrite(path))
            return false;
        XMLHelp::XMLDocManager manager;
        manager.CreateDocument("Gazetta");
        XMLElement* root = manager.GetDocument()->GetDocumentElement();
        // A version the reader refused (kept after a failed load) would make the file unreadable.
        const bool readable = state.m_nVersion >= 1 && state.m_nVersion <= highestVersion;
        root->SetAttribute("Version", readable ? state.m_nVersion : highestVersion);
        for (const CArea* area : state.m_areas) {
            auto element = std::make_unique<XMLElement>("Area");
            area->WriteXml(*element);
            root->AppendChild(std::move(element));
        }
        manager.StoreDocument(path, true);
        return true;
    } catch (const XMLHelp::XMLHelpException& failure) {
        platform::ShowMessage("Write Failed. " + failure.GetMessageText(), {}, platform::PromptButtons::Ok,
                              platform::PromptIcon::Warning);
    } catch (...) {
        try {
            platform::ShowMessage(std::string("Write Failed: An unknown exception was caught. ") + path, {},
                                  platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        } catch (...) {
        }
    }
    return false;
}

} // namespace gazetta
