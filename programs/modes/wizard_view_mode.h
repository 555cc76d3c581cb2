// A harness mode for looking at the wizard model in any frame of its
// animation, drawn as a wizard draws itself, over plain ground.
#pragma once

class gameMode;

// Harness frame N shows model frame N of the red wizard; once every frame
// was shown, the blue one follows through them again.
gameMode& WizardViewMode();
