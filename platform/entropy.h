// The system's entropy source, for seeding random pools.
#pragma once
#include <cstddef>
#include <cstdint>

// Fills length bytes with unpredictable bytes from the system.  A system
// without an entropy source is a fatal error of the program.
void platEntropyFill(uint8_t* bytes, size_t length);
