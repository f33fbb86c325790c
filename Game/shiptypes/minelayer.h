// Minelayer corvette: stand-in until the module is built; each call is only logged.
#pragma once

// Per-tick update of the universe's mine formations.
void minelayerMineFormationsUpdate();
