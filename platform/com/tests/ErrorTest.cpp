// Error information per thread, ComError and the texts of result codes.
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/BStr.h"
#include "platform/com/ComError.h"

namespace {

using namespace platform::com;

// The only interface for which a Reporter constructed with true claims error information support.
constexpr IID kSomeInterface = MakeGuid("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");

// An object that says whether its interface reports error information.
class Reporter final : public ISupportErrorInfo {
public:
    // AddRef and Release return constants and never delete, so a Reporter can live on the stack
    // for the length of a test.
    explicit Reporter(bool supports) : m_supports(supports) {}
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_ISupportErrorInfo) {
            *object = static_cast<ISupportErrorInfo*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return 2; }
    std::uint32_t Release() override { return 1; }
    HRESULT InterfaceSupportsErrorInfo(const IID& iid) override
    {
        // Answers S_OK only when both the flag is set and the interface is kSomeInterface; any
        // other combination gets S_FALSE.
        return m_supports && iid == kSomeInterface ? S_OK : S_FALSE;
    }

private:
    bool m_supports;
};

// IssueError is expected to throw a ComError. If it returns normally, the result carries S_OK,
// which makes any test that expects a failure code fail.
ComError Caught(HRESULT hr, IUnknown* object, const IID& iid)
{
    try {
        IssueError(hr, object, iid);
    } catch (const ComError& error) {
        return error;
    }
    return ComError(S_OK);
}

TEST(ErrorInformation, IsPerThreadAndTakingItClearsIt)
{
    // Error information belongs to the raising thread. A second thread sees none, and GetErrorInfo
    // hands the information over once, so the next call finds nothing.
    EXPECT_EQ(RaiseError(E_FAIL, kSomeInterface, "Server", "It broke"), E_FAIL);
    std::thread([] {
        IErrorInfo* info = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE) << "another thread has none";
        EXPECT_EQ(info, nullptr);
    }).join();

    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    ComError error(E_FAIL, info);
    EXPECT_EQ(error.Source(), "Server");
    EXPECT_EQ(error.Description(), "It broke");
    GUID iid;
    ASSERT_EQ(error.ErrorInfo()->GetGUID(&iid), S_OK);
    EXPECT_EQ(iid, kSomeInterface);
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE) << "taken once";
}

TEST(ErrorInformation, IssueErrorAttachesItOnlyWhenTheObjectSupportsIt)
{
    Reporter supports(true), silent(false);

    RaiseError(E_FAIL, kSomeInterface, "Tarrowdel", "Database gone");
    // The thrown error keeps the code passed to IssueError (0x80040E14), not the E_FAIL given to
    // RaiseError; only the source and description come from the pending information.
    ComError withInfo = Caught(ResultCode(0x80040E14), &supports, kSomeInterface);
    EXPECT_EQ(withInfo.Error(), ResultCode(0x80040E14));
    EXPECT_EQ(withInfo.Source(), "Tarrowdel");
    EXPECT_EQ(withInfo.Description(), "Database gone");

    // Information left pending on the thread must not be attached to an error from an object that
    // denies support.
    RaiseError(E_FAIL, kSomeInterface, "Tarrowdel", "stale");
    ComError withoutInfo = Caught(E_FAIL, &silent, kSomeInterface);
    EXPECT_EQ(withoutInfo.ErrorInfo(), nullptr);
    EXPECT_EQ(withoutInfo.Source(), "");
    EXPECT_EQ(withoutInfo.Description(), "");
    // Drops the leftover information so that it cannot reach a later error on this thread.
    SetErrorInfo(0, nullptr);

    // With no object to ask, no information is attached, and a copy of the error keeps its code.
    ComError noObject = Caught(E_POINTER, nullptr, kSomeInterface);
    EXPECT_EQ(noObject.ErrorInfo(), nullptr);
    ComError copy = noObject;
    EXPECT_EQ(copy.Error(), E_POINTER);
}

// Text comes from the system tables first. Otherwise a facility-4 code above 0x80040200 reads
// "IDispatch error #N" with N equal to the low word minus 0x200: 0x80040E14 gives 0xE14 − 0x200 =
// 3092, and 0x8004FFFF gives 65023. Everything else reads "Unknown error 0x" followed by the
// hexadecimal code.
TEST(ErrorInformation, MessagesAreTheSystemsOrTheDispatchOrUnknownForm)
{
    struct Case {
        std::uint32_t code;
        const char* message;
    };
    const Case cases[] = {
        {0x80004005u, "Unspecified error"},
        {0x80004003u, "Invalid pointer"},
        {0x80040154u, "Class not registered"},
        {0x80040155u, "Interface not registered"},
        {0x80080005u, "Server execution failed"},
        {0x80010105u, "The server threw an exception."},
        {0x80020003u, "Member not found."},
        {0x8002000Eu, "Invalid number of parameters."},
        // System errors as result codes.
        {0x80070002u, "The system cannot find the file specified."},
        {0x80070003u, "The system cannot find the path specified."},
        {0x80070005u, "Access is denied."},
        {0x80070006u, "The handle is invalid."},
        {0x80070008u, "Not enough storage is available to process this command."},
        {0x8007000Eu, "Not enough storage is available to complete this operation."},
        {0x80070020u, "The process cannot access the file because it is being used by another process."},
        {0x80070070u, "There is not enough space on the disk."},
        {0x800704C7u, "The operation was canceled by the user."},
        {0x800706BAu, "The RPC server is unavailable."},
        {0x8007FFFFu, "Unknown error 0x8007FFFF"},
        {0x80080002u, "Unknown error 0x80080002"}, // the low word of a file error, but not of facility 7
        {0x80040200u, "Unknown error 0x80040200"},
        {0x80040201u, "IDispatch error #1"},
        {0x80040E14u, "IDispatch error #3092"},
        {0x8004FFFFu, "IDispatch error #65023"},
        {0x80050000u, "Unknown error 0x80050000"},
        {0x800A0BCDu, "Unknown error 0x800A0BCD"},
        {0x00000001u, "Unknown error 0x1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComError(ResultCode(c.code)).ErrorMessage(), c.message) << std::hex << c.code;
    // ComError still has a message for 0x800A0BCD, but SystemMessage itself returns nothing for
    // it.
    EXPECT_FALSE(SystemMessage(ResultCode(0x800A0BCD)));
}

TEST(ErrorInformation, GuidsReadAndPrintInTheRegistryForm)
{
    // Data1 comes from the first eight hex digits and Data4[7] from the last two, and printing
    // restores the braces with uppercase digits.
    constexpr GUID guid = MakeGuid("083D6990-541C-11D4-8C56-00B0D04C9CE3");
    EXPECT_EQ(GuidToString(guid), "{083D6990-541C-11D4-8C56-00B0D04C9CE3}");
    EXPECT_EQ(guid.Data1, 0x083D6990u);
    EXPECT_EQ(guid.Data4[7], 0xE3);
    EXPECT_FALSE(guid == kSomeInterface);
}

} // namespace
