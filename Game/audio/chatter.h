// Battle chatter: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Chatter events that the modules built so far offer: rows of the
// battle-chatter table, named by their keys in "BattleChatter.script"; the
// row is the event's number in every call.
constexpr int32_t COMM_CannotComply = 38;         // the host of a docking ship left out of a command
constexpr int32_t STAT_Strike_AttackComplete = 41; // strike craft whose targets are gone
constexpr int32_t STAT_Grp_RetreatSuccessful = 46;  // a ship of no hot-key group escaped its attackers
constexpr int32_t STAT_AssGrp_RetreatSuccessful = 47;
constexpr int32_t STAT_Grp_EnemyRetreated = 48;     // the ship an order attacked escaped
constexpr int32_t STAT_AssGrp_EnemyRetreated = 49;
constexpr int32_t STAT_Grp_InMineField = 52;      // a hit ship in no hot-key group
constexpr int32_t STAT_AssGrp_InMineField = 53;   // a hit ship of a hot-key group
constexpr int32_t STAT_Grp_AttackRetaliate = 55;  // a ship answers a hit, and the line said next time
constexpr int32_t STAT_Grp_AttackRetaliate_Repeat = 56;
constexpr int32_t STAT_AssGrp_AttackRetaliate = 57;
constexpr int32_t STAT_AssGrp_AttackRetaliate_Repeat = 58;
constexpr int32_t COMM_Support_Latch = 72;       // a ship latches on to, or enters, its host
constexpr int32_t COMM_RepairCorvette_Latch = 81; // a ship latches on to a repair corvette
constexpr int32_t COMM_RepairCorvette_Release = 82;
constexpr int32_t STAT_F_EnemyProbe_Detected = 61;
constexpr int32_t STAT_F_GravWellDetected = 62;
constexpr int32_t STAT_Strike_LowOnFuel = 83;
constexpr int32_t STAT_Strike_OutOfFuel = 84;
constexpr int32_t COMM_F_HyperspaceDetected = 86; // a ship arrives from hyperspace

// The global frequency of battle chatter in units of 1/256 (the options
// slider sets it); input demos record it.
extern int32_t batGlobalFrequencyModifier;

void chatterScriptLoad();
void chatterClose();

struct Ship;

// 1 when the battle-chatter event may be spoken for the ship now.
int32_t chatterCanSay(int32_t event, Ship* ship);
// Says the event for the ship; the speech handle, or -1.
int32_t chatterSay(Ship* ship, int32_t event, int32_t variation);
struct Vector3;
// Tries a status chatter event at a position (ship null: none).
void chatterSayStatus(Ship* ship, int32_t event, int32_t variation, const Vector3* position);

// Chatter for a lost ship of the local player, chosen by class.
void chatterShipLost(Ship* ship);
// The exchange between a ship that left its host and the host.
void chatterDockExchange(Ship* ship);
