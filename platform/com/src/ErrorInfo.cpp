/*
 * Keeps one error object per thread. CreateErrorInfo makes an object holding an interface id and
 * two texts, and SetErrorInfo stores a reference to it in the calling thread's slot. GetErrorInfo
 * hands that reference out once and empties the slot. RaiseError chains the first two and passes
 * the result code through.
 */
#include "platform/com/ErrorInfo.h"

#include "platform/com/BStr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"

namespace platform::com {
namespace {

// Its count starts at one, so the object CreateErrorInfo makes already carries the caller's
// reference.
class ErrorObject final : public IErrorInfo, private RefCounted {
public:
    ErrorObject(const IID& iid, const std::string& source, const std::string& description)
        : m_iid(iid), m_source(source), m_description(description)
    {
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        // Both ids answer the same pointer, with a new reference the caller must release.
        if (iid == IID_IUnknown || iid == IID_IErrorInfo) {
            *object = static_cast<IErrorInfo*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }

    HRESULT GetGUID(GUID* iid) override { return iid ? (*iid = m_iid, S_OK) : E_POINTER; }
    // Each call allocates a fresh BSTR that the caller frees.
    HRESULT GetSource(BSTR* source) override { return Copy(m_source, source); }
    HRESULT GetDescription(BSTR* description) override { return Copy(m_description, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return helpFile ? (*helpFile = nullptr, S_OK) : E_POINTER; }
    HRESULT GetHelpContext(std::uint32_t* context) override { return context ? (*context = 0, S_OK) : E_POINTER; }

private:
    static HRESULT Copy(const BStr& text, BSTR* out) { return CopyBstr(text.Get(), out); }

    IID m_iid;
    BStr m_source;
    BStr m_description;
};

ComPtr<IErrorInfo>& ThreadErrorInfo()
{
    thread_local ComPtr<IErrorInfo> info;
    return info;
}

} // namespace

HRESULT SetErrorInfo(std::uint32_t reserved, IErrorInfo* info)
{
    if (reserved != 0)
        return E_INVALIDARG;
    // The slot takes a reference of its own, so the caller keeps theirs; a null info empties the
    // slot.
    if (info)
        info->AddRef();
    ThreadErrorInfo() = ComPtr<IErrorInfo>::Attach(info);
    return S_OK;
}

HRESULT GetErrorInfo(std::uint32_t reserved, IErrorInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (reserved != 0)
        return E_INVALIDARG;
    ComPtr<IErrorInfo>& held = ThreadErrorInfo();
    if (!held)
        return S_FALSE;
    // The reference added here goes to the caller, and then the slot is emptied, so a second call
    // answers S_FALSE until SetErrorInfo runs again.
    held->AddRef();
    *info = held.Get();
    held.Reset();
    return S_OK;
}

HRESULT CreateErrorInfo(const IID& iid, const std::string& source, const std::string& description, IErrorInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = new ErrorObject(iid, source, description);
    return S_OK;
}

HRESULT RaiseError(HRESULT hr, const IID& iid, const std::string& source, const std::string& description)
{
    ComPtr<IErrorInfo> info;
    if (Succeeded(CreateErrorInfo(iid, source, description, info.Out())))
        SetErrorInfo(0, info.Get());
    // hr comes back unchanged whether or not the error object was made, so callers can return this
    // call directly.
    return hr;
}

} // namespace platform::com
