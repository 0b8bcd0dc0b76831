/*
 * Checks the serial port class against a pseudo-terminal: which line settings it applies and
 * restores, how texts and XML choose them, how bytes are filtered on reading and encoded on
 * writing, and how opening behaves when the device is held or missing. Each test gets a fresh pair
 * whose terminal side starts cooked, and the fixture reads the terminal's settings directly to see
 * what the port did.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PtyHelpers.h"
#include "jub/SerialPort.h"
#include "jub/XmlFunctions.h"

namespace {

class SerialPort : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenPty(pty));
        MakeCooked(pty.terminal);
        // The snapshot taken here is what each port must leave behind when it is deleted.
        cooked = ReadLine(pty.terminal);
    }
    void TearDown() override { ClosePty(pty); }

    std::unique_ptr<CSerialPort> Port(const std::string& baud, const std::string& size, const std::string& parity,
                                      const std::string& stop)
    {
        return std::make_unique<CSerialPort>(pty.path, baud, size, parity, stop, "4096");
    }

    // Reads batches until the text is as long as expected (bounded).
    static std::string ReadUntil(CSerialPort& port, std::size_t length)
    {
        std::string text;
        // At most 500 reads, so a port that delivers fewer bytes than expected ends the loop and
        // the comparison fails instead of hanging.
        for (int i = 0; i < 500 && text.size() < length; ++i)
            port.Read(text);
        return text;
    }

    // Applies a configuration element given as XML text.
    static void Configure(CSerialPort& port, const std::string& xml)
    {
        // The temporary stream is flushed and closed at the end of this statement, before the
        // document loads the file.
        std::ofstream("serial-config.xml") << xml;
        CXmlDocument doc("serial-config.xml");
        ASSERT_TRUE(doc.Load());
        auto root = doc.SelectSingleNode(nullptr, "*");
        ASSERT_TRUE(root);
        port.ConfigureFromChildren(*root);
    }

    PtyPair pty;
    LineSnapshot cooked;
    TermiosFlags f = Flags();
};

TEST_F(SerialPort, AppliesTheLineSettingsInRawModeAndRestoresThemOnDelete)
{
    struct Case { std::string baud, stop; unsigned speed, code; bool cstopb; };
    // Rates with a standard code show it in CBAUD; the others (14400, 256000, 56000, 128000)
    // expect BOTHER with the exact rate in ospeed, and OneFive sets CSTOPB just as Two does.
    const Case cases[] = {
        {"9600", "One", 9600, f.b9600, false},       {"14400", "Two", 14400, f.bother, true},
        {"115200", "One", 115200, f.b115200, false}, {"256000", "OneFive", 256000, f.bother, true},
        {"56000", "One", 56000, f.bother, false},    {"128000", "Two", 128000, f.bother, true},
    };
    for (const auto& c : cases) {
        auto port = Port(c.baud, "8", "No", c.stop);
        ASSERT_TRUE(port->Open()) << c.baud;
        LineSnapshot line = ReadLine(pty.terminal);
        EXPECT_EQ(line.ospeed, c.speed);
        EXPECT_EQ(line.cflag & f.cbaud, c.code) << c.baud;
        EXPECT_EQ((line.cflag & f.cstopb) != 0, c.cstopb) << c.stop;
        // Raw mode: no canonical input, echo, flow control, CR translation or output processing.
        EXPECT_EQ(line.lflag & (f.icanon | f.echo), 0u);
        EXPECT_EQ(line.iflag & (f.ixon | f.icrnl), 0u);
        EXPECT_EQ(line.oflag & f.opost, 0u);
        // Deleting the port must put back exactly the cooked settings recorded in SetUp.
        port.reset();
        EXPECT_EQ(ReadLine(pty.terminal), cooked) << c.baud;
    }
}

// What the port asks the device for, from the configuration's texts (a pseudo-terminal
// cannot show byte sizes and parity; the termios side of those is tested with the line layer).
TEST_F(SerialPort, ConfigurationTextsChooseTheRequestedSettings)
{
    using platform::SerialParity;
    using platform::SerialStopBits;
    // The device's own state: 38400 baud, 8 bits, no parity, two stop bits.
    struct Case { std::string baud, size, parity, stop; unsigned rate; int bits; SerialParity p; SerialStopBits s; };
    // The last three cases hold texts the port does not take (trailing space, a fraction,
    // out-of-range sizes, wrong case, digits for stop bits, empty) and expect the device's own
    // values; "8x" still reads as 8.
    const Case cases[] = {
        {"110", "5", "Odd", "One", 110, 5, SerialParity::Odd, SerialStopBits::One},
        {"57600", "7", "Even", "OneFive", 57600, 7, SerialParity::Even, SerialStopBits::OneFive},
        {"128000", "6", "Mark", "One", 128000, 6, SerialParity::Mark, SerialStopBits::One},
        {"300", "8x", "Space", "Two", 300, 8, SerialParity::Space, SerialStopBits::Two},
        {"9600 ", "3", "none", "1", 38400, 8, SerialParity::None, SerialStopBits::Two},
        {"9600.0", "9", "EVEN", "2", 38400, 8, SerialParity::None, SerialStopBits::Two},
        {"", "", "", "", 38400, 8, SerialParity::None, SerialStopBits::Two},
    };
    for (const auto& c : cases) {
        // Re-cook before each case so the fallback values are the device's own 38400 baud, 8 bits
        // and two stop bits.
        MakeCooked(pty.terminal);
        auto port = Port(c.baud, c.size, c.parity, c.stop);
        ASSERT_TRUE(port->Open()) << c.baud;
        const auto& state = port->NewState();
        EXPECT_EQ(state.baudRate, c.rate) << c.baud;
        EXPECT_EQ(state.byteSize, c.bits) << c.size;
        EXPECT_EQ(state.parity, c.p) << c.parity;
        EXPECT_EQ(state.stopBits, c.s) << c.stop;
    }
}

TEST_F(SerialPort, WritesTextInWindows1252)
{
    auto port = Port("9600", "8", "No", "One");
    ASSERT_TRUE(port->Open());
    struct Case { std::string text, sent; } cases[] = {
        {"\x1b[3;5f12\xC2\xB0", "\x1b[3;5f12\xB0"},  // UTF-8 degree sign
        {"\xE2\x82\xAC \xCE\xA9", "\x80 ?"},         // euro sign; no form for omega
        {"12\xB0", "12\xB0"},                          // already 8-bit
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(port->Write(c.text));
        // 100 ms of silence ends the drain, so each case's bytes are collected before the next
        // write.
        EXPECT_EQ(DrainMaster(pty.master, 100), c.sent);
    }
}

TEST_F(SerialPort, ASettingThatCannotBeAppliedKeepsTheDevicesOwn)
{
    auto port = Port("9600", "4", "No", "One");
    // The refused byte size is reported on stderr while Open still succeeds.
    testing::internal::CaptureStderr();
    const bool opened = port->Open();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened);
    EXPECT_EQ(said, "Serial port " + pty.path + ": byte size 4 cannot be applied; the device keeps its byte size 8\n");
    EXPECT_EQ(port->NewState().byteSize, 8);
    // The other settings and raw mode are applied.
    LineSnapshot line = ReadLine(pty.terminal);
    EXPECT_EQ(line.ospeed, 9600u);
    EXPECT_EQ(line.cflag & f.cstopb, 0u);
    EXPECT_EQ(line.lflag & (f.icanon | f.echo), 0u);
    std::string written = "\x1b[E";
    EXPECT_TRUE(port->Write(written));
    EXPECT_EQ(DrainMaster(pty.master, 100), written);
}

TEST_F(SerialPort, IsExclusiveAndCanBeOpenedAgainLater)
{
    auto first = Port("9600", "8", "No", "One");
    auto second = Port("9600", "8", "No", "One");
    ASSERT_TRUE(first->Open());
    // The second port cannot open the terminal while the first holds it, and stays closed.
    EXPECT_FALSE(second->Open());
    EXPECT_TRUE(second->IsClosed());
    first.reset();
    // Deleting the first releases the device, so the same second object opens now.
    EXPECT_TRUE(second->Open());
}

TEST_F(SerialPort, AMissingDeviceFailsAndIsTriedAgain)
{
    std::string link = std::filesystem::absolute("serial-link").string();
    std::filesystem::remove(link);
    // The path is a symlink that does not exist yet; the port must fail, then open the same path
    // once it points at the terminal.
    CSerialPort port(link, "9600", "8", "No", "One", "");
    EXPECT_FALSE(port.Open());
    EXPECT_TRUE(port.IsClosed());
    std::filesystem::create_symlink(pty.path, link);
    EXPECT_TRUE(port.Open());
    EXPECT_FALSE(port.IsClosed());
    std::filesystem::remove(link);
}

TEST_F(SerialPort, BytesPassUnchangedThroughTheFilter)
{
    auto port = Port("9600", "8", "No", "One");
    ASSERT_TRUE(port->Open());
    // XON, XOFF, CR, a key, ESC, a line feed, NUL, 0x80 and 0xFF, and three keys in a row.
    ASSERT_TRUE(WriteAll(pty.master, std::string("\x11\x13\rA\x1b\n\0\x80\xFF" "123", 12)));
    // Of the 12 bytes only 8 arrive: the line feed, NUL, 0x80 and 0xFF are dropped, and the rest
    // keep their order.
    EXPECT_EQ(ReadUntil(*port, 8), "\x11\x13\rA\x1b" "123");

    std::string empty;
    // With nothing pending, Read answers false and adds nothing.
    EXPECT_FALSE(port->Read(empty));
    EXPECT_EQ(empty, "");

    // Writing does not filter: XON, XOFF and line ends reach the master unchanged.
    EXPECT_TRUE(port->Write("\x1b[5;2H\x11\x13\r\n"));
    EXPECT_EQ(DrainMaster(pty.master, 100), "\x1b[5;2H\x11\x13\r\n");
    EXPECT_EQ(port->LastError(), 0u);
}

TEST_F(SerialPort, StartAndStopCharactersAreFilteredToo)
{
    auto port = Port("9600", "8", "No", "One");
    Configure(*port, "<Config><SerialBufferMaskTable>"
                     "<SerialBufferMask Name=\"StartSerialString\" IntegerValue=\"65\"/>"
                     "<SerialBufferMask Name=\"StopSerialString\" IntegerValue=\"66\"/>"
                     "</SerialBufferMaskTable></Config>");
    EXPECT_EQ(port->StartCharacter(), 'A');
    EXPECT_EQ(port->StopCharacter(), 'B');
    ASSERT_TRUE(port->Open());
    // The start and stop characters and the line feed are dropped, leaving "xyz".
    ASSERT_TRUE(WriteAll(pty.master, "AxBy\nz"));
    EXPECT_EQ(ReadUntil(*port, 3), "xyz");
}

TEST_F(SerialPort, AWriteThatCannotGoOutEndsWithFalse)
{
    auto port = Port("9600", "8", "No", "One");
    Configure(*port, "<Config><SerialBuffer WriteTotalTimeoutMultiplier=\"0\" WriteTotalTimeoutConstant=\"50\"/></Config>");
    ASSERT_TRUE(port->Open());
    // Nobody reads the master: the terminal's buffers fill and the deadline ends the write.
    EXPECT_FALSE(port->Write(std::string(1 << 20, 'x')));
    // The failed write records an error code, yet HasError stays false.
    EXPECT_NE(port->LastError(), 0u);
    EXPECT_FALSE(port->HasError());
}

TEST_F(SerialPort, XmlConfigurationSetsPortAndBufferFields)
{
    CSerialPort port;
    Configure(port, "<Config><SerialPort Name=\"" + pty.path + "\" Baud=\"19200\" Parity=\"Odd\" ByteSize=\"7\" StopBits=\"Two\"/>"
                    "<SerialBuffer BufferSize=\"100000\" EventType=\"Flag\" EventFlagValue=\"42\"/></Config>");
    EXPECT_EQ(port.ReadLength(), 256); // never above the read buffer
    EXPECT_EQ(port.EventCharacter(), 42);
    ASSERT_TRUE(port.Open());
    EXPECT_EQ(port.EventMask(), 0xC2u);
    EXPECT_EQ(ReadLine(pty.terminal).ospeed, 19200u);
    EXPECT_EQ(port.NewState().parity, platform::SerialParity::Odd);
    EXPECT_EQ(port.NewState().byteSize, 7);
    EXPECT_EQ(port.NewState().stopBits, platform::SerialStopBits::Two);

    // A flood larger than the buffer is read in batches of at most its size.
    ASSERT_TRUE(WriteAll(pty.master, std::string(1000, 'k')));
    // The 1000 bytes come through in several reads of at most 256 bytes, within ReadUntil's
    // 500-read bound.
    EXPECT_EQ(ReadUntil(port, 1000), std::string(1000, 'k'));
    // Negative lengths clamp to 0 and large ones to 256.
    port.SetReadLength(-5);
    EXPECT_EQ(port.ReadLength(), 0);
    port.SetReadLength(1 << 30);
    EXPECT_EQ(port.ReadLength(), 256);
}

} // namespace
