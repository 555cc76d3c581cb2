// The replays' folder and files: $XDG_DATA_HOME/vesk/replays, or
// ~/.local/share/vesk/replays, holding files named by the time their duel
// began, the newest twenty kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t kReplaysKept = 20;
// A replay longer than this is not read (a day's duel is far smaller).
constexpr size_t kLongestReplayFile = 512u * 1024u * 1024u;

// The folder, made (each missing part only for this user) when `make`; empty
// when there is no home to put it in or it cannot be made. XDG_DATA_HOME
// counts only when it is an absolute path, as its standard says.
std::string ReplayFolder(bool make);
// The replays in the folder, oldest first: regular files named as the game
// names them, nothing else.
std::vector<std::string> ListReplays(const std::string& folder);
// The newest replay's path, or empty.
std::string LatestReplay();
// Deletes the oldest replays beyond `keep`, never `spare` (the one being written).
void PruneReplays(const std::string& folder, size_t keep, const std::string& spare);
// The whole file, at most `limit` bytes; false with `error` saying why.
bool ReadWholeFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error);

// A file written as it goes, created new: never one that was there, never
// through a link.
class ReplayOutputFile {
public:
    ReplayOutputFile() = default;
    ~ReplayOutputFile();
    ReplayOutputFile(const ReplayOutputFile&) = delete;
    ReplayOutputFile& operator=(const ReplayOutputFile&) = delete;

    // A new replay in `folder` named by the time now; false when none can
    // be made.
    bool CreateIn(const std::string& folder);
    // All the bytes, or false.
    bool Write(const uint8_t* bytes, size_t size);
    void Close();
    const std::string& Path() const { return path; }

private:
    int fd = -1;
    std::string path;
};
