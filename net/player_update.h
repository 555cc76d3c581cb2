// One player's state for one frame, as the user player writes it and the
// network player replays it, and its 76-byte little-endian form inside a
// datagram. The encoder and decoder go field by field, so the form is the
// same on every machine whatever its byte order or padding.
#pragma once

#include "math/vector.h"

#include <cstddef>
#include <cstdint>

constexpr int32_t kPlayerUpdateKind = 2;
constexpr size_t kPlayerUpdateSize = 76;

struct PlayerUpdate {
    int32_t kind = kPlayerUpdateKind;
    int32_t senderId = 0;  // filled by the game client as it sends
    uint32_t sequence = 0; // the game client's running send count
    Vector3 position = {0, 0, 0};
    Vector3 velocity = {0, 0, 0}; // units per centisecond
    float heading = 0.0f;         // the facing the wizard turns toward
    float health = 1.0f;
    uint8_t walking = 0;
    uint8_t drowned = 0;
    uint8_t casting = 0; // a cast was accepted since the last send
    uint8_t dead = 0;
    Vector3 castTarget = {0, 0, 0};
    int32_t spell = 0;
    float reserved[3] = {0, 0, 0};
};

// The record in memory has the datagram's layout, so the offsets below are
// the wire's too.
static_assert(sizeof(PlayerUpdate) == kPlayerUpdateSize, "a player update is 76 bytes");
static_assert(offsetof(PlayerUpdate, senderId) == 4 && offsetof(PlayerUpdate, sequence) == 8 &&
                  offsetof(PlayerUpdate, position) == 12 &&
                  offsetof(PlayerUpdate, velocity) == 24 && offsetof(PlayerUpdate, heading) == 36 &&
                  offsetof(PlayerUpdate, health) == 40 && offsetof(PlayerUpdate, walking) == 44 &&
                  offsetof(PlayerUpdate, drowned) == 45 && offsetof(PlayerUpdate, casting) == 46 &&
                  offsetof(PlayerUpdate, dead) == 47 && offsetof(PlayerUpdate, castTarget) == 48 &&
                  offsetof(PlayerUpdate, spell) == 60 && offsetof(PlayerUpdate, reserved) == 64,
              "a player update's fields lie back to back as on the wire");

// Writes the 76 bytes.
void EncodePlayerUpdate(const PlayerUpdate& record, uint8_t out[kPlayerUpdateSize]);
// False, leaving `record` as it was, when fewer than 76 bytes are given.
// The values are as received: whoever acts on them checks them.
bool DecodePlayerUpdate(const uint8_t* bytes, size_t size, PlayerUpdate& record);

// What the user player hands its record to: the game client's send, which
// fills in the sender and the sequence.
class PlayerUpdateSender {
public:
    virtual void SendPlayerUpdate(PlayerUpdate& record) = 0;

protected:
    ~PlayerUpdateSender() = default;
};
