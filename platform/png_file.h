// PNG pictures for the harness's screenshots and the tools' contact sheets.
#pragma once

// RGBA samples, rows from the bottom of the picture (as glReadPixels gives them).
bool WritePng(const char* path, int width, int height, const unsigned char* rgbaBottomUp);
