// Rendering devices: stand-in until the module is built, for what the program
// shell calls.
#pragma once
#include <cstdint>

// Builds the list of rendering devices with their display modes.
void rdevEnumerate();
// Frees the list.
void rdevListFree();
// CRC-32 over the device list: the start compares it with the saved one to
// notice changed graphics hardware.
uint32_t rdevListCRC();
