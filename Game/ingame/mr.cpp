// Game view: the program shell's call.
#include "ingame/mr.h"

void mrTacticalDisplaySync(int)
{
}
