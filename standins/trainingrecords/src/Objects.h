#pragma once
// The stand-in's objects: the class object, the server and its record sets. Each counts itself
// among the library's live objects while it exists.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Store.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Runtime.h"
#include "trainingrecords/ITarrowdel.h"

namespace trainingrecords::standin {

using platform::com::IID;
using platform::com::VARIANT;

int LiveObjects();

// Reference counting, and the live-object count, of the objects below.
class CountedObject : protected platform::com::RefCounted {
protected:
    CountedObject();
    ~CountedObject() override;
};

// A new object with IUnknown alone (one reference), given as a record value.
platform::com::IUnknown* NewValueObject();

// Answers a scripted fault: its code, with error information when it has a source or a
// description (else the thread's error information is cleared).
HRESULT AnswerFault(const Fault& fault, const IID& iid);

// An interface with the IDispatch operations answered E_NOTIMPL: the stand-in is called
// through its tables only.
template <typename Interface>
class WithoutLateBinding : public Interface {
public:
    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        if (count)
            *count = 0;
        return platform::com::E_NOTIMPL;
    }
    HRESULT GetTypeInfo(std::uint32_t, std::uint32_t, void**) override { return platform::com::E_NOTIMPL; }
    HRESULT GetIDsOfNames(const IID&, char16_t**, std::uint32_t, std::uint32_t, std::int32_t*) override
    {
        return platform::com::E_NOTIMPL;
    }
    HRESULT Invoke(std::int32_t, const IID&, std::uint32_t, std::uint16_t, void*, VARIANT*, void*, std::uint32_t*) override
    {
        return platform::com::E_NOTIMPL;
    }
};

// Rows held in memory, walked forward; record set faults (EOF, MoveFirst, MoveNext, Collect)
// strike once the given number of records has been passed.
class MemoryRecordset final : public WithoutLateBinding<_Recordset>, public platform::com::ISupportErrorInfo, private CountedObject {
public:
    MemoryRecordset(std::vector<Row> rows, std::map<std::string, Fault> faults);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }
    HRESULT InterfaceSupportsErrorInfo(const IID& iid) override;

    HRESULT get_EOF(platform::com::VARIANT_BOOL* endOfSet) override;
    HRESULT MoveFirst() override;
    HRESULT MoveNext() override;
    HRESULT get_Collect(VARIANT index, VARIANT* value) override;

private:
    // The scripted failure of step at the current record, or S_OK.
    HRESULT Scripted(const char* step) const;
    HRESULT NoCurrentRecord() const;

    std::vector<Row> m_rows;
    std::map<std::string, Fault> m_faults;
    size_t m_current = 0;
};

// The server. Opens its database when made; list queries answer MemoryRecordsets.
class TarrowdelServer final : public WithoutLateBinding<ITarrowdel>,
                              public platform::com::ISupportErrorInfo,
                              public platform::com::IRunnableObject,
                              private CountedObject {
public:
    TarrowdelServer();

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }
    HRESULT InterfaceSupportsErrorInfo(const IID& iid) override;

    HRESULT GetRunningClass(platform::com::CLSID* clsid) override;
    HRESULT Run(void* bindContext) override;
    int IsRunning() override { return m_running ? 1 : 0; }
    HRESULT LockRunning(int, int) override { return platform::com::S_OK; }
    HRESULT SetContainedObject(int) override { return platform::com::S_OK; }

    HRESULT About() override;
    HRESULT Reserved8() override { return platform::com::E_NOTIMPL; }
    HRESULT Reserved9() override { return platform::com::E_NOTIMPL; }
    HRESULT GetSchedEvents(_Recordset** records) override;
    HRESULT GetOrganizations(_Recordset** records) override;
    HRESULT GetStudents(_Recordset** records, BSTR organisation) override;
    HRESULT GetStudentOptions(_Recordset** records, BSTR syllabusId) override;
    HRESULT GetProdSyl(_Recordset** records) override;
    HRESULT GetDeviceEvents(_Recordset** records, BSTR syllabusId) override;
    HRESULT IsInstructor(std::int32_t* instructor) override;

private:
    HRESULT ListQuery(const char* operation, const char* sql, const std::optional<std::string>& parameter,
                      _Recordset** records);
    HRESULT DatabaseError();

    Store m_store;
    bool m_running = false;
};

class TarrowdelClassFactory final : public platform::com::IClassFactory, private CountedObject {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }
    HRESULT CreateInstance(platform::com::IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(int lock) override;
};

// Locks taken through LockServer.
std::atomic<int>& ServerLocks();

} // namespace trainingrecords::standin
