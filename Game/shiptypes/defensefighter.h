// Defense fighters: the collision pass offers them the bullets that come
// near; a fighter locks a short laser beam onto a suitable bullet in front of
// it, wears the bullet's damage down until it is harmless and vanishes, and
// cools the beam before it counts against its limit of targets again.  Its
// special action rolls it.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "orders/flightman.h"

struct Bullet;
struct Ship;
struct ShipStatics;
struct UnivObject;

// Bullet flags: some defense fighter tracks the bullet with a beam (a bit
// that no object flag uses: 0x2 marks impactable objects).
constexpr uint32_t DEFENSE_FIGHTER_TARGETED = 0x40000000;
// The bullet kind of a defense beam: it stays where it is put.
constexpr int32_t BULLET_DefenseLaser = 3;

struct DefenseFighterStatics {
    uint32_t NumTargetsCanAttack; // beams and cooling beams at most
    float CoolDownTimePerLaser;
    float DamageReductionLow;
    float DamageReductionHigh;
    uint32_t DamageRate;     // damage steps on frames with none of these bits
    uint32_t RangeCheckRate; // range and facing checks the same way
    int32_t TargetOwnBullets;
    int32_t MultipleTargettingofSingleBullet;
    float max_rot_speed;
    float rotate_time;
    float rotate_recover_time;
    FlightmanProbTable manoeuvreProbs;
};

// A beam and its target, then its cool-down.
struct DefenseTarget {
    ListNode node;
    Bullet* targetBullet; // null once released
    Bullet* beam;         // null once the beam has ended
    float coolTime;
    int32_t coolingDown;
    int32_t beamEnded;
};

struct DefenseFighterData {
    LinkedList targets;
    int32_t rollReady;
    float rollTimer;
};

// The saved form of a target record: a block chunk of 36 bytes (16 bytes of
// list node, ignored; the two bullets' save indices, the cool time, the two
// flags).
constexpr int32_t DEFENSE_TARGET_CHUNK_BYTES = 36;

DefenseFighterData* defenseFighterData(const Ship* ship);

void defenseFighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void defenseFighterCreate(Ship* ship);
// Destroy and died: beams end, every record is freed.
void defenseFighterCleanup(Ship* ship);
void defenseFighterAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t defenseFighterAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
// Starts or stops the roll; 1.
int32_t defenseFighterSpecialActivate(Ship* ship);
void defenseFighterFrameUpdate(Ship* ship);
void defenseFighterSaveExtra(Ship* ship);
void defenseFighterLoadExtra(Ship* ship);
int32_t defenseFighterLoadFix(Ship* ship);

// A bullet inside the fighter's bullet range for its tactics; the fighter may
// turn a free beam on it.
void defenseFighterBulletCheck(Ship* fighter, Bullet* bullet);
// Every defense fighter that targets the bullet, or whose beam it is, drops
// it and cools that beam down; called before such a bullet is freed.
void defenseFighterBulletForget(Bullet* bullet);
// Re-aims the beam at its target before it is drawn.
void defenseFighterBeamDraw(Bullet* beam);
