// The picture's size kept fitted to the window: at start-up, whenever the
// window's size or the player's choice changes, and as Auto's steps move.
#pragma once

// Asks the sizing for the window's current drawable size and draws at what
// it says from the next frame on.
void FitPictureToWindow();
// Once a frame after its present: Auto's measure, and a refit it or a new
// choice asked for.
void CountFrameForPictureSize();
// No frame counted yet, as a fresh process has it.
void ResetPictureFit();
// The 640 x 480 picture is scaled by the nearest pixel unless this asks for
// smoothing (the frame benchmark compares the two).
void SmoothFixedScaling(bool smooth);
