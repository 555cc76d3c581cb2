// Controller plumbing between the platform's files: the events' pump hands
// SDL's controller events over, and reads them itself while a scripted source
// stands in for SDL's queue.
#pragma once

union SDL_Event;

// Opens the game-controller interface the first time (SDL then reports the
// pads already plugged in as arriving).
void StartControllers();
// One of SDL's events; false when it is not a controller's.
bool HandleControllerEvent(const SDL_Event& event);
// While a scripted source is in use SDL's queue is not read, yet the virtual
// pad's events come through it: takes only the controllers' events.
void PumpControllerEventsOnly();
