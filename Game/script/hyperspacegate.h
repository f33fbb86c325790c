// Hyperspace gates of the mission scripts: stand-in until the module is
// built; each call is only logged.
#pragma once

struct Derelict;

// Copies the gate's health into its script variable.
void hyperspaceGateDamaged(Derelict* gate);
// The gate died: its script variable becomes -1 and the gate is unlinked.
void hyperspaceGateShipDied(Derelict* gate);

// Frees the gate list.
void hyperspaceGatesFree();
