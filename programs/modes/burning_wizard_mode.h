// A harness mode that runs the game's own duel, started as the menus start a
// single-player duel, and sets the user's wizard burning once it stands.
#pragma once

class gameMode;

gameMode& BurningWizardMode();
