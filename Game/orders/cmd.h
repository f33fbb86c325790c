// Command layer: the order record that the ships of one order share, the
// universe's order list, the queries on it, and everything that takes ships
// out of orders and deletes orders (ships leaving, dying, cloaking, being
// captured or leaving the game; targets vanishing; orders changing type).
//
// Every ship points at the one order it executes (Ship::order); the order owns
// copies of its ship, target, guard and special-target lists.  The order
// list's order is part of the game's lockstep behaviour: new orders go to the
// tail, launch orders to the head.
//
// Deletion while the list is walked: a walk of this module (and the order
// steps) runs inside cmdOrderWalkBegin/End.  An order deleted during a walk has
// its contents freed at once, is marked and skipped by every walk, and its
// record is unlinked and freed when the outermost walk ends, so that a walk
// never reads a freed record even when a clean-up deletes the order it would
// visit next.  Main thread only.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "core/vecmath.h"

struct Ship;
struct UnivObject;
struct ResourceObject;
struct SelectionList;
struct PlayerRecord;

// Order types (the 16-bit type word).
enum : uint16_t {
    ORDER_NONE, ORDER_MOVE, ORDER_ATTACK, ORDER_DOCK, ORDER_LAUNCH, ORDER_COLLECT, ORDER_BUILD, ORDER_SPECIAL,
    ORDER_HALT, ORDER_PARADE, ORDER_HYPERSPACE,
};
constexpr uint16_t ORDER_TYPE_COUNT = 11;

// Order flags (the 16-bit flag word).
enum : uint16_t {
    ORDERFLAG_FORMATION = 0x01,
    ORDERFLAG_PROTECT = 0x02,
    ORDERFLAG_PASSIVEATTACK = 0x04,
    ORDERFLAG_FLYON = 0x08,
    ORDERFLAG_MOVEATTACK = 0x10,
};

// Reasons of cmdShipRemoveFromOrders.
enum : uint32_t {
    CMD_REMOVE_DIED = 0x1,
    CMD_REMOVE_CLOAKED = 0x2,
    CMD_REMOVE_CAPTURED = 0x4,
    CMD_REMOVE_LEFT_GAME = 0x8,
    CMD_REMOVE_HYPERSPACE = 0x10,
};

// Second flag word bits of a ship read and written here.
enum : uint32_t {
    SHIP2_Kamikaze = 0x2,
    SHIP2_OwnAttackSteers = 0x4,
    SHIP2_KamikazeBurst = 0x8,       // a kamikaze run at its burst speed
    SHIP2_SpeedBurst = 0x10,         // a speed burst runs
    SHIP2_SpeedBurstCooling = 0x20,  // the speed burst cools down
    SHIP2_ForcedSpeed = 0x100,       // a mission script fixed the top speed (forcedSpeed)
    SHIP2_StayDocked = 0x1000,
    SHIP2_DamageMultiplied = 0x2000,
    SHIP2_MovingAside = 0x20000,
    SHIP2_AttackMoveEnded = 0x40000,
    SHIP2_NoRetaliate = 0x80000,     // never retaliates by itself, never counts as a near enemy
    SHIP2_Salvager = 0x100000,
    SHIP2_Towing = 0x200000,         // a salvage corvette towing its prize
    SHIP2_AttackFromAbove = 0x400000,
    SHIP2_Hyperspacing = 0x2000000,  // in hyperspace transit: never counts as a near enemy
    SHIP2_Launching = 0x40000000,
};

// Formation types (the formation module owns their geometry).
enum : int32_t {
    DELTA_FORMATION, BROAD_FORMATION, DELTA3D_FORMATION, CLAW_FORMATION, WALL_FORMATION, SPHERE_FORMATION,
    CUSTOM_FORMATION, NO_FORMATION, SAME_FORMATION,
};

// The order record; zero-filled when made.  Saved games write it field by
// field in its 32-bit layout (pointers as indices), never whole.
struct GroupOrder {
    ListNode node; // its object is the order itself
    SelectionList* ships;
    uint16_t type;
    uint16_t flags;
    Vector3 heading;     // unit vector from the move's start to its destination
    Vector3 destination; // of a move or hyperspace jump
    SelectionList* targets;
    // Formation.
    int32_t formationType;
    int32_t headingLocked;
    Matrix3 lockedOrientation;
    int32_t paddingMode;
    float paddingCheckTime;
    int32_t formationFollows;
    int32_t formationMirrorPending;
    int32_t sphereAroundTarget;
    float travelSpeed;
    float speedScale;
    uint16_t travelAtSlowest;
    uint16_t formationEngaged;
    int32_t sortedBySize;
    int32_t formationSpare;
    int32_t formationMirrored;
    void* customFormation;
    // Docking.
    uint32_t dockFlags;
    int32_t dockSpare;
    uint8_t resumeCollect;
    uint8_t allSameHost;
    uint8_t groupArrived;
    uint8_t noGuardOrder;
    Ship* launchHost;
    // Collecting.
    UnivObject* resourceTarget;
    float searchRadius;
    Vector3 searchSpot;
    // Guarding.
    SelectionList* protectList;
    uint32_t protectState; // bit 0: made by docking
    SelectionList* specialTargets;
    void* parade; // its first word is the host ship
    // Timed build.
    int32_t buildType;
    int32_t buildRace;
    Ship* builder;
    int32_t buildDoneFrame;
    int32_t buildPlayer;
    float tacticsTime; // the last tick in which the order's enemy test ran
    float flyOnTime;
    float hyperspaceTime;
    int32_t hyperspaceState; // 0 stopping, 1 leaving, 2 in transit, 3 arriving
    int32_t flyOnTurns;
    Vector3 flyOnOffset;
    // Not saved: set while a deleted order waits for the end of a walk, and the
    // chain of such orders.
    uint32_t deletePending;
    GroupOrder* deleteNext;
    // Not saved: the game view's own word, set while the order's move-to
    // marks flash with the pulse of the frame.
    int32_t moveMarkFlash;
    // Not saved: the order's place in the order list, rising from head to
    // tail; given when the order is linked.
    int64_t listRank;
};

// Tunables of "CommandLayer.script" (squared keys hold squared values).
extern float MAX_DIST_JOIN_GROUP_SQR;
extern float PROTECT_GET_THIS_CLOSE_CAP;
extern float PROTECT_GET_THIS_CLOSE_STRIKE;
extern float PROTECT_STILL_VELOCITY;
extern uint8_t CMD_HYPERSPACE;
extern float WINGMAN_JOIN_MAX_DIST;
extern uint32_t FIGHTER_PAIRUP_PROB;
extern uint32_t FIGHTER_PAIR_CHECK_RATE[3];
extern uint32_t FIGHTER_SINGLE_CHECK_RATE[3];
extern float FIGHTER_MAX_THREAT_DIST[3];
extern uint32_t MULTIPLETARGETS_RETARGET_RATE;
extern int32_t FIGHTER_BREAK_ANGLE_MIN;
extern int32_t FIGHTER_BREAK_ANGLE_MAX;
extern int32_t FIGHTER_BREAK_VERTICAL_ANGLE_MIN;
extern int32_t FIGHTER_BREAK_VERTICAL_ANGLE_MAX;
extern int32_t BombersUseBombingRun;
extern float DISTMAXRATIO;
extern float SHRINKMIN;
extern float SHRINKMAX;
extern float FLY_INTO_WORLD_PERCENT_DIST;
extern float RESCONTROLLER_FOLLOW_BEHIND;

// The keys of "CommandLayer.script", read at start-up with the other scripts;
// missing keys keep their compiled defaults.  The per-ship-type hyperspace
// costs are the "hyperspace" rows of the global table (tweakHyperspaceCosts:
// base cost, cost per distance, free distance, most cost).
extern const TweakEntry cmdTweakTable[];

// Order list.
void cmdOrderListInit(LinkedList* orders);
// Deletes every order; while the campaign jumps to its next mission, parade
// orders whose host belongs to the current player are kept.
void cmdOrderListFree(LinkedList* orders);
void cmdOrderListClose(LinkedList* orders);
// Walk guard (see the top of this header).  Walks nest.
void cmdOrderWalkBegin();
void cmdOrderWalkEnd();
// The next order after order that is not waiting for deletion, or null.
GroupOrder* cmdOrderNext(const GroupOrder* order);
GroupOrder* cmdOrderFirst(const LinkedList* orders);
// Frees what the order owns and removes it from the list: at once outside a
// walk, at the end of the outermost walk inside one.
void cmdOrderRemove(GroupOrder* order);
// A new zero-filled order owning a copy of ships, linked at the tail (or, for
// a launch order, the head) of the order list.
GroupOrder* cmdOrderNew(LinkedList* orders, const SelectionList* ships, uint16_t type, uint16_t flags);
// Links a made order at the tail of the list (a saved game's orders, read
// back in their list order).
void cmdOrderAppend(LinkedList* orders, GroupOrder* order);
// Of the live orders that the ships point at (Ship::order), the first after
// `after` in the list (null: from the head); null when there is none.  Every
// ship of an order points at it, so stepping with this from null visits, in
// list order, every order that holds one of the ships, at a cost of the ships
// and not of the orders.  Read at each step, so that an order that a step
// makes or gives one of the ships is still visited as a walk would.
GroupOrder* cmdShipsOrderNext(const SelectionList* ships, const GroupOrder* after);

// Queries.
GroupOrder* cmdShipOrderGet(LinkedList* orders, const Ship* ship);
// A copy of the ship list of the ship's order, or a one-entry list.
SelectionList* cmdShipOrderShipsCopy(LinkedList* orders, Ship* ship, int32_t* isParade);
GroupOrder* cmdShipFormationOrderGet(LinkedList* orders, const Ship* ship);
SelectionList* cmdShipFormationShipsCopy(LinkedList* orders, Ship* ship);
GroupOrder* cmdOrderFindByShips(LinkedList* orders, const SelectionList* ships);
GroupOrder* cmdParadeOrderFind(LinkedList* orders, const Ship* host);
void cmdFormationsSnap(LinkedList* orders);
int32_t cmdListHasObject(const LinkedList* list, const void* object);
int32_t cmdBuildsPendingCount(int32_t shipType, const Ship* builder, int32_t playerIndex);
int32_t cmdHostOverCapacity(const Ship* host, const Ship* ship);
// 0 when the research ship's link is set up; else 1 when another research
// ship of its player exists.
int32_t cmdResearchShipHasPartner(const Ship* ship);
// The player's auto-launch hosts: the mothership (none when it is a Carrier)
// and up to four of the player's carriers; unused slots are null.
void cmdLaunchHostsGet(const PlayerRecord* player, Ship** mothership, Ship* carriers[4]);
int32_t cmdListHasStrikeCraft(const SelectionList* list);
int32_t cmdListAllStrikeCraft(const SelectionList* list);
int32_t cmdListNoneMovesWhileAttacking(const SelectionList* list);
int32_t cmdListHasCantMoveAndAttack(const SelectionList* list);
int32_t cmdListHasSwarmers(const SelectionList* list);
int32_t cmdListHasKamikazeSalCap(const SelectionList* list);
int32_t cmdListFightersGet(SelectionList* dst, const SelectionList* src);
int32_t cmdListCorvettesGet(SelectionList* dst, const SelectionList* src);
int32_t cmdListNonStrikeGet(SelectionList* dst, const SelectionList* src);

// Ship pointers and move state.
void cmdShipsOrderSet(GroupOrder* order, int32_t cancelMoveAside);
void cmdShipOrderSet(Ship* ship, GroupOrder* order, int32_t cancelMoveAside);
void cmdShipsOrderClear(GroupOrder* order);
void cmdShipOrderClear(Ship* ship);
void cmdShipsMoveStateReset(const SelectionList* ships, int32_t all);
void cmdShipMoveStateReset(Ship* ship, int32_t all);
void cmdShipsArrivalReset(const SelectionList* ships, int32_t all);

// Removal when ships or targets go away.
void cmdRemoveShipsFromOrders(LinkedList* orders, const SelectionList* ships);
void cmdShipRemoveFromOrders(LinkedList* orders, Ship* ship, uint32_t reason);
// A ship dies or is released: it leaves its orders and every list of other
// orders.  Its unit-cap count and, for a research ship, its player's lab are
// taken once per ship, although a dead ship comes here at its death and again
// when its wreck is released.
void cmdShipDiedRemove(LinkedList* orders, Ship* ship);
void cmdShipDetachedRemove(Ship* ship);
void cmdShipCapturedRemove(Ship* ship);
void cmdShipCloakedRemove(Ship* ship);
void cmdDerelictTargetRemove(LinkedList* orders, UnivObject* derelict);
void cmdResourceTargetRemove(LinkedList* orders, UnivObject* resource);
void cmdMissileTargetRemove(LinkedList* orders, UnivObject* missile);
void cmdDockersOfShipAbort(Ship* host);
void cmdLaunchOrdersOfPlayerCancel(const PlayerRecord* player);

// An order's type and resource target are written only through these two, so
// that every resource keeps the count of the live collect orders aiming at it
// (ResourceObject::collectOrders); a removed order leaves its count too.
void cmdOrderTypeSet(GroupOrder* order, uint16_t type);
void cmdOrderResourceTargetSet(GroupOrder* order, UnivObject* target);
// The resource a live collect order aims at, or null.
ResourceObject* cmdOrderCollectAim(const GroupOrder* order);
// Counts every resource's collect orders again from the list: for orders and
// resources made without the two setters (a saved game read back).
void cmdCollectCountsRebuild(const LinkedList* orders);

// Order clean-up.  cmdOrderDelete frees what the order owns; the record itself
// is removed by the caller (cmdOrderRemove does both).
void cmdOrderDelete(GroupOrder* order);
void cmdOrderDataCleanup(GroupOrder* order);
void cmdProtectEnd(GroupOrder* order);
void cmdPassiveAttackEnd(GroupOrder* order);
void cmdShipSpecialStop(Ship* ship);
void cmdSpecialOrderCleanup(GroupOrder* order);
// The collector's beam stops and its harvest states are zeroed; for every
// ship of a collect order.
void cmdShipCollectCleanup(Ship* ship);
void cmdCollectOrderCleanup(GroupOrder* order);
void cmdShipHyperspaceClear(Ship* ship);
