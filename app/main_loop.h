// The process: start-up, the loop that runs one frame whenever no event
// waits, the frame time, the window's event meanings and the shutdown.
#pragma once

#include "media/picture_sizing.h"

#include <string>

struct Event;

struct LaunchOptions {
    bool windowed = false;     // start in a 640 x 480 window instead of full screen
    bool hiddenWindow = false; // draw without showing the window (tests)
    int windowWidth = 0;       // the window's size at first; 0 for 640 x 480
    int windowHeight = 0;
    // How large the picture is drawn, or, with `resolutionFromSettings`, as
    // the settings last had it (the game's own start-up).
    ResolutionChoice resolution = ResolutionChoice::Fixed640;
    bool resolutionFromSettings = false;
    bool fixedSeed = false; // every duel's dice from `seed`, not from the clock
    unsigned seed = 1;
    // Where the settings are kept between runs (the game passes the player's
    // settings folder); empty keeps them for this run only, as the harness
    // and the tests do.
    std::string settingsFolder;
    // Full screen or the window as the settings last had it, in place of
    // `windowed`: the game does this unless its command line named one.
    bool screenFromSettings = false;
};

// Runs the game from start-up to shutdown; returns the exit code.
int RunGame(const LaunchOptions& options);

// The window procedure: what each event means to the game.
void HandleWindowEvent(const Event& event);
// One frame: keyboard, game step, render, present, mouse.
void RunFrame();
// Measures the frame that just ran into speedmod (math/frame_time.h).
void ComputeFrameTime();
// Both frame marks from the clock now, as start-up takes them.
void ResetFrameMarks();
// No quit asked for and both marks at 0, as a fresh process has them.
void ResetFrameLoop();
// Ends the loop at the top of its next turn (the main menu's QUIT).
void RequestQuit();
// Gives the keyboard's blocking reads the loop's side of a wait: the frame
// after it is timed as a tiny one, and each echo presents a frame. Start-up
// does this; tests of reads outside the loop do it too.
void InstallBlockingReadHooks();
