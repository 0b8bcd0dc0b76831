#pragma once
// An interface pointer that releases its object when it goes, on every path out of a scope.
#include <utility>

#include "platform/com/Types.h"

namespace platform::com {

template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes over one reference the caller holds.
    static ComPtr Attach(Interface* object)
    {
        ComPtr result;
        result.m_object = object;
        return result;
    }
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr& other) : m_object(other.m_object)
    {
        if (m_object)
            m_object->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    Interface* Get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Releases the object held, then answers the slot for an out argument.
    Interface** Out()
    {
        Reset();
        return &m_object;
    }

    // The slot for an out argument typed void**. What the callee writes there is taken over
    // when the call's full expression ends: written straight into the Interface* that we hold,
    // it would be stored through a pointer of another type.
    class VoidSlot {
    public:
        explicit VoidSlot(ComPtr& owner) : m_owner(owner) {}
        ~VoidSlot() { m_owner.m_object = static_cast<Interface*>(m_written); }
        VoidSlot(const VoidSlot&) = delete;
        VoidSlot& operator=(const VoidSlot&) = delete;
        operator void**() { return &m_written; }

    private:
        ComPtr& m_owner;
        void* m_written = nullptr;
    };
    // Releases the object held, then answers that slot: the object is held from the next
    // statement on, not yet in the expression that makes the call.
    VoidSlot OutVoid()
    {
        Reset();
        return VoidSlot(*this);
    }
    void Reset()
    {
        if (Interface* object = std::exchange(m_object, nullptr))
            object->Release();
    }

    // Another interface of the same object.
    template <typename Other>
    HRESULT QueryInterface(const IID& iid, ComPtr<Other>& other) const
    {
        if (!m_object) {
            other.Reset();
            return E_POINTER;
        }
        return m_object->QueryInterface(iid, other.OutVoid());
    }

private:
    Interface* m_object = nullptr;
};

} // namespace platform::com
