#include "media/texture.h"

int currentTextureTarget = 0;
