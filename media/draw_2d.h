// Flat drawing in the 2D layout's units (media/screen.h: a 640 x 480 box
// fitted into the picture), origin at the box's bottom left: the bracket
// every 2D drawing goes in, and the shaded rectangle of the fade and the
// panels.
#pragma once

// Always paired. Depth testing and writing, lighting and culling are off
// inside; End2D brings back the matrices, the enable bits and their
// texture-target record.
void Begin2D();
void End2D();

// Darkens (shade < 0) or brightens (shade >= 0) a screen rectangle. Leaves
// no texture target enabled, as the record then says.
void DrawShadedRect(float shade, float x1, float y1, float x2, float y2);
// The same over the whole picture, beyond the layout's box too.
void DrawShadedScreen(float shade);
