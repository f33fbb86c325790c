// Research manager: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void rmInit();
void rmExit();
// Allows or forbids building a ship type (0-34) for race R1 or R2; other
// types and races are ignored.
void rmShipTypeAllowSet(int32_t race, int32_t shipType, bool allowed);
// Research progress step.
void rmResearchUpdate();

struct PlayerRecord;

// A lab of the player starts researching the technology; a lab stops and
// becomes idle; the player gains or loses a research lab.
void rmLabAssign(PlayerRecord* player, int32_t lab, int32_t technology);
void rmLabClear(PlayerRecord* player, int32_t lab);
void rmLabAdd(PlayerRecord* player);
void rmLabLose(PlayerRecord* player);

// A player's research state for a new game.
void rmPlayerInit(PlayerRecord* player, int32_t fresh, int32_t computer);

// Grants the player the technologies of the mask.
void rmTechGrant(PlayerRecord* player, uint32_t technologies);

// Resets the research dependencies at the end of a game.
void rmDependenciesReset();

struct Region;
struct Ship;
// Opens the research manager over the parent for the ship (or none).
void rmScreenOpen(Region* parent, Ship* ship);
