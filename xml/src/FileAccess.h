#pragma once
// Whole-file reading and safe replacement of a file, for the document manager.
#include <cstddef>
#include <string>
#include <string_view>

#include "LargeMemory.h"

namespace XMLHelp {

// The whole file in a buffer one byte longer than the file, ending in a zero byte (the parser
// needs a zero-terminated, modifiable buffer).
struct FileBytes {
    LargeBuffer data;
    std::size_t size = 0; // without the zero byte
};

enum class ReadResult { Ok, CannotOpen, CannotRead };

// Only regular files are read; anything else cannot be opened.
ReadResult ReadWholeFile(const char* filename, FileBytes& bytes);

// New content for a file, written beside it and moved over it only when complete, so that a
// failed or interrupted save leaves the old file as it was.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string target);
    ~ReplacementFile(); // removes the temporary file unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file in the target's folder, with the target's permission bits when
    // it exists; false when it cannot be created.
    bool Open();
    bool Write(std::string_view bytes);
    // Flushes the temporary file to disk and renames it over the target; false on failure, when
    // the target is left untouched.
    bool Commit();

private:
    void Discard();

    std::string m_target;    // the file that is replaced (a symbolic link is followed)
    std::string m_temporary; // empty until created
    int m_fd = -1;
    long long m_written = 0;
};

} // namespace XMLHelp
