/*
 * Decides whether two recorded input states are the same, and computes the checksum of the
 * replay's header and chunks. Floats are compared by their bytes, so a NaN equals itself while 0.0
 * and -0.0 differ.
 */
#include "net/replay_record.h"

#include "net/replay_bytes.h"

#include <cstring>

bool ReplayButtons::operator==(const ReplayButtons& o) const {
    return std::memcmp(held, o.held, 3) == 0 && std::memcmp(pressed, o.pressed, 3) == 0 &&
           std::memcmp(released, o.released, 3) == 0 && wheel == o.wheel;
}

// Bit for bit, so a camera that is not a number is still the same camera.
bool ReplayCamera::operator==(const ReplayCamera& o) const {
    // Gathered into plain arrays first, so that only the seven numbers are compared and no
    // padding.
    const float a[7] = {target.x, target.y, target.z, yaw, pitch, roll, distance};
    const float b[7] = {o.target.x, o.target.y, o.target.z, o.yaw, o.pitch, o.roll, o.distance};
    return std::memcmp(a, b, sizeof a) == 0;
}

namespace replay_bytes {

uint32_t Crc32(const uint8_t* bytes, size_t size) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        // Each entry holds the eight shift steps for one byte value, done once on the first call.
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    // The running value starts as all ones and is inverted at the end, so empty input gives 0.
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

} // namespace replay_bytes

bool SamePad(const PadFrame& a, const PadFrame& b) {
    if (a.connected != b.connected || a.lost != b.lost || a.came != b.came || a.down != b.down ||
        a.pressed != b.pressed || a.pulled[0] != b.pulled[0] || a.pulled[1] != b.pulled[1])
        return false;
    for (int i = 0; i < kPadAxisCount; ++i)
        if (std::memcmp(&a.axes[i], &b.axes[i], sizeof(float)) != 0) return false;
    return true;
}
