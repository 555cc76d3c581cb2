// SIGTERM and SIGINT as a request to quit: the handler only notes it, and the
// frame loop ends the run through the game's own shutdown, which gives back
// what the game holds outside the process (a router's forwarded port).
#pragma once

// Replaces the handlers SDL installs, which leave the signal in SDL's event
// queue, where a run on scripted events never looks.
void CatchTerminationSignals();
bool TerminationRequested();
// The note forgotten and the handlers from before put back, for a new run
// in the same process.
void ResetTermination();
