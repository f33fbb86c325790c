// Minelayer corvettes: they lay mines from their mine launchers.  The attack
// flies a run past the target dropping loose mines and breaks away; against
// a mothership at close range, and as the special action anywhere, the
// minelayer stops and lays a square wall of mines in a spiral, the mines of
// a wall kept together as a mine formation.  Launchers regain mines over
// time.  Random numbers come from stream 10 (the fly-away point).  Main
// thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"
#include "shiptypes/attack.h"

struct PlayerRecord;
struct Ship;
struct ShipStatics;
struct UnivObject;

// Per race group (R1, the others); the circling keys are read into its head.
struct MinelayerStatics {
    AttackCircleStatics circle;
    int32_t NumMinesInSide;        // mines per side of a wall
    int32_t NumMinesInSideSquared; // mines of a wall
    float MINE_STOP_FRICTION;
    float MineSpacing;             // between neighbouring mines of a wall
    float MineDropDistance;        // behind the ship, against its heading
    float MineDropDistanceSquared;
    float breakInAwayDist;         // surface distance at which the run breaks in
    float DropRange;               // surface distance at which dropping begins
    float DropStopRange;           // surface distance beyond which dropping ends
    float flyAwayDist[9];          // by target class
    float FlyAwayTolerance;        // half-size of the cube around the fly-away point
    float Break2SphereizeFreq;     // seconds between fly-away points while dropping
    float MineClearDistance;
    float MineClearDistanceSquared; // a forced mine flies once this far from its layer
    float forced_drop_damage_hi;
    float forced_drop_damage_lo;
    float forced_drop_lifetime;
    float gunReFireTime;           // least seconds since a launcher's last launch before a wall mine
    float mineRegenerateTime;      // seconds between two regained mines
};

// A wall of mines, in the universe's mine formation list.
struct MineFormation {
    ListNode node;
    LinkedList mines; // linked through each mine's group node
    float wallConstant; // 29, set at creation; nothing reads it
    PlayerRecord* player;
    int32_t done;       // the wall is finished or abandoned
    uint32_t spare[2];
};

// Wall states.
enum : int32_t {
    MINEWALL_READY = 99,
    MINEWALL_STOPPING = 100,
    MINEWALL_RIGHT = 101,
    MINEWALL_UP = 102,
    MINEWALL_DOWN = 103,
    MINEWALL_LEFT = 104,
    MINEWALL_DONE = 105,
};

// Attack-run states (Ship::attackPhase).
enum : uint8_t {
    MINELAYER_START = 0,
    MINELAYER_APPROACH = 1,
    MINELAYER_BREAK_IN = 2,
    MINELAYER_BREAK_POINT = 3,
    MINELAYER_DROPPING = 4,
    MINELAYER_FLY_AWAY = 5,
    MINELAYER_WALLING = 7,
};

// The minelayer's per-ship record.  The guns read mineInFormation,
// nextMinePos, formation and the slot at every launch.
struct MinelayerCorvetteData {
    AttackCircleState circle;
    int32_t wallState;
    Vector3 flyAwayPoint;
    float dropTimer;         // seconds since the fly-away point was last computed
    int32_t mineInFormation; // 1: the next mine joins the wall being laid
    Vector3 nextMinePos;     // slot of the next wall mine
    Vector3 stepUp;
    Vector3 stepRight;
    Vector3 stepLeft;
    Vector3 stepDown;
    Vector3 dropOffset;
    int32_t minesLaid;
    int32_t legLength;
    int32_t legCount;
    MineFormation* formation; // the wall being laid, null otherwise
    int32_t slotX;
    int32_t slotY;
    float lastRegenTime;
};

// Squared distances: a mothership closer than 6000 is walled in, and the
// wall is given up beyond 8000.
constexpr float MINELAYER_WALL_IN_SQ = 36000000.0f;
constexpr float MINELAYER_WALL_OUT_SQ = 64000000.0f;

void minelayerCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The type's tunables; null for a ship of another type.
const MinelayerStatics* minelayerStaticsOf(const Ship* ship);
// The ship's record; null for a ship of another type.
MinelayerCorvetteData* minelayerDataOf(Ship* ship);
void minelayerCorvetteCreate(Ship* ship);
// One tick of the attack run.
void minelayerCorvetteAttack(Ship* ship, UnivObject* target, float maxDist);
// Launches one mine: from gun 0 with one launcher; with two, from the one
// that launched longer ago, the other when it is empty.  Nothing without guns.
void minelayerCorvetteFire(Ship* ship, UnivObject* target);
// The next mine loose (out of any wall), launched at once.
void minelayerLooseMineFire(Ship* ship, UnivObject* target);
// One step of the wall; 1 once it is finished.
int32_t minelayerCorvetteSpecialActivate(Ship* ship);
int32_t minelayerMineWallStep(Ship* ship, UnivObject* target);
// Regains one mine every "mineRegenerateTime".
void minelayerCorvetteFrameUpdate(Ship* ship);
// The wall being laid is marked done and forgotten.
void minelayerCorvetteDied(Ship* ship);
// The same, and the wall state is ready again.
void minelayerCorvetteStop(Ship* ship);
// The saved copy keeps its formation as its index in the mine formation list
// (-1 for none); the load turns the index back into the formation.
void minelayerCorvetteSaveFix(Ship* copy);
int32_t minelayerCorvetteLoadFix(Ship* ship);

// Once per universe tick: done walls of exactly 9 mines release their mines
// and are freed; other done walls release the mines drifted more than 4000
// from their slots.
void minelayerMineFormationsUpdate();
