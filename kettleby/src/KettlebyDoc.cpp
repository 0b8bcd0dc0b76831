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
    if (!platform::OpenRegularFile(platform::ToFileSystemPath(path))) {
        platform::ShowMessage("Failed to open document.", {}, platform::PromptButtons::Ok, platform::PromptIcon::Warning);
        return false;
    }
    m_title = platform::NameOf(path);
    return true;
}

} // namespace kettleby
