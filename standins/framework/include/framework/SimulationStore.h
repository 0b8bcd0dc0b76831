#pragma once
// The stand-in framework's side of the simulation variables: what a host program or a test uses
// to define, set and read variables, to run update cycles and to see what components wrote.
//
// A variable is named exactly (no index syntax); the element argument selects an element of an
// array variable. Changes made with SetVariable and by component writes are queued and take
// effect in the next update cycle, on the thread that runs it, before the callbacks are called,
// so a callback never sees a value change under it.
#include <string>
#include <vector>

#include "framework/CommsShared.h"
#include "platform/Export.h"

namespace framework {

enum class Scope { Simulation, Local };

struct WriteRecord {
    Scope scope;
    std::string name;
    long type;        // type code of the value written
    long arrayOffset; // element offset of the descriptor at the time of the write
    std::string value;
};

// False when the name is empty or already defined in that scope. Values start at 0 / empty text.
PLATFORM_EXPORT bool DefineVariable(Scope scope, const std::string& name, long type, unsigned elements = 1);
// Queues a change; false when there is no such variable or element.
PLATFORM_EXPORT bool SetVariable(Scope scope, const std::string& name, const std::string& value,
                                 unsigned element = 0);
// The value as text; the empty text when there is no such variable or element.
PLATFORM_EXPORT std::string ReadVariable(Scope scope, const std::string& name, unsigned element = 0);
PLATFORM_EXPORT bool VariableExists(Scope scope, const std::string& name);

// Every write a component made through the write interfaces, in order.
PLATFORM_EXPORT std::vector<WriteRecord> WriteJournal();
PLATFORM_EXPORT void ClearWriteJournal();

// One update cycle: applies the queued changes, then calls every update callback.
PLATFORM_EXPORT void RunUpdateCycle();
PLATFORM_EXPORT std::vector<UpdateCallback> UpdateCallbacks();

// Forgets every variable, queued change and journal entry. Only while no cycle runs and no
// component holds a variable pointer.
PLATFORM_EXPORT void ResetVariables();

} // namespace framework
