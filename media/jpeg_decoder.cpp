// The only long jump of the game: libjpeg's fatal errors come back here.
#include "media/jpeg_decoder.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

struct ReturningErrorManager {
    jpeg_error_mgr base; // first, so the library's pointer is ours too
    jmp_buf returnPoint;
    JpegPicture* picture;
};

void Fail(j_common_ptr info) {
    ReturningErrorManager* manager = reinterpret_cast<ReturningErrorManager*>(info->err);
    char text[JMSG_LENGTH_MAX];
    manager->base.format_message(info, text);
    std::snprintf(manager->picture->problem, sizeof manager->picture->problem, "%s", text);
    std::longjmp(manager->returnPoint, 1);
}

// Warnings (level -1) mean damaged data the library would paper over, such as
// grey rows in place of a missing end; trace messages are ignored.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) Fail(info);
}

void SetProblem(JpegPicture* picture, const char* text) {
    std::snprintf(picture->problem, sizeof picture->problem, "%s", text);
}

} // namespace

bool DecodeJpegStream(FILE* stream, long long maxBytes, JpegPicture* picture) {
    // Everything that changes after setjmp lives behind `picture` (the
    // caller's memory) or in the volatile row table, so it is still sound
    // after the jump.
    picture->pixels = nullptr;
    picture->width = 0;
    picture->height = 0;
    picture->channels = 0;
    picture->problem[0] = 0;

    jpeg_decompress_struct info;
    ReturningErrorManager manager;
    JSAMPROW* volatile rows = nullptr;
    // A failed version check jumps back before the library has set the
    // record up; zeroed, it is safe to destroy.
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = Fail;
    manager.base.emit_message = OnMessage;
    manager.picture = picture;
    if (setjmp(manager.returnPoint)) {
        jpeg_destroy_decompress(&info);
        std::free(rows);
        std::free(picture->pixels);
        picture->pixels = nullptr;
        return false;
    }
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg_stdio_src(&info, stream);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        SetProblem(picture, "no image in the stream");
        jpeg_destroy_decompress(&info);
        return false;
    }
    long long bytes = (long long)info.image_width * info.image_height * info.num_components;
    if (info.num_components != 1 && info.num_components != 3) {
        std::snprintf(picture->problem, sizeof picture->problem, "%d components not supported",
                      info.num_components);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (bytes <= 0 || bytes > maxBytes) {
        std::snprintf(picture->problem, sizeof picture->problem, "image size %u x %u too large",
                      info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    int width = (int)info.output_width;
    int height = (int)info.output_height;
    int channels = info.output_components;
    bytes = (long long)width * height * channels;
    if (bytes <= 0 || bytes > maxBytes || (channels != 1 && channels != 3)) {
        SetProblem(picture, "unexpected output size");
        jpeg_destroy_decompress(&info);
        return false;
    }
    picture->pixels = (uint8_t*)std::malloc((size_t)bytes);
    rows = (JSAMPROW*)std::malloc(sizeof(JSAMPROW) * (size_t)height);
    if (!picture->pixels || !rows) {
        SetProblem(picture, "out of memory");
        jpeg_destroy_decompress(&info);
        std::free(rows);
        std::free(picture->pixels);
        picture->pixels = nullptr;
        return false;
    }
    for (int i = 0; i < height; ++i) rows[i] = picture->pixels + (size_t)i * width * channels;
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, rows + info.output_scanline,
                            info.output_height - info.output_scanline);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(rows);
    picture->width = width;
    picture->height = height;
    picture->channels = channels;
    return true;
}
