// A harness mode that draws a lit sphere in front of the camera, in the
// sun's light: the 3D path end to end.
#pragma once

class gameMode;

gameMode& SphereMode();
