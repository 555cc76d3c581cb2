// A harness mode for the frame benchmark: the game's own duel, started as the
// menus start a single-player duel, with both wizards left standing where
// the camera sees them both and casting by script, so that the flood's rain
// and raised sea, a tornado, a quicksand patch and fireballs with their
// explosions are all in the air at once and a wizard burns. Busiest from
// about frame kBusiestDuelLeadIn on.
#pragma once

class gameMode;

// The frames the scene takes to fill up: the rain's first drops reach the
// ground and the sea stands at the flood's level.
constexpr int kBusiestDuelLeadIn = 360;

gameMode& BusiestDuelMode();
