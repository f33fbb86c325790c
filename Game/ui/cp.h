// Colour picker: stand-in until the module is built; each call is only logged,
// but the recent colours are kept.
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

// The pair becomes the most recent of the five recent colour pairs (the
// options' "PrevColorN.base" and "PrevColorN.detail"): a pair already among
// them swaps places with the first, any other moves the rest down by one and
// the last one is dropped.
void cpPreviousRemember(uint32_t base, uint32_t stripe);

