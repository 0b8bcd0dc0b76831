#pragma once
// Calls to the training-records server that raise ComError on failure. The pointers release
// their objects on every path out of the caller's scope.
#include <cstdint>

#include "platform/com/ComPtr.h"
#include "platform/com/Recordset.h"
#include "platform/com/Variant.h"
#include "trainingrecords/ITarrowdel.h"

namespace rostrel {

using trainingrecords::ITarrowdel;

// A fresh server instance: created in any context (in-process, handler, local), run, asked for
// ITarrowdel. A failing step raises its code; no ITarrowdel pointer at the end raises E_POINTER.
platform::com::ComPtr<ITarrowdel> CreateServer();

// Raises a failed call's code with the server's error information.
void CheckServerCall(platform::com::HRESULT hr, ITarrowdel* server);

// Walks a record set; each failing call raises its code with the record set's error information.
class RecordWalker {
public:
    explicit RecordWalker(platform::com::ComPtr<platform::com::_Recordset> records) : m_records(std::move(records)) {}

    bool AtEnd() const;
    void MoveFirst() const;
    void MoveNext() const;
    platform::com::Variant Collect(int column) const;

private:
    void Check(platform::com::HRESULT hr) const;

    platform::com::ComPtr<platform::com::_Recordset> m_records;
};

} // namespace rostrel
