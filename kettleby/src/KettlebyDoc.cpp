#include "KettlebyDoc.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

namespace kettleby {

bool CKettlebyDoc::OnNewDocument()
{
    m_title.clear();
    return true;
}

bool CKettlebyDoc::OnOpenDocument(const std::string& path)
{
    // The file named may be a database the engine has open, here or in another program: no lock
    // of ours may meet the engine's own on it.
    if (!platform::OpenRegularFileUnlocked(platform::ToFileSystemPath(path))) {
        platform::ShowMessage("Failed to open document.", {}, platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        return false;
    }
    m_title = platform::NameOf(path);
    return true;
}

} // namespace kettleby
