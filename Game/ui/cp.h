// Colour picker: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void cpInit();
void cpExit();
// Clears the colour picker's state.
void cpReset();
// Opens "Select_colour" to edit a base and a stripe colour.
void cpScreenOpen(uint32_t* baseColour, uint32_t* stripeColour);
