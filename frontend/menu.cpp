/*
 * Holds the pointer to the current menu, null at startup.
 */
#include "frontend/menu.h"

miMenu_c* currentMenu = nullptr;
