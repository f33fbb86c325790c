// Hyperspace gates of the mission scripts: stand-in until the module is
// built; each call is only logged.
#pragma once

#include <cstdint>

struct Derelict;

// Copies the gate's health into its script variable.
void hyperspaceGateDamaged(Derelict* gate);
// The gate died: its script variable becomes -1 and the gate is unlinked.
void hyperspaceGateShipDied(Derelict* gate);

// Frees the gate list.
void hyperspaceGatesFree();

// Creates the gates of the level's points (as many as pointCount holds).
void hyperspaceGatesCreate(int32_t pointCount);
// Saved form of the gates (the stand-in has none: a count of 0); the reader
// refuses any other count.
void hyperspaceGatesSave();
bool hyperspaceGatesLoad();
