// OpenGL 1.x and GLU, as the game draws with them.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
