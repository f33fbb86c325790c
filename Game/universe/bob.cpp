// Collision blobs: the universe's clustering settings; until blobs are built
// no blob exists, so an object joins none.
#include "universe/bob.h"

#include "core/list.h"

BobProperties univBobProperties = {};

void bobAddObjectToNearest(LinkedList*, UnivObject*)
{
}

void bobTreeFree(LinkedList* blobs)
{
    listFreeAllObjects(blobs);
}
