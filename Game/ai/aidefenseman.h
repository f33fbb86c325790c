// Defence manager of the computer players: stand-in until the module is built;
// its calls do nothing.
#pragma once

struct AIPlayer;
struct Ship;

// Frees the lists of the last step.
void aidStepListsFree();
// One step of the defence manager.
void aidDefenseManagerStep();
// Forgets a departing ship.
void aidShipDied(AIPlayer* aiPlayer, Ship* ship);
