/*
 * Fills the land and the sea from bitmaps, with the height map as the gate: the other terrain and
 * sea pictures are read only once it has loaded. The sky decides what the sea reflects, either the
 * sky's own cube map or a separate dome bitmap. The light and quicksand stamps are loaded in
 * either case.
 */
#include "world/island.h"

#include "media/image.h"
#include "platform/error_box.h"
#include "world/island_layout.h"
#include "world/land.h"
#include "world/sea.h"
#include "world/skybox.h"

namespace {
const char* const kHeightMap = "textures\\islandheightmap.bmp";
}

void LoadIsland(CLand& land, CSea& sea, Skybox& sky) {
    CImage heights;
    if (heights.LoadBMP(kHeightMap)) {
        if (!land.heightmap.BuildFromImage(heights))
            ErrorBox("failed to load hm: %s is no height map", kHeightMap);
        land.LoadGroundTexture("textures\\landscape\\basetex.bmp");
        if (sky.usesCubeMap) {
            sea.SetTexture(sky.cubeMap);
        } else {
            CImage dome;
            if (dome.LoadBMP("textures\\sky\\skydome.bmp")) sea.SetTextureFromImage(dome);
        }
        // Only the pointer is kept, so the sky must outlive the sea; CSea::Render draws nothing
        // while it is null.
        sea.sky = &sky;
        sea.SetLevel(kSeaLevel);
        sea.LoadSeabedMap("textures\\depthmap.bmp");
        sea.LoadWavePhaseMap("textures\\waveSyncMap.bmp");
        sea.LoadAlphaMap("textures\\seaAlphaMap.bmp");
        land.LoadLightMap("textures\\landscape\\lightmap.bmp");
        land.LoadSeabedTexture("textures\\seabed.bmp");
    } else {
        // Without the heights neither the terrain nor the sea has anything
        // to stand on; only the stamps still load.
        ErrorBox("failed to load hm image %s, so the island has no terrain and no sea", kHeightMap);
    }
    land.LoadLightStamps("textures\\lights\\fireLight64.bmp");
    land.LoadQuicksandStamps("textures\\quicksand\\quicksand.bmp",
                             "textures\\quicksand\\quicksandAlpha.bmp");
}
