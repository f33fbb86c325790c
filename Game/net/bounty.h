// Bounties: every universe tick of a skirmish or network game each player is
// given a bounty level (0-250) from his share of the total fleet value and
// resources; whoever destroys one of his ships is paid resource units in
// proportion to the ship's cost and that level.  The levels also weigh the
// placement of crates and enter the sync check's player checksum.
#pragma once
#include <cstdint>

struct Ship;
struct PlayerRecord;

// Settings of "Tweak.script": the bounty size of each of the game's bounty
// options 0-2, and the weights of fleet value and resources in a share.
extern int32_t TW_BountySizes[3];
extern float TW_Bounty_CurrentShipWorth;
extern float TW_Bounty_ResourcesInPossesion;

constexpr int32_t BOUNTY_LEVEL_MAX = 250;
// The bounty option that turns payments off (levels are still computed).
constexpr int32_t BOUNTY_OPTION_OFF = 3;

// At game start: the game's bounty size is the option's entry of
// TW_BountySizes (0 for an option without one); every player's level starts
// at its low byte (bountyStartLevel).
void bountySetSize(int32_t option);
uint8_t bountyStartLevel(int32_t option);

// Every universe tick outside the campaign: each player's level =
// pot x share / sum of the shares, cut to an integer and kept at 250 at
// most, where pot = universe players x bounty size; 0 for all when the
// shares sum to 0.
void bountyFleetValues();
// One player's share of fleet value and resources; a total of 0 gives 0 for its part.
float bountyCompute(int32_t fleet, int32_t resources, int32_t totalFleet, int32_t totalResources);
// A player's fleet value: the build costs of his ships that are not dying,
// salvaged or drones, and of the ships inside them (not inside a DDDFrigate).
int32_t bountyFleetValue(const PlayerRecord* player);
uint8_t bountyGetLevel(const PlayerRecord* player);

// A ship destroyed (univInflictDamage): outside the campaign and unless the
// bounty option is BOUNTY_OPTION_OFF, a killing player other than the ship's
// owner (death causes 666-668) gains build cost x owner's level / 100 units.
void bountyShipKilled(Ship* ship);
