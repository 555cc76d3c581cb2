// The sky: six pictures drawn around the eye before anything else, as one
// cube map when the driver can also reflect it in the sea, otherwise as six
// separately textured squares.
#pragma once

struct Texture;

class Skybox {
public:
    // The pattern holds one '*', replaced by 0 to 5 (faces +X, -X, +Y, -Y,
    // +Z, -Z); read from the current directory. Chooses the form once.
    void Load(const char* pattern);
    // Turns with the view but never moves with the eye. Behind everything
    // already drawn and everything drawn later; cheapest after the opaque
    // scenery and before anything translucent. Leaves lighting, depth
    // testing and depth writes on, the full depth range and GL_TEXTURE_2D
    // the enabled target.
    void Render();
    // The state Render leaves, for a frame that draws other things first.
    static void SetStateRenderLeaves();

    bool usesCubeMap = false;
    Texture* faces[6] = {};
    Texture* cubeMap = nullptr;
    bool visible = true;
};

// The one sky of the run, loaded at start-up before any duel.
extern Skybox skybox;

// Start-up's load: "sky*.bmp" inside "textures/sky", back out afterwards.
void LoadGameSkybox();
