// The table of the harness's modes: each mode's own file makes it, this one
// names it for --mode and --help.
#include "programs/modes/harness_modes.h"

#include "programs/modes/burning_wizard_mode.h"
#include "programs/modes/busiest_duel_mode.h"
#include "programs/modes/console_mode.h"
#include "programs/modes/island_trees_view_mode.h"
#include "programs/modes/particles_view_mode.h"
#include "programs/modes/sphere_mode.h"
#include "programs/modes/trees_view_mode.h"
#include "programs/modes/tune_mode.h"
#include "programs/modes/wizard_view_mode.h"
#include "programs/modes/world_view_mode.h"

#include <cstdio>
#include <cstring>

namespace {

// The island from the intro's first camera, the game's default camera and
// straight above.
WorldViewMode worldIntro({{0.0f, 20.0f, 0.0f}, 5.0f, 170.0f, 600.0f});
WorldViewMode worldDefault({{0.0f, 25.0f, 0.0f}, 45.0f, 45.0f, 100.0f});
WorldViewMode worldTop({{0.0f, 25.0f, 0.0f}, 90.0f, 0.0f, 500.0f});
// The camera values repeat worldIntro's, so the two modes differ only in the trailing flag; move
// one camera and the other has to follow for their pictures to stay comparable.
WorldViewMode worldFaces({{0.0f, 20.0f, 0.0f}, 5.0f, 170.0f, 600.0f, true});
ParticlesViewMode particlesView({{0.0f, 30.0f, 5.0f}, 18.0f, 15.0f, 95.0f});

struct NamedMode {
    const char* name;
    // Not owned: the address of an object above, or of one that a mode's function returns by
    // reference.
    gameMode* mode;
    const char* about;
};

// Filling the table calls the mode functions, so it happens during static initialisation, and a
// mode kept as a function's static, such as ConsoleMode's, is built by then. Look names up only
// once main has begun.
const NamedMode kModes[] = {
    {"sphere", &SphereMode(), "a lit sphere through the orbital camera"},
    {"console", &ConsoleMode(), "a few lines through the text console"},
    {"world-intro", &worldIntro, "the island, sea and sky from the intro's first camera"},
    {"world-default", &worldDefault, "the island, sea and sky from the default camera"},
    {"world-top", &worldTop, "the island, sea and sky from straight above"},
    {"world-faces", &worldFaces, "world-intro with the sky as six faces, as without cube maps"},
    {"wizard", &WizardViewMode(), "the wizard model at frame N of the harness (then blue)"},
    {"trees", &TreesViewMode(), "the island's trees and rocks with their collision spheres"},
    {"island-trees", &IslandTreesViewMode(), "the trees and rocks on the island"},
    {"particles", &particlesView, "fire, explosions, rain and a tornado over the island"},
    {"tune", &TuneMode(), "the duel's tune through the game's mixer for a minute, then the end"},
    {"duel-burning", &BurningWizardMode(), "a single-player duel whose wizard catches fire"},
    {"duel-busiest", &BusiestDuelMode(),
     "a duel with every spell in the air at once and a wizard on fire"},
};

} // namespace

// Matches the whole name, case included: "world" finds nothing, though four names start with it.
// The first match wins, so a repeated name would hide the later entry. `name` must not be null, as
// strcmp reads it.
gameMode* FindHarnessMode(const char* name) {
    for (const NamedMode& entry : kModes)
        if (std::strcmp(entry.name, name) == 0) return entry.mode;
    return nullptr;
}

void ListHarnessModes() {
    // Names are padded to 14 columns; the longest, "world-default", has 13. A longer one would
    // print whole but push its description out of line.
    for (const NamedMode& entry : kModes) std::printf("  %-14s %s\n", entry.name, entry.about);
}
