// The settings-to-termios mapping, including what a pseudo-terminal cannot show.
#include <gtest/gtest.h>

#include "platform/SerialTermios.h"

namespace {

using platform::SerialLineState;
using platform::SerialParity;
using platform::SerialStopBits;

// Besides letter case and the prefix, the cases include names that must pass through unchanged:
// COM0, bare COM, a trailing blank, the prefix before a non-COM name, the prefix with one
// backslash too few, a device path, and a non-digit suffix.
TEST(SerialTermios, DevicePaths)
{
    struct Case { const char* name; const char* path; };
    const Case cases[] = {
        {"COM1", "/dev/ttyS0"},       {"COM2", "/dev/ttyS1"},         {"COM12", "/dev/ttyS11"},
        {"com1", "/dev/ttyS0"},       {"Com3", "/dev/ttyS2"},         {"cOM4", "/dev/ttyS3"},
        {"\\\\.\\COM10", "/dev/ttyS9"}, {"\\\\.\\com2", "/dev/ttyS1"},
        {"COM0", "COM0"},             {"COM", "COM"},                 {"COM1 ", "COM1 "},
        {"\\\\.\\COM0", "\\\\.\\COM0"}, {"\\\\.\\ttyS0", "\\\\.\\ttyS0"},
        {"\\.\\COM1", "\\.\\COM1"}, {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"COMX", "COMX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::SerialDevicePath(c.name), c.path) << c.name;
}

// Rates between table entries, such as 56000 or 256000, must go through BOTHER with exact speeds
// and decode back to themselves. Starting from B38400 checks that the old code is cleared.
TEST(SerialTermios, BaudRates)
{
    struct Case { unsigned rate; unsigned code; };
    const Case cases[] = {
        {110, B110},      {300, B300},       {600, B600},       {1200, B1200},   {2400, B2400},
        {4800, B4800},    {9600, B9600},     {14400, BOTHER},   {19200, B19200}, {38400, B38400},
        {56000, BOTHER},  {57600, B57600},   {115200, B115200}, {128000, BOTHER}, {256000, BOTHER},
    };
    for (const auto& c : cases) {
        termios2 t{};
        t.c_cflag = B38400 | CS8;
        SerialLineState s;
        s.baudRate = c.rate;
        ASSERT_TRUE(platform::EncodeLineState(s, t));
        EXPECT_EQ(t.c_cflag & CBAUD, c.code) << c.rate;
        EXPECT_EQ(t.c_ospeed, c.rate);
        EXPECT_EQ(t.c_ispeed, c.rate);
        EXPECT_EQ(platform::DecodeLineState(t).baudRate, c.rate);
    }
}

TEST(SerialTermios, BytesParityAndStopBits)
{
    struct Case { int size; SerialParity parity; SerialStopBits stop; unsigned flags; };
    const Case cases[] = {
        {8, SerialParity::None, SerialStopBits::One, CS8},
        {7, SerialParity::Even, SerialStopBits::Two, CS7 | PARENB | CSTOPB},
        {7, SerialParity::Odd, SerialStopBits::One, CS7 | PARENB | PARODD},
        {8, SerialParity::Mark, SerialStopBits::One, CS8 | PARENB | PARODD | CMSPAR},
        {6, SerialParity::Space, SerialStopBits::One, CS6 | PARENB | CMSPAR},
        {5, SerialParity::None, SerialStopBits::OneFive, CS5 | CSTOPB},
    };
    const unsigned mask = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    for (const auto& c : cases) {
        termios2 t{};
        // Every parity and stop bit is set beforehand, so each case shows that encoding clears
        // what it does not want. HUPCL shows that unrelated flags survive.
        t.c_cflag = B9600 | CS8 | PARENB | PARODD | CMSPAR | CSTOPB | HUPCL;
        SerialLineState s{9600, c.size, c.parity, c.stop};
        ASSERT_TRUE(platform::EncodeLineState(s, t));
        // Only the masked bits are compared. The last case checks that CSTOPB with 5-bit bytes
        // decodes back as 1.5 stop bits.
        EXPECT_EQ(t.c_cflag & mask, c.flags) << c.size;
        EXPECT_TRUE(t.c_cflag & HUPCL); // other flags are kept
        SerialLineState back = platform::DecodeLineState(t);
        EXPECT_EQ(back.byteSize, c.size);
        EXPECT_EQ(back.parity, c.parity);
        EXPECT_EQ(back.stopBits, c.stop);
    }
}

TEST(SerialTermios, SizesTermiosCannotCarryAreRefused)
{
    // The sizes cover both sides of the 5 to 8 range, and 0 would index below sizes[]. A refusal
    // must leave c_cflag exactly as it was.
    for (int size : {4, 9, 0}) {
        termios2 t{};
        t.c_cflag = B9600 | CS8;
        SerialLineState s;
        s.byteSize = size;
        EXPECT_FALSE(platform::EncodeLineState(s, t)) << size;
        EXPECT_EQ(t.c_cflag, unsigned(B9600 | CS8));
    }
}

TEST(SerialTermios, RawModeLetsEveryByteThrough)
{
    termios2 t{};
    t.c_iflag = IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | PARMRK;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    platform::MakeRaw(t);
    EXPECT_EQ(t.c_iflag, 0u);
    // Only OPOST is checked for output, because ONLCR is kept but has no effect once output
    // processing is off.
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag, 0u);
    EXPECT_TRUE(t.c_cflag & CREAD);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
}

} // namespace
