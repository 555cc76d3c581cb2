// What a replay holds: the duel's start (its kind, seed and skills, the
// state of the run it began in) and, frame by frame, everything from outside
// that reached the duel: the frame's time step and clock, the keys and
// buttons it read, the camera the user player walked by, the point a click
// picked, and each network event in the order it came.
#pragma once

#include "math/vector.h"
#include "net/player_update.h"
#include "platform/controller.h"

#include <cstddef>
#include <cstdint>

// 2: each frame also keeps the gamepad as the duel read it.
constexpr uint32_t kReplayFormatVersion = 2;
constexpr size_t kReplayVersionLength = 31; // the game's version text, at most
constexpr int kReplaySeaVertices = 82 * 82;
// A frame's step, in hundredths of a second: a minute at most (a machine
// that stood still longer than that ends its replay there).
constexpr double kReplayLongestStep = 6000.0;
// Network events one frame may carry: a pause's backlog of datagrams fits.
constexpr int kReplayMaxNetEvents = 4096;
// Places and camera values farther out than this are damage, not a duel.
constexpr float kReplayPlaceLimit = 1.0e6f;

enum class ReplayDuelKind : uint8_t { Single = 0, Host = 1, Join = 2, Computers = 3 };

// The run's state a new duel starts from and does not set itself: the sea
// as the frames before left it (its heights steer drowning) and the waves'
// strength.
struct ReplayStartState {
    float waveFactor = 1.0f;
    float waveFactorTarget = 1.0f;
    uint8_t physicsEnabled = 1;
    uint8_t connected = 0; // a network duel's client talked to its peer already
    float seaLevel = 0.0f;
    float seaTargetLevel = 0.0f;
    float seaLevelProgress = 1.0f;
    float seaLevelDelta = 0.0f;
    float seaWaveAmplitude = 1.0f;
    float seaPhases[kReplaySeaVertices] = {};
    float seaHeights[kReplaySeaVertices] = {};
};

struct ReplayHeader {
    char gameVersion[kReplayVersionLength + 1] = {};
    uint32_t seed = 1;
    ReplayDuelKind kind = ReplayDuelKind::Single;
    // The computers' skills by side; a side no computer plays keeps 1.
    double skills[2] = {1.0, 1.0};
    int64_t clockFrequency = 1;
    int64_t startClock = 0;  // the frame clock when the duel started
    uint32_t startFrame = 0; // the frames the run had shown by then
    ReplayStartState start;

    int LocalSide() const { return kind == ReplayDuelKind::Join ? 1 : 0; }
    bool Networked() const { return kind == ReplayDuelKind::Host || kind == ReplayDuelKind::Join; }
};

// When in its frame a network event reached the duel.
enum class ReplayPhase : uint8_t {
    BeforeUpdate = 0, // between frames: datagrams
    InUpdate = 1,     // during the game's update: a leave from a key or menu
    AfterUpdate = 2,  // the client's own tick: a silent peer given up
};

enum class ReplayNetKind : uint8_t { Record = 0, Connected = 1, Disconnected = 2 };

struct ReplayNetEvent {
    ReplayPhase phase = ReplayPhase::BeforeUpdate;
    ReplayNetKind kind = ReplayNetKind::Record;
    PlayerUpdate record;        // Record
    double silentSeconds = 0.0; // Disconnected: how long the peer had been silent
};

// The three buttons' one-frame flags and the held state, as the frame read them.
struct ReplayButtons {
    uint8_t held[3] = {0, 0, 0};
    uint8_t pressed[3] = {0, 0, 0};
    uint8_t released[3] = {0, 0, 0};
    int8_t wheel = 0;

    bool operator==(const ReplayButtons& o) const;
    bool operator!=(const ReplayButtons& o) const { return !(*this == o); }
};

struct ReplayCamera {
    Vector3 target = {0, 0, 0};
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f, distance = 0.0f;

    bool operator==(const ReplayCamera& o) const;
    bool operator!=(const ReplayCamera& o) const { return !(*this == o); }
};

struct ReplayFrame {
    bool updated = false;      // the duel's update ran (no menu over it)
    bool help = false;         // the help pages were up as the update began
    double step = 1.0;         // the speedmod the frame's update read
    int64_t clock = 0;         // the frame clock its animations read
    uint8_t keysDown[32] = {}; // one bit a scan code
    uint8_t presses[256] = {}; // how often each key went down since the last frame
    ReplayButtons buttons;
    ReplayCamera camera;
    PadFrame pad;
    bool picked = false; // a click picked this point to cast at
    Vector3 pick = {0, 0, 0};
    int netCount = 0;
    ReplayNetEvent net[kReplayMaxNetEvents];

    bool KeyDown(int code) const { return (keysDown[code >> 3] >> (code & 7)) & 1; }
};

// Bit for bit, axes included.
bool SamePad(const PadFrame& a, const PadFrame& b);
