/*
 * Opens and closes a pseudo-terminal pair for the serial port tests and gives raw access to both
 * sides. Bytes are drained from and written to the master, and the terminal side's line settings
 * are read or set through termios2 ioctls. ClosePty resets both descriptors to -1.
 */
#include "PtyHelpers.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

bool OpenPty(PtyPair& pty)
{
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // A failure here leaves master open, if it was, for ClosePty to close.
    if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0)
        return false;
    const char* name = ::ptsname(pty.master);
    if (!name)
        return false;
    pty.path = name;
    pty.terminal = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    return pty.terminal >= 0;
}

void ClosePty(PtyPair& pty)
{
    if (pty.terminal >= 0)
        ::close(pty.terminal);
    if (pty.master >= 0)
        ::close(pty.master);
    pty.terminal = pty.master = -1;
}

std::string DrainMaster(int master, int waitMs)
{
    std::string bytes;
    pollfd p{master, POLLIN, 0};
    // Each poll waits up to waitMs afresh, so the drain ends only after waitMs of silence.
    while (::poll(&p, 1, waitMs) > 0) {
        char buffer[4096];
        ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
}

bool WriteAll(int fd, const std::string& bytes)
{
    // A single write call; a short write answers false.
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

LineSnapshot ReadLine(int fd)
{
    termios2 t{};
    ::ioctl(fd, TCGETS2, &t);
    return {t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag, t.c_ospeed, t.c_ispeed};
}

void MakeCooked(int fd)
{
    termios2 t{};
    ::ioctl(fd, TCGETS2, &t);
    t.c_cflag = (t.c_cflag & ~(CBAUD | CSIZE | PARENB)) | B38400 | CS8 | CSTOPB | CREAD;
    t.c_ispeed = t.c_ospeed = 38400;
    t.c_iflag |= IXON | ICRNL;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ICANON | ECHO;
    ::ioctl(fd, TCSETS2, &t);
}

TermiosFlags Flags()
{
    return {CBAUD, BOTHER, CSIZE, CS5, CS7, CS8, PARENB, PARODD, CMSPAR, CSTOPB,
            ICANON, ECHO, IXON, OPOST, ICRNL, B9600, B38400, B115200};
}
