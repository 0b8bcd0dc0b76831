#pragma once
// The editor's four process-wide objects. One owner holds them all; each is made on its first
// use. When the process ends they go in one fixed order: the image-type registry (so every
// image type is destroyed while its plug-in library is still loaded), the globals (with the
// radio database), the plug-in manager (which frees the plug-in libraries), and the settings
// last. The document destroys the registry and the globals earlier, when it goes.
namespace zorvane {

class CAppGlobals;
class CEditorSettings;
class CImageTypeRegistry;
class CPluginManager;

// The settings (defaults, not yet loaded, on the first call).
CEditorSettings* GetEditorSettings();
// The plug-in manager (the plug-ins of the current directory's list loaded on the first call).
CPluginManager* GetPluginManager();

// The globals; DestroyAppGlobals deletes them and the next call makes new ones.
CAppGlobals* GetAppGlobals();
void DestroyAppGlobals();

// The image-type registry, made on the plug-in manager (in the editor, from the main frame's
// creation); DestroyImageTypeRegistry deletes it (and its image types) and the next call makes
// a new one.
CImageTypeRegistry* GetImageTypeRegistry();
void DestroyImageTypeRegistry();

} // namespace zorvane
