// Team event handlers: the event block every team move carries (fourteen
// slots, each a condition on the team with the handler that runs when it
// holds), the setters that arm the slots, the dispatcher the team step runs
// before the current move, and the fixed table of handlers by whose place a
// saved game keeps them.  Main thread only, inside the managers step of the
// team's computer player.
#pragma once
#include <cstddef>
#include <cstdint>

struct AITeam;
struct AITeamMove;
struct SelectionList;
struct ShipStatics;

// The handlers, by their place in the table (the saved index).
enum : int8_t {
    AIH_NONE = -1,
    AIH_SCUTTLE_WHEN_EMPTY, AIH_DRIFT_AND_BLOW, AIH_DOCK_TO_REFUEL, AIH_HARASS_RETREAT, AIH_HARASS_FIRING,
    AIH_HARASS_CEASED_FIRE, AIH_KAMIKAZE, AIH_FAST_DEFENSE_REGROUP, AIH_SLOW_DEFENSE_REGROUP, AIH_STRIKE_BACK,
    AIH_PATROL_ENGAGE, AIH_GRAVWELL_ENEMY_NEAR, AIH_GRAVWELL_CLEAR, AIH_FAST_DEFENSE_RESPOND,
    AIH_SLOW_DEFENSE_RESPOND, AIH_FAST_ROVING_RESTART, AIH_SLOW_ROVING_RESTART, AIH_GUARD_RESTART,
    AIH_RECON_RESTART, AIH_HARASS_RESTART, AIH_DELETE_TEAM, AIH_DELETE_TEAM_WHEN_EMPTY,
};
constexpr int32_t AIH_HANDLER_COUNT = 22;
constexpr size_t AIH_BLOCK_BYTES = 160;

// Tunables ("AIPlayer.script").
extern float aihHarassNumLowStandoffDist;
extern int32_t aihHarassNumLowFormation;
extern int32_t aihHarassSingleAttackFormation;
extern float aihFastDefNumLowStandoffDist;
extern int32_t aihFastDefNumLowFormation;
extern float aihSlowDefNumLowStandoffDist;
extern int32_t aihSlowDefNumLowFormation;
extern float aihGenericGettingRockedStrength;
extern int32_t aihGenericGettingRockedFormation;
extern float aihPatrolEnemyNearbyStrength;
extern int32_t aihPatrolEnemyNearbyFormation;
// The fast and slow roving defence's responses to invaders.
struct AihDefenseResponse {
    float invaderEnemyDist;
    int32_t invaderLotsFewLimit;
    int32_t invaderLotsFormation;
    int32_t invaderFewFormation;
};
extern AihDefenseResponse aihFastDefense;
extern AihDefenseResponse aihSlowDefense;
extern float aihSlowDefResponseMaxDistSq;
extern int32_t aihFighterKamikazeHealth;

// Words of the computer player a watch may watch (non-zero: the event holds).
enum : int8_t { AIH_WATCH_NONE, AIH_WATCH_ATTACKED_SHIPS };

// A slot: armed while its handler is not AIH_NONE; with once set it runs
// only until it has fired.
struct AihSlot {
    uint8_t once;
    uint8_t fired;
    int8_t handler;
};
struct AihLevelSlot { // health and fuel
    AihSlot slot;
    int32_t percentage;
    uint8_t perShip;
};
struct AihNumbersSlot {
    AihSlot slot;
    int32_t percentage;
    int32_t base; // 0: taken from the team at the first test
};

struct AIHandlerBlock {
    AihSlot attacked;
    AihSlot enemyNear;
    float enemyNearSize; // half-size of the cube searched
    AihSlot noEnemyNear;
    int32_t noEnemyNearParameter;
    AihSlot firing;
    AihSlot ceasedFire;
    AihLevelSlot healthLow;
    AihLevelSlot healthHigh;
    AihNumbersSlot numbersLow;
    AihNumbersSlot numbersHigh;
    AihLevelSlot fuelLow;
    AihLevelSlot fuelHigh;
    AihSlot reserved;
    int8_t teamEmpty;
    AihSlot watch;
    int32_t watchInterval;
    int32_t watchCountdown;
    int8_t watched;
};

// The field radius of a gravity well generator's statics: the first value
// of the type's own statics (0 without them).
float aihGravWellRadius(const ShipStatics* statics);

// Disarms every slot (flags and parameters stay); every new move's block.
void aihClearHandlers(AIHandlerBlock* block);

// Setters: each clears the slot's fired flag and stores what it is given.
void aihSetAttacked(AITeamMove* move, bool once, int8_t handler);
void aihSetEnemyNear(AITeamMove* move, float size, bool once, int8_t handler);
void aihSetNoEnemyNear(AITeamMove* move, int32_t parameter, bool once, int8_t handler);
void aihSetFiring(AITeamMove* move, bool once, int8_t handler);
void aihSetCeasedFire(AITeamMove* move, bool once, int8_t handler);
void aihSetHealthLow(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler);
void aihSetHealthHigh(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler);
void aihSetNumbersLow(AITeamMove* move, int32_t percentage, int32_t base, bool once, int8_t handler);
void aihSetNumbersHigh(AITeamMove* move, int32_t percentage, int32_t base, bool once, int8_t handler);
void aihSetFuelLow(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler);
void aihSetFuelHigh(AITeamMove* move, int32_t percentage, bool perShip, bool once, int8_t handler);
void aihSetReserved(AITeamMove* move, bool once, int8_t handler);
void aihSetTeamEmpty(AITeamMove* move, int8_t handler);
// Starts the countdown at the interval.
void aihSetWatch(AITeamMove* move, int8_t watched, int32_t interval, bool once, int8_t handler);

// The dispatcher: tests the slots of the team's current move in their fixed
// order and runs the handler of the first armed, unblocked slot whose
// condition holds; at most one handler per call.
void aihCheckEvents(AITeam* team);

// The handler's table name, or null for an index outside the table.
const char* aihHandlerName(int32_t handler);

// The block in its saved form (AIH_BLOCK_BYTES: the layout of the move
// chunk's bytes 72 to 231, handlers as table indices, -1 for none, the
// watched word as its offset in the computer player's saved record), and
// back: false for a handler outside the table, a flag other than 0 and 1,
// a size that is not finite or a watched offset no word has.
void aihHandlersToIndices(uint8_t* saved, const AIHandlerBlock* block);
bool aihHandlersFromIndices(AIHandlerBlock* block, const uint8_t* saved);
