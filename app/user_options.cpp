/*
 * Defines the one user options object that other files share.
 */
#include "app/user_options.h"

CUserOptions userOptions;
