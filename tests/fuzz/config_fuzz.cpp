// config.cfg: whatever its bytes, reading it succeeds and leaves a
// terminated address of at most 15 characters.
#include "fuzz/fuzz_support.h"
#include "platform/config.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = InputFile(data, size, "config.cfg");
    Config config;
    std::memset(config.serverAddress, 'x', sizeof config.serverAddress);
    FuzzCheck(config.Read(path.c_str()), "reading a configuration file succeeds");
    FuzzCheck(std::memchr(config.serverAddress, 0, sizeof config.serverAddress) != nullptr,
              "the address is terminated within its 16 bytes");
    FuzzCheck(TakeMessageCount() == 0, "a configuration file shows no message");
    return 0;
}
