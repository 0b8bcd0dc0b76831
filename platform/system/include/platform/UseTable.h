#pragma once
// A table of shared values, such as loaded libraries, that threads use without holding its lock.
//
// Whether an entry may go is asked without the lock: the question may call into the system
// loader or a library's code, which may come back to the table. So a free takes a snapshot of the
// entries that no use is under way on, asks about each, and then lets go only of those that
// agreed and that nobody began to use since the snapshot. A value let go is freed after the lock
// is let go, once the free and every use of it are done.
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class Key, class Value>
class UseTable {
    struct Entry {
        std::shared_ptr<Value> value;
        int usesUnderWay = 0;
        unsigned long long usesBegun = 0; // tells a free that a use began since its snapshot
    };
    struct Look {
        Key key;
        std::shared_ptr<Value> value;
        unsigned long long usesBegun;
    };

public:
    // A use of an entry's value: holds the value, and keeps frees from asking about the entry
    // until the use ends. Empty when there was nothing to use.
    class Use {
    public:
        Use() = default;
        Use(Use&& other) noexcept
            : m_table(std::exchange(other.m_table, nullptr))
            , m_entry(std::exchange(other.m_entry, nullptr))
            , m_value(std::move(other.m_value))
        {
        }
        Use& operator=(Use&& other) noexcept
        {
            if (this != &other) {
                End();
                m_table = std::exchange(other.m_table, nullptr);
                m_entry = std::exchange(other.m_entry, nullptr);
                m_value = std::move(other.m_value);
            }
            return *this;
        }
        ~Use() { End(); }

        explicit operator bool() const { return m_value != nullptr; }
        Value& operator*() const { return *m_value; }
        Value* operator->() const { return m_value.get(); }

        void End()
        {
            if (m_entry) {
                const std::lock_guard lock(m_table->m_mutex);
                --m_entry->usesUnderWay; // still in the table: an entry in use is never let go
            }
            m_table = nullptr;
            m_entry = nullptr;
            m_value.reset();
        }

    private:
        friend class UseTable;
        Use(UseTable& table, Entry& entry) : m_table(&table), m_entry(&entry), m_value(entry.value)
        {
            ++entry.usesUnderWay;
            ++entry.usesBegun;
        }

        UseTable* m_table = nullptr;
        Entry* m_entry = nullptr;
        std::shared_ptr<Value> m_value;
    };

    // A look at each entry that a free may ask about: Snapshot, for LetGo.
    using Looks = std::vector<Look>;

    // A use of the value under key; empty when there is none.
    Use Find(const Key& key)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(key);
        return found == m_entries.end() ? Use() : Use(*this, found->second);
    }

    // A use of the value under key, which is value when the key had none yet. When it had one,
    // value is freed after the lock is let go.
    Use FindOrAdd(const Key& key, std::shared_ptr<Value> value)
    {
        const std::lock_guard lock(m_mutex);
        auto& entry = m_entries.try_emplace(key).first->second;
        if (!entry.value)
            entry.value = std::move(value);
        return Use(*this, entry);
    }

    // Snapshot, then LetGo.
    template <class CanGo>
    void FreeUnused(CanGo canGo)
    {
        LetGo(Snapshot(), canGo);
    }

    // The entries that no use is under way on, each with the count of uses begun on it, taken
    // under the lock. A caller takes it under a lock of its own when the free must see the table
    // as it was at a moment of the caller's (for instance when its last user left).
    Looks Snapshot()
    {
        Looks looks;
        const std::lock_guard lock(m_mutex);
        for (const auto& [key, entry] : m_entries) {
            if (entry.usesUnderWay == 0)
                looks.push_back({key, entry.value, entry.usesBegun});
        }
        return looks;
    }

    // Asks canGo(value) of each entry looked at, without the lock, and lets go of those that
    // agreed and that nobody began to use since the snapshot.
    template <class CanGo>
    void LetGo(Looks looks, CanGo canGo)
    {
        std::erase_if(looks, [&](const Look& look) { return !canGo(*look.value); });
        const std::lock_guard lock(m_mutex);
        for (const Look& look : looks) {
            const auto found = m_entries.find(look.key);
            if (found != m_entries.end() && found->second.value == look.value &&
                found->second.usesUnderWay == 0 && found->second.usesBegun == look.usesBegun)
                m_entries.erase(found);
        }
    } // the looks hold the values let go: they are freed here, after the lock

private:
    std::mutex m_mutex;
    std::map<Key, Entry> m_entries;
};

} // namespace platform
