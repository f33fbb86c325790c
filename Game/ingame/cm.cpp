// Construction manager: the keyboard's call.
#include "ingame/cm.h"

int cmKeyPressed(int, int)
{
    return 0;
}
