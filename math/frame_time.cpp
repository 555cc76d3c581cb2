/*
 * Holds the frame factor in a file-local variable behind two functions.
 */
#include "math/frame_time.h"

namespace {
double frameFactor = 1.0;
}

double speedmod() {
    return frameFactor;
}

void SetSpeedmod(double value) {
    frameFactor = value;
}
