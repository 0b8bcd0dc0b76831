/*
 * Wraps a failed result and an optional error object in ComError, and formats a message for the
 * code.
 */
#include "platform/com/ComError.h"

#include <cstdio>

#include "platform/com/BStr.h"

namespace platform::com {

// Takes over the caller's reference to info instead of adding one.
ComError::ComError(HRESULT hr, IErrorInfo* info) : m_hr(hr), m_info(ComPtr<IErrorInfo>::Attach(info)) {}

std::string ComError::Source() const
{
    BSTR text = nullptr;
    // Without an error object, or when the text cannot be had, the answer is empty; the returned
    // BSTR is attached so it is freed after conversion.
    if (!m_info || Failed(m_info->GetSource(&text)))
        return {};
    return BStr::Attach(text).Utf8();
}

std::string ComError::Description() const
{
    BSTR text = nullptr;
    if (!m_info || Failed(m_info->GetDescription(&text)))
        return {};
    return BStr::Attach(text).Utf8();
}

std::string ComError::ErrorMessage() const
{
    if (std::optional<std::string> text = SystemMessage(m_hr))
        return *text;
    char buffer[64];
    const std::uint32_t code = CodeBits(m_hr);
    // Codes 0x80040201 to 0x8004FFFF are numbered from 0x80040200, so 0x80040205 reads "IDispatch
    // error #5".
    if (code >= 0x80040201u && code <= 0x8004FFFFu)
        std::snprintf(buffer, sizeof buffer, "IDispatch error #%u", code - 0x80040200u);
    else
        std::snprintf(buffer, sizeof buffer, "Unknown error 0x%X", code);
    return buffer;
}

void IssueError(HRESULT hr, IUnknown* object, const IID& iid)
{
    ComPtr<ISupportErrorInfo> support;
    const bool found = object && Succeeded(object->QueryInterface(IID_ISupportErrorInfo, support.OutVoid()));
    // The thread's error object is taken only when the object says this interface reports errors;
    // GetErrorInfo empties the slot and hands over its reference.
    if (found && support && support->InterfaceSupportsErrorInfo(iid) == S_OK) {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) == S_OK)
            throw ComError(hr, info);
    }
    throw ComError(hr);
}

} // namespace platform::com
