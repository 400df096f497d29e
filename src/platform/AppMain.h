#pragma once
// Include in the file that defines main(): on phones SDL renames main() and calls it from its
// own start-up code. On the desktop this changes nothing.
#include <SDL_main.h>
