#pragma once
// Error information: the source and description that go with a failing result. Each thread
// holds at most one error object; a server sets it before it answers a failure, the caller takes
// it (which clears it) when the object says it supports error information for the interface.
#include <cstdint>
#include <string>

#include "platform/Export.h"
#include "platform/com/Types.h"

namespace platform::com {

constexpr IID IID_IErrorInfo = MakeGuid("1CF2B120-547D-101B-8E65-08002B2BD119");
constexpr IID IID_ISupportErrorInfo = MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");

class IErrorInfo : public IUnknown {
public:
    virtual HRESULT GetGUID(GUID* iid) = 0;                     // slot 3
    virtual HRESULT GetSource(BSTR* source) = 0;                // slot 4
    virtual HRESULT GetDescription(BSTR* description) = 0;      // slot 5
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;            // slot 6
    virtual HRESULT GetHelpContext(std::uint32_t* context) = 0; // slot 7

protected:
    ~IErrorInfo() = default;
};

class ISupportErrorInfo : public IUnknown {
public:
    // S_OK when failures of the interface come with error information.
    virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0; // slot 3

protected:
    ~ISupportErrorInfo() = default;
};

// Replaces the thread's error object (null clears it); reserved must be 0.
PLATFORM_EXPORT HRESULT SetErrorInfo(std::uint32_t reserved, IErrorInfo* info);
// Hands over the thread's error object and clears it; S_FALSE and null when there is none.
PLATFORM_EXPORT HRESULT GetErrorInfo(std::uint32_t reserved, IErrorInfo** info);
// A new error object (one reference) for the interface iid.
PLATFORM_EXPORT HRESULT CreateErrorInfo(const IID& iid, const std::string& source, const std::string& description,
                                        IErrorInfo** info);

// For servers: sets the thread's error object and answers hr, as in `return RaiseError(...)`.
PLATFORM_EXPORT HRESULT RaiseError(HRESULT hr, const IID& iid, const std::string& source, const std::string& description);

} // namespace platform::com
