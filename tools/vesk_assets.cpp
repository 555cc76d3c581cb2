// The asset generator: writes the game's whole data tree, the same bytes on
// every run, and on request a contact sheet of every picture it made.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Step {
    const char* name;
    bool (*write)(const std::string& dataDir);
};

// In the order they run; later steps may read what earlier ones wrote.
// clang-format off
const Step kSteps[] = {
    {"island", WriteIsland},
    {"sky", WriteSky},
    {"stamps", WriteStamps},
    {"hud", WriteHudPictures},
    {"font", WriteFont},
    {"intro", WriteIntroPictures},
    {"wizard", WriteWizardModel},
    {"trees", WriteTreesModel},
    {"sounds", WriteSoundEffects},
    {"music", WriteTune},
    {"icon", WriteDesktopIcon},
};
// clang-format on

void Usage() {
    std::printf("Usage: vesk-assets DATA_DIR [--contact-sheet FILE.png] [--only STEP]\n\n"
                "Writes the game's data files under DATA_DIR.\n"
                "  --contact-sheet FILE.png  also write a PNG showing every picture made\n"
                "  --only STEP               run one step only; the steps are:\n");
    for (const Step& step : kSteps) std::printf("                            %s\n", step.name);
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir, sheet, only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
            sheet = argv[++i];
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            Usage();
            return 0;
        } else if (argv[i][0] != '-' && dataDir.empty()) {
            dataDir = argv[i];
        } else {
            Usage();
            return 2;
        }
    }
    if (dataDir.empty()) {
        Usage();
        return 2;
    }
    bool ran = false;
    for (const Step& step : kSteps) {
        if (!only.empty() && only != step.name) continue;
        ran = true;
        if (!step.write(dataDir)) {
            std::fprintf(stderr, "vesk-assets: step \"%s\" failed\n", step.name);
            return 1;
        }
    }
    if (!ran) {
        std::fprintf(stderr, "vesk-assets: no step named \"%s\"\n", only.c_str());
        return 2;
    }
    if (!sheet.empty() && !WriteContactSheet(sheet)) return 1;
    return 0;
}
