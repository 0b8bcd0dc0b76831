/*
 * Implements CVariant as a type code plus a vector of elements, all kept converted to the current
 * type: Assign and SetElement convert incoming values, ChangeType converts those already stored,
 * and the conversion operators read the first element only. KindOf reduces the code to a kind, and
 * Convert applies the matching As* visitor.
 */
#include "framework/Variant.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/Numbers.h"

namespace {

enum class Kind { Whole, Float, Double, Bool, Text };

// Codes 6 to 9 are float, double, bool and text; any other code, 0 included, is a whole number.
Kind KindOf(long type)
{
    switch (type) {
    case 6: return Kind::Float;
    case 7: return Kind::Double;
    case 8: return Kind::Bool;
    case 9: return Kind::Text;
    default: return Kind::Whole;
    }
}

// NaN gives 0 and out-of-range values saturate; the >= test is needed because LONG_MAX as a double
// rounds up past it. Otherwise the cast truncates, so -2.9 gives -2.
long ClampToLong(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(LONG_MAX))
        return LONG_MAX;
    if (d <= static_cast<double>(LONG_MIN))
        return LONG_MIN;
    return static_cast<long>(d);
}

// An infinity becomes FLT_MAX or -FLT_MAX; NaN fails both tests and passes through.
float ClampToFloat(double d)
{
    if (d > FLT_MAX)
        return FLT_MAX;
    if (d < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(d);
}

template <typename Number>
std::string ShortestText(Number value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

struct AsLong {
    long operator()(long v) const { return v; }
    long operator()(float v) const { return ClampToLong(v); }
    long operator()(double v) const { return ClampToLong(v); }
    long operator()(bool v) const { return v ? 1 : 0; }
    long operator()(const std::string& v) const
    {
        long long n = platform::LeadingDoubleTruncated(v);
        return n > LONG_MAX ? LONG_MAX : n < LONG_MIN ? LONG_MIN : static_cast<long>(n);
    }
};

struct AsDouble {
    double operator()(long v) const { return static_cast<double>(v); }
    double operator()(float v) const { return v; }
    double operator()(double v) const { return v; }
    double operator()(bool v) const { return v ? 1.0 : 0.0; }
    double operator()(const std::string& v) const { return platform::LeadingDouble(v); }
};

struct AsBool {
    bool operator()(long v) const { return v != 0; }
    bool operator()(float v) const { return v != 0.0f; }
    bool operator()(double v) const { return v != 0.0; }
    bool operator()(bool v) const { return v; }
    bool operator()(const std::string& v) const { return platform::LeadingDouble(v) != 0.0; }
};

struct AsText {
    std::string operator()(long v) const { return std::to_string(v); }
    std::string operator()(float v) const { return ShortestText(v); }
    std::string operator()(double v) const { return ShortestText(v); }
    std::string operator()(bool v) const { return v ? "1" : "0"; }
    std::string operator()(const std::string& v) const { return v; }
};

// Float goes through double and then ClampToFloat, so a value too large for float saturates rather
// than turning infinite.
CVariant::Element Convert(const CVariant::Element& e, Kind kind)
{
    switch (kind) {
    case Kind::Whole: return std::visit(AsLong{}, e);
    case Kind::Float: return ClampToFloat(std::visit(AsDouble{}, e));
    case Kind::Double: return std::visit(AsDouble{}, e);
    case Kind::Bool: return std::visit(AsBool{}, e);
    case Kind::Text: break;
    }
    return std::visit(AsText{}, e);
}

} // namespace

CVariant::CVariant() = default;
CVariant::CVariant(const CVariant& other) = default;
CVariant::~CVariant() = default;
CVariant& CVariant::operator=(const CVariant& other) = default;

void CVariant::ChangeType(long type)
{
    m_type = type;
    for (auto& e : m_elements)
        e = Convert(e, KindOf(type));
}

// An index past the end gives an element-less copy, which converts to 0, false or an empty string.
CVariant CVariant::operator[](unsigned index) const
{
    CVariant element;
    element.m_type = m_type;
    if (index < m_elements.size())
        element.m_elements.push_back(m_elements[index]);
    return element;
}

CVariant::operator long() const { return m_elements.empty() ? 0 : std::visit(AsLong{}, m_elements.front()); }
CVariant::operator float() const
{
    return m_elements.empty() ? 0.0f : ClampToFloat(std::visit(AsDouble{}, m_elements.front()));
}
CVariant::operator double() const { return m_elements.empty() ? 0.0 : std::visit(AsDouble{}, m_elements.front()); }
CVariant::operator bool() const { return !m_elements.empty() && std::visit(AsBool{}, m_elements.front()); }
CVariant::operator std::string() const
{
    return m_elements.empty() ? std::string() : std::visit(AsText{}, m_elements.front());
}

// Type 0 first takes the value's natural type. Count 0 stores one element, and all elements get
// the same converted value: Value(2.7, 3) on type 4 holds 2, 2, 2.
template <typename T>
void CVariant::Assign(const T& value, unsigned count, long naturalType)
{
    if (m_type == 0)
        m_type = naturalType;
    m_elements.assign(count == 0 ? 1 : count, Convert(Element(value), KindOf(m_type)));
}

void CVariant::Value(long value, unsigned count) { Assign(value, count, 4); }
void CVariant::Value(float value, unsigned count) { Assign(value, count, 6); }
void CVariant::Value(double value, unsigned count) { Assign(value, count, 7); }
void CVariant::Value(bool value, unsigned count) { Assign(value, count, 8); }
void CVariant::Value(const std::string& value) { Assign(value, 1, 9); }

// Refuses an index past the end and an element-less source; the source's first element is
// converted to this variant's type.
bool CVariant::SetElement(unsigned index, const CVariant& value)
{
    if (index >= m_elements.size() || value.m_elements.empty())
        return false;
    m_elements[index] = Convert(value.m_elements.front(), KindOf(m_type));
    return true;
}

CVariableData::CVariableData(std::string name) : m_name(std::move(name)) {}
CVariableData::~CVariableData() = default;
