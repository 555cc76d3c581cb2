// What the fuzz targets share: the input as a file or a stream, message boxes
// counted instead of shown, the checks that turn a broken promise into a
// crash the fuzzer keeps, and the image comparisons the loaders' promises
// are stated in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CImage;

// Prints what failed and aborts, so libFuzzer saves the input as a crash.
void FuzzCheck(bool condition, const char* promise);

// Message boxes shown since the last call; they are counted, never shown.
int TakeMessageCount();
// The text of the last one.
const std::string& LastMessage();

// Writes the bytes to a file of this process's own in the temporary folder
// and returns its path; `name` tells apart the files of one input.
std::string InputFile(const uint8_t* data, size_t size, const char* name);
std::string InputFile(const std::vector<uint8_t>& bytes, const char* name);
// A read-only stream over the bytes; the caller closes it.
FILE* InputStream(const uint8_t* data, size_t size);

// Picture loads are made over a small guard picture, so that a refused load
// can be seen to leave the image as it was.
void FillGuardImage(CImage& image);
// After a load over the guard: an accepted picture shows no message and is a
// whole image; a refused one shows one message and leaves the guard whole.
void CheckPictureLoad(bool loaded, const CImage& image);
// An image that claims to be loaded holds what its fields say: 1, 3 or 4
// channels, the matching GL format and size bytes, all of them readable.
void CheckLoadedImage(const CImage& image, const char* what);
// A RAW picture of `bytes` bytes is the largest square of its pixels, three
// channels when the bytes divide by 3, and a power of two on a side.
void CheckRawShape(const CImage& image, long long bytes);

// A fresh texture table and stand-in context, as when the renderer starts
// again; once per input.
void StartFuzzContext();
// Every GL state push has been popped and no glBegin is open.
void EndFuzzContext();
