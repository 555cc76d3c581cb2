// Names and addresses of machines: a server address a player types (dotted
// or a host name, looked up once), and this machine's own addresses, which
// a host gives its opponent.
#pragma once

#include <cstddef>
#include <cstdint>

// Dotted IPv4 text as it is, or a host name looked up (IPv4 only, the
// game's sockets speak no other); false with a sentence for the player in
// `why` when the text names nothing. Blocks while the name is looked up.
bool ResolveHost(const char* text, uint32_t& ip, char* why, size_t whySize);
// Up to `max` IPv4 addresses of this machine's interfaces that are up,
// loopback left out; how many.
int LocalAddresses(uint32_t* out, int max);
// "a.b.c.d"; `out` holds at least 16 bytes.
void FormatIpv4(uint32_t ip, char* out, size_t size);
