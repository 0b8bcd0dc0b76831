#pragma once
// Pseudo-terminals for the serial port tests. The test keeps its own descriptor of the
// terminal side open, to look at its settings while the port holds it.
#include <string>

struct PtyPair {
    int master = -1;
    int terminal = -1;
    std::string path;
};

bool OpenPty(PtyPair& pty);
void ClosePty(PtyPair& pty);
// Every byte that arrives on the master within waitMs after the last one.
std::string DrainMaster(int master, int waitMs);
bool WriteAll(int fd, const std::string& bytes);

// The terminal's settings, as termios2 holds them.
struct LineSnapshot {
    unsigned iflag = 0, oflag = 0, cflag = 0, lflag = 0;
    unsigned ospeed = 0, ispeed = 0;
    bool operator==(const LineSnapshot&) const = default;
};
LineSnapshot ReadLine(int fd);
// Puts the terminal into a known cooked state: 38400 baud, two stop bits, canonical, echo, XON/XOFF.
// (A pseudo-terminal always keeps 8 data bits and no parity.)
void MakeCooked(int fd);

// Flag values, from the header that the test files cannot include beside <termios.h>.
struct TermiosFlags {
    unsigned cbaud, bother, csize, cs5, cs7, cs8, parenb, parodd, cmspar, cstopb;
    unsigned icanon, echo, ixon, opost, icrnl;
    unsigned b9600, b38400, b115200;
};
TermiosFlags Flags();
