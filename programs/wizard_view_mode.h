// Harness modes for looking at the models: the wizard in any frame of its
// animation, and the island's trees and rocks against their collision spheres.
#pragma once

class gameMode;

// Harness frame N shows model frame N of the red wizard; once every frame
// was shown, the blue one follows through them again.
gameMode& WizardViewMode();
// Harness frame 0 shows the scenery from above; frames 1 to 7 each tree,
// frame 8 the rocks, all with the collision spheres as wire frames.
gameMode& TreesViewMode();
