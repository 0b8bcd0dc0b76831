#pragma once
// The training-records server's interface, called through its table of operations: slots 0-2
// are IUnknown's, 3-6 IDispatch's, 7-16 the server's own. Every record set answers one record
// per line in its columns' order (see the stand-in's README section).
#include <cstdint>

#include "platform/com/Recordset.h"
#include "platform/com/Types.h"

namespace trainingrecords {

using platform::com::BSTR;
using platform::com::HRESULT;
using platform::com::_Recordset;

constexpr platform::com::CLSID CLSID_Tarrowdel = platform::com::MakeGuid("083D6990-541C-11D4-8C56-00B0D04C9CE3");
constexpr platform::com::IID IID_ITarrowdel = platform::com::MakeGuid("083D698F-541C-11D4-8C56-00B0D04C9CE3");

class ITarrowdel : public platform::com::IDispatch {
public:
    virtual HRESULT About() = 0;                                                    // slot 7
    virtual HRESULT Reserved8() = 0;                                                // slot 8, not called
    virtual HRESULT Reserved9() = 0;                                                // slot 9, not called
    virtual HRESULT GetSchedEvents(_Recordset** records) = 0;                       // slot 10
    virtual HRESULT GetOrganizations(_Recordset** records) = 0;                     // slot 11
    virtual HRESULT GetStudents(_Recordset** records, BSTR organisation) = 0;       // slot 12
    virtual HRESULT GetStudentOptions(_Recordset** records, BSTR syllabusId) = 0;   // slot 13
    virtual HRESULT GetProdSyl(_Recordset** records) = 0;                           // slot 14
    virtual HRESULT GetDeviceEvents(_Recordset** records, BSTR syllabusId) = 0;     // slot 15
    virtual HRESULT IsInstructor(std::int32_t* instructor) = 0;                     // slot 16

protected:
    ~ITarrowdel() = default;
};

// The stand-in server's count of its live objects (class objects, servers, record sets), for
// tests: an export of its library.
using LiveObjectsFunction = int (*)();
constexpr char kLiveObjectsExport[] = "TarrowdelLiveObjects";

} // namespace trainingrecords
