#pragma once
// Paths written on Windows and on Linux alike: both '\' and '/' separate folders; joins use '/'.
#include <optional>
#include <string>
#include <string_view>

#include "platform/Export.h"

namespace platform {

// Splits at the last separator: "a\b/c.xml" -> folder "a\b", name "c.xml". Without a separator
// the folder is empty. A root separator stays with the folder ("/c.xml" -> "/", "c.xml").
PLATFORM_EXPORT void SplitPath(std::string_view path, std::string& folder, std::string& name);
PLATFORM_EXPORT std::string FolderOf(std::string_view path);
PLATFORM_EXPORT std::string NameOf(std::string_view path);

// Joins with one '/': an empty folder gives the name; a separator at the folder's end is kept.
PLATFORM_EXPORT std::string JoinPath(std::string_view folder, std::string_view name);

// A name stored in a file (possibly written on Windows) as the file system wants it: '\' -> '/'.
PLATFORM_EXPORT std::string ToFileSystemPath(std::string_view storedName);

// The folder that stands for the Windows directory, where a profile file named without a folder
// is looked up: the setting WindowsDirectory under Software\Veltraco\Platform (machine, as HKLM
// reads), else the user's data folder; empty when there is neither, and when a settings file that
// may hold the setting cannot be read.
PLATFORM_EXPORT std::string WindowsDirectory();

// Folders that belong to the user; never a shared folder or the current one. An XDG variable
// counts only when it holds an absolute path.
//
// The home folder: $HOME when absolute, else the password database's home of the effective user;
// none when neither gives an absolute path.
PLATFORM_EXPORT std::optional<std::string> UserHomeFolder();
// $XDG_CONFIG_HOME, else ~/.config; none without a home.
PLATFORM_EXPORT std::optional<std::string> UserConfigFolder();
// $XDG_DATA_HOME, else ~/.local/share; none without a home.
PLATFORM_EXPORT std::optional<std::string> UserDataFolder();
// A folder that only the effective user can enter, for named objects (mutexes, locks, sockets)
// and hand-off files: $XDG_RUNTIME_DIR when it is a directory of the user's that no one else may
// enter, else ~/.cache/veltraco/run, made 0700 when missing and used only when it is such a
// directory (not a link) and every folder from the home down to it is the user's or root's and
// writable by no one else (a link on the way that the user made is followed when its target is
// such a folder too). None when neither can be had.
PLATFORM_EXPORT std::optional<std::string> PrivateRuntimeFolder();

// The name of `path` relative to `folder` in the stored (Windows) form: ".\sub\a.pdf" for a file
// inside the folder, "..\other\a.pdf" for one beside it. Folders are compared whole, so
// /data/proj is no prefix of /data/projects; "." and ".." in either are resolved as text (links
// are not followed). Empty when one of the two is absolute and the other is not.
PLATFORM_EXPORT std::string RelativeStoredName(std::string_view folder, std::string_view path);

} // namespace platform
