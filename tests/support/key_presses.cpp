/*
 * Sends key events through the scripted queue and reads the keyboard after them. The keys left
 * down by PressKeys stay in held, so the next call can release them first.
 */
#include "support/key_presses.h"

#include "harness/scripted_events.h"
#include "media/keyboard.h"
#include "platform/events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> held;

// Takes every scheduled event, as the frame loop does between frames.
void Deliver(EventKind kind, int key) {
    ASSERT_TRUE(ScheduleEvent(0, {kind, 0, key, 0, 0}));
    Event event;
    while (TakeEvent(event)) {
    }
}

} // namespace

void StartTestKeyboard() {
    held.clear();
    UseScriptedEvents();
    ASSERT_TRUE(InitDirectInput());
    ASSERT_EQ(CreateInputDevice(DEVICE_KEYBOARD), 0);
}

void PressKeys(std::initializer_list<int> keys) {
    for (int key : held) Deliver(EventKind::KeyUp, key);
    // The releases get a reading of their own, so a key in both the old and the new press is read
    // as up before it goes down again.
    ReadKeyboard();
    held.assign(keys.begin(), keys.end());
    for (int key : held) Deliver(EventKind::KeyDown, key);
    ReadKeyboard();
}

void TapKeys(std::initializer_list<int> keys) {
    for (int key : held) Deliver(EventKind::KeyUp, key);
    ReadKeyboard();
    held.clear();
    for (int key : keys) {
        Deliver(EventKind::KeyDown, key);
        Deliver(EventKind::KeyUp, key);
    }
    ReadKeyboard();
}
