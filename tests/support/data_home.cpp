/*
 * A global object's constructor points XDG_DATA_HOME at a folder named by process id, and its
 * destructor removes that folder. ScopedDataHome swaps the variable for a while on top of that.
 */
#include "support/data_home.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

std::string MakeScratchDataHome() {
    const char* tmp = std::getenv("TMPDIR");
    // Only an absolute TMPDIR is used; an unset, empty or relative one gives /tmp.
    std::string folder = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/vesk-data-home-" +
                         std::to_string(getpid());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

// Made at load, before main and any test.
struct ScratchHome {
    ScratchHome() : folder(MakeScratchDataHome()) { setenv("XDG_DATA_HOME", folder.c_str(), 1); }
    ~ScratchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};
ScratchHome scratchHome;

} // namespace

const std::string& ScratchDataHome() {
    return scratchHome.folder;
}

ScopedDataHome::ScopedDataHome(const std::string& folder) {
    const char* now = std::getenv("XDG_DATA_HOME");
    had = now != nullptr;
    if (had) before = now;
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

ScopedDataHome::~ScopedDataHome() {
    // Unset and empty are kept apart: a variable that was missing is removed again, not left
    // empty.
    if (had)
        setenv("XDG_DATA_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
