// The precomputed sine table the sea animation reads: entry i = sin(i * 2 pi / 1024).
#pragma once

constexpr int kSineTableSize = 1024;
constexpr double kSineTableStep = 0.006135923152;

extern float sineTable[kSineTableSize];

void BuildTrigTables();
