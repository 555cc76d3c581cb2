// For tests that play a duel through the harness and look at its pictures:
// counting pixels, reading pictures and logs back, the camera's default aim,
// and frames drawn small away from the pictures looked at.
#pragma once

#include "support/png_reader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using PixelTest = std::function<bool(const uint8_t*)>;

// Pixels in [x0, x1] x [y0, y1] (y from the bottom) that pass the test.
int Count(const RgbaPicture& picture, int x0, int y0, int x1, int y1, const PixelTest& test);

bool RedRobe(const uint8_t* p);
bool Flame(const uint8_t* p);

RgbaPicture Shot(const std::string& path);
std::string ReadText(const std::string& path);

// The user's wizard, standing where the default camera looks at it from
// 100 units: just below the middle of the picture.
constexpr int kWizardBox[4] = {300, 190, 340, 240};

// The duel starts with the camera where the intro left it; holding the right
// button without moving eases it to the camera control's default aim.
extern const std::string kDefaultCamera;

// The frames cost mostly drawing, so the picture is drawn small (into its
// lower left 64 x 48 pixels) except around the frames the test looks at:
// each of those and the one before it are drawn whole. A click's aim reads
// the depth of the picture before it, so its frame counts as looked at.
std::string SmallExcept(const std::vector<int>& frames);
