// Starting other programs: always with an argument vector, never a shell.
#pragma once

// Opens an address with the desktop's opener ("xdg-open" found on PATH),
// the address passed as its only argument. True when the opener started.
bool platUrlOpen(const char* url);
