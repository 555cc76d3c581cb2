// Whether a machine's game port answers: a greeting sent from a port of our
// own, which a game ignores but which names us its peer while it waits, so
// a waiting game starts to talk to us; a refusal comes back as the system's
// ICMP "port unreachable".
#pragma once

#include <cstdint>

enum class ProbeResult {
    Answered, // a datagram came back; its first byte says what it was
    Refused,  // nothing listens on that port there
    Silent,   // no word in the time given: no game, or something drops it
    Failed,   // no socket or no route to send on
};

// Blocks for up to `timeoutMs`; `firstByte` is the answer's first byte, or -1.
ProbeResult ProbeGamePort(uint32_t ip, uint16_t port, int timeoutMs, int& firstByte);
