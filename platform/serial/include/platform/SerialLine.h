#pragma once
// A serial line over termios: opened exclusively, in raw mode (no byte is translated, swallowed
// or taken for flow control), with line settings in the terms of the Windows device state and
// reads and writes bounded by time-outs. The device's own settings are saved when it is opened
// and given back when it is closed.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/FileDescriptor.h"

namespace platform {

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneFive, Two };

struct SerialLineState {
    unsigned baudRate = 9600;
    int byteSize = 8; // 5 to 8 can be applied
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
};

// Bits of ModemLines, as the Windows modem status reports them.
enum : unsigned {
    kModemCts = 0x10,
    kModemDsr = 0x20,
    kModemRing = 0x40,
    kModemCarrier = 0x80,
};

// "COMn" (n from 1; "COM" in any case, also written \\.\COMn) is /dev/ttyS(n-1); any other
// name is used as a path as it stands.
std::string SerialDevicePath(std::string_view portName);

class SerialLine {
public:
    enum class ReadResult { Byte, TimedOut, Failed };

    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Opens the device for reading and writing, alone (TIOCEXCL and an exclusive flock), and
    // saves its settings. False (LastError says why) when it cannot be had.
    bool Open(std::string_view portName);
    bool IsOpen() const { return static_cast<bool>(m_fd); }

    bool GetState(SerialLineState& state);
    // Puts the line into raw mode with the given settings; false when the device refuses them
    // or they cannot be expressed (a byte size outside 5 to 8).
    bool SetState(const SerialLineState& state);

    // One byte, waiting at most timeoutMs (0: only what has arrived).
    ReadResult ReadByte(unsigned char& byte, int timeoutMs);
    // Writes until everything is out or the deadline has passed; answers the count written.
    std::size_t Write(const void* data, std::size_t size, int deadlineMs);

    bool ModemLines(unsigned& bits);
    // True while the device is open and usable.
    bool CheckError();

    // Gives the saved settings back, releases the device and closes it.
    void Close();

    // errno of the last failure.
    int LastError() const { return m_lastError; }

private:
    bool Fail();

    FileDescriptor m_fd;
    int m_lastError = 0;
    bool m_haveSaved = false;
    unsigned char m_saved[128] = {}; // the device's settings (a termios2) before Open changed them
};

} // namespace platform
