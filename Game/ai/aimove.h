// Team moves: the record every move type shares, its constructor, the
// common ship-died and close behaviour, the queue operations through which
// moves put sub-moves in front of themselves, and the move-type table by
// which moves are saved, loaded and fixed up.  The behaviour of each type
// lives with the type.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/aihandlers.h"
#include "core/list.h"

struct AITeam;
struct AITeamMove;
struct SelectionList;
struct Ship;
struct UnivObject;

enum : int32_t {
    MOVE_IDLE, MOVE_GUARDSHIPS, MOVE_DEFMOTHERSHIP, MOVE_TEMPGUARD, MOVE_GETSHIPSVAR, MOVE_FORMATION, MOVE_MOVETO,
    MOVE_PATHPOINT, MOVE_MOVEEACH, MOVE_INTERCEPT, MOVE_MOVETOHALT, MOVE_PATROLPATH, MOVE_ACTIVEPATROL,
    MOVE_ACTIVERECON, MOVE_SHIPRECON, MOVE_NOP, MOVE_SPECIAL, MOVE_SIMPLEATTACK, MOVE_ATTACK, MOVE_FLANKATTACK,
    MOVE_MOVEATTACK, MOVE_HARASS, MOVE_SWARMATTACK, MOVE_SWARMDEFEND, MOVE_SWARMPOD, MOVE_GETSHIPS, MOVE_DOCK,
    MOVE_LAUNCH, MOVE_REINFORCE, MOVE_VARSET, MOVE_VARINC, MOVE_VARDEC, MOVE_VARWAIT, MOVE_VARDESTROY,
    MOVE_GUARDSUPPORT, MOVE_SUPPORT, MOVE_FANCYATTACK, MOVE_STAYNEAR, MOVE_HARVEST, MOVE_SHIPMARK, MOVE_CAPTURE,
    MOVE_MINEAREA, MOVE_LAYMINES, MOVE_FINDSUPPORT, MOVE_HARVESTNEAREST, MOVE_REPOSITION, MOVE_KAMIKAZE,
    MOVE_HYPERSPACE, MOVE_DELETETEAM,
};
constexpr int32_t AIM_MOVE_TYPES = 49;

// Formations a move takes when it becomes current, besides 0 to 6.
constexpr int32_t AIM_NO_FORMATION = 7;   // leave as is
constexpr int32_t AIM_SAME_FORMATION = 8; // the previous move's
constexpr int32_t AIM_NEUTRAL_TACTICS = 1;
// Words of a type's own data after its target list.
constexpr int32_t AIM_TYPE_WORDS = 12;
constexpr size_t AIM_CHUNK_BYTES = 260;

using AimProcessFn = int32_t (*)(AITeam* team);
using AimShipDiedFn = void (*)(AITeam* team, AITeamMove* move, Ship* ship);
using AimCloseFn = void (*)(AITeam* team, AITeamMove* move);
using AimObjectRemovedFn = void (*)(AITeam* team, AITeamMove* move, UnivObject* object);

struct AITeamMove {
    ListNode node;
    int32_t moveType;
    SelectionList* targets;            // owned; null for types without one
    int32_t typeData[AIM_TYPE_WORDS];  // the rest of the type's data
    AIHandlerBlock handlers;
    AimProcessFn processFn;            // nonzero: done
    AimShipDiedFn shipDiedFn;
    AimCloseFn closeFn;
    AimObjectRemovedFn objectRemovedFn;
    uint8_t started;        // 0 until the first orders went out; the phase of many types
    uint8_t wait;           // 1: done only once the orders are carried out
    uint8_t removeWhenDone; // 0: stays queued and runs again when the queue restarts
    int32_t formation;
    int32_t tactics;
};

// A row of the move-type table.
struct AimMoveType {
    const char* name;
    bool savesTargets;     // the target list follows the move's chunk when it has one
    AimProcessFn process;  // null: the type's process is not built yet (the move is never processed)
};
extern const AimMoveType aimMoveTypes[AIM_MOVE_TYPES];

// A new move of the type, not queued: phase 0, the flags, formation and
// tactics given, the table's functions, the event slots cleared; the target
// list (may be null) becomes the move's.
AITeamMove* aimCreate(int32_t moveType, SelectionList* targets, int32_t wait, int32_t removeWhenDone,
                      int32_t formation, int32_t tactics);
// Links the move at the tail of the team's queue.
void aimAppend(AITeam* team, AITeamMove* move);
// Unlinks (when queued) and frees the move, without its close function.
void aimFree(AITeamMove* move);
// The common ship-died and close functions.
void aimCommonShipDied(AITeam* team, AITeamMove* move, Ship* ship);
void aimCommonClose(AITeam* team, AITeamMove* move);

// Inserts the new move before the queued one and makes it current, ordering
// the change of tactics and formation it asks for.
void aitInsertCurrentMove(AITeam* team, AITeamMove* move, AITeamMove* before);
// The move runs at once; the interrupted move starts over when it is current
// again (a get-ships move keeps its phase).
void aimInterruptWithMove(AITeam* team, AITeamMove* move);

// Saved form.  The chunk holds the record with its list and function slots
// as zero or one (a list follows when one); the position of a move in its
// queue stands for pointers to it.
void aimMoveChunkEncode(const AITeamMove* move, uint8_t* chunk);
// A new move from a saved chunk, its function slots restored from the table;
// null, with a message, for a wrong size, an unknown move type, flags other
// than 0 and 1 or a formation or tactics out of range.  hasTargets tells the
// caller whether a target list follows.
AITeamMove* aimMoveChunkDecode(const uint8_t* chunk, size_t size, bool* hasTargets);
