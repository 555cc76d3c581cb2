#include "math/utility.h"

#include <cstdlib>

// The game's random numbers are 15-bit, 0 to 32767; this runtime's rand() has
// 31 bits, so the low 15 are kept.
int RandomInt(int n) {
    return int((std::rand() % 32768) / 32768.0 * n);
}

int RoundFloat(float x) {
    int i = int(x);
    return (x - i) > 0.5f ? i + 1 : i;
}

int CeilFloat(float x) {
    int i = int(x);
    return (x - i) > 0.0f ? i + 1 : i;
}

void WidenString(const char* source, uint16_t* destination) {
    for (int i = 0; i < 255; ++i) {
        destination[i] = uint16_t(int16_t(static_cast<signed char>(source[i])));
        if (source[i] == 0) return;
    }
    destination[255] = 0;
}
