// Ship navigation: stand-in until the module is built.  Only the end of a
// move-aside exists so far.
#pragma once

struct Ship;

// Ends the ship's move-aside: the flag and the ship it made way for are cleared.
void aishipCancelRowAside(Ship* ship);
