/*
 * Builds one image type from each plug-in module that lists the image-type interface, by calling
 * that module's factory export, and owns them in the order the plug-in manager returns them.
 * OpenImage offers a path to each image type in turn, and the first whose Load succeeds becomes
 * current, held as an index plus a flag. Every query and the draw go through CurrentImageType.
 * When nothing is current it gives null, so they return 0 or false, or draw nothing.
 * ReleaseImageTypes, and the destructor through it, empties the list and clears the current image.
 */
#include "ImageTypeRegistry.h"

#include "PluginManager.h"
#include "plugins/PluginExports.h"

namespace zorvane {

CImageTypeRegistry::~CImageTypeRegistry()
{
    ReleaseImageTypes();
}

void CImageTypeRegistry::CreateImageTypes()
{
    // FindFirstImplementation resets the manager's one search cursor and FindNextImplementation
    // moves it on. Another search on the same manager inside this loop would change which modules
    // the loop visits.
    for (platform::ModuleHandle module = m_pluginManager.FindFirstImplementation(plugins::kImageTypeInterface); module;
         module = m_pluginManager.FindNextImplementation(plugins::kImageTypeInterface)) {
        auto create = platform::FindExportAs<plugins::CreateImageTypeFn>(module, plugins::kImageTypeFactory);
        // A module without the factory export is skipped, and so is one whose factory returns
        // null.
        if (!create)
            continue;
        if (IImageType* imageType = create())
            m_imageTypes.emplace_back(imageType);
    }
}

bool CImageTypeRegistry::OpenImage(const std::string& path)
{
    for (size_t i = 0; i < m_imageTypes.size(); ++i) {
        if (m_imageTypes[i]->Load(path.c_str())) {
            m_itCurrent = i;
            m_bHasCurrent = true;
            return true;
        }
    }
    // A path that no image type loads leaves no current image, even when one was current before.
    m_bHasCurrent = false;
    return false;
}

IImageType* CImageTypeRegistry::CurrentImageType() const
{
    // The index check keeps a stale index from reading past the end of the list.
    return m_bHasCurrent && m_itCurrent < m_imageTypes.size() ? m_imageTypes[m_itCurrent].get() : nullptr;
}

int CImageTypeRegistry::GetImageHeight()
{
    IImageType* current = CurrentImageType();
    return current ? current->GetHeight() : 0;
}

int CImageTypeRegistry::GetImageWidth()
{
    IImageType* current = CurrentImageType();
    return current ? current->GetWidth() : 0;
}

void CImageTypeRegistry::DrawCurrentImage(DeviceContext* dc, int originX, int originY, double zoom, int left,
                                          int right, int above, int below)
{
    if (IImageType* current = CurrentImageType())
        current->Draw(dc, originX, originY, zoom, left, right, above, below);
}

bool CImageTypeRegistry::ImageHasGeoReference()
{
    IImageType* current = CurrentImageType();
    return current && current->HasGeoReference();
}

void CImageTypeRegistry::ReleaseImageTypes()
{
    m_imageTypes.clear();
    m_bHasCurrent = false;
}

} // namespace zorvane
