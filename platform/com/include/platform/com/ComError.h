#pragma once
// ComError: a failing result thrown as an exception, with the error object that came with it,
// and the system's texts for result codes.
#include <optional>
#include <string>

#include "platform/Export.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/Types.h"

namespace platform::com {

class PLATFORM_EXPORT ComError {
public:
    // Takes over one reference to info (which may be null).
    explicit ComError(HRESULT hr, IErrorInfo* info = nullptr);

    HRESULT Error() const { return m_hr; }
    IErrorInfo* ErrorInfo() const { return m_info.Get(); }
    // From the error object; empty without one.
    std::string Source() const;
    std::string Description() const;
    // The system's text for the code; otherwise "IDispatch error #n" for 0x80040201 to
    // 0x8004FFFF (n = code - 0x80040200), else "Unknown error 0x8XXXXXXX".
    std::string ErrorMessage() const;

private:
    HRESULT m_hr;
    ComPtr<IErrorInfo> m_info;
};

// Throws ComError(hr) with the thread's error object when `object` supports error information
// for the interface iid (otherwise without one).
[[noreturn]] PLATFORM_EXPORT void IssueError(HRESULT hr, IUnknown* object, const IID& iid);

// The system's message for a result code, without a trailing line break; none when the system
// has no text for it.
PLATFORM_EXPORT std::optional<std::string> SystemMessage(HRESULT hr);

} // namespace platform::com
