#include "platform/termination.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t requested = 0;
bool caught = false;
struct sigaction before[2];
const int kSignals[2] = {SIGTERM, SIGINT};

void Note(int) {
    requested = 1;
}

} // namespace

void CatchTerminationSignals() {
    struct sigaction action = {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &action, caught ? nullptr : &before[i]);
    caught = true;
}

bool TerminationRequested() {
    return requested != 0;
}

void ResetTermination() {
    // A process that runs the game more than once (the tests) gets its own
    // handlers back between runs.
    if (caught)
        for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &before[i], nullptr);
    caught = false;
    requested = 0;
}
