// Battle chatter: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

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
