// The floor of each benchmark scene: the same triangles, textures and
// blending as the harness mode of that name, loaded from the same files, and
// drawn with as few GL calls as the renderer allows: everything static
// compiled once, everything that changes sent in one call. What a frame of
// the scene cannot cost less than on this renderer.
#pragma once

#include <memory>

class gameMode;

class FloorScene {
public:
    virtual ~FloorScene() = default;
    // In a current GL context with the renderer's state and the texture
    // table set up, inside the data folder. False when the data is missing.
    virtual bool Load() = 0;
    // The picture of harness frame `frame` (from 0) of the scene.
    virtual void Draw(int frame) = 0;
    // A floor whose scene is a simulation runs that scene's mode inside the
    // game's own frame loop, so the state it draws evolves exactly as the
    // scene's: the mode's Enter, then Load; its Update, then Draw in place of
    // its Render. Null for a floor drawn in a bare window.
    virtual gameMode* SceneMode() { return nullptr; }
};

#include <vector>

// The floor of the harness mode of that name; null for a scene without one.
std::unique_ptr<FloorScene> MakeFloorScene(const char* scene);
// Frames a scene needs before it is what it shows (its runs count from
// there); 0 for most.
int SceneLeadIn(const char* scene);
// Every scene, in the benchmark's order.
std::vector<const char*> FloorSceneNames();
