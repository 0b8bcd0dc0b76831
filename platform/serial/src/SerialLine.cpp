/*
 * Drives a serial port through the Linux termios2 interface. A Windows-style port name is mapped
 * to a device path, and the port is opened non-blocking and held exclusively by both flock and
 * TIOCEXCL. Open saves the settings it finds, SetState rewrites them in raw mode through
 * EncodeLineState, and Close puts the saved settings back before giving up the exclusive hold.
 * Each failed system call stores errno in m_lastError through Fail, so a caller can read the
 * reason after a false result. Reads and writes wait with poll, because the descriptor is
 * non-blocking.
 */
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/SerialLine.h"
#include "platform/SerialTermios.h"

namespace platform {
namespace {

// One rate and its Bxxx constant; kBaudCodes is searched by rate when encoding and by code when
// decoding.
struct BaudCode {
    unsigned rate;
    unsigned code;
};

// Rates with a code of their own; any other rate is set as a number (BOTHER).
constexpr BaudCode kBaudCodes[] = {
    {110, B110},     {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},   {9600, B9600},   {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400},
};

// Open and Close copy termios2 into and out of m_saved with memcpy, so the build stops if the
// structure grows past the 128 bytes this check allows.
static_assert(sizeof(termios2) <= 128, "the saved settings buffer is too small");

} // namespace

// Maps "COMn" (any letter case, optionally behind the device-namespace prefix) to /dev/ttyS(n-1)
// and returns any other name as given. For example, "\\.\COM10" loses its prefix, reads n = 10 and
// becomes "/dev/ttyS9".
std::string SerialDevicePath(std::string_view portName)
{
    std::string_view name = portName;
    // "\\.\COMn" is the Windows device-namespace form of "COMn".
    constexpr std::string_view kDeviceNamespace = "\\\\.\\";
    // Only the exact four-character prefix is stripped. When no mapping applies, the untouched
    // portName is returned, prefix included.
    if (name.substr(0, kDeviceNamespace.size()) == kDeviceNamespace)
        name.remove_prefix(kDeviceNamespace.size());
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (name.size() > 3 && upper(name[0]) == 'C' && upper(name[1]) == 'O' && upper(name[2]) == 'M') {
        unsigned n = 0;
        bool digits = true;
        for (char c : name.substr(3)) {
            // The n > 100000 bound ends the loop before n * 10 could overflow; an overlong digit
            // string then counts as no COM name, as does any non-digit such as a trailing blank.
            if (c < '0' || c > '9' || n > 100000) {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<unsigned>(c - '0');
        }
        // COM numbers start at 1 and ttyS at 0, so "COM0" maps to nothing and is returned as
        // written.
        if (digits && n >= 1)
            return "/dev/ttyS" + std::to_string(n - 1);
    }
    return std::string(portName);
}

void MakeRaw(termios2& t)
{
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF | IXANY);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag |= CREAD | CLOCAL;
    // VMIN 1 with VTIME 0 makes a read wait for at least one byte with no timer; ReadByte does its
    // own timing with poll.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

// The byte-size check comes first because sizes[] below is indexed by byteSize - 5. The result is
// built in a copy and assigned to t only at the end. Flags this function does not set, such as
// HUPCL, are carried over.
bool EncodeLineState(const SerialLineState& state, termios2& t)
{
    if (state.byteSize < 5 || state.byteSize > 8)
        return false;
    termios2 out = t;

    // A rate not in kBaudCodes, such as 14400, gets BOTHER, and the kernel then takes the number
    // from c_ispeed and c_ospeed. Both speeds are written for table rates too.
    out.c_cflag &= ~CBAUD;
    unsigned code = BOTHER;
    for (const auto& b : kBaudCodes)
        if (b.rate == state.baudRate)
            code = b.code;
    out.c_cflag |= code;
    out.c_ispeed = out.c_ospeed = state.baudRate;

    static const unsigned sizes[] = {CS5, CS6, CS7, CS8};
    out.c_cflag = (out.c_cflag & ~CSIZE) | sizes[state.byteSize - 5];

    // All three parity bits are cleared first, so mark or space left from an earlier setting
    // cannot survive a change to even parity.
    out.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (state.parity) {
    case SerialParity::None: break;
    case SerialParity::Odd: out.c_cflag |= PARENB | PARODD; break;
    case SerialParity::Even: out.c_cflag |= PARENB; break;
    case SerialParity::Mark: out.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SerialParity::Space: out.c_cflag |= PARENB | CMSPAR; break;
    }

    // termios has one "two stop bits" flag; with 5-bit bytes the UART sends 1.5 for it.
    if (state.stopBits == SerialStopBits::One)
        out.c_cflag &= ~CSTOPB;
    else
        out.c_cflag |= CSTOPB;

    t = out;
    return true;
}

// Starting from c_ospeed covers BOTHER rates, and a code found in the table overrides it. A CSIZE
// value not matched reads as 8 bits. Because CSTOPB means 1.5 stop bits for 5-bit bytes and 2
// otherwise, it decodes by byte size.
SerialLineState DecodeLineState(const termios2& t)
{
    SerialLineState state;
    unsigned code = t.c_cflag & CBAUD;
    state.baudRate = t.c_ospeed;
    for (const auto& b : kBaudCodes)
        if (b.code == code)
            state.baudRate = b.rate;
    switch (t.c_cflag & CSIZE) {
    case CS5: state.byteSize = 5; break;
    case CS6: state.byteSize = 6; break;
    case CS7: state.byteSize = 7; break;
    default: state.byteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB))
        state.parity = SerialParity::None;
    else if (t.c_cflag & CMSPAR)
        state.parity = (t.c_cflag & PARODD) ? SerialParity::Mark : SerialParity::Space;
    else
        state.parity = (t.c_cflag & PARODD) ? SerialParity::Odd : SerialParity::Even;
    if (!(t.c_cflag & CSTOPB))
        state.stopBits = SerialStopBits::One;
    else
        state.stopBits = state.byteSize == 5 ? SerialStopBits::OneFive : SerialStopBits::Two;
    return state;
}

SerialLine::~SerialLine() { Close(); }

// Returns false so that an error path can end with "return Fail();" right after the system call
// that set errno.
bool SerialLine::Fail()
{
    m_lastError = errno;
    return false;
}

// Opening a line that is already open succeeds without reopening it. The descriptor stays in a
// local owner until flock and TIOCEXCL both succeed, so a failure closes it. If TCGETS2 fails,
// m_haveSaved is false and Close restores nothing.
bool SerialLine::Open(std::string_view portName)
{
    if (IsOpen())
        return true;
    std::string path = SerialDevicePath(portName);
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd)
        return Fail();
    // TIOCEXCL keeps other users out (but not root); the lock also keeps out other processes
    // of ours run as root, and the same process opening twice.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd.Get(), TIOCEXCL) != 0)
        return Fail();
    m_fd = std::move(fd);
    termios2 saved{};
    m_haveSaved = ::ioctl(m_fd.Get(), TCGETS2, &saved) == 0;
    if (m_haveSaved)
        std::memcpy(m_saved, &saved, sizeof saved);
    return true;
}

bool SerialLine::GetState(SerialLineState& state)
{
    termios2 t{};
    if (!IsOpen() || ::ioctl(m_fd.Get(), TCGETS2, &t) != 0)
        return IsOpen() ? Fail() : false;
    state = DecodeLineState(t);
    return true;
}

bool SerialLine::SetState(const SerialLineState& state)
{
    if (!IsOpen())
        return false;
    termios2 t{};
    // The current settings are read first so that fields EncodeLineState leaves alone are kept. An
    // unsupported byte size reports EINVAL and leaves the port unchanged.
    if (::ioctl(m_fd.Get(), TCGETS2, &t) != 0)
        return Fail();
    MakeRaw(t);
    if (!EncodeLineState(state, t)) {
        m_lastError = EINVAL;
        return false;
    }
    if (::ioctl(m_fd.Get(), TCSETS2, &t) != 0)
        return Fail();
    return true;
}

SerialLine::ReadResult SerialLine::ReadByte(unsigned char& byte, int timeoutMs)
{
    if (!IsOpen())
        return ReadResult::Failed;
    pollfd p{m_fd.Get(), POLLIN, 0};
    int ready;
    // A negative timeout becomes 0, so poll only checks for input. A signal restarts the wait with
    // the full timeout.
    do
        ready = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        Fail();
        return ReadResult::Failed;
    }
    if (ready == 0)
        return ReadResult::TimedOut;
    ssize_t n = ::read(m_fd.Get(), &byte, 1);
    if (n == 1)
        return ReadResult::Byte;
    // The port was reported readable but had no byte, so this counts as no data rather than an
    // error.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return ReadResult::TimedOut;
    if (n < 0)
        Fail();
    else
        m_lastError = EIO; // hung up
    return ReadResult::Failed;
}

// Returns the count written, which can be short; m_lastError then holds errno or ETIMEDOUT. With a
// deadline of 0 it writes only what the port takes at once.
std::size_t SerialLine::Write(const void* data, std::size_t size, int deadlineMs)
{
    if (!IsOpen())
        return 0;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(deadlineMs < 0 ? 0 : deadlineMs);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t written = 0;
    while (written < size) {
        ssize_t n = ::write(m_fd.Get(), bytes + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            Fail();
            break;
        }
        // The deadline is fixed at the start of the call, so every wait shares one budget. poll's
        // result is not checked, and the loop simply tries write again.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            m_lastError = ETIMEDOUT;
            break;
        }
        pollfd p{m_fd.Get(), POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
    return written;
}

// Reports only the input lines CTS, DSR, RI and CD, each as its own class flag; bits is left
// unchanged on failure.
bool SerialLine::ModemLines(unsigned& bits)
{
    int lines = 0;
    if (!IsOpen() || ::ioctl(m_fd.Get(), TIOCMGET, &lines) != 0)
        return IsOpen() ? Fail() : false;
    bits = 0;
    if (lines & TIOCM_CTS)
        bits |= kModemCts;
    if (lines & TIOCM_DSR)
        bits |= kModemDsr;
    if (lines & TIOCM_RI)
        bits |= kModemRing;
    if (lines & TIOCM_CD)
        bits |= kModemCarrier;
    return true;
}

// A successful F_GETFL shows only that the descriptor is still valid, not that the line is usable.
bool SerialLine::CheckError() { return IsOpen() && ::fcntl(m_fd.Get(), F_GETFL) != -1; }

void SerialLine::Close()
{
    if (!IsOpen())
        return;
    // The saved settings are restored while the port is still held exclusively; only after that
    // are TIOCEXCL and the lock released and the descriptor closed.
    if (m_haveSaved) {
        termios2 saved;
        std::memcpy(&saved, m_saved, sizeof saved);
        ::ioctl(m_fd.Get(), TCSETS2, &saved);
    }
    ::ioctl(m_fd.Get(), TIOCNXCL);
    ::flock(m_fd.Get(), LOCK_UN);
    m_fd.Reset();
    m_haveSaved = false;
}

} // namespace platform
