// The ground the model views stand their models on.
#pragma once

// A flat square of ground at height y, drawn untextured in its own colour;
// GL's state and the texture-target record come back as they were.
void DrawGround(float cx, float y, float cz, float half, float r, float g, float b);
