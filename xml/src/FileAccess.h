#pragma once
// Whole-file reading for the document manager.
#include <cstddef>

#include "LargeMemory.h"

namespace XMLHelp {

// The whole file in a buffer one byte longer than the file, ending in a zero byte (the parser
// needs a zero-terminated, modifiable buffer).
struct FileBytes {
    LargeBuffer data;
    std::size_t size = 0; // without the zero byte
};

enum class ReadResult { Ok, CannotOpen, CannotRead };

// Only regular files are read; anything else (a FIFO, a device) cannot be opened, without waiting.
ReadResult ReadWholeFile(const char* filename, FileBytes& bytes);

} // namespace XMLHelp
