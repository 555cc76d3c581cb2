// A harness mode for looking at the island's trees and rocks against their
// collision spheres, each standing on plain ground where the island has it.
#pragma once

class gameMode;

// Harness frame 0 shows the scenery from above, frames 1 to 7 each tree,
// frame 8 the rocks; frames 9 to 17 show the same with the collision spheres
// as wire frames.
gameMode& TreesViewMode();
