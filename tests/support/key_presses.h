// Key presses for code that reads the keyboard once per frame, driven from a
// test instead of the frame loop: each PressKeys is one frame's reading in
// which exactly those keys went down.
#pragma once

#include <initializer_list>

// Scripted events and a keyboard device with the focus.
void StartTestKeyboard();
// Lets go of the keys of the last press, then presses these; KeyPressed is
// true for them until the next call.
void PressKeys(std::initializer_list<int> keys);
// Lets go of the keys of the last press, then presses and releases each of
// these in turn before one frame's reading: taps shorter than a frame, the
// same key as often as it is listed.
void TapKeys(std::initializer_list<int> keys);
