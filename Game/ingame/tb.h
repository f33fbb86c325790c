// Task bar: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// The task bar's colours (read from "FEColour.script" with the front end's).
extern uint32_t tbSelectedColor;
extern uint32_t tbHyperspaceColor;
extern uint32_t tbCompleteColor;
extern uint32_t tbIncompleteColor;

void tbExit();

// Builds the task bar for a game (tbExit removes it).
void tbInit();

// Hides the task bar.
void tbHide();
