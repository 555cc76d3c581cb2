// Images: the loaders on small fixture files written here, the damaged files
// they must refuse, and the channel conversions and compositing.
#include "media/image.h"

#include "platform/gl.h"
#include "platform/message_box.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the bytes to a scratch file and returns its path. An empty vector still creates a file of
// length zero, which the empty-file cases need. Reusing a name replaces the earlier contents, so
// load a fixture before writing the next one under its name.
std::string WriteFixture(const std::string& name, const Bytes& bytes) {
    std::string path = ScratchPath(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

// Stores the low count bytes of value, lowest first, over bytes that already exist; at + count
// must not exceed the size, as operator[] does not check. For example 1078 (0x436) in four bytes
// becomes 36 04 00 00.
void PutLe(Bytes& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A bottom-up uncompressed BMP whose file bytes for pixel i (counted along
// the file's rows, padding left out) are sample(i * channels + c).
struct BmpFixture {
    int width = 2;
    int height = 2;
    int bits = 24;
    std::function<uint8_t(int)> sample = [](int i) { return uint8_t(i + 1); };

    // Lays out a 54-byte header, the palette for 8-bit files, then the rows. PutLe can only
    // overwrite, so header and palette are sized up front, the rows are appended, and the file
    // size is filled in last.
    Bytes Build() const {
        int channels = bits / 8;
        // Rows are filled up to a multiple of four bytes. Width 3 at 24 bits has 9 bytes, so 4 - 1
        // = 3 are added; the outer % 4 turns the 4 that an already full row would get into 0.
        int padding = (4 - (channels * width) % 4) % 4;
        size_t palette = bits == 8 ? 1024 : 0;
        Bytes bytes(54 + palette, 0);
        bytes[0] = 'B';
        bytes[1] = 'M';
        PutLe(bytes, 10, uint32_t(54 + palette), 4);
        PutLe(bytes, 14, 40, 4);
        PutLe(bytes, 18, uint32_t(width), 4);
        PutLe(bytes, 22, uint32_t(height), 4);
        PutLe(bytes, 26, 1, 2);
        PutLe(bytes, 28, uint32_t(bits), 2);
        // A loader that took byte 54 as the first pixel of an 8-bit file would read 0xEE and fail
        // the comparison.
        for (size_t i = 54; i < bytes.size(); ++i) bytes[i] = 0xEE; // the palette
        int n = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width * channels; ++x) bytes.push_back(sample(n++));
            // Padding does not advance n, so the samples number on without a gap from row to row,
            // and a loader that kept padding would return 0xAB among them.
            for (int p = 0; p < padding; ++p) bytes.push_back(0xAB);
        }
        PutLe(bytes, 2, uint32_t(bytes.size()), 4);
        return bytes;
    }
};

// 7 and 256 share no factor, so the values repeat after 256 bytes and not sooner, and swapped rows
// or channels in a small picture show up. Byte 37 is 259 - 256 = 3.
Bytes RawBytes(size_t length) {
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(i * 7);
    return bytes;
}

// A baseline JPEG made by libjpeg's compressor: the colour in its top 16
// rows (whole blocks even with subsampled chroma), black below.
Bytes JpegBytes(int width, int height, int components, const uint8_t colour[3],
                J_COLOR_SPACE space) {
    std::string path = ScratchPath("made.jpg");
    FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on in_color_space, so that is set first; the quality comes afterwards
    // because this call would reset it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row(size_t(width * components));
    // One row serves for the whole coloured band. The fourth component of CMYK takes colour[0]
    // again through c % 3.
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < components; ++c) row[size_t(x * components + c)] = colour[c % 3];
    // CMYK counts ink, so black is full ink there and zero in the other colour spaces.
    Bytes black(row.size(), space == JCS_CMYK ? 255 : 0);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {info.next_scanline < 16 ? row.data() : black.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Has to come before the close, as it writes what is still buffered and the end marker. The
    // close in turn must come before the file is reopened, or its tail could be missing.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    file = std::fopen(path.c_str(), "rb");
    Bytes bytes;
    // An int keeps the byte 0xFF apart from EOF; JPEG markers start with 0xFF, so this matters
    // from the first byte.
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(file);
    return bytes;
}

// Three levels far apart, so exchanged channels miss by much more than the tolerance of 6 in the
// JPEG test. Grey pictures take the first, 240.
const uint8_t kOrange[3] = {240, 120, 20};

// Puts the error boxes in log-only mode before a test body runs, so that a refused file leaves its
// text on stderr for Messages to capture.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { SetMessageBoxesLogOnly(true); }

    // Runs the call with the error box's log captured.
    template <typename Call> std::string Messages(Call call) {
        ::testing::internal::CaptureStderr();
        // GoogleTest allows one stderr capture at a time, so calls to Messages must not nest. The
        // callable's result is dropped here; callers check it inside the lambda or store it in a
        // captured variable.
        call();
        return ::testing::internal::GetCapturedStderr();
    }
};

} // namespace

TEST_F(ImageTest, PowerOfTwoMeansTwoUpTo65536) {
    struct Case {
        unsigned number;
        bool expected;
    };
    // 1, 131072 and 0x80000000 have a single bit set and are refused all the same, because the
    // accepted range runs from 2 to 65536. 384 is 256 + 128, two bits.
    const Case cases[] = {{0, false},     {1, false},      {2, true},           {3, false},
                          {4, true},      {256, true},     {384, false},        {65536, true},
                          {65537, false}, {131072, false}, {0x80000000u, false}};
    for (const Case& c : cases) EXPECT_EQ(CImage::IsPowerOfTwo(c.number), c.expected) << c.number;
}

TEST_F(ImageTest, RawSizeGivesSideAndChannels) {
    struct Case {
        size_t length;
        bool loads;
        int side, channels, format;
    };
    // A RAW file has no header, so its length decides everything: 196608 / 3 = 65536 = 256 * 256
    // gives three channels, while 65536 does not divide by 3 and is read as one channel of side
    // 256. Length 3 would be a single RGB pixel, but a side of 1 is refused.
    const Case cases[] = {{196608, true, 256, 3, GL_RGB},
                          {65536, true, 256, 1, GL_ALPHA},
                          {12, true, 2, 3, GL_RGB},
                          {1000, false, 0, 0, 0},
                          {0, false, 0, 0, 0},
                          {3, false, 0, 0, 0}};
    for (const Case& c : cases) {
        std::string path = WriteFixture("image.raw", RawBytes(c.length));
        CImage image;
        std::string log = Messages([&] { EXPECT_EQ(image.LoadRAW(path.c_str()), c.loads); });
        if (!c.loads) {
            // The message counts pixels when the length divides by 3, so 3 bytes are reported as
            // 1, while 1000 stays 1000.
            EXPECT_NE(log.find("RAW image size is incorrect " +
                               std::to_string(c.length % 3 == 0 ? c.length / 3 : c.length)),
                      std::string::npos)
                << log;
            EXPECT_EQ(image.GetData(), nullptr);
            continue;
        }
        EXPECT_EQ(image.GetWidth(), c.side) << c.length;
        EXPECT_EQ(image.GetHeight(), c.side);
        EXPECT_EQ(image.GetChannels(), c.channels);
        EXPECT_EQ(image.GetFormat(), c.format);
        EXPECT_EQ(image.GetSize(), int(c.length));
    }
}

TEST_F(ImageTest, RawFirstFileRowBecomesTheTopRow) {
    // 2 x 2 RGB: file row 0 is bytes 0..5, row 1 bytes 6..11.
    std::string path = WriteFixture("rows.raw", RawBytes(12));
    CImage image;
    ASSERT_TRUE(image.LoadRAW(path.c_str()));
    const uint8_t* data = image.GetData();
    // The stored picture starts with its bottom row, so file row 0 moves to offset 6: data[6] is 0
    // and data[0] is 6 * 7 = 42.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(data[6 + i], uint8_t(i * 7)) << i;   // top row
        EXPECT_EQ(data[i], uint8_t((6 + i) * 7)) << i; // bottom row
    }
}

TEST_F(ImageTest, BmpReversesEachPixelsBytes) {
    struct Case {
        int bits;
        Bytes filePixel;
        Bytes loaded;
        int format;
    };
    // The whole pixel is reversed, not just the colours: at 32 bits the file's fourth byte, 40,
    // comes first in memory although the format is GL_RGBA.
    const Case cases[] = {{24, {10, 20, 30}, {30, 20, 10}, GL_RGB},
                          {32, {10, 20, 30, 40}, {40, 30, 20, 10}, GL_RGBA},
                          {8, {77}, {77}, GL_ALPHA}};
    for (const Case& c : cases) {
        BmpFixture bmp;
        bmp.width = 1;
        bmp.height = 1;
        bmp.bits = c.bits;
        Bytes pixel = c.filePixel;
        bmp.sample = [pixel](int i) { return pixel[size_t(i)]; };
        std::string path = WriteFixture("pixel.bmp", bmp.Build());
        CImage image;
        ASSERT_TRUE(image.LoadBMP(path.c_str())) << c.bits;
        ASSERT_EQ(image.GetChannels(), int(c.loaded.size()));
        EXPECT_EQ(image.GetFormat(), c.format);
        EXPECT_EQ(Bytes(image.GetData(), image.GetData() + image.GetSize()), c.loaded) << c.bits;
    }
}

TEST_F(ImageTest, BmpRowsSkipTheirPaddingAndStayBottomUp) {
    // Width 3 at 24 bits pads each row with 3 bytes, width 4 with none, and
    // an 8-bit width 3 with 1; the palette of 8-bit files is skipped.
    struct Case {
        int width, bits;
    };
    const Case cases[] = {{3, 24}, {4, 24}, {3, 8}, {5, 32}};
    for (const Case& c : cases) {
        BmpFixture bmp;
        bmp.width = c.width;
        bmp.height = 3;
        bmp.bits = c.bits;
        // A sample's value is its place among the file's pixel bytes. The largest picture here has
        // 60 of them, so no value occurs twice.
        bmp.sample = [](int i) { return uint8_t(i); };
        std::string path = WriteFixture("rows.bmp", bmp.Build());
        CImage image;
        ASSERT_TRUE(image.LoadBMP(path.c_str())) << c.width;
        int channels = c.bits / 8;
        ASSERT_EQ(image.GetSize(), c.width * 3 * channels);
        for (int i = 0; i < image.GetSize(); ++i) {
            int pixel = i / channels, channel = i % channels;
            // Reverses the channel inside its pixel but leaves pixels and rows in file order. With
            // three channels, stored byte 3 is pixel 1, channel 0, and expects file byte 3 + 3 - 1
            // - 0 = 5.
            EXPECT_EQ(image.GetData()[i], uint8_t(pixel * channels + channels - 1 - channel))
                << "width " << c.width << " bits " << c.bits << " byte " << i;
        }
    }
}

TEST_F(ImageTest, EmbeddedBmpStartsAtTheStreamPositionAndStopsAfterIt) {
    BmpFixture bmp;
    bmp.width = 3; // padded rows
    Bytes bmpBytes = bmp.Build();
    // Foreign bytes surround the picture. It is 54 + 2 * 12 = 78 bytes long, so it covers bytes 17
    // to 94 and 0x99 lies at 95. Its pixel offset of 54 has to be counted from byte 17, not from
    // the start of the file.
    Bytes file(17, 0x55);
    for (uint8_t byte : bmpBytes) file.push_back(byte);
    file.push_back(0x99);
    std::string path = WriteFixture("model.bin", file);
    FILE* stream = std::fopen(path.c_str(), "rb");
    std::fseek(stream, 17, SEEK_SET);
    CImage image;
    EXPECT_TRUE(image.loadBMPEmbedded(stream));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetData()[0], 3); // the file's first pixel 1, 2, 3 reversed
    // Holds only if the last row's padding was consumed as well.
    EXPECT_EQ(std::fgetc(stream), 0x99);
    std::fclose(stream);
}

TEST_F(ImageTest, JpegKeepsItsOwnWidthHeightAndRowOrder) {
    struct Case {
        int width, height, components;
        J_COLOR_SPACE space;
    };
    const Case cases[] = {{40, 32, 3, JCS_RGB}, {8, 24, 1, JCS_GRAYSCALE}};
    for (const Case& c : cases) {
        std::string path = WriteFixture(
            "picture.jpg", JpegBytes(c.width, c.height, c.components, kOrange, c.space));
        CImage image;
        ASSERT_TRUE(image.LoadJPG(path.c_str())) << c.width;
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetChannels(), c.components);
        EXPECT_EQ(image.GetFormat(), c.components == 3 ? GL_RGB : GL_ALPHA);
        // Row 0 is the file's first (top) row: no flip as for BMP and RAW.
        for (int i = 0; i < image.GetSize(); ++i) {
            int row = i / (c.width * c.components);
            // The colour stops at row 16. At height 24 this leaves rows 0 to 7 and 20 to 23 to
            // compare, at height 32 rows 0 to 7 and 28 to 31.
            if (row >= 8 && row < c.height - 4) continue; // smoothed across the edge
            ASSERT_NEAR(image.GetData()[i], row < 16 ? kOrange[i % c.components] : 0, 6)
                << "row " << row << " byte " << i;
        }
    }
}

// Every damaged or unsupported file gives one error box and false, and the
// image keeps what it held before the call.
TEST_F(ImageTest, BadFilesAreRefusedAndLeaveTheImageAsItWas) {
    Bytes goodBmp = BmpFixture().Build();
    Bytes goodJpeg = JpegBytes(16, 16, 3, kOrange, JCS_RGB);
    // Taking the bytes by value leaves the good file intact and lets calls nest, as when both
    // width and height are patched.
    auto patched = [](Bytes bytes, size_t at, uint32_t value, int count) {
        PutLe(bytes, at, value, count);
        return bytes;
    };
    auto cut = [](Bytes bytes, size_t length) {
        bytes.resize(length);
        return bytes;
    };
    // The picture's size in a JPEG's start-of-frame, big-endian.
    auto jpegSized = [](Bytes bytes, uint16_t width, uint16_t height) {
        // FF C0 is the baseline start-of-frame marker. Two length bytes and one precision byte
        // follow, so the height starts at offset 5 and the width at 7. Testing i + 8 against the
        // size, rather than i against size - 8, avoids unsigned wraparound on very short input.
        for (size_t i = 0; i + 8 < bytes.size(); ++i) {
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
                bytes[i + 5] = uint8_t(height >> 8);
                bytes[i + 6] = uint8_t(height);
                bytes[i + 7] = uint8_t(width >> 8);
                bytes[i + 8] = uint8_t(width);
                break;
            }
        }
        return bytes;
    };
    // Garbles the second half but keeps the last two bytes, the end-of-image marker, so the
    // failure cannot be put down to a file that merely stops early.
    Bytes jpegJunk = goodJpeg;
    for (size_t i = jpegJunk.size() / 2; i < jpegJunk.size() - 2; ++i)
        jpegJunk[i] = uint8_t(i * 37);

    struct Case {
        const char* what;
        int loader; // 0 RAW, 1 BMP, 2 JPEG
        Bytes bytes;
        const char* message;
    };
    // goodBmp is 54 + 2 * 8 = 70 bytes. Cutting 3 removes the last row's two padding bytes and one
    // sample. Offset 0xFFFFFFF0 plus 16 bytes of rows is 0 in 32 bits, so a range check done in
    // that width would accept it. The byte counts for 100000 x 100000 and 2147483647 x 3 overflow
    // an int in the same way.
    const Case cases[] = {
        {"bmp shorter than its header", 1, cut(goodBmp, 30), "File ends early"},
        {"bmp rows cut short", 1, cut(goodBmp, goodBmp.size() - 3), "outside the file"},
        {"bmp not BM", 1, patched(goodBmp, 0, 'X', 1), "File is not BMP format"},
        {"bmp width 0", 1, patched(goodBmp, 18, 0, 4), "Image size 0 x 2"},
        {"bmp height 0", 1, patched(goodBmp, 22, 0, 4), "Image size 2 x 0"},
        {"bmp negative width", 1, patched(goodBmp, 18, uint32_t(-2), 4), "Image size -2 x 2"},
        {"bmp top-down", 1, patched(goodBmp, 22, uint32_t(-2), 4), "Top-down BMP"},
        {"bmp huge", 1, patched(patched(goodBmp, 18, 100000, 4), 22, 100000, 4),
         "Image size 100000 x 100000"},
        {"bmp over the int range", 1, patched(patched(goodBmp, 18, 0x7FFFFFFF, 4), 22, 3, 4),
         "Image size 2147483647 x 3"},
        {"bmp 16 bits", 1, patched(goodBmp, 28, 16, 2), "16 bits per pixel"},
        {"bmp 0 bits", 1, patched(goodBmp, 28, 0, 2), "0 bits per pixel"},
        {"bmp offset past the end", 1, patched(goodBmp, 10, 5000, 4), "outside the file"},
        {"bmp offset wraps", 1, patched(goodBmp, 10, 0xFFFFFFF0u, 4), "outside the file"},
        {"bmp empty", 1, {}, "File ends early"},
        {"raw empty", 0, {}, "RAW image size is incorrect 0"},
        {"raw 1000", 0, RawBytes(1000), "RAW image size is incorrect 1000"},
        {"jpeg empty", 2, {}, "Jpg file cannot be read"},
        {"jpeg not a jpeg", 2, goodBmp, "Jpg file cannot be read"},
        {"jpeg header only", 2, cut(goodJpeg, 40), "Premature end of JPEG file"},
        {"jpeg ends early", 2, cut(goodJpeg, goodJpeg.size() / 2 + 40),
         "Premature end of JPEG file"},
        {"jpeg garbled data", 2, jpegJunk, "Jpg file cannot be read"},
        {"jpeg huge", 2, jpegSized(goodJpeg, 60000, 60000), "too large"},
        {"jpeg cmyk", 2, JpegBytes(8, 8, 4, kOrange, JCS_CMYK), "4 components"},
    };
    for (const Case& c : cases) {
        std::string path = WriteFixture("bad.file", c.bytes);
        CImage image;
        // Gives the image known contents, 2 x 2 RGB. A loader that cleared or resized the image
        // before it had checked the file would fail the comparisons below.
        ASSERT_TRUE(image.LoadRAW(WriteFixture("before.raw", RawBytes(12)).c_str()));
        Bytes before(image.GetData(), image.GetData() + image.GetSize());
        // Starts as true, so a case whose loader number matched no branch would fail.
        bool loaded = true;
        std::string log = Messages([&] {
            if (c.loader == 0) loaded = image.LoadRAW(path.c_str());
            if (c.loader == 1) loaded = image.LoadBMP(path.c_str());
            if (c.loader == 2) loaded = image.LoadJPG(path.c_str());
        });
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ": " << log;
        // One newline in the log stands for one report, so a loader that complained twice about
        // the same file fails here.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << ": " << log;
        ASSERT_EQ(image.GetSize(), 12) << c.what;
        EXPECT_EQ(image.GetWidth(), 2) << c.what;
        EXPECT_EQ(image.GetChannels(), 3) << c.what;
        EXPECT_EQ(Bytes(image.GetData(), image.GetData() + 12), before) << c.what;
    }
}

// The path must appear in the message as it was passed, backslashes included. The three calls
// share one capture.
TEST_F(ImageTest, MissingFilesNameTheFile) {
    CImage image;
    std::string log = Messages([&] {
        EXPECT_FALSE(image.LoadRAW("textures\\none.raw"));
        EXPECT_FALSE(image.LoadBMP("textures\\none.bmp"));
        EXPECT_FALSE(image.LoadJPG("textures\\none.jpg"));
    });
    EXPECT_NE(log.find("Image::LoadRAW() Error  textures\\none.raw not found"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Image::LoadBMP() Error  textures\\none.bmp not found"), std::string::npos);
    EXPECT_NE(log.find("Jpg file not found : textures\\none.jpg"), std::string::npos);
}

TEST_F(ImageTest, CopiesAreDeepAndKeepTheFormat) {
    CImage image;
    ASSERT_TRUE(image.Allocate(2, 2, 3));
    std::memset(image.GetData(), 9, 12);
    image.UpdateFormat();
    CImage copy(image);
    CImage assigned;
    assigned = image;
    // Changed after both copies were made: if either shared the buffer, it would now read 1 in
    // place of 9.
    image.GetData()[0] = 1;
    for (const CImage* other : {&copy, &assigned}) {
        ASSERT_NE(other->GetData(), image.GetData());
        EXPECT_EQ(other->GetData()[0], 9);
        EXPECT_EQ(other->GetFormat(), GL_RGB);
        EXPECT_EQ(other->GetSize(), 12);
    }
    CImage& same = assigned; // self-assignment, which must keep the samples
    assigned = same;
    EXPECT_EQ(assigned.GetData()[0], 9);
}

TEST_F(ImageTest, AllocateRefusesSizesItCannotHold) {
    CImage image;
    // Sides and channels must be positive, and 5 channels are too many. 30000 * 30000 * 4 is 3.6
    // billion, more than an int can hold, so the product has to be checked without overflowing.
    const int sizes[][3] = {{0, 4, 3}, {4, -1, 3}, {4, 4, 0}, {4, 4, 5}, {30000, 30000, 4}};
    for (const auto& s : sizes) {
        EXPECT_FALSE(image.Allocate(s[0], s[1], s[2])) << s[0] << " " << s[1] << " " << s[2];
        EXPECT_EQ(image.GetData(), nullptr);
        EXPECT_EQ(image.GetSize(), 0);
    }
    EXPECT_TRUE(image.Allocate(3, 5, 4));
    EXPECT_EQ(image.GetSize(), 60);
}

TEST_F(ImageTest, ExpandChannelsCopiesTheGreyLevel) {
    struct Case {
        int fromChannels, to;
        bool expands;
        const char* message;
    };
    const Case cases[] = {{1, 4, true, nullptr},
                          {1, 3, true, nullptr},
                          {1, 2, false, "Number of destination channels must be 3 or 4"},
                          {3, 4, false, "Can't duplicate a multi-channel image"}};
    for (const Case& c : cases) {
        CImage image;
        ASSERT_TRUE(image.Allocate(2, 1, c.fromChannels));
        for (int i = 0; i < image.GetSize(); ++i) image.GetData()[i] = uint8_t(50 + i);
        image.UpdateFormat();
        std::string log = Messages([&] { EXPECT_EQ(image.ExpandChannels(c.to), c.expands); });
        if (!c.expands) {
            EXPECT_NE(log.find(c.message), std::string::npos) << log;
            EXPECT_EQ(image.GetChannels(), c.fromChannels);
            continue;
        }
        EXPECT_EQ(image.GetChannels(), c.to);
        EXPECT_EQ(image.GetFormat(), c.to == 4 ? GL_RGBA : GL_RGB);
        ASSERT_EQ(image.GetSize(), 2 * c.to);
        // All channels of a pixel take its grey level, alpha included: with four channels, bytes 0
        // to 3 are 50 and bytes 4 to 7 are 51.
        for (int i = 0; i < image.GetSize(); ++i) EXPECT_EQ(image.GetData()[i], 50 + i / c.to);
    }
}

TEST_F(ImageTest, MergeAlphaAndRgbaToArgb) {
    CImage colour, alpha;
    ASSERT_TRUE(colour.Allocate(2, 1, 3));
    ASSERT_TRUE(alpha.Allocate(2, 1, 1));
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    std::memcpy(colour.GetData(), rgb, 6);
    alpha.GetData()[0] = 100;
    alpha.GetData()[1] = 200;
    // MergeAlpha widens three channels to four and leaves the format up to date; RgbaToArgb then
    // moves alpha to the front of each pixel, so 1, 2, 3, 100 becomes 100, 1, 2, 3.
    ASSERT_TRUE(colour.MergeAlpha(alpha));
    EXPECT_EQ(colour.GetFormat(), GL_RGBA);
    EXPECT_EQ(Bytes(colour.GetData(), colour.GetData() + 8), (Bytes{1, 2, 3, 100, 4, 5, 6, 200}));
    ASSERT_TRUE(colour.RgbaToArgb());
    EXPECT_EQ(Bytes(colour.GetData(), colour.GetData() + 8), (Bytes{100, 1, 2, 3, 200, 4, 5, 6}));

    CImage three;
    ASSERT_TRUE(three.Allocate(2, 1, 3));
    EXPECT_FALSE(three.RgbaToArgb());
    CImage smallAlpha;
    ASSERT_TRUE(smallAlpha.Allocate(1, 1, 1));
    // Each call trips a different check: too few alpha pixels, a partner with three channels, and
    // a target with one.
    std::string log = Messages([&] {
        EXPECT_FALSE(three.MergeAlpha(smallAlpha));
        EXPECT_FALSE(three.MergeAlpha(three));
        EXPECT_FALSE(alpha.MergeAlpha(alpha));
    });
    EXPECT_NE(log.find("Alpha image has 1 pixels, original image 2"), std::string::npos) << log;
    EXPECT_NE(log.find("Number of channels in alpha image should be 1. Currently 3"),
              std::string::npos);
    EXPECT_NE(log.find("Number of channels in original image should be 3.  Currently 1"),
              std::string::npos);
    EXPECT_EQ(three.GetChannels(), 3);
}

TEST_F(ImageTest, ScalingTruncatesAndSaturates) {
    struct Case {
        uint8_t in;
        float factor;
        uint8_t out;
    };
    // 99 * 0.5 = 49.5 drops its fraction, 200 * 1.5 = 300 stops at 255 and 10 * -2 = -20 stops at
    // 0. A bare cast of such out-of-range floats to uint8_t would be undefined.
    const Case cases[] = {{200, 1.5f, 255}, {100, 1.5f, 150}, {99, 0.5f, 49},
                          {10, -2.0f, 0},   {255, 1.0f, 255}, {7, 0.0f, 0}};
    for (const Case& c : cases) {
        CImage image;
        ASSERT_TRUE(image.Allocate(1, 1, 1));
        image.GetData()[0] = c.in;
        image.ScaleBytes(c.factor);
        EXPECT_EQ(image.GetData()[0], c.out) << int(c.in) << " * " << c.factor;
    }
    CImage image;
    ASSERT_TRUE(image.Allocate(2, 1, 3));
    std::memset(image.GetData(), 100, 6);
    image.ScaleChannels(0x5, 2.0f); // first and third channel
    EXPECT_EQ(Bytes(image.GetData(), image.GetData() + 6), (Bytes{200, 100, 200, 200, 100, 200}));
    image.ClearLowBits();
    // An odd value is needed to see the effect: 101 loses its lowest bit and becomes 100.
    image.GetData()[1] = 101;
    image.ClearLowBits();
    EXPECT_EQ(image.GetData()[1], 100);
}

TEST_F(ImageTest, AddSaturatedAddsAtSevenBits) {
    // Four pixels wide (three whole words) plus two that are not a whole group.
    struct Case {
        uint8_t destination, source, sum;
    };
    // Sums stop at 254, not 255: in seven bits 100 and 200 are 50 and 100, their sum of 150 is
    // capped at 127, and doubling gives 254. The inputs are even, so halving them loses nothing.
    const Case cases[] = {
        {100, 200, 254}, {20, 10, 30}, {0, 0, 0}, {254, 254, 254}, {128, 126, 254}};
    for (int width : {4, 6}) {
        for (const Case& c : cases) {
            CImage destination, source;
            ASSERT_TRUE(destination.Allocate(8, 2, 3));
            ASSERT_TRUE(source.Allocate(width, 1, 3));
            std::memset(destination.GetData(), c.destination, size_t(destination.GetSize()));
            std::memset(source.GetData(), c.source, size_t(source.GetSize()));
            ASSERT_TRUE(destination.AddSaturated(0, 1, source));
            const uint8_t* data = destination.GetData();
            for (int i = 0; i < destination.GetSize(); ++i) {
                // A destination row is 24 bytes, so y = 1 starts at byte 24. Width 4 ends at byte
                // 35 and width 6 at byte 41; the bytes beyond must keep their value.
                bool inside = i >= 24 && i < 24 + width * 3;
                EXPECT_EQ(data[i], inside ? c.sum : c.destination)
                    << int(c.destination) << " + " << int(c.source) << " width " << width
                    << " byte " << i;
            }
        }
    }
}

TEST_F(ImageTest, CopyRectMovesWholeGroupsOfFourPixels) {
    CImage destination, source;
    ASSERT_TRUE(destination.Allocate(8, 3, 3));
    ASSERT_TRUE(source.Allocate(8, 3, 3));
    std::memset(destination.GetData(), 0, 72);
    for (int i = 0; i < 72; ++i) source.GetData()[i] = uint8_t(i + 1);
    ASSERT_TRUE(destination.CopyRect(source, 4, 1, 4, 2)); // rows 1 and 2
    for (int i = 0; i < 72; ++i) {
        int pixel = i / 3, x = pixel % 8, y = pixel / 8;
        bool inside = x >= 4 && y >= 1;
        // The rectangle has the same place in both images, so byte i is compared with source byte
        // i, which holds i + 1.
        EXPECT_EQ(destination.GetData()[i], inside ? i + 1 : 0) << i;
    }
    // Three pixels round down to zero groups; the call succeeds, yet byte 0 stays 0 although the
    // source has 1 there.
    ASSERT_TRUE(destination.CopyRect(source, 0, 0, 3, 1)); // no whole group
    EXPECT_EQ(destination.GetData()[0], 0);
}

TEST_F(ImageTest, BlendArgbMixesByAlpha) {
    CImage destination, source;
    ASSERT_TRUE(destination.Allocate(3, 2, 3));
    ASSERT_TRUE(source.Allocate(2, 1, 4));
    std::memset(destination.GetData(), 100, 18);
    const uint8_t argb[] = {255, 200, 0, 10, 0, 200, 0, 10};
    std::memcpy(source.GetData(), argb, 8);
    ASSERT_TRUE(destination.BlendArgb(1, 1, source));
    // A channel becomes (source * alpha + destination * (255 - alpha)) >> 8. Shifting by 8 instead
    // of dividing by 255 costs a little even at the extremes: 200 at alpha 255 becomes 199, and
    // 100 under alpha 0 becomes 99. Position (1, 1) starts at byte 9 + 3 = 12, so the first twelve
    // bytes stay 100.
    const Bytes expected = {100,
                            100,
                            100,
                            100,
                            100,
                            100,
                            100,
                            100,
                            100,
                            100,
                            100,
                            100,
                            (200 * 255) >> 8,
                            0,
                            (10 * 255) >> 8,
                            (100 * 255) >> 8,
                            (100 * 255) >> 8,
                            (100 * 255) >> 8};
    EXPECT_EQ(Bytes(destination.GetData(), destination.GetData() + 18), expected);
}

// A partner that does not fit is refused before any byte is read or written.
TEST_F(ImageTest, CompositingRefusesPartnersThatDoNotFit) {
    CImage destination, rgb4x2, rgb8x4, argb2x2, grey8x4;
    ASSERT_TRUE(destination.Allocate(8, 4, 3));
    ASSERT_TRUE(rgb4x2.Allocate(4, 2, 3));
    ASSERT_TRUE(rgb8x4.Allocate(8, 4, 3));
    ASSERT_TRUE(argb2x2.Allocate(2, 2, 4));
    ASSERT_TRUE(grey8x4.Allocate(8, 4, 1));
    CImage smallRgb;
    ASSERT_TRUE(smallRgb.Allocate(8, 2, 3));
    std::memset(destination.GetData(), 5, 96);
    struct Case {
        const char* what;
        std::function<bool()> call;
    };
    // 5 + 4 is past the width of 8, and 3 + 2 past the height of 4. CopyRect also needs a source
    // as wide as the destination. x = 0x7FFFFFFF plus 2 overflows an int, so a plain sum compared
    // with the width could wrap to a negative number and pass.
    const Case cases[] = {
        {"add past the right", [&] { return destination.AddSaturated(5, 0, rgb4x2); }},
        {"add past the top", [&] { return destination.AddSaturated(0, 3, rgb4x2); }},
        {"add at negative x", [&] { return destination.AddSaturated(-4, 0, rgb4x2); }},
        {"add a grey source", [&] { return destination.AddSaturated(0, 0, grey8x4); }},
        {"add into grey", [&] { return grey8x4.AddSaturated(0, 0, rgb4x2); }},
        {"copy from a shorter source", [&] { return destination.CopyRect(smallRgb, 0, 0, 8, 4); }},
        {"copy from another width", [&] { return destination.CopyRect(rgb4x2, 0, 0, 4, 2); }},
        {"copy past the right", [&] { return destination.CopyRect(rgb8x4, 4, 0, 8, 1); }},
        {"copy negative height", [&] { return destination.CopyRect(rgb8x4, 0, 2, 4, -1); }},
        {"blend past the top", [&] { return destination.BlendArgb(0, 3, argb2x2); }},
        {"blend an rgb source", [&] { return destination.BlendArgb(0, 0, rgb4x2); }},
        {"blend at a huge x", [&] { return destination.BlendArgb(0x7FFFFFFF, 0, argb2x2); }},
    };
    for (const Case& c : cases) {
        bool done = true;
        std::string log = Messages([&] { done = c.call(); });
        EXPECT_FALSE(done) << c.what;
        EXPECT_NE(log.find("does not fit"), std::string::npos) << c.what << ": " << log;
    }
    // Checked once after all cases, so a stray write by an earlier refused call is still seen.
    for (int i = 0; i < 96; ++i) ASSERT_EQ(destination.GetData()[i], 5) << i;
}
