// Game view: what the program shell calls.
#pragma once

// Makes the tactical display follow the Caps Lock toggle when it is bound to it.
void mrTacticalDisplaySync(int capsLock);
