// Construction manager: what the keyboard calls.
#pragma once
#include <cstdint>

// A key in the construction manager's capture mode; nonzero when it used the key.
int cmKeyPressed(int key, int shift);

void cmInit();
void cmExit();
