// A single-player campaign game of one mission for script tests, on a
// mission file of the sample data: the fresh game's random streams and
// variables, the level's statics loaded; the tests place the objects (or load
// a saved game) and begin the script themselves.  The end frees all the
// script, the objectives and the computer player left.
#pragma once
#include <cstdint>

void missionGameBegin(int32_t mission, const char* directory, const char* file);
// The campaign's computer player (player 1), whose teams the scripts run.
void missionGameComputerPlayer();
void missionGameEnd();
