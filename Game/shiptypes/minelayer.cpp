// Minelayer corvettes.
#include "shiptypes/minelayer.h"

#include <cstdint>
#include <cstring>

#include "audio/chatter.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweak.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Runs minelayer corvettes: loads their tunables, steps the attack as a state machine once a tick,
// and lays loose mines or spiral walls. The attack chooses its phase by distance to the target;
// both it and the special action lay walls through minelayerMineWallStep, which keeps its progress
// in the per-ship record. Launches go through minelayerCorvetteFire, so the record's wall fields
// must be set before that call. A formation is shared by the laying ship and the universe list:
// the ship drops its pointer when it marks the wall done, and only done walls are freed by
// minelayerMineFormationsUpdate.
MinelayerStatics minelayerStaticsRecords[2];

const MinelayerStatics layerTemplate = {};
#define LAYER_ROW(field, parser) TWEAK_FIELD(layerTemplate, field, parser)
// The # operator takes the class name as text, so CLASS_Carrier is read from the key
// FlyAwayDist[CLASS_Carrier] into that class's array element.
#define LAYER_AWAY(c) TWEAK_FIELD_AS("FlyAwayDist[" #c "]", layerTemplate, flyAwayDist[c], tweakReadReal)
// The squared fields have no row, since minelayerCorvetteStaticLoad derives them. The row of nulls
// ends the table and must stay last.
const TweakStructEntry layerKeys[] = {
    TWEAK_FIELD_AS("repositionTime", layerTemplate, circle.repositionTime, tweakReadReal),
    TWEAK_FIELD_AS("circleRange", layerTemplate, circle.circleRange, tweakReadReal),
    TWEAK_FIELD_AS("fullMovementFreedom", layerTemplate, circle.fullMovementFreedom, tweakReadBool),
    LAYER_ROW(NumMinesInSide, tweakReadUint),
    LAYER_ROW(MINE_STOP_FRICTION, tweakReadReal),
    LAYER_ROW(MineSpacing, tweakReadReal),
    LAYER_ROW(MineDropDistance, tweakReadReal),
    LAYER_ROW(breakInAwayDist, tweakReadReal),
    LAYER_ROW(DropRange, tweakReadReal),
    LAYER_ROW(DropStopRange, tweakReadReal),
    LAYER_AWAY(CLASS_Mothership),
    LAYER_AWAY(CLASS_HeavyCruiser),
    LAYER_AWAY(CLASS_Carrier),
    LAYER_AWAY(CLASS_Destroyer),
    LAYER_AWAY(CLASS_Frigate),
    LAYER_AWAY(CLASS_Corvette),
    LAYER_AWAY(CLASS_Fighter),
    LAYER_AWAY(CLASS_Resource),
    LAYER_AWAY(CLASS_NonCombat),
    LAYER_ROW(FlyAwayTolerance, tweakReadReal),
    LAYER_ROW(Break2SphereizeFreq, tweakReadReal),
    LAYER_ROW(MineClearDistance, tweakReadReal),
    LAYER_ROW(forced_drop_damage_hi, tweakReadReal),
    LAYER_ROW(forced_drop_damage_lo, tweakReadReal),
    LAYER_ROW(forced_drop_lifetime, tweakReadReal),
    LAYER_ROW(gunReFireTime, tweakReadReal),
    LAYER_ROW(mineRegenerateTime, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};
#undef LAYER_AWAY
#undef LAYER_ROW

constexpr float WALL_FORMATION_CONSTANT = 29.0f;
constexpr int32_t CHATTER_MINE_WALL = 44;
constexpr float WALL_TURN_ACCURACY = 0.97f;
// A done wall of other than this many mines keeps its mines until they drift
// this far from their slots (squared).
constexpr uint32_t WALL_RELEASE_COUNT = 9;
// 4000 squared, so the drift test can compare squared distances without a root.
constexpr float WALL_DRIFT_SQ = 16000000.0f;
constexpr float DEGREES = 3.14159265358979323846f / 180.0f;
// The fly-away point turns by 5 to 30 degrees about a still target.
constexpr int32_t AWAY_TURN_MIN = 5;
// A remainder by 26 gives 0 to 25, so the turn runs from 5 to 30 degrees with both ends included.
constexpr int32_t AWAY_TURN_SPAN = 26;
// Parks the drop timer so far below zero that it does not run out again during the same drop;
// entering the dropping phase sets it back to 0.
constexpr float DROP_TIMER_DONE = -1000000.0f;

// Gives null for an empty gun set too, so a caller that has checked the result may read guns[0].
ShipGunSet* gunsOf(Ship* ship)
{
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    return set != nullptr && set->numGuns > 0 ? set : nullptr;
}

// The result indexes flyAwayDist, so a target that is no ship, or whose class is out of range,
// counts as CLASS_NonCombat and the index stays inside the array.
int32_t classOf(const UnivObject* target)
{
    if (target->objtype != OBJ_ShipType) {
        return CLASS_NonCombat;
    }
    const int32_t c = static_cast<const ShipStatics*>(target->statics)->shipclass;
    return c >= CLASS_Mothership && c <= CLASS_NonCombat ? c : CLASS_NonCombat;
}

Vector3 headingOf(const UnivObject* object)
{
    return {object->rotation.m13, object->rotation.m23, object->rotation.m33};
}

// Marks the wall done but does not free it: its mines may still be linked to it, and the formation
// update decides when it goes. The pointer is dropped here because the record may be freed from
// then on.
void formationRelease(MinelayerCorvetteData* data)
{
    if (data->formation != nullptr) {
        data->formation->done = 1;
        data->formation = nullptr;
    }
}

// The fly-away point from the unit vector u towards the target.
void flyAwayCompute(Ship* ship, MinelayerCorvetteData* data, const MinelayerStatics* s, const UnivObject* target,
                    const Vector3& u)
{
    const float distance = s->flyAwayDist[classOf(target)];
    const Vector3 h = headingOf(target);
    Vector3 p;
    // A positive dot product means the target faces away from the minelayer, so the point lies
    // ahead of both. The sum is not made a unit vector: with h equal to u and a distance of 1000,
    // the point is 2000 past the target.
    if (vecDot(&h, &u) > 0.0f) {
        p = vecScaled(vecAdd(h, u), distance);
    } else {
        Vector3 side;
        // Otherwise the ship leaves sideways, to a side picked by one random bit. If the target
        // points straight at the ship the cross product is zero, and the point is simply the
        // distance along u.
        if ((rngNext(RNG_UNIVERSE_STREAM) & 1u) != 0) {
            vecCross(&side, &u, &h);
        } else {
            vecCross(&side, &h, &u);
        }
        p = vecScaled(vecAdd(side, u), distance);
    }
    // Only a target with exactly zero velocity gets the extra turn, which is about the z axis and
    // keeps p.z. The branches draw different counts of random numbers, so a change to them shifts
    // what later users of the stream get.
    if (target->velocity.x == 0.0f && target->velocity.y == 0.0f && target->velocity.z == 0.0f) {
        const int32_t degrees = AWAY_TURN_MIN + int32_t(rngNext(RNG_UNIVERSE_STREAM) % uint32_t(AWAY_TURN_SPAN));
        float sine;
        float cosine;
        mathSinCosOf(float(degrees) * DEGREES, &sine, &cosine);
        p = {p.x * cosine - p.y * sine, p.x * sine + p.y * cosine, p.z};
    }
    data->flyAwayPoint = vecAdd(target->position, p);
    aishipNavigateToPoint(ship, &data->flyAwayPoint, NAV_TRACK_HEADING | NAV_RAW_VELOCITY,
                          INTERCEPTORBREAK_MINVELOCITY, nullptr);
}

// Steers to the stored point without computing it anew, so the run stays steady from tick to tick
// and draws no random numbers.
void flyAway(Ship* ship, MinelayerCorvetteData* data)
{
    aishipNavigateToPoint(ship, &data->flyAwayPoint, NAV_TRACK_HEADING | NAV_RAW_VELOCITY,
                          INTERCEPTORBREAK_MINVELOCITY, nullptr);
}

// Gates each wall step. With no mine in any checked launcher the wall waits rather than ends,
// until minelayerCorvetteFrameUpdate regains one. The caller must have checked that gunsOf is not
// null.
bool wallReady(Ship* ship, const MinelayerStatics* s)
{
    ShipGunSet* set = gunsOf(ship);
    const float now = universe.time;
    const ShipGun& g0 = set->guns[0];
    if (set->numGuns < 2) {
        return g0.numMissiles > 0 && now - g0.lastFireTime >= s->gunReFireTime;
    }
    const ShipGun& g1 = set->guns[1];
    return (g0.numMissiles > 0 || g1.numMissiles > 0) &&
           (now - g0.lastFireTime >= s->gunReFireTime || now - g1.lastFireTime >= s->gunReFireTime);
}

void wallMine(Ship* ship, MinelayerCorvetteData* data)
{
    // Set before the launch because the guns read it then; a loose mine fired in between would
    // have cleared it.
    data->mineInFormation = 1;
    minelayerCorvetteFire(ship, nullptr);
    data->minesLaid += 1;
}

// Called on each step while the ship is stopping; it returns false until both spin and motion are
// gone, then sets up the spiral and lays the first mine at slot 0, 0.
bool wallStart(Ship* ship, MinelayerCorvetteData* data, const MinelayerStatics* s)
{
    // Both calls are made before either result is tested, so the ship damps its spin and brakes in
    // the same tick. Joined in one condition, the second would wait for the first.
    const int32_t damped = aitrackDampRotation(ship);
    const int32_t halted = aitrackHaltMotion(ship);
    if (damped == 0 || halted == 0) {
        return false;
    }
    aitrackClearVelAndSpin(ship);
    data->legCount = 0;
    data->legLength = 1;
    data->wallState = MINEWALL_RIGHT;
    // The columns of the rotation matrix are the ship's up, right and heading axes. The steps are
    // fixed here once, so a later turn of the ship does not bend the wall.
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    const Vector3 right = {ship->rotation.m12, ship->rotation.m22, ship->rotation.m32};
    data->stepUp = vecScaled(up, s->MineSpacing);
    data->stepRight = vecScaled(right, s->MineSpacing);
    data->stepLeft = vecScaled(right, -s->MineSpacing);
    data->stepDown = vecScaled(up, -s->MineSpacing);
    data->dropOffset = vecScaled(headingOf(ship), -s->MineDropDistance);
    auto* formation = static_cast<MineFormation*>(memAlloc(sizeof(MineFormation), 0));
    // Zeroing leaves done at 0, which keeps the formation update away from the wall while it is
    // being laid.
    std::memset(formation, 0, sizeof *formation);
    listSetEmpty(&formation->mines);
    formation->wallConstant = WALL_FORMATION_CONSTANT;
    formation->player = ship->owner;
    listAppend(&universe.mineFormations, &formation->node, formation);
    data->formation = formation;
    data->slotX = 0;
    data->slotY = 0;
    // The formation, slot and position must all be in place before the launch below, since the
    // guns read them to place the mine.
    data->nextMinePos = vecAdd(ship->position, data->dropOffset);
    data->mineInFormation = 1;
    minelayerCorvetteFire(ship, nullptr);
    data->minesLaid = 1;
    return true;
}

// Lays one mine and turns at the end of a leg, with legs of 1, 1, 2, 2, 3 and so on. From slot 0,0
// the mines go to 1,0, then 1,1, then 0,1 and -1,1, then -1,0 and -1,-1, then 0,-1 and 1,-1: with
// the first one, nine mines filling a 3 by 3 square.
void wallLeg(Ship* ship, MinelayerCorvetteData* data)
{
    switch (data->wallState) {
    case MINEWALL_RIGHT:
        data->nextMinePos = vecAdd(data->nextMinePos, data->stepRight);
        data->slotX += 1;
        break;
    case MINEWALL_UP:
        data->nextMinePos = vecAdd(data->nextMinePos, data->stepUp);
        data->slotY += 1;
        break;
    case MINEWALL_LEFT:
        data->nextMinePos = vecAdd(data->nextMinePos, data->stepLeft);
        data->slotX -= 1;
        break;
    default:
        data->nextMinePos = vecAdd(data->nextMinePos, data->stepDown);
        data->slotY -= 1;
        break;
    }
    // The slot moves first: the mine is laid at its new slot.
    wallMine(ship, data);
    data->legCount += 1;
    if (data->legCount < data->legLength) {
        return;
    }
    data->legCount = 0;
    switch (data->wallState) {
    case MINEWALL_RIGHT:
        data->wallState = MINEWALL_UP;
        break;
    case MINEWALL_UP:
        data->wallState = MINEWALL_LEFT;
        // The leg grows only after the up and down legs, so two legs share each length and the
        // square closes without gaps or overlaps.
        data->legLength += 1;
        break;
    case MINEWALL_LEFT:
        data->wallState = MINEWALL_DOWN;
        break;
    default:
        data->wallState = MINEWALL_RIGHT;
        data->legLength += 1;
        break;
    }
}

// Leaves the state at MINEWALL_DONE, so further steps report the wall finished until
// minelayerCorvetteStop makes it ready again. Returns 1 for the step to pass on.
int32_t wallFinish(MinelayerCorvetteData* data)
{
    formationRelease(data);
    data->wallState = MINEWALL_DONE;
    data->minesLaid = 0;
    data->mineInFormation = 0;
    return 1;
}

} // namespace

void minelayerCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    // All races but R1 share the second record, so a later load for the same group overwrites the
    // earlier values. The records are static and are not freed with the statics that point to
    // them.
    MinelayerStatics* record = &minelayerStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, layerKeys, record);
    record->MineDropDistanceSquared = record->MineDropDistance * record->MineDropDistance;
    record->MineClearDistanceSquared = record->MineClearDistance * record->MineClearDistance;
    // This is the total mine count of a wall: 3 per side gives 9.
    record->NumMinesInSideSquared = record->NumMinesInSide * record->NumMinesInSide;
    statics->typeStaticData = record;
}

const MinelayerStatics* minelayerStaticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // The load function's address identifies the ship type, and it must match before the untyped
    // pointer is cast.
    if (statics->custshipheader.staticLoad != minelayerCorvetteStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const MinelayerStatics*>(statics->typeStaticData);
}

// The size test keeps a record block too small for MinelayerCorvetteData from being read past its
// end.
MinelayerCorvetteData* minelayerDataOf(Ship* ship)
{
    if (ship->shipType != MinelayerCorvette || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(MinelayerCorvetteData))) {
        return nullptr;
    }
    return reinterpret_cast<MinelayerCorvetteData*>(ship->typeData);
}

void minelayerCorvetteCreate(Ship* ship)
{
    MinelayerCorvetteData* data = minelayerDataOf(ship);
    if (data == nullptr) {
        return;
    }
    attackCircleStateClear(&data->circle);
    data->wallState = MINEWALL_READY;
    ship->attackPhase = MINELAYER_START;
    data->minesLaid = 0;
    data->lastRegenTime = 0.0f;
}

void minelayerCorvetteFire(Ship* ship, UnivObject* target)
{
    ShipGunSet* set = gunsOf(ship);
    if (set == nullptr) {
        return;
    }
    ShipGun* chosen = &set->guns[0];
    if (set->numGuns < 2) {
        if (chosen->numMissiles <= 0) {
            return;
        }
    } else {
        ShipGun* g0 = &set->guns[0];
        ShipGun* g1 = &set->guns[1];
        // Equal launch times choose g0. With last launches at 12 and 9 seconds g1 goes first, and
        // after it has fired g0 is next, so the two alternate.
        ShipGun* preferred = g0->lastFireTime > g1->lastFireTime ? g1 : g0;
        ShipGun* other = preferred == g0 ? g1 : g0;
        chosen = preferred->numMissiles > 0 ? preferred : other;
        if (chosen->numMissiles <= 0) {
            return;
        }
    }
    if (gunReadyToFire(ship, chosen)) {
        gunLaunchMissileOrMine(ship, chosen, target);
    }
}

void minelayerLooseMineFire(Ship* ship, UnivObject* target)
{
    if (MinelayerCorvetteData* data = minelayerDataOf(ship)) {
        // Cleared before the launch, since the guns read the mark then and would put the mine in
        // the wall.
        data->mineInFormation = 0;
    }
    minelayerCorvetteFire(ship, target);
}

// Lays at most one mine per call and is called until it returns 1. The state goes from ready to
// stopping to the four leg directions to done. With 3 mines per side, wallStart lays the first and
// eight wallLeg calls the rest; the last of them returns 1.
int32_t minelayerMineWallStep(Ship* ship, UnivObject*)
{
    MinelayerCorvetteData* data = minelayerDataOf(ship);
    const MinelayerStatics* s = minelayerStaticsOf(ship);
    if (data == nullptr || s == nullptr || gunsOf(ship) == nullptr) {
        // Nothing to lay a wall with.
        return 1;
    }
    if (data->wallState == MINEWALL_DONE) {
        data->mineInFormation = 0;
        return 1;
    }
    // Checked before anything starts, so a side of zero mines creates no formation.
    if (s->NumMinesInSideSquared <= 0) {
        return wallFinish(data);
    }
    if (!wallReady(ship, s)) {
        return 0;
    }
    // The state leaves ready here, so the chatter is tried once per wall and not on each step
    // spent stopping.
    if (data->wallState == MINEWALL_READY) {
        if (ship->owner == universe.curPlayer && chatterCanSay(CHATTER_MINE_WALL, ship) != 0) {
            chatterSay(-1, CHATTER_MINE_WALL, ship, -1);
        }
        data->wallState = MINEWALL_STOPPING;
    }
    if (data->wallState == MINEWALL_STOPPING) {
        if (!wallStart(ship, data, s)) {
            return 0;
        }
    } else {
        wallLeg(ship, data);
    }
    if (data->minesLaid >= s->NumMinesInSideSquared) {
        return wallFinish(data);
    }
    return 0;
}

int32_t minelayerCorvetteSpecialActivate(Ship* ship)
{
    return minelayerMineWallStep(ship, nullptr);
}

void minelayerCorvetteAttack(Ship* ship, UnivObject* target, float)
{
    MinelayerCorvetteData* data = minelayerDataOf(ship);
    const MinelayerStatics* s = minelayerStaticsOf(ship);
    if (data == nullptr || s == nullptr) {
        return;
    }
    Vector3 u;
    aitrackVecToTargetCentre(ship, target, &u);
    const float length = vecLength(&u);
    // Coinciding centres give no direction, so the ship's own heading stands in. The length is
    // taken before u is made a unit vector because the surface distance needs it.
    if (length > 0.0f) {
        vecUnitize(&u);
    } else {
        u = headingOf(ship);
    }
    const float d = collSurfaceDist(ship, target, length);
    const float centresSq = vecDistanceSquared(ship->worldCollCentre, target->worldCollCentre);
    switch (ship->attackPhase) {
    case MINELAYER_START:
    case MINELAYER_APPROACH:
        aishipNavigateToPoint(ship, &target->position, NAV_TRACK_HEADING, 0.0f, nullptr);
        if (classOf(target) == CLASS_Mothership && target->objtype == OBJ_ShipType) {
            // Walling is tested first and leaves the switch, so a mothership within 6000 is walled
            // in even when it is also inside breakInAwayDist.
            if (centresSq < MINELAYER_WALL_IN_SQ) {
                ship->attackPhase = MINELAYER_WALLING;
                break;
            }
        }
        if (d < s->breakInAwayDist) {
            ship->attackPhase = MINELAYER_BREAK_POINT;
            data->flyAwayPoint = {0.0f, 0.0f, 0.0f};
        }
        break;
    case MINELAYER_BREAK_POINT:
        // This phase lasts one pass: it computes the point once and falls through, so the ship
        // heads for the target in the same tick.
        flyAwayCompute(ship, data, s, target, u);
        ship->attackPhase = MINELAYER_BREAK_IN;
        [[fallthrough]];
    case MINELAYER_BREAK_IN:
        aishipNavigateToPoint(ship, &target->position, NAV_TRACK_HEADING | NAV_RAW_VELOCITY,
                              INTERCEPTORBREAK_MINVELOCITY, nullptr);
        if (d < s->DropRange) {
            // Computed anew from the present direction, because ship and target have moved since
            // the run broke in.
            flyAwayCompute(ship, data, s, target, u);
            ship->attackPhase = MINELAYER_DROPPING;
            data->dropTimer = 0.0f;
        }
        break;
    case MINELAYER_DROPPING: {
        data->dropTimer += universe.step;
        ShipGunSet* set = gunsOf(ship);
        if (set != nullptr && set->guns[0].numMissiles > 0 && gunReadyToFire(ship, &set->guns[0])) {
            minelayerLooseMineFire(ship, target);
        }
        // The phase change takes effect on the next tick; this one still steers to the fly-away
        // point below.
        if (d > s->DropStopRange) {
            ship->attackPhase = MINELAYER_FLY_AWAY;
        }
        if (data->dropTimer > s->Break2SphereizeFreq) {
            data->dropTimer = DROP_TIMER_DONE;
            data->flyAwayPoint = {0.0f, 0.0f, 0.0f};
            flyAwayCompute(ship, data, s, target, u);
        }
        flyAway(ship, data);
        break;
    }
    case MINELAYER_FLY_AWAY:
        flyAway(ship, data);
        // Either enough distance or reaching the point ends the escape, so a target that follows
        // the ship cannot hold it in this phase for good.
        if (d > s->flyAwayDist[classOf(target)] ||
            aitrackWithinCubeOfPoint(ship, &data->flyAwayPoint, s->FlyAwayTolerance) != 0) {
            ship->attackPhase = MINELAYER_APPROACH;
        }
        break;
    case MINELAYER_WALLING: {
        // The ship points away from the mothership, and mines are dropped behind it, so the wall
        // stands on the mothership's side.
        Vector3 away = vecSub(ship->worldCollCentre, target->worldCollCentre);
        if (vecLengthSquared(away) > 0.0f) {
            vecUnitize(&away);
        }
        const int32_t aligned =
            aitrackTurnToHeading(ship, &away, WALL_TURN_ACCURACY, WALL_TURN_ACCURACY, 0.0f, AITRACK_NO_UPRIGHT);
        // Walling begins within 6000 and ends beyond 8000; the gap keeps the phase from flipping
        // at one border.
        if (centresSq > MINELAYER_WALL_OUT_SQ) {
            ship->attackPhase = MINELAYER_START;
        } else if (aligned != 0 && minelayerMineWallStep(ship, target) != 0) {
            // Makes the wall state ready again, so another wall can begin while the mothership
            // stays in range.
            minelayerCorvetteStop(ship);
        }
        break;
    }
    default:
        ship->attackPhase = MINELAYER_START;
        break;
    }
}

void minelayerCorvetteFrameUpdate(Ship* ship)
{
    const MinelayerStatics* s = minelayerStaticsOf(ship);
    MinelayerCorvetteData* data = minelayerDataOf(ship);
    ShipGunSet* set = gunsOf(ship);
    if (s == nullptr || data == nullptr || set == nullptr || universe.time - data->lastRegenTime <= s->mineRegenerateTime) {
        return;
    }
    // Restarted even when the launchers are full, so time spent full is not saved up into several
    // mines at once.
    data->lastRegenTime = universe.time;
    ShipGun* fewest = nullptr;
    for (int32_t i = 0; i < set->numGuns; i++) {
        ShipGun* gun = &set->guns[i];
        // The launcher with the fewest mines gets the new one, the first on a tie. With 2 and 4
        // mines, the first goes to 3.
        if (gun->gunstatic->Type == GUN_MineLauncher && gun->numMissiles < gun->gunstatic->MaxMissiles &&
            (fewest == nullptr || gun->numMissiles < fewest->numMissiles)) {
            fewest = gun;
        }
    }
    if (fewest != nullptr) {
        fewest->numMissiles += 1;
    }
}

void minelayerCorvetteDied(Ship* ship)
{
    if (MinelayerCorvetteData* data = minelayerDataOf(ship)) {
        // The formation outlives its layer, so the dead ship must leave it marked done for the
        // update to handle.
        formationRelease(data);
    }
}

void minelayerCorvetteStop(Ship* ship)
{
    if (MinelayerCorvetteData* data = minelayerDataOf(ship)) {
        data->wallState = MINEWALL_READY;
        formationRelease(data);
    }
}

// Overwrites the pointer with a list position, so it must run on a copy and not on the live ship.
// The third formation in the list is saved as 2.
void minelayerCorvetteSaveFix(Ship* copy)
{
    MinelayerCorvetteData* data = minelayerDataOf(copy);
    if (data == nullptr) {
        return;
    }
    intptr_t index = -1;
    intptr_t at = 0;
    for (ListNode* node = universe.mineFormations.head; node != nullptr; node = node->next, at++) {
        if (node->object == data->formation) {
            index = at;
            break;
        }
    }
    data->formation = reinterpret_cast<MineFormation*>(index);
}

// Needs the formation list rebuilt first, in its saved order. It must run once per load, since a
// second run would take the restored pointer for an index; an index past the end leaves null.
int32_t minelayerCorvetteLoadFix(Ship* ship)
{
    MinelayerCorvetteData* data = minelayerDataOf(ship);
    if (data == nullptr) {
        return 0;
    }
    const intptr_t index = reinterpret_cast<intptr_t>(data->formation);
    data->formation = nullptr;
    intptr_t at = 0;
    for (ListNode* node = universe.mineFormations.head; node != nullptr && index >= 0; node = node->next, at++) {
        if (at == index) {
            data->formation = static_cast<MineFormation*>(node->object);
            break;
        }
    }
    return 0;
}

void minelayerMineFormationsUpdate()
{
    CALL_TRACE();
    ListNode* node = universe.mineFormations.head;
    while (node != nullptr) {
        // Taken first because the formation holding this node may be freed below.
        ListNode* next = node->next;
        auto* formation = static_cast<MineFormation*>(node->object);
        if (formation->done != 0) {
            const bool all = formation->mines.count == WALL_RELEASE_COUNT;
            ListNode* mineNode = formation->mines.head;
            while (mineNode != nullptr) {
                ListNode* nextMine = mineNode->next;
                auto* mine = static_cast<Missile*>(mineNode->object);
                if (all || vecDistanceSquared(mine->position, mine->placePoint) > WALL_DRIFT_SQ) {
                    // The link and the group pointer are cleared together, so no released mine
                    // still refers to a formation about to be freed.
                    listNodeDetach(&mine->groupNode);
                    mine->group = nullptr;
                }
                mineNode = nextMine;
            }
            if (all) {
                // The node lies inside the formation, so it must leave the list before the memory
                // goes.
                listNodeDetach(&formation->node);
                memRelease(formation);
            }
        }
        node = next;
    }
}
