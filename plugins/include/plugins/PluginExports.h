#pragma once
// What a plug-in shared library exports (C linkage) and how the editor finds it.
//
// Discovery: GetInterfaceImplementations is called again and again; each call copies the next
// (interface name, implementation name) pair into the two caller buffers and answers true, then
// false once the list is exhausted, for the rest of the process (the read position is
// process-wide, so a library listed twice yields its pairs only once).
#include "plugins/IAboutBox.h"
#include "plugins/IImageType.h"

namespace plugins {

// Size of each caller buffer passed to GetInterfaceImplementations.
inline constexpr int kNameBufferSize = 64;

inline constexpr char kDiscoveryExport[] = "GetInterfaceImplementations";

inline constexpr char kImageTypeInterface[] = "IImageType";
inline constexpr char kImageTypeFactory[] = "CreateImageType";

inline constexpr char kAboutBoxInterface[] = "IAboutBox_01";
inline constexpr char kAboutBoxFactory[] = "CreateAboutBox";

using GetInterfaceImplementationsFn = bool (*)(char* interfaceName, char* implementationName);
using CreateImageTypeFn = IImageType* (*)();   // null when the object cannot be made
using CreateAboutBoxFn = IAboutBox_01* (*)();  // null when the object cannot be made

} // namespace plugins
