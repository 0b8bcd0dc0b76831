// The system's texts for result codes, as its message table gives them in the neutral language.
#include <cstdint>
#include <unordered_map>

#include "platform/com/ComError.h"

namespace platform::com {
namespace {

// System error numbers; a result code of facility 7 (0x8007xxxx) carries one in its low word.
const std::unordered_map<std::uint32_t, const char*>& SystemErrorTexts()
{
    // Built once, on the first call, as a function-local static. Keys are only the low 16 bits of
    // a result code, e.g. 0x80070005 is looked up as 5, "Access is denied."
    static const std::unordered_map<std::uint32_t, const char*> texts = {
        {1, "Incorrect function."},
        {2, "The system cannot find the file specified."},
        {3, "The system cannot find the path specified."},
        {4, "The system cannot open the file."},
        {5, "Access is denied."},
        {6, "The handle is invalid."},
        {8, "Not enough storage is available to process this command."},
        {11, "An attempt was made to load a program with an incorrect format."},
        {12, "The access code is invalid."},
        {13, "The data is invalid."},
        {14, "Not enough storage is available to complete this operation."},
        {15, "The system cannot find the drive specified."},
        {16, "The directory cannot be removed."},
        {17, "The system cannot move the file to a different disk drive."},
        {18, "There are no more files."},
        {19, "The media is write protected."},
        {21, "The device is not ready."},
        {23, "Data error (cyclic redundancy check)."},
        {29, "The system cannot write to the specified device."},
        {30, "The system cannot read from the specified device."},
        {31, "A device attached to the system is not functioning."},
        {32, "The process cannot access the file because it is being used by another process."},
        {33, "The process cannot access the file because another process has locked a portion of the file."},
        {38, "Reached the end of the file."},
        {39, "The disk is full."},
        {50, "The request is not supported."},
        {53, "The network path was not found."},
        {64, "The specified network name is no longer available."},
        {67, "The network name cannot be found."},
        {80, "The file exists."},
        {87, "The parameter is incorrect."},
        {109, "The pipe has been ended."},
        {110, "The system cannot open the device or file specified."},
        {111, "The file name is too long."},
        {112, "There is not enough space on the disk."},
        {121, "The semaphore timeout period has expired."},
        {122, "The data area passed to a system call is too small."},
        {123, "The filename, directory name, or volume label syntax is incorrect."},
        {126, "The specified module could not be found."},
        {127, "The specified procedure could not be found."},
        {145, "The directory is not empty."},
        {161, "The specified path is invalid."},
        {170, "The requested resource is in use."},
        {183, "Cannot create a file when that file already exists."},
        {206, "The filename or extension is too long."},
        {231, "All pipe instances are busy."},
        {234, "More data is available."},
        {267, "The directory name is invalid."},
        {995, "The I/O operation has been aborted because of either a thread exit or an application request."},
        {998, "Invalid access to memory location."},
        {1004, "Invalid flags."},
        {1114, "A dynamic link library (DLL) initialization routine failed."},
        {1168, "Element not found."},
        {1223, "The operation was canceled by the user."},
        {1314, "A required privilege is not held by the client."},
        {1450, "Insufficient system resources exist to complete the requested service."},
        {1455, "The paging file is too small for this operation to complete."},
        {1460, "This operation returned because the timeout period expired."},
        {1722, "The RPC server is unavailable."},
        {1726, "The remote procedure call failed."},
    };
    // The texts are string literals with static storage, so the pointers stay valid for the
    // program's lifetime.
    return texts;
}

// Result codes of the object layer, automation and remote calls.
const std::unordered_map<std::uint32_t, const char*>& ResultCodeTexts()
{
    // Keys here are full 32-bit result codes; this table is searched before the facility-7 table.
    static const std::unordered_map<std::uint32_t, const char*> texts = {
        {0x8000000Au, "The data necessary to complete this operation is not yet available."},
        {0x80004001u, "Not implemented"},
        {0x80004002u, "No such interface supported"},
        {0x80004003u, "Invalid pointer"},
        {0x80004004u, "Operation aborted"},
        {0x80004005u, "Unspecified error"},
        {0x8000FFFFu, "Catastrophic failure"},
        {0x80010001u, "Call was rejected by callee."},
        {0x80010105u, "The server threw an exception."},
        {0x80010106u, "Cannot change thread mode after it is set."},
        {0x80010108u, "The object invoked has disconnected from its clients."},
        {0x8001010Eu, "The application called an interface that was marshalled for a different thread."},
        {0x80020001u, "Unknown interface."},
        {0x80020003u, "Member not found."},
        {0x80020004u, "Parameter not found."},
        {0x80020005u, "Type mismatch."},
        {0x80020006u, "Unknown name."},
        {0x80020007u, "No named arguments."},
        {0x80020008u, "Bad variable type."},
        {0x80020009u, "Exception occurred."},
        {0x8002000Au, "Out of present range."},
        {0x8002000Bu, "Invalid index."},
        {0x8002000Cu, "Unknown language."},
        {0x8002000Du, "Memory is locked."},
        {0x8002000Eu, "Invalid number of parameters."},
        {0x8002000Fu, "Parameter not optional."},
        {0x80020010u, "Invalid callee."},
        {0x80020011u, "Does not support a collection."},
        {0x80020012u, "Division by zero."},
        {0x80040110u, "Class does not support aggregation (or class object is remote)"},
        {0x80040111u, "ClassFactory cannot supply requested class"},
        {0x80040112u, "Class is not licensed for use"},
        {0x80040154u, "Class not registered"},
        {0x80040155u, "Interface not registered"},
        {0x800401F0u, "CoInitialize has not been called."},
        {0x800401F3u, "Invalid class string"},
        {0x800401F5u, "Application not found"},
        {0x800401F8u, "DLL for class not found"},
        {0x800401F9u, "Error in the DLL"},
        {0x800401FDu, "Object is not connected to server"},
        {0x80080005u, "Server execution failed"},
    };
    return texts;
}

} // namespace

// Finds text in two stages: first an exact match on the whole code, then, for facility-7 failures
// only, a lookup of the low word among system error numbers. For example, 0x800706BA misses the
// first table, has high word 0x8007, and its low word 0x06BA (1722) gives "The RPC server is
// unavailable."
std::optional<std::string> SystemMessage(HRESULT hr)
{
    const std::uint32_t code = CodeBits(hr);
    const auto& results = ResultCodeTexts();
    if (auto it = results.find(code); it != results.end())
        return it->second;
    // The mask tests the failure bit and facility 7 together. 0x80080002 has high word 0x8008, so
    // its low word 2 is never looked up, even though 2 is a file error number; a success code such
    // as 0x00070005 is also skipped.
    if ((code & 0xFFFF0000u) == 0x80070000u) {
        const auto& errors = SystemErrorTexts();
        // A facility-7 code whose low word is absent from the table, such as 0x8007FFFF, falls
        // through to the empty result.
        if (auto it = errors.find(code & 0xFFFFu); it != errors.end())
            return it->second;
    }
    // An empty result means no system text exists for this code, so the caller has to word the
    // message itself.
    return std::nullopt;
}

} // namespace platform::com
