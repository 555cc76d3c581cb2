// The frame speed factor `speedmod`: the previous frame's duration in
// hundredths of a second, 1.0 until the first frame is measured. Every
// per-frame step is multiplied by it.
#pragma once

// Read it through this, anywhere.
double speedmod();
// Written by the frame loop alone (it measures each frame and makes the one
// after a blocking wait tiny), and by tests and benchmarks that fix a step.
void SetSpeedmod(double value);
