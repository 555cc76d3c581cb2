// Runs the vesk-harness program with arguments and returns its exit code, and
// the scratch folders tests write their files into.
#pragma once

#include <string>

int RunHarness(const std::string& arguments);
// The same, started from another folder.
int RunHarnessIn(const std::string& folder, const std::string& arguments);
// A path in the running test's own scratch folder, which starts empty.
std::string ScratchPath(const std::string& name);
// Removes the scratch folder of the test that last asked for one.
void RemoveScratchFolder();
