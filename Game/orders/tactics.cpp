// Tactics: bonuses, dodges, the tactical order state, reactions to attack,
// retreats and the attack memory, "Tactics.script" and the tactics pop-up.
#include "orders/tactics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "audio/chatter.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "net/alliance.h"
#include "orders/attack.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/flightman.h"
#include "orders/formation.h"
#include "orders/sellist.h"
#include "shiptypes/probe.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/repaircorvette.h"
#include "shiptypes/salcap.h"
#include "ingame/mr.h"
#include "ui/fe.h"
#include "ui/femenu.h"
#include "ui/fib.h"
#include "ui/mouse.h"
#include "universe/bob.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"

// Gives fighters and corvettes their bonuses, dodges and order states, and decides how attacked
// ships answer. "Tactics.script" fills the tables at start-up; tacticsShipUpdate then applies them
// ship by ship, with the tactical order state as the table index and its low bit as the mark of a
// near enemy. Two lists in the universe carry the retreats: tacticsMoveAwayRecord adds records,
// tacticsRetreatCheck turns a finished one into an attack memory, and the respond functions
// consult these memories. Records hold plain pointers to ships and orders, so the remove functions
// must run before a ship or an order goes away.
constexpr float RETALIATE_CHATTER_PAUSE = 15.0f;

// The bonus tables are neutral before "Tactics.script" is read.
#define TACTICS_NEUTRAL_CLASSES {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}
// One entry for each of the six order states. An entry left out would be filled with zeros, and a
// speed bonus of 0 would stop the ships in that state.
#define TACTICS_NEUTRAL_STATES                                                                                    \
    {TACTICS_NEUTRAL_CLASSES, TACTICS_NEUTRAL_CLASSES, TACTICS_NEUTRAL_CLASSES,                                   \
     TACTICS_NEUTRAL_CLASSES, TACTICS_NEUTRAL_CLASSES, TACTICS_NEUTRAL_CLASSES}
// Indexed by order state, then class (fighter or corvette), then tactics; the value is a factor on
// the ship's own figure.
float MaxVelocityBonus[TACTICS_ORDER_STATES][TACTICS_BONUS_ROWS][TACTICS_COUNT] = TACTICS_NEUTRAL_STATES;
float FuelBurnBonus[TACTICS_ORDER_STATES][TACTICS_BONUS_ROWS][TACTICS_COUNT] = TACTICS_NEUTRAL_STATES;
float ManeuvBonus[TACTICS_ORDER_STATES][TACTICS_BONUS_ROWS][TACTICS_COUNT] = TACTICS_NEUTRAL_STATES;
// These three tables have no order state: class and tactics alone select the factor.
float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = TACTICS_NEUTRAL_CLASSES;
float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = TACTICS_NEUTRAL_CLASSES;
float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = TACTICS_NEUTRAL_CLASSES;
// Indexed by dodge value, then ship type. A type whose DODGE_ONE_TIME is 0 never dodges, which is
// how the types without script rows stay out of it.
float DodgeInfo[DODGE_INFO_KINDS][UNIV_SHIP_TYPE_COUNT] = {};
float DodgeLowAddTime = 0.0f;
float DodgeHighAddTime = 0.0f;

// Half the side of the box round the centre ship in which tacticsEnemyNear looks, so it is a plain
// length and not a square.
float EnemyNearZone = 0.0f;
// Kept squared and compared with squared distances: a script value of 3000 is held as 9000000.
// Code that sets it directly must square it too.
float RetreatDistance[TYPE_CLASS_COUNT] = {};
float RetreatGetAwayDistance[TYPE_CLASS_COUNT] = {};
float freeRetreatTime = 0.0f;
float AttackMemoryTimeOut = 0.0f;
float menuPopupTime = 0.0f;
float ATTACKING_FROM_ABOVE_MIN_DIST = 250.0f;
float ATTACKING_FROM_ABOVE_MIN_RATIO = 2.0f;
// Also squared, for the comparison in tacticsGuardsFarFromGroup.
float tacticsGuardReturnToGuardingDistance = 0.0f;
int32_t tacticsGuardConditionCheckRate = 0;
int32_t tacticsGuardConditionCheckFrame = 0;
float kamikazeSpeedBurst = 0.0f;
float speedBurstMaxVelocityMultiplier = 0.0f;
float speedBurstThrustMult = 0.0f;
float speedBurstCoolDown = 0.0f;
float speedBurstDuration = 0.0f;
// Replaces the burst factors when the tank is empty: a top speed of 200 becomes 25.
float OUT_OF_FUEL_VELOCITY_SLOWDOWN = 0.125f;
float DELAY_FORMTIGHTNESS_CHANGE = 5.0f;

float tacticsBurstFireTimeModifier[TACTICS_COUNT] = {0.0f, 0.0f, 0.0f};
float tacticsBurstWaitTimeModifier[TACTICS_COUNT] = {0.0f, 0.0f, 0.0f};
float tacticsBurstFireTimeSphereModifier = 0.0f;
float tacticsBurstWaitTimeSphereModifier = 0.0f;
float tacticsBurstFireTimeWingmanModifier = 0.0f;
float tacticsBurstWaitTimeWingmanModifier = 0.0f;
float PassiveRetaliationFireTimeModifierLow = 0.0f;
float PassiveRetaliationFireTimeModifierHi = 0.0f;
float tacticsDamageMultiplierInFormation = 0.0f;
float tacticsDamageMultiplierInSphereFormation = 0.0f;
float tacticsDamageModifierRed = 0.0f;
float tacticsDamageModifierYellow = 0.0f;
float burstRange = 0.0f;
float burstChargeTime = 0.0f;
float burstCoolDownTime = 0.0f;
float burstDamageLo[2] = {0.0f, 0.0f};
float burstDamageHi[2] = {0.0f, 0.0f};
float burstSpeed = 0.0f;
// Not a script value: tacticsStartup derives it from burstSpeed after the script is read, so a
// later change of burstSpeed needs it worked out again.
float burstSpeedInverse = 0.0f;
// Held as a cosine, while the script gives degrees and its reader converts them; a default written
// here has to be converted already. A larger value means a narrower angle.
float IONCANNON_TARGETS_FIGHTER_ANGLE = 0.99939083f;  // cos 2 degrees
float IONCANNON_TARGETS_CORVETTE_ANGLE = 0.99756405f; // cos 4 degrees
float IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY = 0.99939083f;
float IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY = 0.99756405f;
float IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED = 0.05235988f; // 3 degrees
float IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED = 0.05235988f;
float kamikazeDamage[UNIV_SHIP_TYPE_COUNT] = {};

int32_t holdFormationDuringBattle[TACTICS_COUNT] = {0, 0, 0};
float formationPadding[TACTICS_PADDING_MODES] = {1.0f, 1.0f};
// Read from the script through the squaring reader, so it holds a squared distance.
float movingAttackTurnsIntoMoveCommandDistance = 0.0f;

// Read and kept, with no effect here.
static uint32_t MenuFeedBack_X = 0;
static uint32_t MenuFeedBack_Y = 0;
static float InterceptorVerticalMultiplier = 0.0f;
static float kamikazeFuelBurnMult = 0.0f;
static float speedBurstFuelBurnMult = 0.0f;

// The pop-up menu's closing timer, and whether it is open (per program run).
static struct {
    // Null when no closing is pending. It must be cleared whenever the call has run or been
    // removed, or a later removal would use a dead timer.
    TimedCallback* timer;
    bool open;
} tacticsPopup;

// ---- "Tactics.script" ---------------------------------------------------------

// Rows of whole index families, each key written as the script spells it.
#define TACTICS_ROWS3(table, state, cls)                                                                          \
    TWEAK_ROW(table[state][cls][Evasive], tweakReadReal), TWEAK_ROW(table[state][cls][Neutral], tweakReadReal),  \
        TWEAK_ROW(table[state][cls][Aggressive], tweakReadReal)
// Six rows: three tactics for each of the two classes.
#define TACTICS_STATE_ROWS(table, state)                                                                          \
    TACTICS_ROWS3(table, state, Tactics_Fighter), TACTICS_ROWS3(table, state, Tactics_Corvette)
// Thirty-six rows for one table: six order states of six rows. A new order state needs a line here
// and an entry in TACTICS_NEUTRAL_STATES.
#define TACTICS_STATE_TABLE(table)                                                                                \
    TACTICS_STATE_ROWS(table, NO_ORDER_NO_ENEMY), TACTICS_STATE_ROWS(table, NO_ORDER_ENEMY),                      \
        TACTICS_STATE_ROWS(table, MOVE_ORDERS_NO_ENEMY), TACTICS_STATE_ROWS(table, MOVE_ORDERS_ENEMY),            \
        TACTICS_STATE_ROWS(table, ATTACK_ORDERS), TACTICS_STATE_ROWS(table, ATTACK_ORDERS_ENEMY)
#define TACTICS_CLASS_ROWS(table, cls)                                                                            \
    TWEAK_ROW(table[cls][Evasive], tweakReadReal), TWEAK_ROW(table[cls][Neutral], tweakReadReal),                 \
        TWEAK_ROW(table[cls][Aggressive], tweakReadReal)
#define TACTICS_CLASS_TABLE(table)                                                                                \
    TACTICS_CLASS_ROWS(table, Tactics_Fighter), TACTICS_CLASS_ROWS(table, Tactics_Corvette)
// Takes the parser as an argument because one of the tables it serves holds integers and the
// others reals.
#define TACTICS_BY_TACTICS(parser, table)                                                                         \
    TWEAK_ROW(table[Evasive], parser), TWEAK_ROW(table[Neutral], parser), TWEAK_ROW(table[Aggressive], parser)
// All these distances go through the squaring reader, as the retreat code compares squares and so
// needs no roots.
#define TACTICS_BY_CLASS(table)                                                                                   \
    TWEAK_ROW(table[CLASS_Mothership], tweakReadRealSquared),                                                     \
        TWEAK_ROW(table[CLASS_HeavyCruiser], tweakReadRealSquared),                                               \
        TWEAK_ROW(table[CLASS_Carrier], tweakReadRealSquared),                                                    \
        TWEAK_ROW(table[CLASS_Destroyer], tweakReadRealSquared),                                                  \
        TWEAK_ROW(table[CLASS_Frigate], tweakReadRealSquared),                                                    \
        TWEAK_ROW(table[CLASS_Corvette], tweakReadRealSquared),                                                   \
        TWEAK_ROW(table[CLASS_Fighter], tweakReadRealSquared),                                                    \
        TWEAK_ROW(table[CLASS_Resource], tweakReadRealSquared),                                                   \
        TWEAK_ROW(table[CLASS_NonCombat], tweakReadRealSquared)
// The four dodge values of one type: the length of each of the two legs, the thrust factor and the
// wait afterwards.
#define TACTICS_DODGE(type)                                                                                       \
    TWEAK_ROW(DodgeInfo[DODGE_ONE_TIME][type], tweakReadReal),                                                    \
        TWEAK_ROW(DodgeInfo[DODGE_TWO_TIME][type], tweakReadReal),                                                \
        TWEAK_ROW(DodgeInfo[DODGE_THRUST_MULT][type], tweakReadReal),                                             \
        TWEAK_ROW(DodgeInfo[DODGE_WAIT][type], tweakReadReal)
#define TACTICS_KAMIKAZE(type) TWEAK_ROW(kamikazeDamage[type], tweakReadReal)

// Ties a script key to its variable and its reader; the reader must suit the variable's type and
// the unit the code expects. The row of nulls ends the table and has to stay last.
const TweakEntry tacticsTweakTable[] = {
    TWEAK_ROW(EnemyNearZone, tweakReadReal),
    TWEAK_ROW(PassiveRetaliationFireTimeModifierLow, tweakReadReal),
    TWEAK_ROW(PassiveRetaliationFireTimeModifierHi, tweakReadReal),
    TWEAK_ROW(MenuFeedBack_X, tweakReadUint),
    TWEAK_ROW(MenuFeedBack_Y, tweakReadUint),
    TWEAK_ROW(menuPopupTime, tweakReadReal),
    TWEAK_ROW(ATTACKING_FROM_ABOVE_MIN_DIST, tweakReadReal),
    TWEAK_ROW(ATTACKING_FROM_ABOVE_MIN_RATIO, tweakReadReal),
    TACTICS_BY_CLASS(RetreatDistance),
    TACTICS_BY_CLASS(RetreatGetAwayDistance),
    TWEAK_ROW(freeRetreatTime, tweakReadReal),
    TWEAK_ROW(AttackMemoryTimeOut, tweakReadReal),
    TWEAK_ROW(formationPadding[TightFormation], tweakReadReal),
    TWEAK_ROW(formationPadding[LooseFormation], tweakReadReal),
    TWEAK_ROW(InterceptorVerticalMultiplier, tweakReadReal),
    TWEAK_ROW(DodgeLowAddTime, tweakReadReal),
    TWEAK_ROW(DodgeHighAddTime, tweakReadReal),
    TACTICS_DODGE(AttackBomber),
    TACTICS_DODGE(CloakedFighter),
    TACTICS_DODGE(DefenseFighter),
    TACTICS_DODGE(HeavyCorvette),
    TACTICS_DODGE(HeavyDefender),
    TACTICS_DODGE(HeavyInterceptor),
    TACTICS_DODGE(LightCorvette),
    TACTICS_DODGE(LightDefender),
    TACTICS_DODGE(LightInterceptor),
    TACTICS_DODGE(MinelayerCorvette),
    TACTICS_DODGE(MultiGunCorvette),
    TACTICS_DODGE(RepairCorvette),
    TACTICS_DODGE(SalCapCorvette),
    TACTICS_DODGE(P1Fighter),
    TACTICS_DODGE(P1MissileCorvette),
    TACTICS_DODGE(P1StandardCorvette),
    TACTICS_DODGE(P2AdvanceSwarmer),
    TACTICS_DODGE(P2Swarmer),
    TACTICS_STATE_TABLE(MaxVelocityBonus),
    TACTICS_CLASS_TABLE(DamageBonus),
    TACTICS_CLASS_TABLE(BulletRangeBonus),
    TACTICS_CLASS_TABLE(BulletSpeedBonus),
    TACTICS_STATE_TABLE(FuelBurnBonus),
    TACTICS_STATE_TABLE(ManeuvBonus),
    TWEAK_ROW(tacticsGuardReturnToGuardingDistance, tweakReadRealSquared),
    TWEAK_ROW(tacticsGuardConditionCheckRate, tweakReadInt),
    TWEAK_ROW(tacticsGuardConditionCheckFrame, tweakReadInt),
    TACTICS_KAMIKAZE(AttackBomber),
    TACTICS_KAMIKAZE(CloakedFighter),
    TACTICS_KAMIKAZE(DefenseFighter),
    TACTICS_KAMIKAZE(HeavyCorvette),
    TACTICS_KAMIKAZE(HeavyDefender),
    TACTICS_KAMIKAZE(HeavyInterceptor),
    TACTICS_KAMIKAZE(LightCorvette),
    TACTICS_KAMIKAZE(LightDefender),
    TACTICS_KAMIKAZE(LightInterceptor),
    TACTICS_KAMIKAZE(MinelayerCorvette),
    TACTICS_KAMIKAZE(MultiGunCorvette),
    TACTICS_KAMIKAZE(RepairCorvette),
    TACTICS_KAMIKAZE(SalCapCorvette),
    TACTICS_KAMIKAZE(P1Fighter),
    TACTICS_KAMIKAZE(P2AdvanceSwarmer),
    TACTICS_KAMIKAZE(P2Swarmer),
    TACTICS_KAMIKAZE(ResourceCollector),
    TACTICS_KAMIKAZE(P2FuelPod),
    TWEAK_ROW(kamikazeSpeedBurst, tweakReadReal),
    TWEAK_ROW(kamikazeFuelBurnMult, tweakReadReal),
    TWEAK_ROW(speedBurstFuelBurnMult, tweakReadReal),
    TWEAK_ROW(speedBurstMaxVelocityMultiplier, tweakReadReal),
    TWEAK_ROW(speedBurstThrustMult, tweakReadReal),
    TWEAK_ROW(speedBurstCoolDown, tweakReadReal),
    TWEAK_ROW(speedBurstDuration, tweakReadReal),
    TWEAK_ROW(burstRange, tweakReadReal),
    TWEAK_ROW(burstChargeTime, tweakReadReal),
    TWEAK_ROW(burstCoolDownTime, tweakReadReal),
    TWEAK_ROW(burstDamageLo[R1], tweakReadReal),
    TWEAK_ROW(burstDamageHi[R1], tweakReadReal),
    TWEAK_ROW(burstDamageLo[R2], tweakReadReal),
    TWEAK_ROW(burstDamageHi[R2], tweakReadReal),
    TWEAK_ROW(burstSpeed, tweakReadReal),
    TWEAK_ROW(burstRadius, tweakReadReal),
    TACTICS_BY_TACTICS(tweakReadInt, holdFormationDuringBattle),
    TACTICS_BY_TACTICS(tweakReadReal, tacticsBurstFireTimeModifier),
    TACTICS_BY_TACTICS(tweakReadReal, tacticsBurstWaitTimeModifier),
    TWEAK_ROW(tacticsBurstFireTimeSphereModifier, tweakReadReal),
    TWEAK_ROW(tacticsBurstWaitTimeSphereModifier, tweakReadReal),
    TWEAK_ROW(tacticsBurstFireTimeWingmanModifier, tweakReadReal),
    TWEAK_ROW(tacticsBurstWaitTimeWingmanModifier, tweakReadReal),
    TWEAK_ROW(tacticsDamageMultiplierInFormation, tweakReadReal),
    TWEAK_ROW(tacticsDamageMultiplierInSphereFormation, tweakReadReal),
    TWEAK_ROW(tacticsDamageModifierRed, tweakReadReal),
    TWEAK_ROW(tacticsDamageModifierYellow, tweakReadReal),
    TWEAK_ROW(movingAttackTurnsIntoMoveCommandDistance, tweakReadRealSquared),
    TWEAK_ROW(OUT_OF_FUEL_VELOCITY_SLOWDOWN, tweakReadReal),
    TWEAK_ROW(IONCANNON_TARGETS_FIGHTER_ANGLE, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_CORVETTE_ANGLE, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED, tweakReadDegToRad),
    TWEAK_ROW(IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED, tweakReadDegToRad),
    TWEAK_ROW(GLOBAL_SHIP_SPEED_MODIFIER, tweakReadReal),
    TWEAK_ROW(DELAY_FORMTIGHTNESS_CHANGE, tweakReadReal),
    {nullptr, nullptr, nullptr, 0},
};

// ---- small helpers ----------------------------------------------------------

// The ship's tactics as a table index (an unknown value counts as Neutral).
static int32_t tacticsIndex(const Ship* ship)
{
    // Guards the table reads that use the result: a value outside the three tactics would index
    // past the row.
    return ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
}

// -1 stands for every class other than fighter and corvette. Callers must test for it before using
// the result as an index; it is also the test for strike craft throughout this code.
int32_t tacticsClassGet(const Ship* ship)
{
    switch (univShipStaticsOf(ship)->shipclass) {
    case CLASS_Fighter:
        return Tactics_Fighter;
    case CLASS_Corvette:
        return Tactics_Corvette;
    default:
        return -1;
    }
}

static int32_t orderStateIndex(const Ship* ship)
{
    // An unknown state counts as no order and no enemy, so the bonus tables are not read out of
    // bounds.
    const int32_t state = ship->tacticalOrderState;
    return state >= NO_ORDER_NO_ENEMY && state <= ATTACK_ORDERS_ENEMY ? state : NO_ORDER_NO_ENEMY;
}

// A stream-10 number scaled to [0, 1): its top 24 bits, exact in a float.
static float randomUnit()
{
    // The largest result is 16777215 / 16777216, so 1 is never reached. Converting all 32 bits
    // could round up to exactly 1.
    return static_cast<float>(rngNext(RNG_UNIVERSE_STREAM) >> 8) * (1.0f / 16777216.0f);
}

// The ship's hot-key group as shown (0-9), or -1 when it is in none.
static int32_t hotkeyGroup(const Ship* ship)
{
    // The low four bits hold the group plus 1: 1 means group 0, 10 means group 9, and 0 means
    // none.
    const int32_t shown = ship->hotkeyBits & 0xF;
    return shown != 0 ? shown - 1 : -1;
}

static void chatterTry(Ship* ship, int32_t event, int32_t variation)
{
    if (chatterCanSay(event, ship) != 0) {
        chatterSay(-1, event, ship, variation);
    }
}

// The plain mean of the positions, without weights by mass or size. The sums are floats, so the
// order of the entries can change the last digits.
void tacticsCentreCompute(Vector3* out, const SelectionList* ships)
{
    Vector3 sum = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < ships->numShips; i++) {
        const Vector3& p = ships->ship[i]->position;
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
    }
    // An empty list would divide by zero; it yields the origin instead, so callers that need a
    // real centre check the count first.
    if (ships->numShips > 0) {
        const float inverse = 1.0f / static_cast<float>(ships->numShips);
        sum = {sum.x * inverse, sum.y * inverse, sum.z * inverse};
    }
    *out = sum;
}

// Compares squares and takes a single root at the end; 0 for an empty list.
float tacticsFarthestDistance(const SelectionList* ships, const Vector3* point)
{
    float farthest = 0.0f;
    for (int32_t i = 0; i < ships->numShips; i++) {
        farthest = std::max(farthest, vecDistanceSquared(ships->ship[i]->position, *point));
    }
    return std::sqrt(farthest);
}

int32_t tacticsGuardsFarFromGroup(const GroupOrder* order)
{
    // With an empty list on either side a centre would be the origin and the distance meaningless,
    // so the answer is 0.
    if (order->protectList == nullptr || order->protectList->numShips == 0 || order->ships->numShips == 0) {
        return 0;
    }
    Vector3 guards;
    Vector3 charges;
    tacticsCentreCompute(&guards, order->ships);
    tacticsCentreCompute(&charges, order->protectList);
    return vecDistanceSquared(guards, charges) > tacticsGuardReturnToGuardingDistance ? 1 : 0;
}

// ---- start-up and lists ---------------------------------------------------------

static void retreatFree(TacticsRetreat* retreat)
{
    // The node lies inside the record, so it has to leave its list before the memory is released.
    listNodeUnlink(&retreat->node);
    memRelease(retreat);
}

static void memoryFree(TacticsAttackMemory* memory)
{
    listNodeUnlink(&memory->node);
    // The memory owns its copy of the attackers, which goes before the record that holds the
    // pointer.
    memRelease(memory->attackers);
    memRelease(memory);
}

static void listsClear()
{
    // The next node is fetched before the free, because the current one is part of the record
    // being released. The other loops over these lists that free records do the same.
    for (ListNode* node = universe.retreats.head; node != nullptr;) {
        auto* retreat = static_cast<TacticsRetreat*>(node->object);
        node = node->next;
        retreatFree(retreat);
    }
    for (ListNode* node = universe.attackMemory.head; node != nullptr;) {
        auto* memory = static_cast<TacticsAttackMemory*>(node->object);
        node = node->next;
        memoryFree(memory);
    }
}

// The order matters: the tables go back to neutral, then the script is read over them, then
// derived values are worked out. Resetting after the load would wipe the script's numbers.
void tacticsStartup()
{
    CALL_TRACE();
    EnemyNearZone = 0.0f;
    MenuFeedBack_X = 0;
    MenuFeedBack_Y = 0;
    for (auto* table : {&MaxVelocityBonus, &FuelBurnBonus, &ManeuvBonus}) {
        std::fill(&(*table)[0][0][0], &(*table)[0][0][0] + TACTICS_ORDER_STATES * TACTICS_BONUS_ROWS * TACTICS_COUNT,
                  1.0f);
    }
    for (auto* table : {&DamageBonus, &BulletRangeBonus, &BulletSpeedBonus}) {
        std::fill(&(*table)[0][0], &(*table)[0][0] + TACTICS_BONUS_ROWS * TACTICS_COUNT, 1.0f);
    }
    std::fill(&DodgeInfo[0][0], &DodgeInfo[0][0] + DODGE_INFO_KINDS * UNIV_SHIP_TYPE_COUNT, 0.0f);
    formationPadding[0] = 1.0f;
    formationPadding[1] = 1.0f;
    tweakFileLoad(nullptr, "Tactics.script", tacticsTweakTable);
    // Needs the burst speed just read; a speed of 0 gives 0 here instead of a division by zero.
    burstSpeedInverse = burstSpeed != 0.0f ? 1.0f / burstSpeed : 0.0f;
    tacticsPopup = {};
    // Only makes the lists empty and releases nothing; the records of an earlier run are released
    // by tacticsShutdown.
    listSetEmpty(&universe.retreats);
    listSetEmpty(&universe.attackMemory);
}

static void popupClose()
{
    // The flag makes a second call do nothing, so the timer, a new pop-up and the shutdown can all
    // call this in any order.
    if (tacticsPopup.open) {
        Disappear(nullptr, nullptr);
        tacticsPopup.open = false;
    }
}

void tacticsShutdown()
{
    // The pending call is removed first, so that it cannot run after the menu is gone.
    if (tacticsPopup.timer != nullptr) {
        taskTimedCallRemove(tacticsPopup.timer);
        tacticsPopup.timer = nullptr;
    }
    popupClose();
    listsClear();
}

// ---- speed -------------------------------------------------------------------

// The ship's top speed by its statics and, for strike craft, the tactics bonus.
[[gnu::always_inline]] static inline float tacticsTopSpeed(const Ship* ship, const ShipStatics* s)
{
    const int32_t cls = tacticsClassGet(ship);
    // Larger ships have no row in the table and keep their plain top speed.
    if (cls < 0) {
        return s->maxvelocity;
    }
    return s->maxvelocity * MaxVelocityBonus[orderStateIndex(ship)][cls][tacticsIndex(ship)];
}

// Works by precedence. Objects other than ships use their statics and probes have a rule of their
// own; then a forced speed wins over towing, and both return at once, whatever the fuel. Only
// after these do the burst factors and the empty tank apply to the top speed.
float tacticsMaxVelocityGet(const UnivObject* object)
{
    if (object->objtype != OBJ_ShipType) {
        return object->statics->maxvelocity;
    }
    const auto* ship = static_cast<const Ship*>(object);
    if (ship->shipType == Probe) {
        return probeMaxVelocityGet(ship);
    }
    const ShipStatics* s = univShipStaticsOf(ship);
    // A maxfuel of 0 means that the ship needs no fuel, so it never counts as out of fuel.
    const bool outOfFuel = s->maxfuel > 0.0f && ship->fuel <= 0.0f;
    // Most ships have none of the flags that change the speed and fuel left:
    // one test, and no factor (a product with 1 is the top speed itself).
    constexpr uint32_t speedFlags =
        SHIP2_KamikazeBurst | SHIP2_SpeedBurst | SHIP2_SpeedBurstCooling | SHIP2_ForcedSpeed | SHIP2_Towing;
    // A new flag that changes the speed has to be added to speedFlags, or this early return would
    // pass over it. SHIP2_Kamikaze is not in it because it changes the speed only together with
    // SHIP2_KamikazeBurst.
    if ((ship->flags2 & speedFlags) == 0 && !outOfFuel) {
        return tacticsTopSpeed(ship, s);
    }
    if ((ship->flags2 & SHIP2_ForcedSpeed) != 0) {
        return ship->forcedSpeed;
    }
    if ((ship->flags2 & SHIP2_Towing) != 0) {
        return salCapTowSpeedGet(ship);
    }
    float f = 1.0f;
    if ((ship->flags2 & SHIP2_Kamikaze) != 0 && (ship->flags2 & SHIP2_KamikazeBurst) != 0) {
        f = kamikazeSpeedBurst;
    }
    // The burst multiplies what is there, so a kamikaze burst of 2 and a speed burst of 3 give 6
    // together.
    if ((ship->flags2 & SHIP2_SpeedBurst) != 0) {
        f *= speedBurstMaxVelocityMultiplier;
    } else if ((ship->flags2 & SHIP2_SpeedBurstCooling) != 0 && universe.time > 0.0f) {
        // No cool-down can be running at time 0; the ratio needs a time.
        f *= std::max(1.0f, ship->speedBurstTime / universe.time * speedBurstMaxVelocityMultiplier);
    }
    if (outOfFuel) {
        // Assigned and not multiplied: an empty tank cancels any burst. The tactics bonus still
        // applies on the next step.
        f = OUT_OF_FUEL_VELOCITY_SLOWDOWN;
    }
    return tacticsTopSpeed(ship, s) * f;
}

// ---- the enemy test ---------------------------------------------------------------

static bool neverNoticed(const Ship* ship)
{
    // Used on both sides of the enemy test: such a ship neither looks for enemies nor counts as
    // one.
    return ship->shipType == FloatingCity || ship->shipType == TargetDrone ||
           (ship->flags2 & (SHIP2_NoRetaliate | SHIP2_Hyperspacing)) != 0;
}

// The sighting test of an enemy by the time since it last fired: certain
// after a while, never just after, else a chance on stream 10.
static bool sighted(const Ship* enemy)
{
    // Seconds since the enemy's last shot. A ship that has been quiet for long is certain to be
    // seen, and no random number is drawn for the two certain cases.
    const float t = universe.time - enemy->lastFiredTime;
    if (t > TW_SECOND_SEE_TIME) {
        return true;
    }
    if (t < TW_NOONE_SEE_TIME) {
        return false;
    }
    const uint32_t chance = t < TW_FIRST_SEE_TIME ? TW_FIRST_SEE_PERCENTAGE : TW_SECOND_SEE_PERCENTAGE;
    // The remainder runs from 0 to 100 and the limit is included, so a chance of 100 always passes
    // and one of 50 passes in 51 of 101 cases.
    return rngNext(RNG_UNIVERSE_STREAM) % 101u <= chance;
}

// 1 when an enemy of the ship's owner in the ship's collision blob is within
// zone of the centre ship on every axis.
static int32_t tacticsEnemyNear(const Ship* centre, const Ship* ship, float zone)
{
    // Without a blob or a member list there is nothing to search, and the answer is no enemy.
    if (neverNoticed(ship) || ship->blob == nullptr || ship->blob->members == nullptr) {
        return 0;
    }
    BlobList* members = ship->blob->members;
    UnivObject** entries = bobListEntries(members);
    for (int32_t i = 0; i < members->count; i++) {
        if (entries[i]->objtype != OBJ_ShipType) {
            continue;
        }
        const auto* other = static_cast<const Ship*>(entries[i]);
        // The sighting test stands last because it may draw a random number: moving it, or putting
        // the position test before it, changes how many numbers are drawn and with that everything
        // later on the stream.
        if (allianceShipIsFriendly(other, ship->owner) || neverNoticed(other) ||
            ((other->flags & SOF_Cloaked) != 0 && proximityShipSeenByPlayer(ship->owner, other) == 0) ||
            !sighted(other)) {
            continue;
        }
        // A box and not a sphere: with a zone of 1000, an enemy at an offset of 900 on every axis
        // is near, though about 1559 away. Salvaged and hidden ships do not count.
        if ((other->flags & (SOF_Salvaged | SOF_Hidden)) == 0 &&
            std::fabs(other->position.x - centre->position.x) < zone &&
            std::fabs(other->position.y - centre->position.y) < zone &&
            std::fabs(other->position.z - centre->position.z) < zone) {
            return 1;
        }
    }
    return 0;
}

// ---- per-ship update ----------------------------------------------------------------

// 1 when the formation of these ships is engaged: never with an Aggressive
// first ship; else once some strike craft has an enemy near or attacks.
static int32_t tacticsGroupEngaged(const SelectionList* ships)
{
    // The count is tested first, so that the first entry exists when its tactics are read.
    if (ships->numShips == 0 || ships->ship[0]->tactics == Aggressive) {
        return 0;
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        const Ship* ship = ships->ship[i];
        if (tacticsClassGet(ship) < 0) {
            // Ships are taken in list order and the first one that decides ends the walk: one that
            // is no strike craft gives 0, an engaged one gives 1.
            return 0;
        }
        switch (ship->tacticalOrderState) {
        case NO_ORDER_ENEMY:
        case MOVE_ORDERS_ENEMY:
        case ATTACK_ORDERS:
        case ATTACK_ORDERS_ENEMY:
            return 1;
        case NO_ORDER_NO_ENEMY:
        case MOVE_ORDERS_NO_ENEMY:
            break;
        default:
            debugFatalExit(__FILE__, __LINE__, "\nUnkown tactical order state in ship.");
        }
    }
    return 0;
}

// Works out the state in two parts: the kind of order gives the base and the low bit says whether
// an enemy is near. The enemy search runs once for a whole order at a given time, and the other
// ships take the result from the order's first ship.
static void tacticsOrderStateUpdate(Ship* ship)
{
    GroupOrder* order = ship->order;
    Ship* first = order != nullptr && order->ships->numShips > 0 ? order->ships->ship[0] : nullptr;
    // Between two searches the last answer stays in force.
    int32_t bit = ship->tacticalOrderState & 1;
    // Limits the search to some frames: with a mask of 15 and a check frame of 3, say, it runs on
    // frames 3, 19, 35 and so on.
    if ((static_cast<int32_t>(universe.frame) & EnemyNearByCheckRate) == EnemyNearByCheckFrame) {
        if (first == nullptr) {
            bit = tacticsEnemyNear(ship, ship, EnemyNearZone);
        } else if (order->tacticsTime >= universe.time) {
            bit = first->tacticalOrderState & 1;
        } else {
            order->tacticsTime = universe.time;
            // The blob searched is this ship's own, but distances are measured from the order's
            // first ship.
            bit = tacticsEnemyNear(first, ship, EnemyNearZone);
        }
    }
    const int32_t before = ship->tacticalOrderState;
    int32_t state = before;
    if (first == nullptr) {
        state = bit;
    } else {
        switch (order->type) {
        case ORDER_NONE:
        case ORDER_PARADE:
            state = bit;
            break;
        case ORDER_MOVE:
        case ORDER_DOCK:
        case ORDER_LAUNCH:
        case ORDER_HALT:
            // Relies on each state with an enemy being the one directly after its counterpart
            // without; the low bit could not be read back otherwise.
            state = MOVE_ORDERS_NO_ENEMY + bit;
            break;
        case ORDER_ATTACK:
            state = ATTACK_ORDERS + bit;
            break;
        case ORDER_SPECIAL:
            // From dock state 5 on, a repair corvette is held at the state without an enemy,
            // whatever the search found.
            state = ship->shipType == RepairCorvette && repairCorvetteDockState(ship) >= 5 ? MOVE_ORDERS_NO_ENEMY
                                                                              : MOVE_ORDERS_NO_ENEMY + bit;
            break;
        // Any other order type leaves the state as it was, and a fresh search result is not
        // stored.
        default:
            break;
        }
    }
    ship->tacticalOrderState = state;
    if (first == nullptr) {
        return;
    }
    const int32_t firstBefore = first->tacticalOrderState;
    // Shares the result with the order; the ships updated later at the same time read their bit
    // from here.
    first->tacticalOrderState = state;
    // The speed bonus depends on the state, so a formation's speed is worked out again, but only
    // when one of the two states changed.
    if ((state != before || state != firstBefore) && (order->flags & ORDERFLAG_FORMATION) != 0) {
        formationSpeedUpdate(order);
    }
}

static bool tacticsCanDodge(const Ship* ship)
{
    const ShipStatics* s = univShipStaticsOf(ship);
    const GroupOrder* order = ship->order;
    // The fuel test applies only to types that carry fuel; a maxfuel of 0 passes.
    if (DodgeInfo[DODGE_ONE_TIME][ship->shipType] == 0.0f || (s->maxfuel != 0.0f && ship->fuel <= 0.0f)) {
        return false;
    }
    if (ship->shipType == SalCapCorvette && order != nullptr &&
        (order->type == ORDER_SPECIAL || order->type == ORDER_DOCK)) {
        return false;
    }
    if (ship->dockHostRef != nullptr || (ship->flags & SOF_Cloaked) != 0 || (ship->flags2 & SHIP2_Kamikaze) != 0) {
        return false;
    }
    const bool sphere = order != nullptr && (order->flags & ORDERFLAG_FORMATION) != 0 &&
                        order->formationType == SPHERE_FORMATION;
    // In a sphere formation only Evasive ships and the HeavyDefender dodge, so the others keep
    // their places in the sphere.
    if (ship->tactics != Evasive && ship->shipType != HeavyDefender && sphere) {
        return false;
    }
    // While no dodge runs, dodgeTime is the end of the wait after the last one. A ship in a flight
    // manoeuvre may dodge only if that manoeuvre is the barrel roll.
    return ship->dodging == 0 && !(ship->dodgeTime > universe.time) &&
           (ship->flightmanNumber == 0 || ship->flightmanNumber == FLIGHTMAN_BARRELROLL);
}

// Starts a dodge when the ship may dodge now.
static void tacticsDodgeCheck(Ship* ship)
{
    if (!tacticsCanDodge(ship)) {
        return;
    }
    ship->dodging = 1;
    // From here dodgeTime is the end of the first leg; its meaning changes with each phase.
    ship->dodgeTime = universe.time + DodgeInfo[DODGE_ONE_TIME][ship->shipType];
    // One of the directions 0 to 3. They lie in opposite pairs, 0 with 1 and 2 with 3, which the
    // second leg relies on.
    ship->dodgeDirection = static_cast<uint16_t>(rngNext(RNG_UNIVERSE_STREAM) % 4u);
    ship->dodgePhase = 0;
}

// One tick of a dodge: thrust along the leg's direction; the first leg is
// followed by the reverse leg, the second by the wait.
static void tacticsDodgeStep(Ship* ship)
{
    const int32_t direction = ship->dodgeDirection;
    const float strength = univShipStaticsOf(ship)->thruststrength[direction];
    // The force is added before the time is tested, so the tick that ends a leg still pushes along
    // it.
    physAddAxisForce(ship, strength * DodgeInfo[DODGE_THRUST_MULT][ship->shipType], direction);
    if (!(universe.time > ship->dodgeTime)) {
        return;
    }
    if (ship->dodgePhase == 0) {
        // Flipping the lowest bit gives the other direction of the pair: 2 becomes 3, and 3
        // becomes 2.
        ship->dodgeDirection = static_cast<uint16_t>(direction ^ 1);
        ship->dodgeTime = universe.time + DodgeInfo[DODGE_TWO_TIME][ship->shipType];
        ship->dodgePhase = 1;
    } else {
        ship->dodging = 0;
        // The random part lies between the low and the high time: with a wait of 2, limits of 1
        // and 3 and a random number of 0.5, the next dodge is possible after 2 + 1 + 0.5 * 2 = 4
        // seconds.
        ship->dodgeTime = universe.time + DodgeInfo[DODGE_WAIT][ship->shipType] + DodgeLowAddTime +
                          randomUnit() * (DodgeHighAddTime - DodgeLowAddTime);
    }
}

static void formationTightnessCheck(Ship* ship)
{
    GroupOrder* order = ship->order;
    // The time of the last check belongs to the order, so the first ship updated after the delay
    // checks for all its fellows.
    if (order == nullptr || (order->flags & ORDERFLAG_FORMATION) == 0 ||
        !(order->paddingCheckTime + DELAY_FORMTIGHTNESS_CHANGE < universe.time)) {
        return;
    }
    order->paddingCheckTime = universe.time;
    const int32_t engaged = tacticsGroupEngaged(order->ships);
    if (engaged != order->paddingMode) {
        order->paddingMode = engaged;
        // Custom formations only record the new mode; their positions are not laid out again.
        if (order->formationType != CUSTOM_FORMATION) {
            formationPositionsUpdate(order);
        }
    }
}

// The fifteen steering values (thrust and rotation strengths, turn speeds)
// stand in a row in the statics and in the ship alike.
constexpr size_t STEERING_VALUES = 15;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// Six thrust values, six rotation values and three turn speeds make the fifteen. strengthsSet
// copies across the three arrays as one block, so a field put between them must stop the build
// here.
static_assert(offsetof(ShipStatics, rotstrength) == offsetof(ShipStatics, thruststrength) + 6 * sizeof(float) &&
                  offsetof(ShipStatics, turnspeed) == offsetof(ShipStatics, thruststrength) + 12 * sizeof(float),
              "the statics' steering values stand in a row");
// The same layout is needed on the ship's side, as the copy uses equal offsets in both.
static_assert(offsetof(Ship, rotStrength) == offsetof(Ship, thrustStrength) + 6 * sizeof(float) &&
                  offsetof(Ship, turnSpeed) == offsetof(Ship, thrustStrength) + 12 * sizeof(float),
              "the ship's steering values stand in a row");
#pragma GCC diagnostic pop

// The ship's steering values: the statics' values times the manoeuvre bonus,
// then times the burst factor.  They are worked on four at a time, straight
// from the statics into the ship: values 0-3, 4-7, 8-11 and 11-14 (value 11
// is written twice with the same product), each group one load, multiply and
// store; each value is still (value x bonus) x burst.  Always inlined: a
// burst factor of exactly 1 leaves every product as it is, and the compiler
// drops that multiplication where the call passes 1.
[[gnu::always_inline]] static inline void strengthsSet(Ship* ship, float bonus, float burst)
{
    const auto* from = reinterpret_cast<const char*>(univShipStaticsOf(ship)->thruststrength);
    auto* to = reinterpret_cast<char*>(ship->thrustStrength);
    // The last group starts at 11, so it ends with value 14 and does not write past the row. Value
    // 11 is read from the statics both times, so the bonus is not applied to it twice.
    constexpr size_t groups[] = {0, 4, 8, STEERING_VALUES - 4};
#pragma GCC unroll 4
    for (const size_t first : groups) {
        float group[4];
        std::memcpy(group, from + first * sizeof(float), sizeof group);
        for (float& value : group) {
            // The order of the two products is part of the result: multiplying the bonus and the
            // burst factor together first could round differently.
            value = value * bonus * burst;
        }
        std::memcpy(to + first * sizeof(float), group, sizeof group);
    }
}

// The update of a fighter or corvette (cls its tactics class).  Out of line:
// the ships of the other classes leave tacticsShipUpdate before it saves the
// registers this needs.
[[gnu::noinline]] static void strikeCraftUpdate(Ship* ship, int32_t cls)
{
    // speedBurstTime serves twice: it is the end of the burst while SHIP2_SpeedBurst is set and
    // the end of the cool-down after that. The flag and the time must change together.
    if ((ship->flags2 & SHIP2_SpeedBurst) != 0) {
        if (universe.time > ship->speedBurstTime) {
            ship->flags2 = (ship->flags2 & ~SHIP2_SpeedBurst) | SHIP2_SpeedBurstCooling;
            ship->speedBurstTime = universe.time + speedBurstCoolDown;
        }
    } else if ((ship->flags2 & SHIP2_SpeedBurstCooling) != 0 && universe.time > ship->speedBurstTime) {
        ship->flags2 &= ~SHIP2_SpeedBurstCooling;
    }

    // The order state is updated at the end of this function, so the bonus here follows the state
    // left by the previous update.
    const float b = ManeuvBonus[orderStateIndex(ship)][cls][tacticsIndex(ship)];
    // Only fighters get extra thrust from a burst. The expiry above has run already, so a burst
    // that ended this tick no longer counts.
    if (cls == Tactics_Fighter && (ship->flags2 & SHIP2_SpeedBurst) != 0) {
        strengthsSet(ship, b, speedBurstThrustMult);
    } else {
        strengthsSet(ship, b, 1.0f);
    }

    // A dodge under way is carried to its end even if the enemy has gone; a new one needs a near
    // enemy and tactics other than Aggressive.
    if (ship->dodging != 0) {
        tacticsDodgeStep(ship);
    } else if (ship->tactics != Aggressive && (ship->tacticalOrderState & 1) != 0) {
        tacticsDodgeCheck(ship);
    }
    // Comes before the tightness check, which reads the order states of the whole group.
    tacticsOrderStateUpdate(ship);
    formationTightnessCheck(ship);
}

void tacticsShipUpdate(Ship* ship)
{
    const int32_t cls = tacticsClassGet(ship);
    if (cls >= 0) {
        strikeCraftUpdate(ship, cls);
    }
}

// ---- retreats and the attack memory --------------------------------------------

static TacticsRetreat* tacticsRetreatFind(const Ship* ship, const GroupOrder* order)
{
    for (ListNode* node = universe.retreats.head; node != nullptr; node = node->next) {
        auto* retreat = static_cast<TacticsRetreat*>(node->object);
        // A retreat is known by the pair of ship and order: one ship fleeing from two attack
        // orders has two records.
        if (retreat->ship == ship && retreat->attackOrder == order) {
            return retreat;
        }
    }
    return nullptr;
}

// Whether the attack order is close enough to the fleeing ships for a retreat
// from it to count: its first ship within the escape distance, or its
// formation engaged.
static bool attackOrderClose(const GroupOrder* order, const Ship* fleeing)
{
    // Needs an order with at least one ship; the caller tests the count before the call.
    const Ship* first = order->ships->ship[0];
    // A formation counts by its engaged flag alone, and no distance is looked at.
    if ((order->flags & ORDERFLAG_FORMATION) != 0) {
        return order->formationEngaged != 0;
    }
    return vecDistanceSquared(first->position, fleeing->position) <
           RetreatGetAwayDistance[univShipStaticsOf(fleeing)->shipclass];
}

// Called with ships that move away: for each attack order close to them, it records which of its
// targets are among these ships and where they started. tacticsRetreatCheck later measures the
// flight from these values.
void tacticsMoveAwayRecord(LinkedList* orders, SelectionList* ships)
{
    if (ships->numShips == 0) {
        return;
    }
    for (GroupOrder* order = cmdOrderFirst(orders); order != nullptr; order = cmdOrderNext(order)) {
        // Aggressive attackers get no retreat record, so their targets cannot shake them off this
        // way. The count is tested before the first ship is read.
        if (order->type != ORDER_ATTACK || order->ships->numShips == 0 || order->targets == nullptr ||
            order->ships->ship[0]->tactics == Aggressive || !attackOrderClose(order, ships->ship[0])) {
            continue;
        }
        Vector3 centre;
        // The centre of all targets of the order, including those that are not fleeing.
        tacticsCentreCompute(&centre, order->targets);
        for (int32_t i = 0; i < order->targets->numShips; i++) {
            Ship* target = order->targets->ship[i];
            // A ship that already has a record for this order keeps its first start distance, so
            // repeated moves do not begin the retreat afresh.
            if (!selListHasShip(ships, target) || tacticsRetreatFind(target, order) != nullptr) {
                continue;
            }
            auto* retreat = static_cast<TacticsRetreat*>(memAlloc(sizeof(TacticsRetreat), 0));
            *retreat = {};
            retreat->ship = target;
            // A plain pointer that the record does not own; tacticsOrderRetreatsRemove has to drop
            // the record before the order is released.
            retreat->attackOrder = order;
            retreat->centre = centre;
            retreat->startDistSq = vecDistanceSquared(target->position, centre);
            listAppend(&universe.retreats, &retreat->node, retreat);
        }
    }
}

// Remembers that the ship escaped these attackers (a copy of the list), with
// the times its free retreat ends and the record is forgotten.
static void tacticsAttackMemoryAdd(const SelectionList* attackers, Ship* ship)
{
    auto* memory = static_cast<TacticsAttackMemory*>(memAlloc(sizeof(TacticsAttackMemory), 0));
    *memory = {};
    memory->ship = ship;
    memory->forgetTime = universe.time + AttackMemoryTimeOut;
    // Two separate clocks: until this time the old attackers drop the ship from their replies,
    // while the record itself lasts until forgetTime.
    memory->freeRetreatTime = universe.time + freeRetreatTime;
    // A copy, because the order's own list can change or go away while the memory lasts.
    // memoryFree releases it.
    memory->attackers = selListDuplicate(attackers, "tacticsAttackers", 0);
    listAppend(&universe.attackMemory, &memory->node, memory);
}

static void escapeChatter(Ship* ship, GroupOrder* order)
{
    // For a ship of the current player, the ship itself reports its escape; otherwise the first of
    // the attackers speaks. That entry must exist, which tacticsRetreatCheck makes sure of.
    if (ship->owner != nullptr && ship->owner == universe.curPlayer) {
        const int32_t group = hotkeyGroup(ship);
        chatterTry(ship, group < 0 ? STAT_Grp_RetreatSuccessful : STAT_AssGrp_RetreatSuccessful, group);
        return;
    }
    Ship* first = order->ships->ship[0];
    const int32_t group = hotkeyGroup(first);
    chatterTry(first, group < 0 ? STAT_Grp_EnemyRetreated : STAT_AssGrp_EnemyRetreated, group);
}

// The ship has escaped the order: the order drops it and remembers the escape.
static void escape(Ship* ship, GroupOrder* order)
{
    escapeChatter(ship, order);
    // The target is forgotten only when it was really taken out of the list.
    if (order->targets != nullptr && selListRemove(order->targets, ship) != 0) {
        cmdShipsTargetForget(order, ship);
    }
    tacticsAttackMemoryAdd(order->ships, ship);
}

// Does two jobs on frames of their own: it finds ships that got away from their attackers and
// clears memories past their time.
void tacticsRetreatCheck()
{
    CALL_TRACE();
    const int32_t frame = static_cast<int32_t>(universe.frame);
    if ((frame & RetreatCheckRate) == RetreatCheckFrame) {
        for (ListNode* node = universe.retreats.head; node != nullptr;) {
            auto* retreat = static_cast<TacticsRetreat*>(node->object);
            node = node->next;
            Ship* ship = retreat->ship;
            GroupOrder* order = retreat->attackOrder;
            const int32_t cls = univShipStaticsOf(ship)->shipclass;
            // Compares the growth of the squared distance with the squared limit. A ship that
            // started 100 from the centre, with a limit of 300, has to get beyond the root of
            // 10000 + 90000, about 316.
            if (!(vecDistanceSquared(ship->position, retreat->centre) - retreat->startDistSq > RetreatDistance[cls]) ||
                order->ships->numShips == 0) {
                continue;
            }
            Vector3 attackers;
            tacticsCentreCompute(&attackers, order->ships);
            // The second condition: the ship must also be far from where the attackers are now, so
            // one that is still being chased closely has not escaped.
            if (vecDistanceSquared(ship->position, attackers) > RetreatGetAwayDistance[cls]) {
                escape(ship, order);
                retreatFree(retreat);
            }
        }
    }
    if ((frame & ATTACKMEMORY_CLEANUP_RATE) == ATTACKMEMORY_CLEANUP_FRAME) {
        for (ListNode* node = universe.attackMemory.head; node != nullptr;) {
            auto* memory = static_cast<TacticsAttackMemory*>(node->object);
            node = node->next;
            if (memory->forgetTime < universe.time) {
                memoryFree(memory);
            }
        }
    }
}

// Mind the direction: the answer is 1 when one of the given attackers once escaped from this ship.
// If B fled from A and now comes back to attack, asking for A with the list {B} gives 1.
int32_t tacticsAttackMemoryHas(const Ship* ship, const SelectionList* attackers)
{
    for (ListNode* node = universe.attackMemory.head; node != nullptr; node = node->next) {
        const auto* memory = static_cast<const TacticsAttackMemory*>(node->object);
        if (selListHasShip(memory->attackers, ship) && selListHasShip(attackers, memory->ship)) {
            return 1;
        }
    }
    return 0;
}

// Takes from the attackers every ship that escaped this ship and still has
// its free retreat.
static void tacticsRetreatTargetsDrop(const Ship* ship, SelectionList* attackers)
{
    for (ListNode* node = universe.attackMemory.head; node != nullptr; node = node->next) {
        const auto* memory = static_cast<const TacticsAttackMemory*>(node->object);
        // Changes the caller's list, which may end up empty; callers test the count afterwards.
        if (memory->freeRetreatTime > universe.time && selListHasShip(memory->attackers, ship)) {
            selListRemove(attackers, memory->ship);
        }
    }
}

// Removes the ship from every memory's attackers; memories left empty go.
static void memoryAttackerRemove(const Ship* ship)
{
    for (ListNode* node = universe.attackMemory.head; node != nullptr;) {
        auto* memory = static_cast<TacticsAttackMemory*>(node->object);
        node = node->next;
        // Tests both results, so a memory is freed only when this ship was the last of its
        // attackers.
        if (selListRemove(memory->attackers, const_cast<Ship*>(ship)) != 0 && memory->attackers->numShips == 0) {
            memoryFree(memory);
        }
    }
}

void tacticsAttackMemoryRemove(SelectionList* ships)
{
    for (int32_t i = 0; i < ships->numShips; i++) {
        memoryAttackerRemove(ships->ship[i]);
    }
}

// A ship can stand in three places: as the fleeing ship of a retreat, as the escaped ship of a
// memory and among a memory's attackers. All three have to be cleared before the pointer becomes
// invalid.
void tacticsShipDiedRemove(Ship* ship)
{
    CALL_TRACE();
    for (ListNode* node = universe.retreats.head; node != nullptr;) {
        auto* retreat = static_cast<TacticsRetreat*>(node->object);
        node = node->next;
        if (retreat->ship == ship) {
            retreatFree(retreat);
        }
    }
    // The ship's own memories go first, so the pass over the attacker lists has fewer records to
    // search.
    for (ListNode* node = universe.attackMemory.head; node != nullptr;) {
        auto* memory = static_cast<TacticsAttackMemory*>(node->object);
        node = node->next;
        if (memory->ship == ship) {
            memoryFree(memory);
        }
    }
    memoryAttackerRemove(ship);
}

// To be called before an attack order goes away, because tacticsRetreatCheck reads the order's
// ships through the record.
void tacticsOrderRetreatsRemove(GroupOrder* order)
{
    for (ListNode* node = universe.retreats.head; node != nullptr;) {
        auto* retreat = static_cast<TacticsRetreat*>(node->object);
        node = node->next;
        if (retreat->attackOrder == order) {
            retreatFree(retreat);
        }
    }
}

// ---- reactions ---------------------------------------------------------------------

static void tacticsRetaliateSpeech(Ship* ship)
{
    if (ship->owner == nullptr || ship->owner != universe.curPlayer || universe.time < ship->retaliateChatterTime) {
        return;
    }
    const int32_t group = hotkeyGroup(ship);
    int32_t event;
    if (group < 0) {
        event = ship->retaliateChatterAlt != 0 ? STAT_Grp_AttackRetaliate_Repeat : STAT_Grp_AttackRetaliate;
    } else {
        event = ship->retaliateChatterAlt != 0 ? STAT_AssGrp_AttackRetaliate_Repeat : STAT_AssGrp_AttackRetaliate;
    }
    // The switch to the other line and the pause follow only a line that was spoken; when the
    // chatter refuses, the next attack may try again.
    if (chatterCanSay(event, ship) != 0) {
        chatterSay(-1, event, ship, group);
        ship->retaliateChatterAlt = ship->retaliateChatterAlt != 0 ? 0 : 1;
        ship->retaliateChatterTime = universe.time + RETALIATE_CHATTER_PAUSE;
    }
}

static void passiveTargetsSet(Ship* ship, GroupOrder* order, SelectionList* attackers, bool speech)
{
    if (cmdPassiveAttackAllowed(order, attackers) != 0) {
        cmdPassiveAttackSet(order, attackers);
        if (speech) {
            tacticsRetaliateSpeech(ship);
        }
    }
}

// The order turns on the attackers with the ships whose type can attack; the
// others leave every order first.
static void orderAttacksBack(GroupOrder* order, SelectionList* attackers)
{
    SelectionList* cannot = selListAlloc(order->ships->numShips);
    // The ships are collected first and removed afterwards, because removing them changes the list
    // being walked.
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        if (selShipCanAttack(order->ships->ship[i]) == 0) {
            cannot->ship[cannot->numShips++] = order->ships->ship[i];
        }
    }
    // If no ship can attack, the order stays as it is. Otherwise at least one ship remains after
    // the removal, so there is an order left to turn.
    if (cannot->numShips < order->ships->numShips) {
        if (cannot->numShips > 0) {
            cmdRemoveShipsFromOrders(&universe.orders, cannot);
        }
        cmdAttackOrderChange(order, attackers);
    }
    memRelease(cannot);
}

// Chooses the answer of a whole order. Enemies merely noticed lead at most to passive targets; a
// hit can turn the order itself into an attack.
void tacticsRespondGroup(Ship* ship, GroupOrder* order, SelectionList* attackers, int32_t keepEscaped,
                         int32_t passive)
{
    // A step tests follow, logged apart for enemies noticed and for a hit.
    callLogAdd(passive != 0 ? "tacticsRespondGroup passive" : "tacticsRespondGroup");
    // Old targets still in their free retreat are spared; when nobody else is left, there is no
    // answer at all.
    if (keepEscaped == 0) {
        tacticsRetreatTargetsDrop(ship, attackers);
        if (attackers->numShips == 0) {
            return;
        }
    }
    if (passive != 0) {
        // Here the tactics of the order's first ship decide, not those of the ship that noticed
        // the enemy.
        if (order->ships->numShips > 0 && order->ships->ship[0]->tactics != Evasive) {
            passiveTargetsSet(ship, order, attackers, false);
        }
        return;
    }
    const bool mothership = ship->shipType == Mothership;
    // A known escaper is attacked even by an Evasive ship, as the memory is tested before the
    // tactics. A Mothership does not turn its order and can only take passive targets.
    if (!mothership && (tacticsAttackMemoryHas(ship, attackers) != 0 || ship->tactics == Aggressive)) {
        orderAttacksBack(order, attackers);
        return;
    }
    if (ship->tactics != Evasive) {
        passiveTargetsSet(ship, order, attackers, true);
    }
}

// The answer of a ship given as a list of its own: a former target that returns is attacked
// outright, capital ships only fire passively, and the rest go by their tactics.
void tacticsRespondShip(Ship* ship, LinkedList* orders, SelectionList* oneShipList, SelectionList* attackers,
                        int32_t keepEscaped)
{
    CALL_TRACE();
    if (keepEscaped == 0) {
        tacticsRetreatTargetsDrop(ship, attackers);
        if (attackers->numShips == 0) {
            return;
        }
    }
    if (tacticsAttackMemoryHas(ship, attackers) != 0) {
        cmdAttackShips(orders, oneShipList, attackers);
        return;
    }
    // Capital ships leave here, so even an Aggressive one gets no attack order, except through the
    // memory test above.
    if (univShipStaticsOf(ship)->isCapitalShip != 0) {
        if (ship->tactics != Evasive) {
            cmdPassiveAttackShips(orders, oneShipList, attackers);
        }
        return;
    }
    switch (ship->tactics) {
    case Neutral:
        cmdPassiveAttackShips(orders, oneShipList, attackers);
        tacticsRetaliateSpeech(ship);
        break;
    case Aggressive:
        // A ship on its way to dock fires back without giving up the docking.
        if (ship->order != nullptr && ship->order->type == ORDER_DOCK) {
            cmdPassiveAttackShips(orders, oneShipList, attackers);
        } else {
            cmdAttackShips(orders, oneShipList, attackers);
        }
        break;
    // Evasive ships do not answer.
    default:
        break;
    }
}

// ---- the pop-up menu -----------------------------------------------------------------

static int32_t tacticsMenuTimeout(int32_t, int32_t, TimedCallback*)
{
    // Cleared first: this timer has just run, so nobody may remove it again.
    tacticsPopup.timer = nullptr;
    popupClose();
    return 1;
}

void tacticsMenuPopup(int32_t tactics)
{
    // In the order of the tactics values, which index it. The texts have to match the atom names
    // of the screen, so their spelling must stay.
    static const char* const items[TACTICS_COUNT] = {"CSM_Evasive", "CSM_Neutral", "CSM_Agressive"};
    FibScreen* screen = feScreenLookup("Group_Tactics_submenu");
    if (screen == nullptr) {
        debugFatalExit(__FILE__, __LINE__, "\nCouldn't find menu item for tactics craptics");
    }
    // The marks of an earlier call stay in the screen, so all are cleared before one is set.
    for (int32_t i = 0; i < screen->nAtoms; i++) {
        screen->atoms[i].status &= ~uint32_t(FAS_CHECKED);
    }
    // A value outside the three tactics opens the menu with nothing marked.
    if (tactics >= Evasive && tactics <= Aggressive) {
        if (FibAtom* atom = feAtomFind(screen, items[tactics])) {
            atom->status |= FAS_CHECKED;
        }
    }
    // Without this, the timer of an earlier pop-up would close the new menu too soon.
    if (tacticsPopup.timer != nullptr) {
        taskTimedCallRemove(tacticsPopup.timer);
        tacticsPopup.timer = nullptr;
    }
    popupClose();
    feMenuOpen(mrGameRegion, screen, mouseCursorX, mouseCursorY);
    tacticsPopup.open = true;
    tacticsPopup.timer = taskTimedCallAdd(tacticsMenuTimeout, 0, 0, menuPopupTime);
}
