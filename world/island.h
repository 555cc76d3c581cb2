// The duel's island loaded from the data folder: the terrain with its ground
// texture, light map and sea bed, the sea with its sky and maps, and the
// stamps spells mark the ground with. The duel's set-up and the harness's
// island views load it here.
#pragma once

class CLand;
class CSea;
class Skybox;

// Missing or unusable pictures are reported by the error box and leave their
// part out; the rest still loads. The sea reflects `sky`, which must be
// loaded already, and rests at the island's sea level.
void LoadIsland(CLand& land, CSea& sea, Skybox& sky);
