// Computer-player teams: groups of ships one computer player steers as a
// unit, each with a queue of team moves run once per computer-player frame,
// a ring of named messages, a cooperating support team and strength figures.
// Every operation that creates, finds or walks teams works on the list of
// aiCurrentPlayer.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/list.h"
#include "orders/sellist.h"

struct AIPlayer;
struct AITeamMove;
struct Ship;
struct UnivObject;

enum : int32_t { ATTACK_TEAM, DEFENSE_TEAM, RESOURCE_TEAM, SCRIPT_TEAM };
constexpr int32_t AIT_ANY_TEAM = 4;

// Team status bits.
enum : uint32_t {
    AIT_STATUS_DELETE = 0x10,
    AIT_STATUS_SINGLE_TYPE = 0x100,
    AIT_STATUS_MIXED_TYPES = 0x200,
    AIT_STATUS_CLOAKERS_VISIBLE = 0x1000000,
    AIT_STATUS_CLOAKERS_CLOAKED = 0x2000000,
    AIT_STATUS_FIELD_OFF = 0x4000000,
    AIT_STATUS_FIELD_ON = 0x8000000,
    AIT_STATUS_CLOAKED_BY_SUPPORT = 0x10000000,
};
// Team flags by skill.
enum : uint32_t { AIT_FLAG_CLOAK_MANAGEMENT = 0x04, AIT_FLAG_TACTICS_CHANGE = 0x08 };

constexpr int32_t AIT_SKILLS = 5;
constexpr int32_t AIT_NAME_BYTES = 48;
constexpr int32_t AIT_NAME_KEPT = 46;
constexpr int32_t AIT_RING_SLOTS = 32;
constexpr int32_t AIT_LIST_INITIAL = 64;
constexpr int32_t AIT_LIST_GROWTH = 32;
constexpr size_t AIT_CHUNK_BYTES = 252;

struct AITeam;
using AitTeamFn = void (*)(AITeam* team);
// A state machine's watch function (the mission scripts').
using AitWatchFn = void (*)();

struct AITeamMsgRing {
    int32_t nextSlot;
    char* texts[AIT_RING_SLOTS]; // heap copies; null when empty
    AITeam* senders[AIT_RING_SLOTS];
};

struct AITeam {
    int32_t teamType;
    uint32_t teamStatus;
    uint32_t teamFlags;
    uint8_t moveDelay; // frames still to wait before the current move runs again
    int32_t newShips;
    AIPlayer* aiplayer;
    SelectionBuffer shipList;
    int32_t firePower;
    int32_t buildValue;
    uint8_t skill; // 0 to 4
    LinkedList moves;
    AITeamMove* curMove;
    AitTeamFn deleteCB;
    AITeam* supportTeam;
    AitTeamFn supportLostCB;
    AITeamMsgRing* msgRing;
    AITeam* msgSender;
    char teamName[AIT_NAME_BYTES];
    char fsmName[AIT_NAME_BYTES];
    char stateName[AIT_NAME_BYTES];
    AitWatchFn fsmWatch;
    AitWatchFn stateWatch;
    int32_t scriptShipType;
    int32_t origShipCount;
    int32_t tactics;
    int32_t formation;
};

// Frames between moves per skill ("AIT_TEAM_MOVE_DELAY[...]"), and the help
// factor of defence teams.
extern uint8_t aitTeamMoveDelay[AIT_SKILLS];
extern int32_t aitDefaultFormation;
extern float aitDefTeamNeedsHelpStrength;

void aitTeamListInit(AIPlayer* aiPlayer);
// Frees every team with its ships list and moves (no close functions), then
// the list.
void aitTeamListFree(AIPlayer* aiPlayer);
// A new team of aiCurrentPlayer, appended to its list; null without one.
AITeam* aitNewTeam(int32_t teamType);
void aitDeleteTeam(AIPlayer* aiPlayer, AITeam* team, bool returnShips);
void aitInsertShip(AITeam* team, Ship* ship);
bool aitDropShip(AITeam* team, Ship* ship);
// The script team of that name (case ignored) of aiCurrentPlayer, or null.
AITeam* aitScriptTeamFind(const char* name);

void aitStepAll();

void aitPostMessage(AITeam* sender, AITeam* receiver, const char* text);
int32_t aitTakeMessage(AITeam* team, const char* text);

void aitForgetDeadShip(AIPlayer* aiPlayer, Ship* ship);
void aitForgetRemovedObject(AIPlayer* aiPlayer, UnivObject* object);

void aitRemoveCurrentMove(AITeam* team);
void aitSkipToMove(AITeam* team, int32_t moveType);
void aitClearMoves(AITeam* team);
void aitDropAttackMoves(AITeam* team);

int32_t aitCountTeamsWithStatus(uint32_t status);
AITeam* aitNextTeamWithStatus(const AITeam* previous, uint32_t status);
int32_t aitCountTeamsAwaitingShips(int32_t teamType);
bool aitTeamIdle(const AITeam* team);
bool aitTeamIdleOrGettingShips(const AITeam* team);
bool aitTeamGuarding(const AITeam* team);
bool aitTeamAttacking(const AITeam* team);
bool aitTeamAvailable(const AITeam* team, const SelectionList* ships);
bool aitTeamArrived(const AITeam* team, float x, float y, float z, float distance);
bool aitTeamDoingSpecial(const AITeam* team);
bool aitShipTargeted(const AIPlayer* aiPlayer, const Ship* ship);
bool aitTeamSingleType(AITeam* team);
bool aitTeamWithinTime(const AITeam* team, const Ship* ship, float seconds);
bool aitTeamNearHome(const AITeam* team);
bool aitAwayStrikeCraftExceeds(int32_t limit);
bool aitTargetNeedsHelp(const AITeam* team, const SelectionList* targets);
AITeam* aitNthStrongestTeam(int32_t n);
AITeam* aitFindSupportTarget(int32_t shipType);
void aitSetSupportTargets(AITeam* team, const SelectionList* ships);
// Links a supporting team with the team it supports.
void aitLinkSupport(AITeam* supporter, AITeam* target);
void aitReassignSupportTeam(AITeam* team);
void aitDropSupportTeam(AITeam* team);

// Saved form of a team (the ships, moves and ring follow as their own
// chunks).  Watches are saved by their place in the table the script
// runtime registers (-1 for none), so saved games hold no code addresses.
void aitWatchTableSet(const AitWatchFn* watches, int32_t count);
void aitTeamChunkEncode(const AITeam* team, int32_t ownerIndex, int32_t curMoveIndex, int32_t supportIndex,
                        int32_t senderIndex, uint8_t* chunk);
// The indices a team chunk keeps for its pointers.
struct AitTeamChunkIndices {
    int32_t owner;
    int32_t curMove;
    int32_t support;
    int32_t sender;
    bool hasRing;
};
// A new team (no ships, moves or ring yet) from a chunk; null, with a
// message, for a wrong size, an unknown team type, a skill above 4, an
// unknown support callback or watch.
AITeam* aitTeamChunkDecode(const uint8_t* chunk, size_t size, AitTeamChunkIndices* indices);
