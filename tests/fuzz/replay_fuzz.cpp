// Replay files, which come from disk and may be anything. Read as they are,
// and again with every checksum made good, so that changed bytes also reach
// the checks behind the checksums: the reader never reads outside the
// input, hands out only frames whose every value is in its range (a step of
// at most a minute, a clock that never goes back, finite places, plausible
// records, network events only in network duels), and once it has stopped
// it stays stopped.
#include "fuzz/fuzz_support.h"
#include "net/game_client.h"
#include "net/replay_bytes.h"
#include "net/replay_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool Placed(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
           std::fabs(v.x) <= kReplayPlaceLimit && std::fabs(v.y) <= kReplayPlaceLimit &&
           std::fabs(v.z) <= kReplayPlaceLimit;
}

void Read(const uint8_t* data, size_t size) {
    ReplayReader reader;
    if (!reader.Open(data, size, nullptr)) {
        FuzzCheck(!reader.Error().empty(), "a refused file says why");
        return;
    }
    const ReplayHeader& h = reader.Header();
    FuzzCheck(h.clockFrequency > 0, "the clock has a frequency");
    FuzzCheck(h.skills[0] >= 0.0 && h.skills[0] <= 1.0 && h.skills[1] >= 0.0 && h.skills[1] <= 1.0,
              "skills are 0 to 1");
    static std::unique_ptr<ReplayFrame> frame = std::make_unique<ReplayFrame>();
    int64_t clock = h.startClock;
    ReplayReader::Result result;
    while ((result = reader.Next(*frame)) == ReplayReader::kFrame) {
        const ReplayFrame& f = *frame;
        FuzzCheck(f.step >= 0.0 && f.step <= kReplayLongestStep, "steps are 0 to a minute");
        FuzzCheck(f.clock >= clock, "the clock never goes back");
        clock = f.clock;
        FuzzCheck(Placed(f.camera.target) && std::isfinite(f.camera.yaw) &&
                      std::isfinite(f.camera.pitch) && std::isfinite(f.camera.roll) &&
                      std::isfinite(f.camera.distance),
                  "the camera is finite");
        FuzzCheck(!f.picked || Placed(f.pick), "aim points are finite");
        FuzzCheck(f.buttons.wheel >= -1 && f.buttons.wheel <= 1, "the wheel is -1 to 1");
        FuzzCheck(f.netCount >= 0 && f.netCount <= kReplayMaxNetEvents,
                  "network events are bounded");
        FuzzCheck(f.netCount == 0 || h.Networked(), "only network duels have network events");
        for (int i = 0; i < f.netCount; ++i) {
            const ReplayNetEvent& e = f.net[i];
            FuzzCheck(e.kind != ReplayNetKind::Record || PlausibleUpdate(e.record),
                      "records are plausible");
            FuzzCheck(std::isfinite(e.silentSeconds) && e.silentSeconds >= 0.0,
                      "silences are finite");
        }
    }
    FuzzCheck(result == ReplayReader::kEnd ? reader.Complete() : !reader.Error().empty(),
              "a file ends whole or says where it stopped");
    FuzzCheck(reader.Next(*frame) == result, "a stopped reader stays stopped");
}

// The input with its header's and chunks' checksums written as they should
// be, as far as their lengths lead.
std::vector<uint8_t> Resealed(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    auto u32 = [&bytes](size_t at) {
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    auto put = [&bytes](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    if (size < 20) return bytes;
    const uint32_t headerLength = u32(12);
    if (headerLength > size - 20) return bytes;
    put(16, replay_bytes::Crc32(&bytes[20], headerLength));
    size_t at = 20 + size_t(headerLength);
    while (size - at >= replay_bytes::kChunkHeadSize && u32(at) == replay_bytes::kChunkMagic) {
        const uint32_t length = u32(at + 4);
        if (length > size - at - replay_bytes::kChunkHeadSize) break;
        put(at + 12, replay_bytes::Crc32(&bytes[at + replay_bytes::kChunkHeadSize], length));
        at += replay_bytes::kChunkHeadSize + length;
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Read(data, size);
    const std::vector<uint8_t> resealed = Resealed(data, size);
    Read(resealed.data(), resealed.size());
    return 0;
}
