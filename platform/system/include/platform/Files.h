#pragma once
// Opening files for reading without blocking, and saving them without losing the old content.
// Every named file that a program reads goes through OpenRegularFile, every file it writes
// through FileSaver.
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Export.h"
#include "platform/FileDescriptor.h"

namespace platform {

// A descriptor (blocking, close-on-exec) open for reading on path when path is a regular file;
// empty otherwise, with errno saying why (ENOENT for a file that does not exist). The check
// comes before anything can block: a FIFO, a device, a folder or a link to one is refused, never
// opened or waited on. Symbolic links are followed by the saver's rule (a link in a sticky
// world-writable folder only when it is ours or the folder owner's), and the file opened is the
// one checked; where a save renamed a new file over the name meanwhile, the new file is opened.
// The descriptor holds a shared lock on the whole file while it is open (an open-file-description
// record lock), so that a save in place waits until the reader is done: a reader reads the whole
// old or the whole new content. Only a descriptor open for writing can take such a lock
// exclusively, so a user who can merely read the file (whatever lock they take: flock, record
// locks of their own) never delays or stops this reader; one who may write it and holds it for
// more than a few seconds does, and nothing is opened (errno EBUSY). Where the file system has no
// such locks, the file is opened without. Keep the descriptor only while reading, and never while
// saving the same file.
PLATFORM_EXPORT FileDescriptor OpenRegularFile(const std::string& path);
// The file that OpenRegularFile would open, by the same checks, held only as a name (O_PATH):
// it can be looked at (fstat), not read, takes no lock and closing it releases none. For a
// database, whose engine locks the file itself with process record locks: a lock of ours would
// wait on them and make the engine wait, and closing any readable descriptor of the file would
// drop every such lock that this process's connections hold on it.
PLATFORM_EXPORT FileDescriptor FindRegularFile(const std::string& path);

// Readers that take a whole file into memory give the limit of their kind of file, far above any
// real one: a file over it cannot be opened (errno EFBIG), decided from its size before anything
// is read, and reading stops there too, as a file can grow while it is read.

// The whole content of a regular file opened as OpenRegularFile does; nothing when it cannot be
// opened, is over limit bytes or cannot be read (errno says why).
PLATFORM_EXPORT std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit);
// A file kept only to be locked (flock), made with mode 0600 when missing; empty when its name
// holds anything but a regular file (no link is followed, nothing waited on).
PLATFORM_EXPORT FileDescriptor OpenLockFile(const std::string& path);

// What is left to read on an open descriptor; nothing on a read error or when more than limit
// bytes are left (errno EFBIG).
PLATFORM_EXPORT std::optional<std::string> ReadToEnd(int fd, std::size_t limit);

// Saves new content for a file, so that a save succeeds wherever a plain write would and, where
// the folder allows, never leaves a half-written file.
//
// The content goes to an unnamed temporary file in the file's folder, which is flushed to disk,
// given a short name of the file's own and renamed over the file once complete: a failed or
// killed save leaves the old file as it was. Where the file system has no unnamed files (network
// shares, FAT), the temporary has that name from the start. A temporary that a killed save left
// is removed by the next save of the same file (a live save keeps its temporary locked, so it is
// never taken; the lock is waited for a few seconds at most).
// Where a rename cannot work, or would change what the file is (no temporary file can be made,
// the rename is refused, the file has further hard links or another owner), the complete content
// is written into the file itself and flushed, as a plain write does. Room for it is reserved
// first, so a full disk refuses the save before the old content changes, and again once the old
// content is cut, so that it is there while the new is written; the file is locked exclusively
// while it is written, so readers that open it through OpenRegularFile see the whole old or the
// whole new content and two saves in place never mix (the last one wins). A file that readers
// hold for more than a few seconds is not written (errno EBUSY: the file is in use); any user who
// can read the file can hold it so, as they can the database engine's own files. The old content
// goes before the new is written, so a write in place that fails or is killed half-way leaves the
// file cut short, never part new and part old: it is not all-or-nothing.
// A file written in place is the very file that Open checked (same device and inode), opened
// without following a link. A rename replaces only what Open would replace by one: the file
// checked, or a file of ours with no other link that another save has put there since (the last
// save wins). Where the name has come to hold anything else (a link, another user's file), the
// save is refused and nothing is written.
// The file keeps its permission bits, owner and links; a symbolic link stays a link and the file
// it points to gets the content. In a sticky world-writable folder (such as /tmp) the saver does
// only what the kernel's link and regular-file protections would let a plain write do: a link is
// followed, and a file written into, only when it belongs to us or to the folder's owner, and a
// file only when it has no other link; anything else refuses the save. Only regular files are
// saved.
class PLATFORM_EXPORT FileSaver {
public:
    explicit FileSaver(std::string path);
    ~FileSaver(); // without Commit the file stays as it was
    FileSaver(const FileSaver&) = delete;
    FileSaver& operator=(const FileSaver&) = delete;

    // Prepares the save; false when the file cannot be written (a folder that does not exist, no
    // permission, not a regular file, a link that may not be followed).
    bool Open();
    bool Write(std::string_view bytes);
    // Puts the content in place, on disk; false on failure, and when the name has come to hold
    // what this save may not write or replace (nothing is written then).
    bool Commit();

private:
    bool OpenTemporaryBeside();
    bool PrepareInPlace();
    bool OpenTarget();
    bool NameTemporary();
    bool MayRenameOver() const;
    bool WriteInPlace();
    void Discard() noexcept;

    std::string m_path;       // the file written (symbolic links followed)
    std::string m_folder;     // its folder
    // What Open found at m_path (not following a link); none when nothing was there. Held while
    // the save lives, so that its inode number names no other file meanwhile.
    std::optional<struct stat> m_checked;
    FileDescriptor m_checkedEntry;
    FileDescriptor m_staging;     // where Write puts the content until Commit
    bool m_stagingBeside = false; // the staging file is a temporary in m_folder
    std::string m_namedStaging;   // its name, when the file system made it named
    FileDescriptor m_target;      // the file itself, open for writing, when written in place
    long long m_written = 0;
};

// The whole content through a FileSaver; false when any step fails.
PLATFORM_EXPORT bool SaveWholeFile(const std::string& path, std::string_view contents);

// Tests: savers act as on a file system without unnamed temporary files, whatever the file
// system of the test's folder offers.
PLATFORM_EXPORT void SimulateNoUnnamedTemporaryFiles(bool simulate);

} // namespace platform
