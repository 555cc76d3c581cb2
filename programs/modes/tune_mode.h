// A harness mode that plays the duel's tune through the game's own sound
// set-up and ends the run once the mixer has made a minute of it, so that it
// can be rendered to a file with SDL's disk audio driver and looked at.
#pragma once

class gameMode;

gameMode& TuneMode();
