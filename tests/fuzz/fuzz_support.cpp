#include "fuzz/fuzz_support.h"

#include "fuzz/gl_stand_in.h"
#include "media/image.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/gl.h"
#include "platform/message_box.h"

#include <sanitizer/asan_interface.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
int messageCount = 0;
// Taking the count leaves this text alone, so a failed check can still print it.
std::string lastMessage;
} // namespace

// The game's message box, replaced: a fuzzer must never block or print for
// every input, and counting the boxes is what the targets check.
int ShowMessageBox(const char* text, const char* caption, bool isError) {
    (void)caption;
    (void)isError;
    ++messageCount;
    lastMessage = text ? text : "";
    return 1;
}

void SetMessageBoxesLogOnly(bool) {}

void FuzzCheck(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n(last message: %s)\n", promise,
                 lastMessage.c_str());
    std::abort();
}

int TakeMessageCount() {
    int count = messageCount;
    messageCount = 0;
    return count;
}

const std::string& LastMessage() {
    return lastMessage;
}

// The process id keeps parallel fuzzers apart, and a repeated name overwrites the previous input's
// file, so files do not pile up.
std::string InputFile(const uint8_t* data, size_t size, const char* name) {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/vesk-fuzz-" +
                       std::to_string(getpid()) + "-" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    FuzzCheck(file != nullptr, "the input file can be written");
    FuzzCheck(size == 0 || std::fwrite(data, 1, size, file) == size,
              "the input file takes every byte");
    // Closing flushes the buffered bytes, so whoever opens the returned path sees all of them.
    std::fclose(file);
    return path;
}

std::string InputFile(const std::vector<uint8_t>& bytes, const char* name) {
    return InputFile(bytes.data(), bytes.size(), name);
}

// The stream reads straight from data, which must outlive it.
FILE* InputStream(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; an empty file is what that means.
    FILE* stream =
        size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
    FuzzCheck(stream != nullptr, "the input stream can be opened");
    return stream;
}

void FillGuardImage(CImage& image) {
    image.Allocate(2, 2, 3);
    // Twelve bytes from 5 to 192 in steps of 17. The pattern is fixed, so CheckPictureLoad can
    // rebuild it for comparison.
    for (int i = 0; i < image.GetSize(); ++i) image.GetData()[i] = uint8_t(17 * i + 5);
    image.UpdateFormat();
}

namespace {

bool SameImage(const CImage& a, const CImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() ||
        a.GetChannels() != b.GetChannels() || a.GetSize() != b.GetSize() ||
        a.GetFormat() != b.GetFormat() || (a.GetData() == nullptr) != (b.GetData() == nullptr))
        return false;
    // The sizes are known to be equal by now, and either both pointers are null or neither is.
    return !a.GetData() || std::memcmp(a.GetData(), b.GetData(), size_t(a.GetSize())) == 0;
}

} // namespace

void CheckPictureLoad(bool loaded, const CImage& image) {
    const int messages = TakeMessageCount();
    if (loaded) {
        FuzzCheck(messages == 0, "an accepted picture shows no message");
        CheckLoadedImage(image, "an accepted picture is a whole image");
    } else {
        CImage guard;
        FillGuardImage(guard);
        FuzzCheck(messages == 1, "a refused picture shows one message");
        FuzzCheck(SameImage(image, guard), "a refused picture leaves the image as it was");
    }
}

void CheckLoadedImage(const CImage& image, const char* what) {
    const int channels = image.GetChannels();
    FuzzCheck(channels == 1 || channels == 3 || channels == 4, what);
    FuzzCheck(image.GetWidth() > 0 && image.GetHeight() > 0, what);
    // Widening first keeps the product of large dimensions from overflowing an int.
    FuzzCheck((long long)image.GetWidth() * image.GetHeight() * channels == image.GetSize(), what);
    const int format = channels == 1 ? GL_ALPHA : channels == 3 ? GL_RGB : GL_RGBA;
    FuzzCheck(image.GetFormat() == format, what);
    FuzzCheck(image.GetData() != nullptr, what);
    FuzzCheck(
        !__asan_region_is_poisoned(const_cast<uint8_t*>(image.GetData()), size_t(image.GetSize())),
        what);
}

void CheckRawShape(const CImage& image, long long bytes) {
    const int channels = bytes % 3 == 0 ? 3 : 1;
    const long long pixels = bytes / channels;
    const long long side = image.GetWidth();
    FuzzCheck(image.GetChannels() == channels, "a RAW picture's channels follow its size");
    FuzzCheck(image.GetHeight() == side && CImage::IsPowerOfTwo(unsigned(side)),
              "a RAW picture is a power-of-two square");
    // This is a rounded-down square root without floating point: 17 bytes are 17 one-channel
    // pixels, and side 4 fits because 16 <= 17 < 25.
    FuzzCheck(side * side <= pixels && (side + 1) * (side + 1) > pixels,
              "a RAW picture is the largest square its bytes hold");
}

void StartFuzzContext() {
    // As the renderer stops and starts again: the table empties with its
    // names, the target record with it.
    DeleteTextureNames();
    ResetTextureTargets();
    // The reset restarts the name counter, so it has to come before new names are generated; names
    // taken earlier would be handed out a second time.
    gl_stand_in::Reset();
    GenerateTextureNames();
    TakeMessageCount();
}

void EndFuzzContext() {
    gl_stand_in::CheckIdle();
}
