// The text console's drawing: the store's text (media/console_text.h) laid
// out from the top left in the game font, drawn over each frame by whoever
// draws the overlays.
#pragma once

// Once per frame, after the game and the menu have drawn.
void ConsoleDraw();
