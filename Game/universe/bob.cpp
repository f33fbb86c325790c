// Collision blobs: the universe's clustering settings.
#include "universe/bob.h"

BobProperties univBobProperties = {};
