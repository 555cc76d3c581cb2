// The one GLU quadric every sphere is drawn with, made once per GL context.
#pragma once

void CreateSharedQuadric();
// The GL context is going.
void ReleaseSharedQuadric();
// A filled, smooth, textured sphere about the current origin; nothing before
// the quadric is made.
void DrawSphere(float radius, int slices, int stacks);
