// A stand-in for the GL and GLU calls the game's loaders and drawing make,
// for fuzz targets that run without a context. It keeps only the state those
// calls set and checks every read of the caller's memory against it: pixel
// uploads with the unpack state in force, every enabled array over the drawn
// index range, and each immediate-mode value (which must also be finite).
#pragma once

namespace gl_stand_in {

// A fresh context: no textures, default unpack state, one texture unit per
// multitexture entry point, nothing enabled or pushed.
void Reset();
// Between inputs: no glBegin is open and every push has been popped.
void CheckIdle();

} // namespace gl_stand_in
