// Event plumbing between the platform's files.
#pragma once

#include "platform/events.h"

// Appends an event to the queue; returns false when the queue is full.
bool QueueEvent(const Event& event);
// Moves SDL's waiting events into our queue.
void PumpSdlEvents();
