/*
 * Fills the global sine table, all zeros until BuildTrigTables runs.
 */
#include "math/trig_table.h"

#include <cmath>

float sineTable[kSineTableSize];

void BuildTrigTables() {
    for (int i = 0; i < kSineTableSize; ++i) sineTable[i] = float(std::sin(i * kSineTableStep));
}
