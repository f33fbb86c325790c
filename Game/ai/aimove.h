// Team moves: the record every move type shares, its constructor, the
// common ship-died and close behaviour, the queue operations through which
// moves put sub-moves in front of themselves, and the move-type table by
// which moves are run, saved, loaded and fixed up.  The behaviour of each
// type lives with its group (ai/aimovectl.h, ai/aimovenav.h).  Main thread
// only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/aihandlers.h"
#include "core/list.h"
#include "core/vecmath.h"
#include "orders/sellist.h"

struct AIPath;
struct AITeam;
struct AITeamMove;
struct AIVar;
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
constexpr int32_t AIM_EVASIVE_TACTICS = 0;
constexpr int32_t AIM_NEUTRAL_TACTICS = 1;
constexpr int32_t AIM_AGGRESSIVE_TACTICS = 2;
constexpr size_t AIM_CHUNK_BYTES = 260;
constexpr int32_t AIM_ALTERNATIVES = 12;
constexpr int32_t AIM_VAR_NAME_BYTES = 48;

using AimProcessFn = int32_t (*)(AITeam* team);
using AimShipDiedFn = void (*)(AITeam* team, AITeamMove* move, Ship* ship);
using AimCloseFn = void (*)(AITeam* team, AITeamMove* move);
using AimObjectRemovedFn = void (*)(AITeam* team, AITeamMove* move, UnivObject* object);

// The alternatives of a get-ships move: ship types that may stand in for the
// main type, each counting for ratio tenths of one main-type ship.
struct AimAlternatives {
    int32_t count;          // 0 to AIM_ALTERNATIVES
    int32_t flags;          // bit 0: start with a drawn alternative
    uint8_t types[AIM_ALTERNATIVES];
    int8_t ratios[AIM_ALTERNATIVES];
};
constexpr int32_t AIM_ALT_RANDOM = 0x1;

// The data of each move type beside the target list (the saved chunk keeps
// it at bytes 20 to 71 in the layout of the type's row, ai/aimove.cpp).
struct AimGetShips {
    int32_t shipType;
    int32_t count;
    AIVar* variable; // owned from the first step to the close
    int32_t requestFlags;
    AimAlternatives alternatives;
};
struct AimPoint { // move to, path point, hyperspace
    Vector3 destination;
    int32_t pointIndex;
};
struct AimIntercept {
    Ship* target;
    float interval;   // seconds between re-aims
    float nextTime;   // universe time of the next re-aim
    Vector3 aim;
    int32_t course;   // 1: aiming at the target's destination
};
struct AimMoveToHalt {
    Vector3 destination;
    Vector3 startCentre;
    float limit; // seconds or distance
    float startTime;
    int32_t limitMode; // 0 time, 1 distance, others never end
};
struct AimPatrolPath {
    AIPath* path; // owned
    AITeamMove* loopStart;
    int32_t startPoint;
};
struct AimDock {
    Ship* target;
    int32_t mode; // 1 dock with the target, 2 and 4 add dock flags
};
struct AimVariable {
    char name[AIM_VAR_NAME_BYTES];
    int32_t value;
};
struct AimAttack { // managed, flank and move-and-attack
    Ship* target;          // a slot the saved layout keeps; never filled
    Vector3 strafe;        // the current strafing point, zero for none
    uint8_t useHyperspace; // flank attack
};
struct AimVolume { // lay mines: the area, seven words
    int32_t kind;    // 0 sphere
    Vector3 centre;
    float radius;
    int32_t extra[2];
};
struct AimSwarmAttack {
    SelectionList* others;     // owned, may be null
    SelectionBuffer returning; // ships back from refuelling
};
struct AimSwarmDefend {
    SelectionBuffer refuel; // ships sent to refuel
    SelectionList* ready;   // owned, may be null
    SelectionList* pods;    // owned, may be null: the fuel pods to dock with
    int32_t handOver;
    int32_t earlyRefuel;
};
struct AimHarvest {
    AimVolume volume;
    SelectionList* remaining;  // resources still to harvest (owned, may be null)
    SelectionList* assigned;   // resources given to collectors (owned, may be null)
    SelectionList* collectors; // the team's ships at the last step (owned, not saved)
    uint8_t halt;              // halt collectors whose resource vanishes
};
struct AimRecon {
    int32_t side;  // 1: beyond the mothership's blob
    int32_t fleet; // 1: stage by fleets rather than blobs
};
union AimTypeData {
    AimGetShips getShips;
    AimPoint point;
    AIPath* points;      // move each: point i for ship i (owned)
    AimIntercept intercept;
    AimMoveToHalt halt;
    AimPatrolPath patrol;
    AimDock dock;
    AimVariable variable;
    AimRecon recon;
    AimAttack attack;
    AimVolume volume;
    AimSwarmAttack swarmAttack;
    AimSwarmDefend swarmDefend;
    AimHarvest harvest;
    Ship* marked;        // ship mark; the harass move's target
    AITeam* reinforce;   // the team that takes the ships
    SelectionList* seen; // ship recon: the ships seen so far (owned, may be null)
    int32_t formation;   // formation move
    int32_t patrolMode;  // active patrol
};

struct AITeamMove {
    ListNode node;
    int32_t moveType;
    SelectionList* targets; // owned; null for types without one (the dock move's docking list)
    AimTypeData data;
    AIHandlerBlock handlers;
    AimProcessFn processFn; // nonzero answer: done
    AimShipDiedFn shipDiedFn;
    AimCloseFn closeFn;
    AimObjectRemovedFn objectRemovedFn;
    uint8_t started;        // 0 until the first orders went out; the phase of many types
    uint8_t wait;           // 1: done only once the orders are carried out
    uint8_t removeWhenDone; // 0: stays queued and runs again when the queue restarts
    int32_t formation;
    int32_t tactics;
    int32_t savedLink; // a loaded move's team or queue place, until the fix-up
};

// A row of the move-type table: the type's name ("MOVE_..."), its
// functions (process null: the type is not built, and such a move is never
// processed), and its saved form.
struct AimMoveType {
    const char* name;
    AimProcessFn process;
    AimShipDiedFn shipDied;
    AimCloseFn close;
    AimObjectRemovedFn objectRemoved;
};
extern const AimMoveType aimMoveTypes[AIM_MOVE_TYPES];

// A new move of the type, not queued: phase 0, the flags, formation and
// tactics given, the table's functions, the event slots cleared; the target
// list (may be null) becomes the move's, and the type data is zero.
AITeamMove* aimCreate(int32_t moveType, SelectionList* targets, int32_t wait, int32_t removeWhenDone,
                      int32_t formation, int32_t tactics);
// Links the move at the tail of the team's queue; answers the move.
AITeamMove* aimAppend(AITeam* team, AITeamMove* move);
// Unlinks (when queued) and frees the move, without its close function.
void aimFree(AITeamMove* move);
// Frees the move with the lists and paths it owns, without its close
// function (a team freed at game end; no variable is touched).
void aimDiscard(AITeamMove* move);
// The common ship-died and close functions: the ship leaves the target
// list (an attack move that is current then issues its attack again), and
// the close frees the list.
void aimCommonShipDied(AITeam* team, AITeamMove* move, Ship* ship);
void aimCommonClose(AITeam* team, AITeamMove* move);

// Inserts the new move before the queued one and makes it current, ordering
// the change of tactics and formation it asks for.
void aitInsertCurrentMove(AITeam* team, AITeamMove* move, AITeamMove* before);
// The move runs at once; the interrupted move starts over when it is current
// again (a get-ships move keeps its phase).
void aimInterruptWithMove(AITeam* team, AITeamMove* move);
// Inserts the sub-move in front of the team's current move with the current
// move's event handlers (the common way a move hands work to another).
void aimInsertWithHandlers(AITeam* team, AITeamMove* sub);

// Team helpers the move types share.
int32_t aimShipCount(const AITeam* team);
Ship* aimFirstShip(const AITeam* team);
// The centre of the team's ships (the origin without ships).
Vector3 aimTeamCentre(const AITeam* team);
