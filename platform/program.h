// The running program itself: where it lies and its machine code.
#pragma once
#include <cstddef>
#include <string>

// The folder that holds the program's executable; empty when it cannot be told.
std::string platProgramDir();
// The executable segment of the program's own image in memory (the first
// one when there are several). False when it cannot be found.
bool platProgramCode(const void** start, size_t* size);
