// Alliances between players.  A request travels as an alliance message (a
// chat packet of kind 2) to the other player; when that player requests the
// same in return, the alliance is formed by a lockstep command, so that it
// takes effect on every machine at the same tick.  Breaking needs no consent.
// The local player is the command layer's (netMyPlayerIndex).  Main thread.
#pragma once
#include <cstdint>

struct Ship;
struct PlayerRecord;

// Universe frames a request stays open (90 s).
constexpr uint32_t ALLIANCE_REQUEST_FRAMES = 1440;
// Alliance command types.
enum : int32_t { ALLIANCE_FORM = 1, ALLIANCE_BREAK = 2 };

// Raised whenever an alliance is formed or broken; the player list clears it.
extern int32_t allianceChanged;

// Nonzero when the ship belongs to the player, is friendly to all (special
// bit 0x100) or its owner is in the player's alliance mask.
int32_t allianceShipIsFriendly(const Ship* ship, const PlayerRecord* player);
// True when a and b are one player or b is in a's alliance mask.
bool allianceArePlayersAllied(int32_t a, int32_t b);

// The local player asks player for an alliance.
void allianceRequest(int32_t player);
// An alliance message for the local player: the answer to its own request
// forms the alliance, any other is shown as a request.
void allianceRequestReceived(const uint8_t* packet, uint32_t size);
// Breaks the local player's alliance with player, or with every ally.
void allianceBreak(int32_t player);
void allianceBreakAll();
// The alliance command, on every machine (through cmdAllianceRequest):
// forms (1) or breaks (2) the alliance of a and b; other types do nothing.
// Raises the blob reset request, since blobs keep the friend counts they
// were built with.
void allianceFormed(int32_t type, int32_t a, int32_t b);
