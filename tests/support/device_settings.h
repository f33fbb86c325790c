// The settings of a program that starts on the system GL library: its choice
// and the CRC of this machine's device list, without which the start falls
// back to the software device (the device list would be new to it).
#pragma once
#include <string>

std::string systemLibrarySettings();
