// Per-tick object passes: stand-in until the passes are built; each call is only logged.
#pragma once

void univPassMinorAsteroids();
void univPassBullets();
void univPassMissiles();
// The pass of a universe paused by a script: only the end-of-tick update of every ship.
void univPassShipsPaused();
void univPassDerelicts();
void univPassResources();
void univPassShips();
void univPassEffects();
// The end-of-tick update of every ship and the frame-update operations, on frame 1.
void univShipsFirstTick();
// The resource regrowth step.
void univRegrowResources();
