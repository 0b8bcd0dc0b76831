#pragma once
// The image types of the loaded plug-ins, offered each chart file in order.
#include <memory>
#include <string>
#include <vector>

#include "plugins/IImageType.h"

namespace zorvane {

class CPluginManager;

class CImageTypeRegistry {
public:
    // The image types come from the plug-ins of this manager, which outlives the registry.
    explicit CImageTypeRegistry(CPluginManager& pluginManager) : m_pluginManager(pluginManager) {}
    ~CImageTypeRegistry();
    CImageTypeRegistry(const CImageTypeRegistry&) = delete;
    CImageTypeRegistry& operator=(const CImageTypeRegistry&) = delete;

    // One image type from each plug-in that lists "IImageType".
    void CreateImageTypes();
    // The first image type whose Load accepts the file becomes current.
    bool OpenImage(const std::string& path);
    int GetImageHeight();
    int GetImageWidth();
    void DrawCurrentImage(DeviceContext* dc, int originX, int originY, double zoom, int left, int right, int above,
                          int below);
    bool ImageHasGeoReference();
    // Destroys every image type.
    void ReleaseImageTypes();

    size_t ImageTypeCount() const { return m_imageTypes.size(); }
    IImageType* CurrentImageType() const;

private:
    CPluginManager& m_pluginManager;
    std::vector<std::unique_ptr<IImageType>> m_imageTypes; // destroyed through the virtual destructor
    size_t m_itCurrent = 0;
    bool m_bHasCurrent = false;
};

} // namespace zorvane
