/*
 * Turns the game's file names into ones the system's file calls accept, and moves the process
 * between the folder it was started from and the data folder. EnterDataFolder notes the current
 * folder before it changes directory; PreferStartFolder and LeaveDataFolder work from that note
 * and do little while it is empty. The current directory belongs to the whole process, so a
 * relative name given to OpenFile means whatever folder was entered last.
 */
#include "platform/files.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

std::string NativePath(const char* name) {
    std::string path = name ? name : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

FILE* OpenFile(const char* name, const char* mode) {
    return std::fopen(NativePath(name).c_str(), mode);
}

long long BytesLeft(FILE* stream, long position) {
    // The length is found by seeking to the end, so the position has to be set again before
    // returning.
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(stream);
    if (end < 0 || std::fseek(stream, position, SEEK_SET) != 0) return -1;
    return (long long)end - position;
}

bool ChangeDirectory(const char* name) {
    return chdir(NativePath(name).c_str()) == 0;
}

std::string FromCurrentFolder(const char* name) {
    const std::string path = name ? name : "";
    if (!path.empty() && path[0] == '/') return path;
    char folder[4096];
    if (!getcwd(folder, sizeof folder)) return "";
    return std::string(folder) + "/" + path;
}

static bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

static std::string dataFolderOverride;
// Where EnterDataFolder was called from; empty until it is.
static std::string startFolder;

void SetDataFolder(const char* folder) {
    dataFolderOverride = folder ? folder : "";
}

static void RememberStartFolder() {
    char folder[4096];
    // A folder that cannot be read leaves this empty: names are then not looked up there, and
    // LeaveDataFolder stays where it is.
    startFolder = getcwd(folder, sizeof folder) ? folder : "";
}

std::string PreferStartFolder(const char* name) {
    const std::string native = NativePath(name);
    // With "/home/u" as the start folder, "my\a.txt" is tried as "/home/u/my/a.txt" and given back
    // as "my/a.txt" when no regular file is there.
    if (startFolder.empty() || native.empty() || native[0] == '/') return native;
    const std::string there = startFolder + "/" + native;
    struct stat info;
    return stat(there.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? there : native;
}

void LeaveDataFolder() {
    if (!startFolder.empty() && chdir(startFolder.c_str()) != 0)
        std::fprintf(stderr, "vesk: cannot go back to %s\n", startFolder.c_str());
    startFolder.clear();
    dataFolderOverride.clear();
}

bool EnterDataFolder() {
    // Has to come before either chdir below, or the data folder itself would be noted as the
    // start.
    RememberStartFolder();
    if (!dataFolderOverride.empty()) return chdir(dataFolderOverride.c_str()) == 0;
    char* base = SDL_GetBasePath();
    if (!base) return false;
    std::string root = base;
    SDL_free(base);
    // The build's layout, then the installed one. SDL finds the program's
    // folder through /proc/self/exe, so the start folder does not matter.
    const std::string candidates[] = {root + "data", root + VESK_INSTALLED_DATA};
    for (const std::string& folder : candidates) {
        // The first folder that exists decides: if it cannot be entered, the second is not tried.
        if (IsDirectory(folder)) return chdir(folder.c_str()) == 0;
    }
    return false;
}
