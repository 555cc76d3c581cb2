#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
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

std::string ScratchPath(const std::string& name) {
    std::string folder = ::testing::TempDir() + "vesk-" + std::to_string(getpid());
    mkdir(folder.c_str(), 0755);
    return folder + "/" + name;
}
