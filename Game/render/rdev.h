// Rendering devices: stand-in until the module is built, for what the program
// shell calls.
#pragma once

// Builds the list of rendering devices with their display modes.
void rdevEnumerate();
// Frees the list.
void rdevListFree();
