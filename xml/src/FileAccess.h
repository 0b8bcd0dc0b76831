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

// The largest catalogue file read, far above any real one (20,000 charts take 20 MB): a bigger
// file cannot be opened, decided from its size before anything is read.
inline constexpr std::size_t kCatalogueFileLimit = std::size_t{256} << 20;

// Only regular files are read; anything else (a FIFO, a device) cannot be opened, without waiting.
// Reading stops at the size the file had when it was opened, so a growing file stays in bounds.
ReadResult ReadWholeFile(const char* filename, FileBytes& bytes);

} // namespace XMLHelp
