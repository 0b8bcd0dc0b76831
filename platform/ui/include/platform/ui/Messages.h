#pragma once
// Posted private window messages.
//
// A message travels through the Qt event queue: messages are delivered in the order they were
// posted (whatever their targets), also while a modal dialog runs its own loop, and a message
// whose target window is gone by then is dropped.
#include <cstdint>

#include <QObject>
#include <QPointer>

#include "platform/Export.h"

namespace platform::ui {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MessageResult = std::intptr_t;

// First number free for a program's own messages.
constexpr unsigned kUserMessage = 0x0400;

class Window;
namespace detail { class WindowCore; }

// Names a window without owning it; it goes empty when the window is destroyed.
class PLATFORM_EXPORT WindowHandle {
public:
    WindowHandle() = default;
    explicit WindowHandle(detail::WindowCore* core);

    // The window object while its window exists, else null.
    Window* Get() const;
    bool IsAlive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const WindowHandle& other) const { return m_core == other.m_core; }

private:
    friend PLATFORM_EXPORT bool PostMessage(const WindowHandle&, unsigned, WParam, LParam);
    QPointer<QObject> m_core; // a detail::WindowCore
};

// Queues the message for the target; false when the target has no window now.
PLATFORM_EXPORT bool PostMessage(const WindowHandle& target, unsigned message, WParam wParam = 0,
                                 LParam lParam = 0);

} // namespace platform::ui
