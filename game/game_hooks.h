// The game's start and end, called by the frame loop: the last step of
// start-up and the first step of shutdown.
#pragma once

class gameMode;

void GameInit();
void GameShutdown();
// The mode GameInit makes pending in place of the duel. The harness and
// tests put their own here.
void SetStartupMode(gameMode* mode);
// How the game ends the run (the main menu's QUIT): the frame loop's quit
// request, which start-up hands over before GameInit. Without one, asking
// does nothing.
void SetQuitRequest(void (*request)());
void RequestGameQuit();

// The frame loop's side of replays: recording every duel, or playing one
// back. Begins comes right before the game's update and UpdateEnds right
// after it; FrameEnds where the loop has measured the frame, whose step a
// replay being watched then sets itself.
void ReplayFrameBegins();
void ReplayUpdateEnds();
void ReplayFrameEnds();
// The replay being watched: the frame it shows as the run that recorded it
// counted; -1 when none is.
int ReplayFrameNumber();
