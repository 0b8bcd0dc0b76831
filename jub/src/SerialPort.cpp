/*
 * Wraps a platform serial line for the panel. Settings arrive as text from the constructors or XML
 * nodes, and Open turns them into a line state. It applies that state whole, or, if that fails,
 * one setting at a time over the device's own. Read collects bytes up to the read length, waiting
 * ReadTimeout for each, then filters framing and control bytes. Write converts to Windows-1252 and
 * writes within a deadline taken from the write time-out fields. A failed call records its error
 * and sets m_bError only when the line's error cannot be cleared.
 */
#include "jub/SerialPort.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "jub/XmlFunctions.h"
#include "platform/Numbers.h"
#include "platform/Utf16.h"

namespace {

// Only a baud text equal to one of these names is applied. Any other text leaves the device's
// rate.
const char* const kBaudNames[] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};

struct EventName {
    const char* name;
    std::uint32_t mask;
};

// An EventType equal to one of these names selects that mask.
const EventName kEventNames[] = {
    {"Character", 1}, {"Flag", 2},     {"Empty", 4},     {"CTS", 8},           {"DSR", 16},
    {"RLSD", 32},     {"Break", 64},   {"Error", 128},   {"Ring", 256},        {"Printer Error", 512},
    {"80% Full", 1024}, {"Event 1", 2048}, {"Event 2", 4096},
};

// One line setting: its name in messages, its value as the configuration writes it, and how
// it is taken from one state into another.
struct LineSetting {
    const char* name;
    // The text form lets ApplyEachSetting compare two states on one setting and print it in
    // messages.
    std::string (*text)(const platform::SerialLineState& state);
    void (*take)(platform::SerialLineState& to, const platform::SerialLineState& from);
};

// The configuration's names of the parities and stop bits, in the order of their values.
constexpr const char* kParityNames[] = {"No", "Odd", "Even", "Mark", "Space"};
constexpr const char* kStopBitsNames[] = {"One", "OneFive", "Two"};

// Settings are tried in this order, each one over those already applied.
const LineSetting kLineSettings[] = {
    {"baud rate", [](const platform::SerialLineState& s) { return std::to_string(s.baudRate); },
     [](platform::SerialLineState& to, const platform::SerialLineState& from) { to.baudRate = from.baudRate; }},
    {"byte size", [](const platform::SerialLineState& s) { return std::to_string(s.byteSize); },
     [](platform::SerialLineState& to, const platform::SerialLineState& from) { to.byteSize = from.byteSize; }},
    {"parity", [](const platform::SerialLineState& s) { return std::string(kParityNames[static_cast<int>(s.parity)]); },
     [](platform::SerialLineState& to, const platform::SerialLineState& from) { to.parity = from.parity; }},
    {"stop bits", [](const platform::SerialLineState& s) { return std::string(kStopBitsNames[static_cast<int>(s.stopBits)]); },
     [](platform::SerialLineState& to, const platform::SerialLineState& from) { to.stopBits = from.stopBits; }},
};

// These are Break (64) plus Error (128) from kEventNames, and they are always added to the mask.
constexpr std::uint32_t kBreakAndErrorEvents = 0xC0;
constexpr int kNoWriteTimeoutDeadlineMs = 1000; // "no time-out" must still end

std::uint32_t LeadingDword(const std::string& text) { return static_cast<std::uint32_t>(platform::LeadingWholeInt(text)); }

std::string Attribute(const CXmlNode& node, const std::string& name)
{
    std::string value;
    node.ReadAttribute(name, value);
    return value;
}

} // namespace

// The default line is COM2.
CSerialPort::CSerialPort() : CSerialPort("COM2") {}

CSerialPort::CSerialPort(const std::string& port) : m_readBuffer(kReadBufferSize)
{
    // The stop bits text "1" matches no name in kStopBitsNames, so Open keeps the device's stop
    // bits unless a configuration supplies one.
    SetPortSettings(port, "19200", "No", 8, "1");
}

CSerialPort::CSerialPort(const std::string& port, const std::string& baud, const std::string& byteSize,
                         const std::string& parity, const std::string& stopBits, const std::string& /*bufferSize*/)
    : m_readBuffer(kReadBufferSize)
{
    // The byte size is parsed from its leading digits. The buffer size argument is not used.
    SetPortSettings(port, baud, parity, platform::LeadingWholeInt(byteSize), stopBits);
}

CSerialPort::~CSerialPort() { m_line.Close(); } // gives the device its saved settings back

void CSerialPort::SetPortSettings(const std::string& port, const std::string& baud, const std::string& parity,
                                  int byteSize, const std::string& stopBits)
{
    m_strPort = port;
    m_strBaud = baud;
    m_strParity = parity;
    m_nByteSize = byteSize;
    m_strStopBits = stopBits;
}

bool CSerialPort::ClearError() { return m_line.CheckError(); }

// Records a failed call; answers whether the port may go on (the error could be cleared).
bool CSerialPort::FailedCall(int error)
{
    // When the error clears, the caller may carry on. m_bError is set only when it cannot be
    // cleared, and nothing in this class resets it.
    m_lastError = static_cast<std::uint32_t>(error);
    if (ClearError())
        return true;
    m_bError = true;
    return false;
}

bool CSerialPort::Open()
{
    // The line is opened once. Later calls re-read and reapply the state on the already open line.
    if (m_bClosed) {
        if (!m_line.Open(m_strPort)) {
            m_lastError = static_cast<std::uint32_t>(m_line.LastError());
            return false;
        }
        m_bClosed = false;
    }

    // If GetState fails but the error clears, m_newState keeps whatever it held before.
    if (!m_line.GetState(m_newState) && !FailedCall(m_line.LastError()))
        return false;
    // The device's state as read is the baseline for the setting-by-setting fallback.
    const platform::SerialLineState device = m_newState;

    for (const char* name : kBaudNames)
        if (m_strBaud == name)
            m_newState.baudRate = static_cast<unsigned>(platform::LeadingWholeInt(name));
    // A byte size outside 4..8 keeps the device's.
    if (m_nByteSize >= 4 && m_nByteSize <= 8)
        m_newState.byteSize = m_nByteSize;
    for (std::size_t i = 0; i < std::size(kParityNames); ++i)
        if (m_strParity == kParityNames[i])
            m_newState.parity = static_cast<platform::SerialParity>(i);
    for (std::size_t i = 0; i < std::size(kStopBitsNames); ++i)
        if (m_strStopBits == kStopBitsNames[i])
            m_newState.stopBits = static_cast<platform::SerialStopBits>(i);

    // Events are kept for the record: reads poll the line, whatever the mask.
    for (const auto& e : kEventNames)
        if (m_strEventType == e.name)
            m_eventMask = e.mask;
    m_eventMask |= kBreakAndErrorEvents;

    // Raw mode and the line settings. A setting that cannot be applied keeps the device's own.
    if (!m_line.SetState(m_newState)) {
        m_newState = ApplyEachSetting(device, m_newState);
        // A LastError of 0 is replaced by EINVAL, so a failure is never recorded as 0.
        if (!m_line.SetState(m_newState) && !FailedCall(m_line.LastError() ? m_line.LastError() : EINVAL))
            return false;
    }
    if (m_readBuffer.empty())
        m_readBuffer.resize(kReadBufferSize);
    return true;
}

platform::SerialLineState CSerialPort::ApplyEachSetting(const platform::SerialLineState& device,
                                                        const platform::SerialLineState& wanted)
{
    // Example: the device has 19200 baud and 8 bits, and 9600 baud with 7 bits is wanted. Baud
    // 9600 is applied; 7 bits fails, is reported, and 8 stays. The result is 9600/8. Fields
    // outside the four settings come from device.
    platform::SerialLineState applied = device;
    for (const LineSetting& setting : kLineSettings) {
        platform::SerialLineState trial = applied;
        setting.take(trial, wanted);
        // A setting whose text already matches is skipped without touching the line.
        if (setting.text(trial) == setting.text(applied))
            continue;
        if (m_line.SetState(trial)) {
            applied = trial;
            continue;
        }
        std::fprintf(stderr, "Serial port %s: %s %s cannot be applied; the device keeps its %s %s\n",
                     m_strPort.c_str(), setting.name, setting.text(wanted).c_str(), setting.name,
                     setting.text(device).c_str());
    }
    return applied;
}

void CSerialPort::SetReadLength(int length)
{
    // Example: with a 64-byte buffer, 100 becomes 64 and -3 becomes 0.
    m_nReadLength = length < 0 ? 0 : length > static_cast<int>(m_readBuffer.size()) ? static_cast<int>(m_readBuffer.size()) : length;
}

int CSerialPort::ReadTimeout() const
{
    // The wait for each byte is the multiplier counted once plus the constant. The sum is taken in
    // 64 bits and clamped to INT_MAX. For example, 10 and 50 give 60.
    std::uint64_t total = std::uint64_t(m_readTotalMultiplier) + m_readTotalConstant;
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

int CSerialPort::WriteDeadline(std::size_t length) const
{
    // Example: multiplier 2, constant 100 and 20 bytes give 140. The product is taken in 64 bits,
    // and a total of 0 falls back to kNoWriteTimeoutDeadlineMs.
    std::uint64_t total = std::uint64_t(m_writeTotalMultiplier) * length + m_writeTotalConstant;
    if (total == 0)
        return kNoWriteTimeoutDeadlineMs;
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

bool CSerialPort::Read(std::string& text)
{
    std::memset(m_readBuffer.data(), 0, m_readBuffer.size());
    int count = 0;
    // With a read length of 0, nothing is read and the call returns false unless text already held
    // characters.
    while (count < m_nReadLength) {
        unsigned char byte = 0;
        if (m_line.ReadByte(byte, ReadTimeout()) != platform::SerialLine::ReadResult::Byte) {
            // Any result other than a byte, such as a time-out, ends the read and refreshes the
            // modem status.
            GetModemStatus();
            break;
        }
        m_readBuffer[static_cast<std::size_t>(count++)] = byte;
    }
    for (int i = 0; i < count; ++i) {
        unsigned char byte = m_readBuffer[static_cast<std::size_t>(i)];
        // Line feeds, control bytes up to 10 and bytes of 0x80 and above never reach the caller.
        if (byte != m_startChar && byte != m_stopChar && static_cast<signed char>(byte) > 10)
            text += static_cast<char>(byte);
    }
    // Bytes are appended to text, so the answer also counts anything the caller passed in.
    return !text.empty();
}

bool CSerialPort::Write(std::string text)
{
    text = platform::ToWindows1252(text); // the panel is an 8-bit device
    std::size_t written = m_line.Write(text.data(), text.size(), WriteDeadline(text.size()));
    // A partial write counts as a failure, recorded as EIO when the line reports no error.
    if (written != text.size()) {
        FailedCall(m_line.LastError() ? m_line.LastError() : EIO);
        return false;
    }
    // A successful write clears the last error and the no-signal flag.
    m_lastError = 0;
    m_bNoSignal = false;
    return true;
}

bool CSerialPort::GetModemStatus()
{
    unsigned status = 0;
    if (!m_line.ModemLines(status) && !FailedCall(m_line.LastError()))
        return false;
    // Only the bits under 0xF0 are kept. No-signal means none of them is set.
    m_modemBits = status & 0xF0;
    m_bNoSignal = m_modemBits == 0;
    return !m_bNoSignal;
}

void CSerialPort::ConfigureFromXml(const CXmlNode& element)
{
    std::string name;
    element.GetNodeName(name);
    // The node name selects which group of settings is replaced. Other names are ignored.
    if (name == "SerialPort") {
        SetPortSettings(Attribute(element, "Name"), Attribute(element, "Baud"), Attribute(element, "Parity"),
                        platform::LeadingWholeInt(Attribute(element, "ByteSize")), Attribute(element, "StopBits"));
    } else if (name == "SerialBuffer") {
        m_readInterval = LeadingDword(Attribute(element, "ReadIntervalTimeout"));
        m_readTotalConstant = LeadingDword(Attribute(element, "ReadTotalTimeoutConstant"));
        m_readTotalMultiplier = LeadingDword(Attribute(element, "ReadTotalTimeoutMultiplier"));
        m_writeTotalConstant = LeadingDword(Attribute(element, "WriteTotalTimeoutConstant"));
        m_writeTotalMultiplier = LeadingDword(Attribute(element, "WriteTotalTimeoutMultiplier"));
        m_strEventType = Attribute(element, "EventType");
        // Any other event type takes the start character as currently set, so a mask table read
        // before this node decides that value.
        m_eventChar = (m_strEventType == "Flag" || m_strEventType == "flag")
                          ? static_cast<unsigned char>(platform::LeadingWholeInt(Attribute(element, "EventFlagValue")))
                          : m_startChar;
        m_nReadAttempts = platform::LeadingWholeInt(Attribute(element, "MaximumReadAttempts"));
        SetReadLength(platform::LeadingWholeInt(Attribute(element, "BufferSize"))); // at most the buffer's size
    } else if (name == "SerialBufferMaskTable") {
        CXmlNodeList masks(element);
        for (long i = 0; i < masks.GetLength(); ++i) {
            auto mask = masks.GetItem(i);
            std::string maskName;
            // Null items and nodes with other names are skipped.
            if (!mask || !mask->GetNodeName(maskName) || maskName != "SerialBufferMask")
                continue;
            std::string which = Attribute(*mask, "Name");
            // The integer is truncated to a byte.
            auto value = static_cast<unsigned char>(platform::LeadingWholeInt(Attribute(*mask, "IntegerValue")));
            if (which == "StartSerialString")
                m_startChar = value;
            else if (which == "StopSerialString")
                m_stopChar = value;
        }
    }
}

void CSerialPort::ConfigureFromChildren(const CXmlNode& element)
{
    CXmlNodeList children(element);
    // Children are applied in document order, so a later node of the same kind overwrites an
    // earlier one.
    for (long i = 0; i < children.GetLength(); ++i)
        if (auto child = children.GetItem(i))
            ConfigureFromXml(*child);
}
