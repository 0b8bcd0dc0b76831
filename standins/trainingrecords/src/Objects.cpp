#include "Objects.h"

#include "platform/Prompt.h"
#include "platform/UserName.h"
#include "platform/com/BStr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

namespace trainingrecords::standin {

using namespace platform::com;

namespace {

// Raised and lowered by every CountedObject; LiveObjects reads it for DllCanUnloadNow and the
// exported test count.
std::atomic<int> g_liveObjects{0};

// Source of the errors the server reports itself (database errors).
constexpr char kSource[] = "Tarrowdel";
// What a database that cannot be used answers; the client tells it apart.
constexpr HRESULT kDatabaseFailure = ResultCode(0x80040E14);

// The static_cast to Interface adjusts the pointer to that base of a multiply inherited object
// before it is stored as void*. The reference added here is the caller's to release.
template <typename Interface, typename Object>
HRESULT Hand(Object* object, void** out)
{
    *out = static_cast<Interface*>(object);
    object->AddRef();
    return S_OK;
}

} // namespace

int LiveObjects()
{
    return g_liveObjects.load();
}

// A function-local static made on first call; LockServer moves it and DllCanUnloadNow reads it.
std::atomic<int>& ServerLocks()
{
    static std::atomic<int> locks{0};
    return locks;
}

CountedObject::CountedObject()
{
    ++g_liveObjects;
}

CountedObject::~CountedObject()
{
    --g_liveObjects;
}

namespace {

// The smallest object that can stand as a VT_UNKNOWN record value; as a CountedObject it keeps the
// library's live count up until its last release.
class ValueObject final : public IUnknown, private CountedObject {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Any other interface, IDispatch included, is refused.
        return iid == IID_IUnknown ? Hand<IUnknown>(this, object) : E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return AddReference(); }
    std::uint32_t Release() override { return ReleaseReference(); }
};

} // namespace

IUnknown* NewValueObject()
{
    return new ValueObject;
}

HRESULT AnswerFault(const Fault& fault, const IID& iid)
{
    // With neither text present, the thread's error information is cleared, so that information
    // left by an earlier call does not go along with this code.
    if (fault.source || fault.description)
        return RaiseError(fault.hr, iid, fault.source.value_or(""), fault.description.value_or(""));
    SetErrorInfo(0, nullptr);
    return fault.hr;
}

// ---- record set -------------------------------------------------------------------------------

MemoryRecordset::MemoryRecordset(std::vector<Row> rows, std::map<std::string, Fault> faults)
    : m_rows(std::move(rows)), m_faults(std::move(faults))
{
}

// IUnknown and IDispatch are both answered with the _Recordset pointer, whose table begins with
// theirs, so the three requests give one pointer. ISupportErrorInfo gets its own base.
HRESULT MemoryRecordset::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__Recordset)
        return Hand<_Recordset>(this, object);
    if (iid == IID_ISupportErrorInfo)
        return Hand<ISupportErrorInfo>(this, object);
    return E_NOINTERFACE;
}

HRESULT MemoryRecordset::InterfaceSupportsErrorInfo(const IID& iid)
{
    // Error information is raised only on _Recordset calls.
    return iid == IID__Recordset ? S_OK : S_FALSE;
}

HRESULT MemoryRecordset::Scripted(const char* step) const
{
    auto it = m_faults.find(step);
    // A step fault stays silent when none is scripted, when its code is a success, or while fewer
    // than afterRows records have been passed. With afterRows 2, EOF, MoveNext and Collect work at
    // records 0 and 1 and fail once m_current reaches 2. An afterRows of 0 or below fails from the
    // first call.
    if (it == m_faults.end() || Succeeded(it->second.hr) || static_cast<std::int64_t>(m_current) < it->second.afterRows)
        return S_OK;
    return AnswerFault(it->second, IID__Recordset);
}

HRESULT MemoryRecordset::NoCurrentRecord() const
{
    return RaiseError(ADO_E_NO_CURRENT_RECORD, IID__Recordset, "Tarrowdel.Recordset",
                      "Either BOF or EOF is True, or the current record has been deleted.");
}

HRESULT MemoryRecordset::get_EOF(VARIANT_BOOL* endOfSet)
{
    // The scripted check comes before the null check, so a scripted fault is answered even for a
    // null pointer.
    if (HRESULT hr = Scripted("EOF"); Failed(hr))
        return hr;
    if (!endOfSet)
        return E_POINTER;
    *endOfSet = m_current >= m_rows.size() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT MemoryRecordset::MoveFirst()
{
    if (HRESULT hr = Scripted("MoveFirst"); Failed(hr))
        return hr;
    // Rewinds without any check, so it succeeds on an empty set too.
    m_current = 0;
    return S_OK;
}

HRESULT MemoryRecordset::MoveNext()
{
    if (HRESULT hr = Scripted("MoveNext"); Failed(hr))
        return hr;
    // With 2 rows, MoveNext goes 0 to 1 and 1 to 2, which is EOF; a third call finds no current
    // record.
    if (m_current >= m_rows.size())
        return NoCurrentRecord();
    ++m_current;
    return S_OK;
}

HRESULT MemoryRecordset::get_Collect(VARIANT index, VARIANT* value)
{
    if (HRESULT hr = Scripted("Collect"); Failed(hr))
        return hr;
    if (!value)
        return E_POINTER;
    if (m_current >= m_rows.size())
        return NoCurrentRecord();
    long column;
    // Only VT_I4 and VT_I2 ordinals are accepted; a field name or any other type answers a type
    // mismatch.
    if (index.vt == VT_I4)
        column = index.lVal;
    else if (index.vt == VT_I2)
        column = index.iVal;
    else
        return RaiseError(DISP_E_TYPEMISMATCH, IID__Recordset, "Tarrowdel.Recordset", "Type mismatch.");
    const Row& row = m_rows[m_current];
    // Ordinals count from 0, so a row of 3 columns accepts 0 to 2.
    if (column < 0 || static_cast<size_t>(column) >= row.size())
        return RaiseError(ADO_E_ITEM_NOT_FOUND, IID__Recordset, "Tarrowdel.Recordset",
                          "Item cannot be found in the collection corresponding to the requested name or ordinal.");
    // The destination is made empty first, so the copy does not start from whatever the caller
    // passed in.
    VariantInit(value);
    return VariantCopy(value, &row[static_cast<size_t>(column)].Get());
}

// ---- server -----------------------------------------------------------------------------------

TarrowdelServer::TarrowdelServer()
{
    // The result is not checked here. A failed open surfaces later as DatabaseError from the list
    // queries and IsInstructor, with the store's message as the description.
    m_store.Open();
}

HRESULT TarrowdelServer::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid == IID_ITarrowdel) {
        // A QueryInterface fault applies only to requests for ITarrowdel, so IUnknown and the
        // other interfaces can still be obtained.
        if (std::optional<Fault> fault = m_store.FindFault("QueryInterface"); fault && Failed(fault->hr))
            return AnswerFault(*fault, IID_ITarrowdel);
    }
    // IUnknown and IDispatch are answered with the ITarrowdel pointer, whose table begins with
    // theirs.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ITarrowdel)
        return Hand<ITarrowdel>(this, object);
    if (iid == IID_ISupportErrorInfo)
        return Hand<ISupportErrorInfo>(this, object);
    if (iid == IID_IRunnableObject)
        return Hand<IRunnableObject>(this, object);
    return E_NOINTERFACE;
}

HRESULT TarrowdelServer::InterfaceSupportsErrorInfo(const IID& iid)
{
    return iid == IID_ITarrowdel ? S_OK : S_FALSE;
}

HRESULT TarrowdelServer::GetRunningClass(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_Tarrowdel;
    return S_OK;
}

HRESULT TarrowdelServer::Run(void* /*bindContext*/)
{
    if (std::optional<Fault> fault = m_store.FindFault("Run"); fault && Failed(fault->hr))
        return AnswerFault(*fault, IID_ITarrowdel);
    // The only effect of Run is what IsRunning reports afterwards.
    m_running = true;
    return S_OK;
}

HRESULT TarrowdelServer::DatabaseError()
{
    // Every database failure gives the same code, which the client tells apart, described by the
    // store's last error message.
    return RaiseError(kDatabaseFailure, IID_ITarrowdel, kSource, m_store.Error());
}

HRESULT TarrowdelServer::About()
{
    // Needs no open store: FindFault finds nothing without a connection, and the message then
    // still shows.
    if (std::optional<Fault> fault = m_store.FindFault("About"); fault && Failed(fault->hr))
        return AnswerFault(*fault, IID_ITarrowdel);
    platform::ShowMessage("Tarrowdel training-records server\nStand-in with sample records, backed by SQLite:\n" +
                              Store::DatabasePath().value_or("(none: the settings that name it cannot be read)"),
                          "About Tarrowdel", platform::PromptButtons::Ok, platform::PromptIcon::Information);
    return S_OK;
}

HRESULT TarrowdelServer::ListQuery(const char* operation, const char* sql, const std::optional<std::string>& parameter,
                                   _Recordset** records)
{
    if (!records)
        return E_POINTER;
    *records = nullptr;
    // The open check comes first; without a connection no fault could be read anyway.
    if (!m_store.IsOpen())
        return DatabaseError();
    if (std::optional<Fault> fault = m_store.FindFault(operation)) {
        if (Failed(fault->hr))
            return AnswerFault(*fault, IID_ITarrowdel);
        // Any fault row for the operation ends the call. A success code succeeds with *records
        // left null, not with that code.
        return S_OK; // scripted: success without a record set
    }
    std::vector<Row> rows;
    if (!m_store.Select(sql, parameter, rows))
        return DatabaseError();
    std::map<std::string, Fault> faults;
    // Step faults are read now, at query time. A record set keeps the faults it was made with,
    // whatever later happens to the faults table.
    for (const char* step : {"EOF", "MoveFirst", "MoveNext", "Collect"}) {
        if (std::optional<Fault> fault = m_store.FindFault(step))
            faults.emplace(step, *fault);
    }
    *records = new MemoryRecordset(std::move(rows), std::move(faults));
    return S_OK;
}

HRESULT TarrowdelServer::GetSchedEvents(_Recordset** records)
{
    return ListQuery("GetSchedEvents",
                     "SELECT instructor, student, event, sortiefile, start, duration, end_time, device "
                     "FROM sched_events ORDER BY rowid",
                     std::nullopt, records);
}

HRESULT TarrowdelServer::GetOrganizations(_Recordset** records)
{
    return ListQuery("GetOrganizations", "SELECT name FROM training_orgs ORDER BY rowid", std::nullopt, records);
}

HRESULT TarrowdelServer::GetStudents(_Recordset** records, BSTR organisation)
{
    // The BSTR is converted to UTF-8 and bound as ?1.
    return ListQuery("GetStudents",
                     "SELECT student, resid, sylid, sylindex, acttime, notacttime FROM students "
                     "WHERE organisation = ?1 ORDER BY rowid",
                     BstrToUtf8(organisation), records);
}

HRESULT TarrowdelServer::GetStudentOptions(_Recordset** records, BSTR syllabusId)
{
    return ListQuery("GetStudentOptions",
                     "SELECT syl_id, syl_evnt_name, syl_evnt_index, rsrc_type FROM syllabus_events "
                     "WHERE CAST(syl_id AS TEXT) = ?1 ORDER BY rowid",
                     BstrToUtf8(syllabusId), records);
}

HRESULT TarrowdelServer::GetProdSyl(_Recordset** records)
{
    return ListQuery("GetProdSyl", "SELECT name, version, sylid FROM product_syllabi ORDER BY rowid", std::nullopt,
                     records);
}

HRESULT TarrowdelServer::GetDeviceEvents(_Recordset** records, BSTR syllabusId)
{
    return ListQuery("GetDeviceEvents",
                     "SELECT sylevent, sortiefile FROM device_events "
                     "WHERE CAST(syllabus_id AS TEXT) = ?1 ORDER BY rowid",
                     BstrToUtf8(syllabusId), records);
}

HRESULT TarrowdelServer::IsInstructor(std::int32_t* instructor)
{
    if (!instructor)
        return E_POINTER;
    *instructor = 0;
    if (!m_store.IsOpen())
        return DatabaseError();
    if (std::optional<Fault> fault = m_store.FindFault("IsInstructor"); fault && Failed(fault->hr))
        return AnswerFault(*fault, IID_ITarrowdel);
    // A user not listed, or no user name at all (looked up as ""), answers 0 with S_OK.
    if (!m_store.InstructorAnswer(platform::CurrentUserName().value_or(""), *instructor))
        return DatabaseError();
    return S_OK;
}

// ---- class object -----------------------------------------------------------------------------

HRESULT TarrowdelClassFactory::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IClassFactory)
        return Hand<IClassFactory>(this, object);
    return E_NOINTERFACE;
}

HRESULT TarrowdelClassFactory::CreateInstance(platform::com::IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Aggregation is refused before anything is made.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // The server exists before the fault check, so a scripted CreateInstance fault destroys it
    // when server goes out of scope. The check uses a second Store opened just for it.
    ComPtr<ITarrowdel> server = ComPtr<ITarrowdel>::Attach(new TarrowdelServer);
    {
        Store store;
        if (store.Open()) {
            if (std::optional<Fault> fault = store.FindFault("CreateInstance"); fault && Failed(fault->hr))
                return AnswerFault(*fault, IID_ITarrowdel);
        }
    }
    return server->QueryInterface(iid, object);
}

HRESULT TarrowdelClassFactory::LockServer(int lock)
{
    // A nonzero lock adds one and zero removes one.
    ServerLocks() += lock ? 1 : -1;
    return S_OK;
}

} // namespace trainingrecords::standin
