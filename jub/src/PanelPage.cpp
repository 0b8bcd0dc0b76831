/*
 * Models a page: an event says what a key does, a text carries a position, static text and a value
 * format, and a widget pairs one of each. Cached comms values become display text by type letter.
 * 'd' and 'f' go through printf formats built only from checked width and precision parts. 'a' and
 * 'h' look the value up in a key=text list held in the width field, with the precision as the
 * field width. Any other letter passes the value through. Widgets render their own screen lines.
 */
#include "jub/PanelPage.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "platform/Numbers.h"
#include "platform/Utf16.h"

namespace {

// Numbers from page files are capped here, which keeps printf output and padding small.
constexpr int kMaxFieldWidth = 64; // widths and precisions taken from page files

// A width or precision as written in a page file: an optional sign, then decimal digits.
struct FieldNumber {
    bool valid = false;
    char sign = 0;            // '+', '-' or none
    bool leadingZero = false; // the zero-padding flag of a width
    int value = 0;            // capped at kMaxFieldWidth
};

FieldNumber ParseFieldNumber(const std::string& text)
{
    // Examples: "+05" gives sign '+', leadingZero, value 5 and valid. "" and "+" are not valid,
    // "5x" is not valid, and "999" gives value 64.
    FieldNumber number;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        number.sign = text[i++];
    if (i == text.size())
        return number;
    number.leadingZero = text[i] == '0';
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return number;
        // Capping at every step keeps the value within int even for a long run of digits.
        number.value = std::min(number.value * 10 + (text[i] - '0'), kMaxFieldWidth);
    }
    number.valid = true;
    return number;
}

// The width part of a format text: the sign and a leading zero stay the flags they are
// ("+5" shows the sign, "05" pads with zeros, "-5" aligns left). Anything else counts as empty.
std::string WidthText(const std::string& width)
{
    // Examples: "-07" stays "-07", "0" gives only the zero flag, and "abc" gives the empty text,
    // so the format has no width.
    FieldNumber number = ParseFieldNumber(width);
    if (!number.valid)
        return {};
    std::string text;
    if (number.sign)
        text.push_back(number.sign);
    if (number.leadingZero)
        text.push_back('0');
    // A zero value is not written, so "0" or "+0" contribute only their flags.
    if (number.value > 0)
        text.append(std::to_string(number.value));
    return text;
}

// The precision part: its number; none (the format's default) for a negative one, as printf
// takes a negative precision; the empty text (no decimals) for anything else.
std::optional<std::string> PrecisionText(const std::string& precision)
{
    // Examples: "2" gives "%.2f". "-3" gives no precision, so the format's default applies. "x"
    // gives "%.f" (no decimals). "-0" and "+3" give "0" and "3".
    FieldNumber number = ParseFieldNumber(precision);
    if (!number.valid)
        return std::string();
    if (number.sign == '-' && number.value > 0)
        return std::nullopt;
    return std::to_string(number.value);
}

// "%" width ["." precision] conversion, from checked parts only.
std::string FormatText(const std::string& width, const std::optional<std::string>& precision, char conversion)
{
    std::string format(1, '%');
    format.append(width);
    if (precision) {
        format.push_back('.');
        format.append(*precision);
    }
    format.push_back(conversion);
    return format;
}

template <typename T>
std::string Printed(const std::string& format, T value)
{
    // The first call only measures. Zero or negative means empty output or an error, and both give
    // the empty text. The second call's size + 1 counts the terminator std::string keeps after its
    // characters.
    int size = std::snprintf(nullptr, 0, format.c_str(), value);
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    return text;
}

// The key=text list of 'a' and 'h': the first item with a key wins.
std::map<std::string, std::string> ParseKeyList(const std::string& list)
{
    // Examples: "0=Off,1=On" gives {0: Off, 1: On}. In "A,,B" each item maps to itself and the
    // empty middle item is skipped. An item starting with '=' is ignored.
    std::map<std::string, std::string> keys;
    if (list.empty())
        return keys;
    std::size_t start = 0;
    bool first = true;
    // The bound includes size(), so a trailing comma produces one last empty item, which is then
    // skipped.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A run of commas is one separator: only the first item may be empty.
        if (first || !item.empty()) {
            std::size_t equals = item.find('=');
            if (equals == std::string::npos)
                keys.emplace(item, item);
            else if (equals > 0)
                keys.emplace(item.substr(0, equals), item.substr(equals + 1));
        }
        first = false;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return keys;
}

} // namespace

// ---- CPanelEvent ----

CPanelEvent::CPanelEvent(const std::string& scope, const std::string& type, const std::string& name,
                         const std::string& buttonLabel)
    : m_strScope(scope), m_strType(type), m_strName(name), m_strButtonLabel(buttonLabel)
{
}

CPanelEvent::~CPanelEvent() = default;

// The bounds are kept as text: the dialog shows them as written, and GetMinValue and GetMaxValue
// parse them on each call.
void CPanelEvent::SetDialogue(const std::string& title, const std::string& symbol, const std::string& min,
                              const std::string& max, const std::string& variableType)
{
    m_strTitle = title;
    m_strSymbol = symbol;
    m_strMin = min;
    m_strMax = max;
    m_strVariableType = variableType;
}

void CPanelEvent::SetCommand(const std::string& symbol, const std::string& value, const std::string& variableType)
{
    m_strSymbol = symbol;
    m_strValue = value;
    m_strVariableType = variableType;
}

void CPanelEvent::SetSelect(const std::string& symbol, const std::string& value, const std::string& variableType,
                            const std::string& modal)
{
    SetCommand(symbol, value, variableType);
    m_strModal = modal;
}

void CPanelEvent::SetToggle(const std::string& symbol, const std::string& variableType)
{
    m_strSymbol = symbol;
    m_strVariableType = variableType;
}

double CPanelEvent::GetMinValue() const { return platform::LeadingDouble(m_strMin); }
double CPanelEvent::GetMaxValue() const { return platform::LeadingDouble(m_strMax); }

std::list<std::string> CPanelEvent::GetDialogLines() const
{
    // The title line is always present. The range line is added only when at least one bound was
    // given.
    std::list<std::string> lines{m_strTitle};
    if (!m_strMin.empty() || !m_strMax.empty())
        lines.push_back("    Min:" + m_strMin + "       Max:" + m_strMax);
    return lines;
}

bool CPanelEvent::operator==(const CPanelEvent& other) const
{
    // Two events are equal when their scope, type, name and button label match. Symbols, values
    // and bounds are not compared.
    return std::tie(m_strScope, m_strType, m_strName, m_strButtonLabel) ==
           std::tie(other.m_strScope, other.m_strType, other.m_strName, other.m_strButtonLabel);
}

// ---- CPanelText ----

CPanelText::CPanelText(int x, int y, int X, int Y, const std::string& staticText, const std::string& type,
                       const std::string& width, const std::string& precision)
    : m_nx(x), m_ny(y), m_nX(X), m_nY(Y), m_strStaticText(staticText), m_strType(type), m_strWidth(width),
      m_strPrecision(precision)
{
}

CPanelText::~CPanelText() = default;

void CPanelText::SetCommsName(const std::string& name)
{
    m_strCommsName = name;
    m_bHasComms = true;
}

int CPanelText::GetWidthNumber() const { return platform::LeadingWholeInt(m_strWidth); }
int CPanelText::GetPrecisionNumber() const { return platform::LeadingWholeInt(m_strPrecision); }

std::string CPanelText::FormatValue(const std::string& value) const
{
    switch (GetTypeLetter()) {
    case 'a': return FormatAligned(value);
    case 'h': return FormatLookup(value);
    // Example: width "5" and value "42abc" give "%5d", which prints "   42".
    case 'd': return Printed(FormatText(WidthText(m_strWidth), std::nullopt, 'd'), platform::LeadingWholeInt(value));
    case 'f':
        // Example: width "8", precision "2" and value "3.14159" give "%8.2f", which prints "
        // 3.14".
        return Printed(FormatText(WidthText(m_strWidth), PrecisionText(m_strPrecision), 'f'),
                       platform::LeadingDouble(value));
    default: return value;
    }
}

std::string CPanelText::FormatAligned(const std::string& value) const
{
    // Example: precision 5, width "0=Off,1=On" and value "1" give "   On". Value "7" gives five
    // blanks, so an unknown value blanks the field.
    int n = std::min(GetPrecisionNumber(), kMaxFieldWidth);
    auto keys = ParseKeyList(m_strWidth);
    auto found = keys.find(value);
    if (found == keys.end())
        return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
    const std::string& text = found->second;
    const std::size_t length = platform::Windows1252Length(text); // characters on the panel
    // Comparing as long long keeps a negative n from being converted to a huge size_t.
    if (static_cast<long long>(length) >= n)
        return text;
    return std::string(static_cast<std::size_t>(n) - length, ' ') + text;
}

std::string CPanelText::FormatLookup(const std::string& value) const
{
    // Uses the same lookup as FormatAligned, but a found text is returned as is, without padding.
    int n = std::min(GetPrecisionNumber(), kMaxFieldWidth);
    auto keys = ParseKeyList(m_strWidth);
    auto found = keys.find(value);
    if (found == keys.end())
        return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
    return found->second;
}

bool CPanelText::operator==(const CPanelText& other) const
{
    return std::tie(m_bHasComms, m_strCommsName, m_nx, m_ny, m_nX, m_nY, m_strStaticText, m_strType, m_strWidth,
                    m_strPrecision) == std::tie(other.m_bHasComms, other.m_strCommsName, other.m_nx, other.m_ny,
                                                other.m_nX, other.m_nY, other.m_strStaticText, other.m_strType,
                                                other.m_strWidth, other.m_strPrecision);
}

// ---- CPanelWidget ----

CPanelWidget::CPanelWidget(const CPanelText& text, const CPanelEvent& event)
    : m_text(text), m_event(event), m_bHasEvent(true), m_bHasText(true)
{
}

CPanelWidget::~CPanelWidget() = default;

// The text is copied into the widget. A null argument returns false and leaves the widget
// unchanged.
bool CPanelWidget::SetText(const CPanelText* text)
{
    if (!text)
        return false;
    m_text = *text;
    m_bHasText = true;
    return true;
}

bool CPanelWidget::SetEvent(const CPanelEvent* event)
{
    if (!event)
        return false;
    m_event = *event;
    m_bHasEvent = true;
    return true;
}

std::string CPanelWidget::RenderWidgetLine() const
{
    // Every marker is three characters wide, so the static texts line up whatever the event kind.
    const char* marker = "   ";
    if (m_event.IsCommsDialog())
        marker = " ? ";
    else if (m_event.IsPageLink())
        marker = "-> ";
    else if (m_event.IsToggle() || m_event.IsSelect() || m_event.IsCommand())
        marker = " + ";
    auto [x, y] = m_text.GetPosition();
    // The position pair is (x, y), but the sequence takes the row (y) first, then the column (x).
    return "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H" + "\x1b[7;m" + m_event.GetButtonLabel() +
           "\x1b[0;m" + marker + m_text.GetStaticText();
}

bool CPanelWidget::operator==(const CPanelWidget& other) const
{
    return m_text == other.m_text && m_event == other.m_event && m_bHasEvent == other.m_bHasEvent &&
           m_bHasText == other.m_bHasText;
}
