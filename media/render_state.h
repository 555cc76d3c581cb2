// The OpenGL state every part of the game may rely on from start-up on.
#pragma once

// Depth test, lighting and culling on, light 0, GL_TEXTURE_2D the enabled
// target, the camera's projection, smooth points and lines.
void InitRenderState();
