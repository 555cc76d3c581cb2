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
