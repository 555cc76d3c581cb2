// Writes the small files the fuzz targets start from, by kind, into the
// folder it is given: pictures of every depth and shape the readers take,
// RAW pictures and RAW records, JPEGs, models, width tables, configuration
// files, player records, WAV and MIDI files, settings files, bindings and replays.
// Each is a few hundred bytes (a replay some 55 KB, nearly all of it its
// sea), so the fuzzers mutate them quickly.
#include "models/b3d.h"
#include "net/player_update.h"
#include "net/replay_writer.h"
#include "support/bmp_fixture.h"
#include "support/sound_files.h"

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Set once by main before the first Write, which builds every seed path from it.
std::string root;

struct BytesSink : ReplaySink {
    bool Write(const uint8_t* bytes, size_t size) override {
        data.insert(data.end(), bytes, bytes + size);
        return true;
    }
    std::vector<uint8_t> data;
};

// A short duel of `kind`: inputs that change, a pick, and in a network duel
// records and a lost and found connection.
std::vector<uint8_t> Replay(ReplayDuelKind kind, int frames) {
    ReplayHeader header;
    header.kind = kind;
    header.seed = 7;
    header.clockFrequency = 1000000;
    BytesSink sink;
    ReplayWriter writer;
    writer.Begin(header, sink);
    auto frame = std::make_unique<ReplayFrame>();
    for (int i = 0; i < frames; ++i) {
        ReplayFrame& f = *frame;
        f.updated = i % 9 != 4;
        f.step = i % 3 ? 1.0 : 2.5;
        f.clock = int64_t(i) * 12000;
        f.keysDown[3] = uint8_t(i % 4 == 0 ? 2 : 0);
        f.presses[25] = uint8_t(i % 4 == 0);
        f.buttons.pressed[0] = f.picked = i % 6 == 0;
        f.pick = {float(i), 30.0f, -4.0f};
        f.camera.yaw = float(i % 20);
        f.netCount = 0;
        if (kind == ReplayDuelKind::Host && i % 2 == 0) {
            ReplayNetEvent& e = f.net[f.netCount++];
            e.kind = ReplayNetKind::Record;
            e.record.senderId = 1;
            e.record.sequence = uint32_t(i);
            e.record.casting = i % 8 == 0;
        }
        if (kind == ReplayDuelKind::Host && i == 30)
            f.net[f.netCount++] = {ReplayPhase::AfterUpdate, ReplayNetKind::Disconnected, {}, 10.5};
        if (kind == ReplayDuelKind::Host && i == 31)
            f.net[f.netCount++] = {ReplayPhase::BeforeUpdate, ReplayNetKind::Connected, {}, 0.0};
        writer.Add(f);
    }
    writer.Finish();
    return sink.data;
}

void Write(const std::string& kind, const std::string& name, const std::vector<uint8_t>& bytes) {
    // The result is ignored on purpose of repetition: the second file of a kind finds its folder
    // already there. mkdir makes one level only, so main has to create root first.
    mkdir((root + "/" + kind).c_str(), 0755);
    WriteBytes(root + "/" + kind + "/" + name, bytes);
}

// The sum wraps at 256, so x=3, y=1, c=2 gives 120 + 13 + 180 = 313, stored as 57. It depends on
// nothing but its arguments, so a seed comes out the same on every run.
uint8_t Pattern(int x, int y, int c) {
    return uint8_t(x * 40 + y * 13 + c * 90);
}

// Bare samples with no header: the length is the only clue to the shape. Values climb by 7 and
// wrap, so the byte at index 37 is 259 - 256 = 3.
std::vector<uint8_t> Raw(int side, int channels) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < side * side * channels; ++i) bytes.push_back(uint8_t(i * 7));
    return bytes;
}

std::vector<uint8_t> Jpeg(int width, int height, int channels) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so no failure path is needed
    // below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and a size of 0, libjpeg allocates the output itself and grows it as
    // needed; the caller then owns it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = channels;
    // The colour space must be set before jpeg_set_defaults, which derives its settings from it.
    info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(width * channels));
    // jpeg_write_scanlines advances next_scanline, which ends this loop. The inner loop runs over
    // interleaved samples: with 3 channels, sample 7 is pixel 2, channel 1.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width * channels; ++x)
            row[size_t(x)] = Pattern(x / channels, int(info.next_scanline), x % channels);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last bytes and settles buffer and size, so the copy below must come
    // after it.
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release the memory destination's buffer, so it is freed here,
    // after the copy.
    std::free(buffer);
    return bytes;
}

// Only the three indices vary; the per-corner values are the same for every triangle built here.
Triangle Corner(uint32_t a, uint32_t b, uint32_t c) {
    Triangle t = {{a, b, c}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {{0, 0}, {1, 0}, {0, 1}}};
    return t;
}

// A model of a textured quad, an untextured two-sided triangle and a
// three-frame animated triangle, with `textures` embedded pictures.
std::vector<uint8_t> Model(const std::vector<EmbeddedTexture>& textures) {
    Mesh quad;
    quad.SetName("Quad");
    quad.vertexCount = 4;
    quad.vertices.reset(new float[12]{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
    quad.groupCount = 2;
    quad.groups.reset(new TriangleGroup[2]);
    // The index refers to the embedded pictures, so it may be 0 only if there is at least one; -1
    // stands for no texture.
    quad.groups[0].textureIndex = textures.empty() ? -1 : 0;
    quad.groups[0].triangleCount = 2;
    quad.groups[0].triangles.reset(new Triangle[2]{Corner(0, 1, 2), Corner(0, 2, 3)});
    quad.groups[1].triangleCount = 1;
    quad.groups[1].triangles.reset(new Triangle[1]{Corner(1, 3, 2)});
    quad.twoSided = true;
    AnimMesh wave;
    wave.SetName("CastPoint");
    wave.vertexCount = 3;
    wave.frameCount = 3;
    wave.frames.reset(new MeshFrame[3]);
    // Nine floats are three corners. Only the first corner's z changes, through 0, 1 and 2, so the
    // frames differ.
    for (int f = 0; f < 3; ++f)
        wave.frames[f].positions.reset(new float[9]{0, 0, float(f), 1, 0, 0, 0, 1, 0});
    wave.groupCount = 1;
    wave.groups.reset(new TriangleGroup[1]);
    // Index 1 needs a second picture: two pictures give 1, while none or one gives -1.
    wave.groups[0].textureIndex = textures.size() > 1 ? 1 : -1;
    wave.groups[0].triangleCount = 1;
    wave.groups[0].triangles.reset(new Triangle[1]{Corner(0, 1, 2)});

    B3DContents contents;
    contents.textures = textures;
    // The contents hold plain pointers to these locals, which therefore have to live until
    // WriteB3D returns.
    contents.meshes = {&quad};
    contents.animMeshes = {&wave};
    FILE* file = std::tmpfile();
    WriteB3D(file, contents);
    // The position after writing serves as the length, so it is taken before the rewind.
    std::vector<uint8_t> bytes(size_t(std::ftell(file)));
    std::rewind(file);
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    std::fclose(file);
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    root = argv[1];
    mkdir(root.c_str(), 0755);
    const int shapes[][3] = {{1, 1, 1}, {2, 2, 1}, {3, 2, 3},   {4, 4, 3},  {5, 3, 4},
                             {8, 8, 4}, {4, 4, 1}, {16, 16, 3}, {82, 82, 1}};
    for (const auto& s : shapes)
        Write("bmp",
              std::to_string(s[0]) + "x" + std::to_string(s[1]) + "x" + std::to_string(s[2]) +
                  ".bmp",
              EncodeBmp(s[0], s[1], s[2], Pattern));
    for (int side : {2, 4, 8, 16})
        for (int channels : {1, 3}) {
            const std::vector<uint8_t> raw = Raw(side, channels);
            const std::string name = std::to_string(side) + "x" + std::to_string(channels);
            Write("raw", name + ".raw", raw);
            // A RAW record: its size, then the picture.
            std::vector<uint8_t> record = {uint8_t(raw.size()), uint8_t(raw.size() >> 8), 0, 0};
            record.insert(record.end(), raw.begin(), raw.end());
            Write("rawrecord", name + ".rec", record);
        }
    Write("jpg", "grey8.jpg", Jpeg(8, 8, 1));
    Write("jpg", "rgb16.jpg", Jpeg(16, 16, 3));
    Write("jpg", "rgb24x8.jpg", Jpeg(24, 8, 3));
    Write("b3d", "plain.b3d", Model({}));
    Write("b3d", "bmp.b3d",
          Model({{"a.bmp", EncodeBmp(4, 4, 3, Pattern)}, {"b.bmp", EncodeBmp(2, 2, 1, Pattern)}}));
    Write("b3d", "raw.b3d", Model({{"a.raw", Raw(4, 3)}, {"b.jpg", Jpeg(8, 8, 3)}}));
    std::vector<uint8_t> widths;
    for (int g = 0; g < 256; ++g) widths.push_back(uint8_t(g % 40));
    Write("dat", "widths.dat", widths);
    Write("dat", "short.dat", std::vector<uint8_t>(widths.begin(), widths.begin() + 40));
    const std::string config = "serverip=\"192.168.100.200\"\n";
    Write("cfg", "config.cfg", std::vector<uint8_t>(config.begin(), config.end()));
    Write("cfg", "long.cfg", std::vector<uint8_t>(300, '"'));
    PlayerUpdate update;
    update.sequence = 9;
    update.position = {12, 30, -40};
    update.velocity = {0.2f, -0.1f, 0};
    update.heading = -135;
    update.health = 0.004f;
    update.walking = update.casting = update.dead = 1;
    update.castTarget = {1, 2, 3};
    update.spell = 2;
    std::vector<uint8_t> bytes(kPlayerUpdateSize);
    EncodePlayerUpdate(update, bytes.data());
    Write("update", "one.rec", bytes);
    bytes.insert(bytes.end(), bytes.begin(), bytes.end());
    Write("update", "two.rec", bytes);
    // The same record in the datagrams of a duel, each after its length:
    // an update, a debug message, the greeting, a leave, a join, an update.
    std::vector<uint8_t> datagrams;
    auto add = [&datagrams](std::vector<uint8_t> datagram) {
        datagrams.push_back(uint8_t(datagram.size()));
        datagrams.insert(datagrams.end(), datagram.begin(), datagram.end());
    };
    std::vector<uint8_t> datagram(128, 0);
    update.senderId = 1;
    EncodePlayerUpdate(update, datagram.data());
    add(datagram);
    add({13, 0, 0, 0});
    std::vector<uint8_t> greeting(128, 0);
    greeting[0] = 'b';
    add(greeting);
    add({9, 0, 0, 0});
    add({10, 0, 0, 0});
    update.sequence = 10;
    EncodePlayerUpdate(update, datagram.data());
    add(datagram);
    Write("update", "duel.dgrams", datagrams);
    // Scripts of the game client's steps (tests/fuzz/handshake_fuzz.cpp): a
    // joiner by address hears a host, is accepted, plays frames, takes a
    // record, sits through a menu and the pause, leaves and hosts again; a
    // host on the LAN takes a join, a stranger's and its own datagrams, a
    // record far ahead and one near, and falls silent.
    const uint8_t kHost = 15, kAccept = 20, kJoin = 10, kNear = 1, kFar = 17, kFrame = 4;
    Write("handshake", "joiner.steps",
          std::vector<uint8_t>{0, 0, kHost, 0, kAccept, kFrame, kFrame, 0,      kNear,  1, 0,    0,
                               0, 5, 30,    6, kFrame,  15,     7 | 32, kFrame, kFrame, 0, kJoin});
    Write("handshake", "host.steps",
          std::vector<uint8_t>{3, 3, kHost, 0, kJoin,  kFrame, 1,   kJoin, 2,  kNear, 0,
                               0, 0, 0,     0, kFar,   9,      0,   0,     0,  0,     kNear,
                               2, 0, 0,     0, kFrame, 5,      255, 5,     255});
    const std::vector<int16_t> tone = SquareTone(32, 2, 8, 9000);
    Write("wav", "stereo.wav", EncodeWav(tone, 2));
    Write("wav", "mono.wav", EncodeWav(SquareTone(32, 1, 8, 9000), 1));
    Write("wav", "short.wav", EncodeWav(tone, 2, 4096));
    Write("mid", "notes.mid", EncodeMidiNotes({60, 64, 67}, 0.25));
    const std::string kept = "# a note\nmusic_volume=3\nai_skill=0.5\nfullscreen=no\n"
                             "connection=lan\nserver_address=10.0.0.2\nresolution=800x600\n";
    Write("settings", "settings.cfg", std::vector<uint8_t>(kept.begin(), kept.end()));
    Write("replay", "single.replay", Replay(ReplayDuelKind::Single, 20));
    Write("replay", "host.replay", Replay(ReplayDuelKind::Host, 160));
    // The bindings' texts, an action a line: swapped walking keys, a clash,
    // a debug key, a pad button in a key's place.
    const std::string bindings = "Down | W | none\nUp | none | Pad X\n\n\nLeft button | Middle "
                                 "button | Pad A\nnone | none | Pad X\nQ|none|none\nPad B | none "
                                 "| none\n";
    Write("bindings", "bindings.txt", std::vector<uint8_t>(bindings.begin(), bindings.end()));
    return 0;
}
