// Harness modes for looking at the models: the wizard in any frame of its
// animation, and the island's trees and rocks against their collision spheres.
#pragma once

class gameMode;

// Harness frame N shows model frame N of the red wizard; once every frame
// was shown, the blue one follows through them again.
gameMode& WizardViewMode();
// Harness frame 0 shows the scenery from above, frames 1 to 7 each tree,
// frame 8 the rocks; frames 9 to 17 show the same with the collision spheres
// as wire frames.
gameMode& TreesViewMode();
// The trees on the generated island, drawn as the duel draws them: frame 0
// over the whole island, later frames round the northern trees.
gameMode& IslandTreesViewMode();
