#pragma once
// Simulation variables of the instructor-station framework (Comms library).
//
// Variables live in the framework; a component finds them by name, reads a value through the
// pointer it gets (during the update callback, when values hold still) and writes through the
// two write interfaces. Written values take effect at the framework's next update cycle, before
// the update callbacks run. The order of the virtual operations is part of the contract.
#include <string>

#include "framework/Variant.h"
#include "platform/Export.h"

// Writes to simulation variables. The write is the third virtual operation.
class PLATFORM_EXPORT ICommsSystemInterface {
public:
    virtual ~ICommsSystemInterface();
    virtual bool IsConnected() const = 0;
    virtual bool Write(CVariant& value, CVariableData* data) = 0;
};

// Writes to local (station) variables. The write is the eighth virtual operation; the slots
// before it belong to the framework, and the stand-in answers false in them.
class PLATFORM_EXPORT ILocalCommsSystemInterface {
public:
    virtual ~ILocalCommsSystemInterface();
    virtual bool IsConnected() const = 0;
    virtual bool Reserved3() = 0;
    virtual bool Reserved4() = 0;
    virtual bool Reserved5() = 0;
    virtual bool Reserved6() = 0;
    virtual bool Reserved7() = 0;
    virtual bool Write(CVariant& value, CVariableData* data, long scope) = 0;
};

using UpdateCallback = void (*)();

class PLATFORM_EXPORT CCommsShared {
public:
    // Null when there is no such variable. The scope argument of the local forms is accepted
    // and not used: the stand-in has one local scope.
    static CVariant* FindVariant(const std::string& name);
    static CVariant* FindLocalVariant(const std::string& name, long scope);
    static CVariableData* FindVariableData(const std::string& name);
    static CVariableData* FindLocalVariableData(const std::string& name);

    static ICommsSystemInterface* m_pCommsSystemInterface;
    static ILocalCommsSystemInterface* m_pLocalCommsSystemInterface;

    // The framework calls each registered function after simulation values change, for as long
    // as the process runs: there is no way to remove one. A function is registered once however
    // often it is added.
    static void AddUpdateCallback(UpdateCallback callback);
};
