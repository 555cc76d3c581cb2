// The process's state by how long it lives: while the GL context lives, and
// for the whole run. Each piece of state has one owner in its own layer with
// one reset; the two lifetimes below are where those resets are called, so
// what each lifetime holds is written once, here.
#pragma once

// With the game window's context current: the texture names, the screen's
// size, the start-up render state, the shared quadric and the extension
// list. RunGame and the tests' GL fixture both start the renderer here.
void StartRenderer();
// Before the context goes: the texture names are deleted, and everything that
// holds GL objects or texture handles is reset: the texture table and the
// texture-target record, the extension list, the quadric, the sky box and
// the game font.
void StopRenderer();

// After shutdown: the rest of the process as a fresh one has it: the events
// and the harness's script, the clock and speedmod, the game modes, the quit
// request, the open menu and the game's menus, the duel, the network client,
// the particle manager, the effects and the music with the audio device
// closed, the console, the mouse, the keyboard, the screen and the current
// view, the frame loop's flags, the user options and the current folder. The
// game can then start again in the same process.
void ResetRun();
