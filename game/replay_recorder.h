// Writes the replay of one duel as it goes: what the duel started from, and
// every frame's step, clock, input and network events, into a new file in
// the replays' folder (platform/replay_files.h). It belongs to its duel and
// ends with it; a duel whose file cannot be made goes on unrecorded.
#pragma once

#include "math/vector.h"
#include "net/replay_record.h"
#include "net/replay_writer.h"
#include "platform/replay_files.h"

#include <cstdint>
#include <memory>

class CSea;
class OrbitalCamera;
class VeskPlayer;

class ReplayRecorder final : private ReplaySink {
public:
    ReplayRecorder();
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // As the duel starts, in the middle of a frame: a new file, pruning the
    // oldest beyond twenty; this frame's input as the loop read it. False,
    // with the console saying why, when no file can be made.
    bool Begin(uint32_t seed, const CSea* sea, bool connected, uint32_t startFrame);

    // The frame loop, around the game's update. Whatever comes between
    // FrameEnds and the next FrameBegins (datagrams) counts for the next frame.
    void FrameBegins();
    void UpdateEnds();
    // The frame's record goes to the file; the header before the first,
    // once the players are known.
    void FrameEnds(VeskPlayer* const players[2]);

    // The duel's update ran, the help pages up or not.
    void UpdateBegins(bool help);
    // The camera as the players and wizards read it.
    void Camera(const OrbitalCamera& camera);
    // A click picked this point.
    void Picked(const Vector3& point);
    void Record(const PlayerUpdate& record);
    void Connection(bool connected, double silentSeconds);
    // The duel left play for the intro: the replay ends there.
    void Stop();

    const std::string& Path() const { return file.Path(); }

private:
    bool Write(const uint8_t* bytes, size_t size) override;
    void AddNet(const ReplayNetEvent& event);

    ReplayOutputFile file;
    ReplayWriter writer;
    std::unique_ptr<ReplayHeader> header;
    std::unique_ptr<ReplayFrame> frame;
    ReplayPhase phase = ReplayPhase::InUpdate;
    bool started = false; // the header is written
    bool stopped = true;
};
