/*
 * Gathers one frame at a time and hands it to the writer, whose bytes come back through Write into
 * the file. Begin makes the file and fills most of the header; the first FrameEnds completes it
 * and writes it ahead of the frame. phase follows the loop, from BeforeUpdate after FrameEnds to
 * InUpdate at FrameBegins and AfterUpdate at UpdateEnds, and marks where each network event
 * belongs. While stopped is set, frames and events are not recorded.
 */
#include "game/replay_recorder.h"

#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/viewport.h"
#include "players/ai_player.h"
#include "players/vesk_player.h"
#include "world/sea.h"

#include <cstring>

ReplayRecorder::ReplayRecorder()
    : header(std::make_unique<ReplayHeader>()), frame(std::make_unique<ReplayFrame>()) {}

ReplayRecorder::~ReplayRecorder() {
    Stop();
}

bool ReplayRecorder::Begin(uint32_t seed, const CSea* sea, bool connected, uint32_t startFrame) {
    const std::string folder = ReplayFolder(true);
    if (!file.CreateIn(folder)) {
        ConsolePrintf("no replay: the replays' folder %s cannot be written\n",
                      folder.empty() ? "(no home)" : folder.c_str());
        return false;
    }
    PruneReplays(folder, kReplaysKept, file.Path());
    ReplayHeader& h = *header;
    // strncpy fills the rest of the field with zeros, so a short version leaves no stray bytes in
    // the header.
    std::strncpy(h.gameVersion, VESK_VERSION, kReplayVersionLength);
    h.seed = seed;
    h.clockFrequency = FrameClockFrequency();
    h.startClock = FrameClock();
    h.startFrame = startFrame;
    h.start.connected = connected ? 1 : 0;
    if (sea) {
        auto state = std::make_unique<CSea::TimeState>();
        sea->SaveTimeState(*state);
        h.start.seaLevel = state->level;
        h.start.seaTargetLevel = state->targetLevel;
        h.start.seaLevelProgress = state->levelProgress;
        h.start.seaLevelDelta = state->levelDelta;
        h.start.seaWaveAmplitude = state->waveAmplitude;
        // The size is that of the header's array, so the sea's phases and heights must each be at
        // least as large.
        std::memcpy(h.start.seaPhases, state->phases, sizeof h.start.seaPhases);
        std::memcpy(h.start.seaHeights, state->heights, sizeof h.start.seaHeights);
    }
    // Reached only with a file open. After a failed Begin stopped keeps its initial true, and the
    // duel can go on calling the recorder without anything being written.
    stopped = false;
    started = false;
    FrameBegins();
    return true;
}

void ReplayRecorder::FrameBegins() {
    ReplayFrame& f = *frame;
    // Only the flags are cleared. pick keeps an old point and means something only with picked
    // set, and camera keeps the last view given. netCount must not be reset here, since events
    // that came after the last FrameEnds already belong to this frame.
    f.updated = f.help = f.picked = false;
    f.step = speedmod();
    f.clock = FrameClock();
    GetKeyState(f.keysDown, f.presses);
    f.pad = GetPadFrame();
    for (int i = 0; i < 3; ++i) {
        f.buttons.held[i] = Mouse.buttons[i].held != 0;
        f.buttons.pressed[i] = Mouse.buttons[i].pressed != 0;
        f.buttons.released[i] = Mouse.buttons[i].released != 0;
    }
    // Keeps the direction and drops the amount: 3 is stored as 1 and -3 as -1, and playback puts
    // that value back in Mouse.wheel.
    f.buttons.wheel = int8_t(Mouse.wheel > 0 ? 1 : Mouse.wheel < 0 ? -1 : 0);
    phase = ReplayPhase::InUpdate;
}

void ReplayRecorder::UpdateEnds() {
    phase = ReplayPhase::AfterUpdate;
}

void ReplayRecorder::FrameEnds(VeskPlayer* const players[2]) {
    if (stopped) return;
    if (!started) {
        // What plays each side, as the duel's first frame found them: a
        // match between computers replaces the user player after the start.
        ReplayHeader& h = *header;
        const bool computers[2] = {players[0] && players[0]->kind() == VeskPlayer::kComputer,
                                   players[1] && players[1]->kind() == VeskPlayer::kComputer};
        const bool network = (players[0] && players[0]->kind() == VeskPlayer::kNetwork) ||
                             (players[1] && players[1]->kind() == VeskPlayer::kNetwork);
        // Two computers are tested first. In a network duel the side of the user tells the kind: a
        // user as player 0 makes it Host, otherwise it is Join.
        if (computers[0] && computers[1])
            h.kind = ReplayDuelKind::Computers;
        else if (network)
            h.kind = players[0] && players[0]->kind() == VeskPlayer::kUser ? ReplayDuelKind::Host
                                                                           : ReplayDuelKind::Join;
        else
            h.kind = ReplayDuelKind::Single;
        // The cast rests on kind() having said kComputer; other sides, and empty ones, get a skill
        // of 1.0.
        for (int i = 0; i < 2; ++i)
            h.skills[i] = computers[i] ? double(static_cast<AIPlayer*>(players[i])->skill) : 1.0;
        started = true;
        if (!writer.Begin(h, *this)) {
            ConsolePrintf("no replay: %s cannot be written\n", file.Path().c_str());
            Stop();
            return;
        }
    }
    if (!writer.Add(*frame)) {
        ConsolePrintf("the replay stops here: a frame it cannot hold\n");
        Stop();
        return;
    }
    // Cleared once the frame is written, so what arrives before the next FrameBegins is counted
    // for the next frame and marked BeforeUpdate.
    frame->netCount = 0;
    phase = ReplayPhase::BeforeUpdate;
}

void ReplayRecorder::UpdateBegins(bool help) {
    frame->updated = true;
    frame->help = help;
}

void ReplayRecorder::Camera(const OrbitalCamera& camera) {
    frame->camera = {camera.target, camera.yaw, camera.pitch, camera.roll, camera.distance};
}

void ReplayRecorder::Picked(const Vector3& point) {
    frame->picked = true;
    frame->pick = point;
}

void ReplayRecorder::AddNet(const ReplayNetEvent& event) {
    if (stopped) return;
    // A full frame ends the recording instead of dropping the event, because a replay that lacks
    // one would no longer go as the duel did.
    if (frame->netCount >= kReplayMaxNetEvents) {
        ConsolePrintf("the replay stops here: more network events in a frame than it holds\n");
        Stop();
        return;
    }
    frame->net[frame->netCount] = event;
    // The phase is set here, over whatever the caller's event holds, so Record and Connection need
    // not know where in the frame they are called.
    frame->net[frame->netCount].phase = phase;
    ++frame->netCount;
}

void ReplayRecorder::Record(const PlayerUpdate& record) {
    ReplayNetEvent event;
    event.kind = ReplayNetKind::Record;
    event.record = record;
    AddNet(event);
}

void ReplayRecorder::Connection(bool connected, double silentSeconds) {
    ReplayNetEvent event;
    event.kind = connected ? ReplayNetKind::Connected : ReplayNetKind::Disconnected;
    event.silentSeconds = silentSeconds;
    AddNet(event);
}

// Can be called again without effect, as the destructor does after an earlier stop. If no frame
// was finished there is no header, so the writer is not asked to finish and the file is just
// closed.
void ReplayRecorder::Stop() {
    if (stopped) return;
    stopped = true;
    if (started) writer.Finish();
    file.Close();
}

bool ReplayRecorder::Write(const uint8_t* bytes, size_t size) {
    return file.Write(bytes, size);
}
