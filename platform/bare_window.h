// The least a program needs to show frames: an SDL window of the game's
// picture size with a double-buffered OpenGL context and a depth buffer, and
// nothing else. The frame benchmark times its start-up against the game's and
// draws its floor scenes into it.
#pragma once

// Starts SDL's video as well; false, with nothing left open, on failure.
bool OpenBareWindow(bool hidden);
// Shows the frame just drawn.
void PresentBareFrame();
// Closes the window and stops SDL.
void CloseBareWindow();
