/*
 * Helpers for judging a harness run by its output: pixel tests to count with, files read back, and
 * event arguments that shape the run.
 */
#include "support/duel_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

// Both corners are included, so x0 == x1 is one column; a reversed box counts 0.
int Count(const RgbaPicture& picture, int x0, int y0, int x1, int y1, const PixelTest& test) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += test(picture.At(x, y)) ? 1 : 0;
    return n;
}

// (120, 50, 40) passes; (120, 60, 40) does not, as 120 is not above 2 * 60.
bool RedRobe(const uint8_t* p) {
    return p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2];
}

bool Flame(const uint8_t* p) {
    return p[0] > 220 && p[1] > 150 && p[2] < 110;
}

RgbaPicture Shot(const std::string& path) {
    RgbaPicture picture;
    EXPECT_TRUE(ReadPng(path, picture)) << path;
    return picture;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kDefaultCamera =
    " --still-camera --event '100 down right' --event '130 up right' ";

// {100} makes 99 and 100 whole: large at 99, small again at 101. {100, 101} gives one stretch,
// large at 99 and small at 102.
std::string SmallExcept(const std::vector<int>& frames) {
    std::set<int> whole;
    for (int frame : frames) {
        whole.insert(frame - 1);
        whole.insert(frame);
    }
    // Frames close together share their whole pictures.
    std::string events = " --event '0 resize 64 48'";
    for (int frame : whole) {
        if (!whole.count(frame - 1))
            events += " --event '" + std::to_string(frame) + " resize 640 480'";
        if (!whole.count(frame + 1))
            events += " --event '" + std::to_string(frame + 1) + " resize 64 48'";
    }
    return events + " ";
}
