// The running program itself: where it lies, its machine code and the
// termination requests it receives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The folder that holds the program's executable; empty when it cannot be told.
std::string platProgramDir();
// The executable segment of the program's own image in memory (the first
// one when there are several). False when it cannot be found.
bool platProgramCode(const void** start, size_t* size);

// From now on termination requests (SIGTERM, SIGINT) post message to the
// program's queue, so that it closes in order, saving what it keeps; message
// 0 gives the signals their default actions back.  Installed first thing at
// start, so that no later failure leaves the program to be killed outright.
void platProgramSignalsCatch(uint32_t message);
