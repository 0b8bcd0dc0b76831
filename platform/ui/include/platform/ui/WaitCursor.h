#pragma once
// Shows the wait cursor for its lifetime.
#include "platform/Export.h"

namespace platform::ui {

class PLATFORM_EXPORT WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

} // namespace platform::ui
