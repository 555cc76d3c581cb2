// Plays a replay back through the duel's own code: each recorded frame's
// step, clock, keys, buttons, camera and aim point, and the network's
// records and connection changes where in the frame they came, go in where
// the devices, the clock and the network gave them, so the duel goes as it
// went. The viewer's own keys pause it (Space), run it faster or slower (Up
// and Down), and let the camera go free (C; then the right button turns it,
// the wheel zooms and W, A, S and D move it) or follow the recorded one.
#pragma once

#include "media/viewport.h"
#include "net/replay_reader.h"
#include "net/replay_record.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ReplayPlayback {
public:
    ReplayPlayback();
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    // Reads the file and its header; false with `error` saying why.
    bool Open(const char* path, std::string& error);
    const ReplayHeader& Header() const { return reader.Header(); }

    // The recorded first frame, in the turn the replay starts: a duel
    // starts in the middle of its first frame, whose update it was.
    void FirstFrame();
    // The frame loop, first: what this turn plays. Unless paused, slowed or
    // under a menu, the next recorded frame: its keys, buttons, step and
    // clock replace the devices' and the clock's, and the network events
    // that reached the duel before its update go in. Running faster, the
    // frames in between are played here, each with its update and picture.
    void FrameBegins(bool menuOpen);
    // This turn plays a recorded frame, and it is that one.
    bool Advancing() const { return advancing; }
    const ReplayFrame& Frame() const { return *frame; }
    // The events that came during the update, where the network's step is.
    void DeliverInUpdate();
    // After the update: its later events; the viewer's keys and buttons back.
    void UpdateEnds();
    // Where the loop would measure the frame: the step the picture is drawn
    // with, the next frame's, as the loop measured it when recording.
    void FrameEnds();

    // The frame being shown, counted as the run that recorded it counted the
    // frames it showed (a pause shows one more).
    int FrameNumber() const;
    bool Ended() const { return ended; }
    // The view the pictures are drawn through.
    OrbitalCamera& View() { return view; }
    // A line saying how it plays: speed, pause, camera, the end.
    std::string Status() const;

private:
    // The next frame into place; false at the end.
    bool Load();
    // The next frame in and its input in place, its first events given.
    bool Step();
    void Install();
    void Deliver(ReplayPhase phase);
    void ViewerKeys();
    void SaveViewerInput();
    void RestoreViewerInput();

    std::vector<uint8_t> bytes;
    ReplayReader reader;
    std::unique_ptr<ReplayFrame> frame, next;
    bool haveNext = false;
    bool advancing = false;
    bool installed = false; // the recorded keys and buttons are in place
    bool ended = false;
    bool paused = false;
    bool freeCamera = false;
    int played = 0;      // frames played so far
    int shownBefore = 0; // frames the run had shown as the replay began
    int speedStep = 0;   // 2^speedStep frames a turn; below 0, a frame every so many turns
    int slowCount = 0;
    uint8_t viewerDown[32] = {}, viewerPresses[256] = {};
    uint8_t viewerHeld[3] = {}, viewerPressed[3] = {}, viewerReleased[3] = {};
    int32_t viewerWheel = 0;
    PadFrame viewerPad;
    int32_t lastMouseX = 0, lastMouseY = 0;
    OrbitalCamera view;
    std::string endMessage;
};
