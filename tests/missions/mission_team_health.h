// A script team's mean health as its script reads it, and set as its ships'
// damage would set it, from a test outside every script scope.
#pragma once
#include <cstdint>

int32_t missionTeamHealth(const char* teamName);
void missionTeamHealthSet(const char* teamName, int32_t percent);
