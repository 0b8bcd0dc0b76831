#pragma once
// Typed values of the instructor-station framework (Core library).
//
// A CVariant has a type code and holds zero or more elements of that type: none while it is
// unset, one for a plain variable, several for an array variable. Type codes: 2 and 4 whole
// number (long), 6 float, 7 double, 8 bool, 9 text; any other code is kept as a whole number.
// An unset value converts to 0, false and the empty text.
#include <string>
#include <variant>
#include <vector>

#include "platform/Export.h"

class PLATFORM_EXPORT CVariant {
public:
    CVariant();
    CVariant(const CVariant& other);
    virtual ~CVariant();
    CVariant& operator=(const CVariant& other);

    long Type() const { return m_type; }
    // Sets the type code and converts every element into it.
    void ChangeType(long type);

    // Element of an array variable; an index past the end gives an unset value of the same type.
    CVariant operator[](unsigned index) const;

    // Conversions of the first element.
    explicit operator long() const;
    explicit operator float() const;
    explicit operator double() const;
    explicit operator bool() const;
    explicit operator std::string() const;

    // Setters: the value, converted into the current type (a value without a type code takes the
    // setter's own: long 4, float 6, double 7, bool 8, text 9). The count is the number of
    // elements that then hold the value (0 counts as 1).
    void Value(long value, unsigned count);
    void Value(float value, unsigned count);
    void Value(double value, unsigned count);
    void Value(bool value, unsigned count);
    void Value(const std::string& value);

    bool IsSet() const { return !m_elements.empty(); }
    unsigned ElementCount() const { return static_cast<unsigned>(m_elements.size()); }
    // Replaces one element (converted into the current type); false past the end.
    bool SetElement(unsigned index, const CVariant& value);

    using Element = std::variant<long, float, double, bool, std::string>;

private:
    template <typename T>
    void Assign(const T& value, unsigned count, long naturalType);

    long m_type = 0;
    std::vector<Element> m_elements;
};

// Descriptor of a variable; a write goes to the element at its array offset.
class PLATFORM_EXPORT CVariableData {
public:
    explicit CVariableData(std::string name = {});
    virtual ~CVariableData();

    long ArrayOffset() const { return m_arrayOffset; }
    void ArrayOffset(long offset) { m_arrayOffset = offset; }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    long m_arrayOffset = 0;
};
