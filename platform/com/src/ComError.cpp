#include "platform/com/ComError.h"

#include <cstdio>
#include <map>

#include "platform/com/BStr.h"

namespace platform::com {

ComError::ComError(HRESULT hr, IErrorInfo* info) : m_hr(hr), m_info(ComPtr<IErrorInfo>::Attach(info)) {}

std::string ComError::Source() const
{
    BSTR text = nullptr;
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
    if (code >= 0x80040201u && code <= 0x8004FFFFu)
        std::snprintf(buffer, sizeof buffer, "IDispatch error #%u", code - 0x80040200u);
    else
        std::snprintf(buffer, sizeof buffer, "Unknown error 0x%X", code);
    return buffer;
}

void IssueError(HRESULT hr, IUnknown* object, const IID& iid)
{
    ComPtr<ISupportErrorInfo> support;
    if (object && Succeeded(object->QueryInterface(IID_ISupportErrorInfo, support.OutVoid())) && support &&
        support->InterfaceSupportsErrorInfo(iid) == S_OK) {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) == S_OK)
            throw ComError(hr, info);
    }
    throw ComError(hr);
}

std::optional<std::string> SystemMessage(HRESULT hr)
{
    static const std::map<std::uint32_t, std::string> kTexts = {
        {0x80004001u, "Not implemented"},
        {0x80004002u, "No such interface supported"},
        {0x80004003u, "Invalid pointer"},
        {0x80004004u, "Operation aborted"},
        {0x80004005u, "Unspecified error"},
        {0x8000FFFFu, "Catastrophic failure"},
        {0x80070005u, "Access is denied."},
        {0x80070006u, "The handle is invalid."},
        {0x8007000Eu, "Not enough storage is available to complete this operation."},
        {0x80070057u, "The parameter is incorrect."},
        {0x8007007Eu, "The specified module could not be found."},
        {0x8007007Fu, "The specified procedure could not be found."},
        {0x80040110u, "Class does not support aggregation (or class object is remote)"},
        {0x80040111u, "ClassFactory cannot supply requested class"},
        {0x80040154u, "Class not registered"},
        {0x800401F0u, "CoInitialize has not been called."},
        {0x80020005u, "Type mismatch."},
        {0x80020009u, "Exception occurred."},
        {0x8002000Bu, "Invalid index."},
    };
    auto it = kTexts.find(CodeBits(hr));
    if (it == kTexts.end())
        return std::nullopt;
    return it->second;
}

} // namespace platform::com
