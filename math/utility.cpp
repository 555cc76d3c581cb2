/*
 * Scales duel draws, rounds through int truncation and widens bytes.
 */
#include "math/utility.h"

#include "math/random_generator.h"

int RandomInt(int n) {
    return DuelRandom().Int(n);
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
    // Reached only when the first 255 bytes hold no zero, so the destination needs 256 elements.
    destination[255] = 0;
}
