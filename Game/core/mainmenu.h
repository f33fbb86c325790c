// Main-menu screens: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Loads the main screen files, their font and callback tables.
void mainScreensLoad();
void mainScreensUnload();
