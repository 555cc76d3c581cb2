// After every test the process goes back to what a fresh one has, by the
// reset the game's own shutdown runs, so the whole test binary passes in one
// process as well as one test per process. A passed test's scratch folder
// goes with it; a failed one's stays to be looked at.
#include "app/lifetimes.h"
#include "harness/scripted_events.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override {
        ResetRun();
        ResetHarness();
        if (test.result() && test.result()->Passed()) RemoveScratchFolder();
    }
};

[[maybe_unused]] const bool installed = [] {
    // Sound plays to no device unless a test chooses one (the disk driver),
    // so the suite runs the same on a machine without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Settings go to a scratch folder of this process, never the tester's
    // own: whatever a test or a harness it starts writes stays out of
    // ~/.config.
    setenv("XDG_CONFIG_HOME",
           (::testing::TempDir() + "vesk-" + std::to_string(getpid()) + "-settings").c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return true;
}();

} // namespace
