#pragma once
// A plug-in's about box. The virtual order is part of the contract: append, never reorder.
#include <cstdint>

namespace platform::ui {
class Window; // the host's window; plug-ins build their dialogs with the same UI layer
}

class IAboutBox_01 {
public:
    virtual ~IAboutBox_01() = default;

    // The value of a named property; "Name" gives the plug-in's display name. The text stays
    // valid until the next call on the same object or its destruction.
    virtual const char* GetProperty(const char* key) = 0;

    // Two arguments whose meaning belongs to each plug-in.
    virtual bool QueryFlag(int first, int second) = 0;

    // Shows the modal about dialog over parent (may be null); answers what the dialog ended
    // with (1 OK, 2 cancelled), or -1 when it could not be shown.
    virtual std::intptr_t ShowAbout(platform::ui::Window* parent) = 0;
};
