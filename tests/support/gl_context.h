// A hidden game window with a current context and the renderer started as
// the game starts it, for tests that draw.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Identity projection and model-view (normalised device coordinates
    // straight through) with light 0 shining from the viewer.
    void UseDeviceCoordinates();
    // A 40 degree view of the origin from 20 units in front (+z) at height 3,
    // light 0 from the viewer's side: the generated wizard standing at the
    // origin fills the middle, the front of its skirt at (326, 240).
    void LookAtModelFront();
    // The picture's pixel at (x, y), y from the bottom.
    std::array<uint8_t, 4> Pixel(int x, int y);
};
