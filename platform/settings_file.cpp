#include "platform/settings_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
    return "";
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& bytes) {
    errno = 0;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += size_t(written);
    }
    return true;
}

} // namespace

std::string PlayerSettingsFolder() {
    // A relative XDG_CONFIG_HOME is to be ignored, as the desktop's rules say.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/vesk";
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config/vesk";
}

FileReadResult ReadSmallFile(const std::string& path, size_t limit, std::string& bytes,
                             std::string& why) {
    bytes.clear();
    why.clear();
    // Not blocking: a named pipe put where the file should be must not hang
    // the game's start.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        why = ErrorText(error);
        // A file standing where a folder of the path should be: no file
        // there either.
        const bool missing = error == ENOENT || error == ENOTDIR;
        return missing ? FileReadResult::Missing : FileReadResult::Failed;
    }
    struct stat info;
    FileReadResult result = FileReadResult::Ok;
    if (fstat(fd, &info) != 0) {
        why = ErrorText(errno);
        result = FileReadResult::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        result = FileReadResult::Failed;
    } else if (uint64_t(info.st_size) > limit) {
        why = std::to_string(info.st_size) + " bytes, more than " + std::to_string(limit);
        result = FileReadResult::TooLarge;
    } else {
        // One byte more than the limit is asked for, so a file that grew
        // since fstat is still caught.
        bytes.resize(limit + 1);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, &bytes[done], bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                why = ErrorText(errno);
                result = FileReadResult::Failed;
                break;
            }
            if (got == 0) break;
            done += size_t(got);
        }
        if (result == FileReadResult::Ok && done > limit) {
            why = "more than " + std::to_string(limit) + " bytes";
            result = FileReadResult::TooLarge;
        }
        bytes.resize(result == FileReadResult::Ok ? done : 0);
    }
    close(fd);
    return result;
}

bool MakeFolders(const std::string& folder, std::string& why) {
    why.clear();
    if (folder.empty()) {
        why = "no folder named";
        return false;
    }
    size_t from = 1;
    while (true) {
        const size_t slash = folder.find('/', from);
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = ErrorText(errno);
            return false;
        }
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        why = ErrorText(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        why = "not a folder";
        return false;
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& why) {
    why.clear();
    // A name of its own for each writer, so two games never write one file.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        why = ErrorText(errno);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (ok) ok = fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        why = error ? ErrorText(error) : "the disk took only part of it";
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's own flush; the old
    // file is whole until then, so a failure here loses nothing.
    const int folderFd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

FolderLock::FolderLock(const std::string& folder) {
    // The folder itself is locked, so no lock file is left lying in it.
    fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        close(fd);
        fd = -1;
        return;
    }
}

FolderLock::~FolderLock() {
    if (fd >= 0) close(fd);
}
