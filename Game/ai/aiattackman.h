// Attack manager of the computer players: stand-in until the module is built;
// its calls do nothing.
#pragma once

struct AIPlayer;
struct Ship;

// The first step: recon teams and the first missions.
void aiaFirstStep();
// One step of the attack manager.
void aiaAttackManagerStep();
// The swarm race's step.
void aiaSwarmStep();
// Forgets a departing ship.
void aiaShipDied(AIPlayer* aiPlayer, Ship* ship);
