/*
 * Keeps every variable of the process in one store built on first use, with one map for local
 * scope and one for all other scopes, each entry owning its CVariant and CVariableData.
 * SetVariable and the two writer objects that CCommsShared's interface pointers start out at only
 * queue changes; RunCycle applies the queue and then calls each registered update callback. Write
 * also appends a WriteRecord to a journal the host prints. Reset empties variables, queue and
 * journal but keeps the callbacks.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "framework/CommsShared.h"
#include "framework/SimulationStore.h"

namespace framework {
namespace {

// Both parts sit behind unique_ptr so the addresses handed to components stay fixed while the
// entry lives.
struct Variable {
    std::unique_ptr<CVariant> value;
    std::unique_ptr<CVariableData> data;
};

struct Change {
    Scope scope;
    std::string name;
    long element;
    CVariant value;
};

// Every variable of the process, the queued changes, the journal and the update callbacks.
class Store {
public:
    // The returned pointer is used after the lock is released; it stays valid until Reset, since
    // std::map entries do not move on insertion.
    Variable* Find(Scope scope, const std::string& name)
    {
        std::lock_guard guard(m_lock);
        return FindLocked(scope, name);
    }

    // Fails on an empty name or one already defined in this scope. The value gets elements zeros
    // converted to type; elements 0 still gives one element, and type 0 becomes type 4 through
    // CVariant::Value.
    bool Define(Scope scope, const std::string& name, long type, unsigned elements)
    {
        std::lock_guard guard(m_lock);
        if (name.empty() || FindLocked(scope, name))
            return false;
        Variable v{std::make_unique<CVariant>(), std::make_unique<CVariableData>(name)};
        v.value->ChangeType(type);
        v.value->Value(0L, elements);
        Map(scope).emplace(name, std::move(v));
        return true;
    }

    // A bad index fails here, at queue time; the copied value takes effect at the next RunCycle.
    bool Queue(Scope scope, const std::string& name, long element, const CVariant& value)
    {
        std::lock_guard guard(m_lock);
        Variable* v = FindLocked(scope, name);
        if (!v || element < 0 || element >= static_cast<long>(v->value->ElementCount()))
            return false;
        m_changes.push_back({scope, name, element, value});
        return true;
    }

    // Journals every write with non-null data before checking it, so refused writes are listed
    // too. Refuses a data pointer not owned by the variable of that name in this scope, such as a
    // local variable's data given to the simulation writer.
    bool Write(Scope scope, CVariant& value, CVariableData* data)
    {
        if (!data)
            return false;
        std::lock_guard guard(m_lock);
        m_journal.push_back({scope, data->Name(), value.Type(), data->ArrayOffset(), std::string(value)});
        Variable* v = FindLocked(scope, data->Name());
        if (!v || v->data.get() != data)
            return false;
        m_changes.push_back({scope, data->Name(), data->ArrayOffset(), value});
        return true;
    }

    // An unknown name and an index past the last element both give an empty string.
    std::string Read(Scope scope, const std::string& name, unsigned element)
    {
        std::lock_guard guard(m_lock);
        Variable* v = FindLocked(scope, name);
        return v ? std::string((*v->value)[element]) : std::string();
    }

    std::vector<WriteRecord> Journal()
    {
        std::lock_guard guard(m_lock);
        return m_journal;
    }

    void ClearJournal()
    {
        std::lock_guard guard(m_lock);
        m_journal.clear();
    }

    // Takes the cycle lock first, as RunCycle does, so it waits for a running cycle. Pointers from
    // Find become invalid.
    void Reset()
    {
        std::lock_guard cycle(m_cycleLock);
        std::lock_guard guard(m_lock);
        m_variables[0].clear();
        m_variables[1].clear();
        m_changes.clear();
        m_journal.clear();
    }

    // m_lock is released before the callbacks run, so a callback may Find, Queue or Write, with
    // its writes landing next cycle; the recursive cycle lock lets it call RunCycle or Reset on
    // this thread without deadlock.
    void RunCycle()
    {
        std::lock_guard cycle(m_cycleLock);
        ApplyChanges();
        std::vector<UpdateCallback> callbacks = Callbacks();
        for (UpdateCallback callback : callbacks)
            callback();
    }

    // Null and already registered pointers are ignored, so each function runs once per cycle.
    void AddCallback(UpdateCallback callback)
    {
        std::lock_guard guard(m_callbackLock);
        if (callback && std::find(m_callbacks.begin(), m_callbacks.end(), callback) == m_callbacks.end())
            m_callbacks.push_back(callback);
    }

    std::vector<UpdateCallback> Callbacks()
    {
        std::lock_guard guard(m_callbackLock);
        return m_callbacks;
    }

private:
    std::map<std::string, Variable>& Map(Scope scope) { return m_variables[scope == Scope::Local ? 1 : 0]; }

    Variable* FindLocked(Scope scope, const std::string& name)
    {
        auto& map = Map(scope);
        auto it = map.find(name);
        return it == map.end() ? nullptr : &it->second;
    }

    // Applied in queue order, so the later of two writes to one element wins; SetElement converts
    // each value to the variable's type.
    void ApplyChanges()
    {
        std::lock_guard guard(m_lock);
        for (const Change& change : m_changes)
            if (Variable* v = FindLocked(change.scope, change.name); v && change.element >= 0)
                v->value->SetElement(static_cast<unsigned>(change.element), change.value);
        m_changes.clear();
    }

    std::mutex m_lock; // variables, changes, journal
    std::map<std::string, Variable> m_variables[2];
    std::vector<Change> m_changes;
    std::vector<WriteRecord> m_journal;

    std::recursive_mutex m_cycleLock; // held for a whole update cycle
    std::mutex m_callbackLock;
    std::vector<UpdateCallback> m_callbacks;
};

Store& TheStore()
{
    static Store store;
    return store;
}

class SimulationWriter final : public ICommsSystemInterface {
public:
    bool IsConnected() const override { return true; }
    bool Write(CVariant& value, CVariableData* data) override
    {
        return TheStore().Write(Scope::Simulation, value, data);
    }
};

// Write ignores its scope argument; every write goes to the local map.
class LocalWriter final : public ILocalCommsSystemInterface {
public:
    bool IsConnected() const override { return true; }
    bool Reserved3() override { return false; }
    bool Reserved4() override { return false; }
    bool Reserved5() override { return false; }
    bool Reserved6() override { return false; }
    bool Reserved7() override { return false; }
    bool Write(CVariant& value, CVariableData* data, long /*scope*/) override
    {
        return TheStore().Write(Scope::Local, value, data);
    }
};

SimulationWriter g_simulationWriter;
LocalWriter g_localWriter;

} // namespace

bool DefineVariable(Scope scope, const std::string& name, long type, unsigned elements)
{
    return TheStore().Define(scope, name, type, elements);
}

bool SetVariable(Scope scope, const std::string& name, const std::string& value, unsigned element)
{
    CVariant text;
    text.Value(value);
    return TheStore().Queue(scope, name, static_cast<long>(element), text);
}

std::string ReadVariable(Scope scope, const std::string& name, unsigned element)
{
    return TheStore().Read(scope, name, element);
}

bool VariableExists(Scope scope, const std::string& name) { return TheStore().Find(scope, name) != nullptr; }
std::vector<WriteRecord> WriteJournal() { return TheStore().Journal(); }
void ClearWriteJournal() { TheStore().ClearJournal(); }
void RunUpdateCycle() { TheStore().RunCycle(); }
std::vector<UpdateCallback> UpdateCallbacks() { return TheStore().Callbacks(); }
void ResetVariables() { TheStore().Reset(); }

} // namespace framework

using framework::Scope;
using framework::TheStore;

ICommsSystemInterface::~ICommsSystemInterface() = default;
ILocalCommsSystemInterface::~ILocalCommsSystemInterface() = default;

ICommsSystemInterface* CCommsShared::m_pCommsSystemInterface = &framework::g_simulationWriter;
ILocalCommsSystemInterface* CCommsShared::m_pLocalCommsSystemInterface = &framework::g_localWriter;

CVariant* CCommsShared::FindVariant(const std::string& name)
{
    auto* v = TheStore().Find(Scope::Simulation, name);
    return v ? v->value.get() : nullptr;
}

CVariant* CCommsShared::FindLocalVariant(const std::string& name, long /*scope*/)
{
    auto* v = TheStore().Find(Scope::Local, name);
    return v ? v->value.get() : nullptr;
}

CVariableData* CCommsShared::FindVariableData(const std::string& name)
{
    auto* v = TheStore().Find(Scope::Simulation, name);
    return v ? v->data.get() : nullptr;
}

CVariableData* CCommsShared::FindLocalVariableData(const std::string& name)
{
    auto* v = TheStore().Find(Scope::Local, name);
    return v ? v->data.get() : nullptr;
}

void CCommsShared::AddUpdateCallback(UpdateCallback callback) { TheStore().AddCallback(callback); }
