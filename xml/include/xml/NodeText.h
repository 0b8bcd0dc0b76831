#pragma once
// The text of a node or attribute in 16 bytes. Three forms:
//  - short texts (up to 13 bytes) are kept inside the object;
//  - longer texts are copied to the heap and owned;
//  - texts that a read document borrows from its own storage (the file's bytes), which lives as
//    long as the document, are neither copied nor freed.
// Reading a document thus copies no text, and building one allocates only for long values.
// Every form is zero-terminated.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace XMLHelp {

class NodeText {
public:
    NodeText() noexcept { SetNear({}); }
    explicit NodeText(std::string_view text)
    {
        SetNear({});
        Assign(text);
    }
    NodeText(const NodeText& other)
    {
        SetNear({});
        Assign(other.View());
    }
    NodeText& operator=(const NodeText& other);
    NodeText(NodeText&& other) noexcept
    {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.SetNear({});
    }
    NodeText& operator=(NodeText&& other) noexcept;
    ~NodeText()
    {
        if (GetForm() == Owned)
            delete[] View().data();
    }

    // A text that lives at least as long as this object; text[size] must be '\0'.
    static NodeText Borrow(std::string_view text)
    {
        NodeText borrowed;
        borrowed.SetFar(text.data(), CheckedSize(text), Borrowed);
        return borrowed;
    }

    void Assign(std::string_view text);

    std::string_view View() const noexcept
    {
        if (GetForm() == Near)
            return std::string_view(reinterpret_cast<const char*>(m_bytes), m_bytes[14]);
        const char* data;
        std::uint32_t size;
        std::memcpy(&data, m_bytes, sizeof data);
        std::memcpy(&size, m_bytes + 8, sizeof size);
        return std::string_view(data, size);
    }
    operator std::string_view() const noexcept { return View(); }
    const char* c_str() const noexcept { return View().data(); }

private:
    enum Form : std::uint8_t { Near = 0, Owned = 1, Borrowed = 2 };
    static constexpr std::size_t kNearCapacity = 13; // + '\0' + size byte + form byte

    Form GetForm() const noexcept { return static_cast<Form>(m_bytes[15]); }
    static std::uint32_t CheckedSize(std::string_view text);
    void SetNear(std::string_view text) noexcept
    {
        std::memset(m_bytes, 0, sizeof m_bytes);
        if (!text.empty()) // an empty view may have no data
            std::memcpy(m_bytes, text.data(), text.size());
        m_bytes[14] = static_cast<unsigned char>(text.size());
        m_bytes[15] = Near;
    }
    void SetFar(const char* data, std::uint32_t size, Form form) noexcept
    {
        std::memset(m_bytes, 0, sizeof m_bytes);
        std::memcpy(m_bytes, &data, sizeof data);
        std::memcpy(m_bytes + 8, &size, sizeof size);
        m_bytes[15] = form;
    }
    void Release() noexcept;

    // Near: text[0..13], size at [14], form at [15]. Far: pointer at [0..7], size at [8..11],
    // form at [15].
    alignas(8) unsigned char m_bytes[16];
};

} // namespace XMLHelp
