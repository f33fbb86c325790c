// Scenario picker: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void csInit();
void csExit();

// The level name pattern of a skirmish scenario (the stand-in knows the sample level only).
const char* csScenarioPattern(int32_t index);

// The least number of players of a skirmish scenario.
int32_t csScenarioMinPlayers(int32_t index);
