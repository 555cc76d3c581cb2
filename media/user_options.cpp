/*
 * Holds the one instance of the switches, both starting at 1.
 */
#include "media/user_options.h"

CUserOptions userOptions;
