#pragma once
// The panel's serial port: opened with the configuration's line settings, read in short polled
// batches (what the panel sends), written in one piece (the screen), and given its previous
// settings back when it is deleted. Used by one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SerialLine.h"

class CXmlNode;

class CSerialPort {
public:
    // Port "COM2", baud "19200", parity "No", byte size 8, stop bits "1".
    CSerialPort();
    explicit CSerialPort(const std::string& port);
    // All six from the configuration's texts; the buffer size is not used.
    CSerialPort(const std::string& port, const std::string& baud, const std::string& byteSize,
                const std::string& parity, const std::string& stopBits, const std::string& bufferSize);
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    virtual bool GetModemStatus();
    // Settings from an element "SerialPort", "SerialBuffer" or "SerialBufferMaskTable".
    virtual void ConfigureFromXml(const CXmlNode& element);
    virtual void ConfigureFromChildren(const CXmlNode& element);
    virtual ~CSerialPort();
    // Opens (or, after a failure, tries again) and applies the line settings; false when the
    // device cannot be had. A setting that cannot be applied keeps the device's own value and
    // is named on standard error.
    virtual bool Open();
    // Bytes per read batch, at most the read buffer's size.
    virtual void SetReadLength(int length);
    // Appends the bytes of one batch that pass the filter; true when the text is not empty.
    virtual bool Read(std::string& text);
    // Writes the whole text within the write time-out, in Windows-1252 ('?' for a character
    // the panel has not); false for a short or failed write.
    virtual bool Write(std::string text);

    bool ClearError();

    // For inspection.
    int ReadLength() const { return m_nReadLength; }
    bool IsClosed() const { return m_bClosed; }
    bool HasError() const { return m_bError; }
    std::uint32_t LastError() const { return m_lastError; }
    std::uint32_t EventMask() const { return m_eventMask; }
    unsigned char EventCharacter() const { return m_eventChar; }
    unsigned char StartCharacter() const { return m_startChar; }
    unsigned char StopCharacter() const { return m_stopChar; }
    // The line settings that the last Open applied.
    const platform::SerialLineState& NewState() const { return m_newState; }

private:
    static constexpr int kReadBufferSize = 256;

    void SetPortSettings(const std::string& port, const std::string& baud, const std::string& parity,
                         int byteSize, const std::string& stopBits);
    bool FailedCall(int error);
    // Applies the wanted settings one at a time over the device's; answers what was applied.
    platform::SerialLineState ApplyEachSetting(const platform::SerialLineState& device,
                                               const platform::SerialLineState& wanted);
    int ReadTimeout() const;
    int WriteDeadline(std::size_t length) const;

    std::vector<unsigned char> m_readBuffer;
    int m_nReadLength = kReadBufferSize;
    bool m_bClosed = true;
    bool m_bError = false;
    bool m_bNoSignal = false;
    std::uint32_t m_modemBits = 0;
    std::uint32_t m_lastError = 0;
    std::uint32_t m_eventMask = 1;
    platform::SerialLine m_line;
    platform::SerialLineState m_newState;

    std::string m_strPort, m_strBaud, m_strParity, m_strStopBits, m_strEventType;
    int m_nByteSize = 8;
    unsigned char m_startChar = 10, m_stopChar = 10, m_eventChar = 10;
    std::uint32_t m_readInterval = 1, m_readTotalConstant = 1, m_readTotalMultiplier = 1;
    std::uint32_t m_writeTotalConstant = 1, m_writeTotalMultiplier = 1;
    int m_nReadAttempts = 0; // read from the configuration; nothing uses it
};
