// Textures: the one texture target this code last enabled.
#pragma once

// GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP or 0 (none).
extern int currentTextureTarget;
