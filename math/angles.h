// Angle helpers in degrees. The wrap is a closed form, so any angle costs the same.
#pragma once

#include "math/vector.h"

// Maps a into [-180, 180]; 180 and -180 stay as they are.
float WrapAngle(float a);
// The signed smallest turn from b to a.
float AngleDiff(float a, float b);
void WrapAngleInPlace(float* a);
void WrapAngles(Vector3& angles);
