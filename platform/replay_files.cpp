/*
 * Finds the replay folder, names, lists and prunes the recordings in it, and reads and writes
 * their bytes. The file name carries the UTC time in fixed-width digits, and the rest leans on
 * that: sorting by name sorts by age, so the latest is the last and pruning starts at the front.
 * Only names of exactly that shape are listed, so other files in the folder are neither offered
 * nor deleted.
 */
#include "platform/replay_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrefix[] = "duel-";
constexpr char kSuffix[] = ".replay";
// duel-YYYYMMDD-HHMMSS-NN.replay
constexpr size_t kNameLength = sizeof kPrefix - 1 + 8 + 1 + 6 + 1 + 2 + sizeof kSuffix - 1;

bool IsReplayName(const char* name) {
    const size_t length = std::strlen(name);
    if (length != kNameLength || std::strncmp(name, kPrefix, sizeof kPrefix - 1) != 0 ||
        std::strcmp(name + length - (sizeof kSuffix - 1), kSuffix) != 0)
        return false;
    for (size_t i = sizeof kPrefix - 1; i < length - (sizeof kSuffix - 1); ++i) {
        // The prefix takes places 0 to 4, the date 5 to 12, the time 14 to 19 and the serial 21
        // and 22, which leaves the dashes at 13 and 20. With the seven letters of the suffix the
        // name is 30 long.
        const bool dash = i == 13 || i == 20;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
    }
    return true;
}

bool MakeFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return true;
    struct stat info;
    // A folder that is there already counts as made, but a plain file of that name does not.
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // A relative or empty HOME is passed over for the user database, as the result has to be a
    // path from the root.
    if (home && home[0] == '/') return home;
    const passwd* user = getpwuid(getuid());
    return user && user->pw_dir && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

} // namespace

std::string ReplayFolder(bool make) {
    std::string base;
    const char* data = std::getenv("XDG_DATA_HOME");
    bool dataGiven = data && data[0] == '/';
    if (dataGiven) {
        base = data;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return "";
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string vesk = base + "/vesk", folder = vesk + "/replays";
    if (!make) return folder;
    // Each missing part of the way, as the standard asks, for this user only.
    std::string part;
    // Starts at 1 to step over the leading slash. "/home/u/.local/share" is tried as "/home",
    // "/home/u", "/home/u/.local" and then whole, because mkdir makes one level at a time.
    for (size_t at = 1; at <= base.size(); ++at) {
        if (at == base.size() || base[at] == '/') {
            part = base.substr(0, at);
            if (!MakeFolder(part)) return "";
        }
    }
    return MakeFolder(vesk) && MakeFolder(folder) ? folder : "";
}

std::vector<std::string> ListReplays(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        if (!IsReplayName(entry->d_name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info;
        // lstat does not follow symbolic links, so a link with a replay's name is left out of the
        // list, and so out of pruning.
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(path);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string LatestReplay() {
    const std::vector<std::string> all = ListReplays(ReplayFolder(false));
    return all.empty() ? "" : all.back();
}

void PruneReplays(const std::string& folder, size_t keep, const std::string& spare) {
    std::vector<std::string> all = ListReplays(folder);
    // Compared as text, so the spare has to be spelled as ListReplays builds it, folder, slash and
    // name; CreateIn builds its path the same way.
    all.erase(std::remove(all.begin(), all.end(), spare), all.end());
    // The one being written counts among those kept.
    const size_t others = spare.empty() ? keep : (keep > 0 ? keep - 1 : 0);
    // With keep 8, a spare and 10 other files, others is 7 and the loop removes entries 0 to 2,
    // the three oldest; 7 and the spare remain. The sum on the left avoids subtracting below zero
    // when there are fewer files than that.
    for (size_t i = 0; i + others < all.size(); ++i) unlink(all[i].c_str());
}

bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info;
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error = path + ": not a file";
        return false;
    }
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (uint64_t(info.st_size) > limit) {
        close(fd);
        error = path + ": too long for a replay";
        return false;
    }
    bytes.resize(size_t(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    // A file that shrank meanwhile, or a read error, ends the loop early; the buffer is cut to
    // what arrived and the call still returns true. The caller has to judge whether the contents
    // are whole.
    bytes.resize(got);
    return true;
}

ReplayOutputFile::~ReplayOutputFile() {
    Close();
}

bool ReplayOutputFile::CreateIn(const std::string& folder) {
    Close();
    if (folder.empty()) return false;
    const std::time_t now = std::time(nullptr);
    std::tm utc;
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // The serial tells apart files begun in the same second: the first gets 00, the next 01, up to
    // 99.
    for (int serial = 0; serial < 100; ++serial) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%s-%02d%s", kPrefix, stamp, serial, kSuffix);
        const std::string candidate = folder + "/" + name;
        // O_EXCL makes the test for an existing file and its creation one step, so two running
        // games cannot take the same name or overwrite a recording.
        fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            path = candidate;
            return true;
        }
        // Only a taken name is worth another serial; a full disk or a forbidden folder would fail
        // the same way each time.
        if (errno != EEXIST) return false;
    }
    return false;
}

bool ReplayOutputFile::Write(const uint8_t* bytes, size_t size) {
    if (fd < 0) return false;
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take only part of the bytes, so the loop goes on from where it stopped. After
        // a failure, the part already written stays in the file.
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

void ReplayOutputFile::Close() {
    if (fd >= 0) close(fd);
    // Reset so that a second Close, such as the destructor's, does not close a descriptor number
    // that has since been reused. The path is kept.
    fd = -1;
}
