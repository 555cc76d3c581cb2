// A harness mode for the trees and rocks on the generated island, drawn as
// the duel draws them.
#pragma once

class gameMode;

// Frame 0 looks over the whole island, later frames go round the northern
// trees.
gameMode& IslandTreesViewMode();
