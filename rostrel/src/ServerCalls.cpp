/*
 * Wraps server creation and record-set stepping so that any failing HRESULT becomes a ComError
 * carrying the error information of the interface involved. RecordWalker is how the dialog reads
 * records: one method for each record-set call, each checked the same way.
 */
#include "ServerCalls.h"

#include "platform/com/ComError.h"
#include "platform/com/Runtime.h"

namespace rostrel {

using namespace platform::com;

ComPtr<ITarrowdel> CreateServer()
{
    constexpr std::uint32_t kAnyContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;
    ComPtr<ITarrowdel> server;
    HRESULT hr;
    {
        ComPtr<IUnknown> unknown;
        // The IUnknown pointer is released when this inner block ends; by then server holds its
        // own reference from QueryInterface.
        hr = CoCreateInstance(trainingrecords::CLSID_Tarrowdel, nullptr, kAnyContext, IID_IUnknown, unknown.OutVoid());
        if (Succeeded(hr))
            hr = OleRun(unknown.Get());
        if (Succeeded(hr))
            hr = unknown.QueryInterface(trainingrecords::IID_ITarrowdel, server);
    }
    // E_NOINTERFACE is not thrown here. server stays null, and the next check raises E_POINTER
    // instead.
    if (Failed(hr) && hr != E_NOINTERFACE)
        throw ComError(hr);
    if (!server)
        throw ComError(E_POINTER);
    return server;
}

void CheckServerCall(HRESULT hr, ITarrowdel* server)
{
    if (Failed(hr))
        IssueError(hr, server, trainingrecords::IID_ITarrowdel);
}

void RecordWalker::Check(HRESULT hr) const
{
    if (Failed(hr))
        IssueError(hr, m_records.Get(), IID__Recordset);
}

bool RecordWalker::AtEnd() const
{
    VARIANT_BOOL endOfSet = VARIANT_FALSE;
    Check(m_records->get_EOF(&endOfSet));
    // Any VARIANT_BOOL value other than VARIANT_FALSE counts as the end of the set.
    return endOfSet != VARIANT_FALSE;
}

void RecordWalker::MoveFirst() const
{
    Check(m_records->MoveFirst());
}

void RecordWalker::MoveNext() const
{
    Check(m_records->MoveNext());
}

Variant RecordWalker::Collect(int column) const
{
    Variant value;
    // The column index is passed as a temporary Variant holding the int, which lives until the
    // call returns.
    Check(m_records->get_Collect(Variant(column).Get(), value.Out()));
    return value;
}

} // namespace rostrel
