// Colour picker: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void cpInit();
void cpExit();
// Clears the colour picker's state.
void cpReset();
// Opens "Select_colour" to edit a base and a stripe colour.
void cpScreenOpen(uint32_t* baseColour, uint32_t* stripeColour);
// The team-colouring factors of a race for a colour pair (the stand-in: 1 and 1).
void cpColourizeScalars(float* baseFactor, float* stripeFactor, uint32_t base, uint32_t stripe, int32_t race);

// Puts the two colours first among the recent colours.
void cpPreviousRemember(uint32_t base, uint32_t stripe);

// Clears the colour picker's state.
void cpReset();
