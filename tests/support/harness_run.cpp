#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

int RunHarness(const std::string& arguments) {
    return RunHarnessIn("", arguments);
}

int RunHarnessIn(const std::string& folder, const std::string& arguments) {
    std::string command = std::string(VESK_HARNESS) + " " + arguments + " 2>&1";
    if (!folder.empty()) command = "cd '" + folder + "' && " + command;
    int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

namespace {
std::string scratchOwner; // the test the folder below belongs to
std::string scratchFolder;
} // namespace

std::string ScratchPath(const std::string& name) {
    // One folder per test, emptied when the test first asks for it: one left
    // by an earlier run (process ids come round again) or by the test before
    // in the same process never leaks in.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner =
        test ? std::string(test->test_suite_name()) + "." + test->name() : "outside-a-test";
    if (owner != scratchOwner) {
        scratchOwner = owner;
        // A parameterised test's name holds slashes: in a path they would
        // leave the folders above it behind when it is removed.
        std::string name = owner;
        std::replace(name.begin(), name.end(), '/', '-');
        scratchFolder = ::testing::TempDir() + "vesk-" + std::to_string(getpid()) + "-" + name;
        std::error_code ignored;
        std::filesystem::remove_all(scratchFolder, ignored);
        std::filesystem::create_directories(scratchFolder, ignored);
    }
    return scratchFolder + "/" + name;
}

void RemoveScratchFolder() {
    if (scratchFolder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
    scratchOwner.clear();
    scratchFolder.clear();
}
