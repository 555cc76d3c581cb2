// The event source's side for the platform's own files: the window counts
// the frames it presents and tells the source of them, the events ask it for
// what is due.
#pragma once

#include "platform/event_source.h"

// The source in use, or null for SDL's queue.
EventSource* InstalledEventSource();
// Called once per presented frame, after the swap.
void CountPresentedFrame();
// Drops the source and counts no frame presented, as a fresh process has it.
void ResetEventSource();
