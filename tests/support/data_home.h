// Where a test's replays go. Before any test runs, the test binary points
// XDG_DATA_HOME at a scratch folder of its own (removed at exit), so nothing
// a test or a harness run it starts records reaches the real home.
#pragma once

#include <string>

// The test binary's scratch data folder.
const std::string& ScratchDataHome();

// XDG_DATA_HOME set to `folder` while this lives, then as it was.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::string& folder);
    ~ScopedDataHome();
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    std::string before;
    bool had = false;
};
