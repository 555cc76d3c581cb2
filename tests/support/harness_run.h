// Runs the vesk-harness program with arguments and returns its exit code.
#pragma once

#include <string>

int RunHarness(const std::string& arguments);
// The same, started from another folder.
int RunHarnessIn(const std::string& folder, const std::string& arguments);
// A fresh path under the test's scratch folder.
std::string ScratchPath(const std::string& name);
