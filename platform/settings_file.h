// The player's settings folder and the file calls the settings store needs:
// a read that refuses what is not a small regular file, a write that never
// leaves a half-written file where the old one was, and a lock that keeps two
// games from writing at the same moment.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/vesk when that names an absolute folder, otherwise
// $HOME/.config/vesk (the home from the password database when HOME is not
// set); empty when no home can be found.
std::string PlayerSettingsFolder();

enum class FileReadResult { Ok, Missing, TooLarge, Failed };

// Reads the whole file into `bytes` when it is a regular file of at most
// `limit` bytes. On anything but Ok, `bytes` is empty and `why` says what
// went wrong in a few words ("Permission denied", "not a regular file").
FileReadResult ReadSmallFile(const std::string& path, size_t limit, std::string& bytes,
                             std::string& why);

// Makes the folder and any parents missing, the last one readable by its
// owner only, as the desktop's settings folders are. True when it exists.
bool MakeFolders(const std::string& folder, std::string& why);

// Writes the bytes to a new file beside `path`, flushes it to the disk and
// renames it over `path`, so a reader sees either the old file whole or the
// new one whole, whatever happens during the write. On failure the old file
// is as it was and nothing is left beside it.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why);

// An exclusive lock on the folder, held while the value lives; it waits for
// another game holding it. Locked() is false when the folder cannot be
// opened or locked: the caller then goes on without it.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Locked() const { return fd >= 0; }

private:
    int fd = -1;
};
