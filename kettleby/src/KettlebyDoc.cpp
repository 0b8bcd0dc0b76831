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
    // The file named may be a database the engine has open, here or in another program: it is
    // only looked at, so no lock of ours meets the engine's own on it, and none is dropped.
    if (!platform::FindRegularFile(platform::ToFileSystemPath(path))) {
        platform::ShowMessage("Failed to open document.", {}, platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        return false;
    }
    m_title = platform::NameOf(path);
    return true;
}

} // namespace kettleby
