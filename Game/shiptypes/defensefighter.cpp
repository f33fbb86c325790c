// Defense fighters: beams on incoming bullets, their cool-down, the roll,
// and the target records in saved games.
#include "shiptypes/defensefighter.h"

#include <cstring>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/sgchunk.h"
#include "core/tweak.h"
#include "effects/etg.h"
#include "effects/etgrun.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univtick.h"

namespace {

// Far below EXPIRED_AGE, so a beam that expire() has marked is well past its lifetime.
constexpr float BEAM_LIFETIME = 100.0f;
// Time lived that makes the bullet pass remove a bullet.
constexpr float EXPIRED_AGE = 10000.0f;
constexpr uint32_t SOUND_DEFENSE_BEAM = 514;
constexpr float ROLL_TORQUE = 100.0f;
constexpr float CLOSE_DISTANCE = 1000.0f;
constexpr float FACE_ACCURACY = 0.9999f;
// Target records a saved fighter may list: no more than a game holds bullets.
constexpr int32_t DEFENSE_TARGETS_MAX = 1 << 16;

DefenseFighterStatics defenseStaticsRecords[2];

const DefenseFighterStatics defenseTemplate = {};
// The flightman entries spell out their file key because their fields sit inside the nested
// manoeuvreProbs.
const TweakStructEntry defenseKeys[] = {
    TWEAK_FIELD(defenseTemplate, NumTargetsCanAttack, tweakReadUint),
    TWEAK_FIELD(defenseTemplate, CoolDownTimePerLaser, tweakReadReal),
    TWEAK_FIELD(defenseTemplate, DamageReductionLow, tweakReadReal),
    TWEAK_FIELD(defenseTemplate, DamageReductionHigh, tweakReadReal),
    TWEAK_FIELD(defenseTemplate, DamageRate, tweakReadUint),
    TWEAK_FIELD(defenseTemplate, RangeCheckRate, tweakReadUint),
    TWEAK_FIELD(defenseTemplate, TargetOwnBullets, tweakReadInt),
    TWEAK_FIELD(defenseTemplate, MultipleTargettingofSingleBullet, tweakReadInt),
    TWEAK_FIELD(defenseTemplate, max_rot_speed, tweakReadReal),
    TWEAK_FIELD(defenseTemplate, rotate_recover_time, tweakReadReal),
    TWEAK_FIELD(defenseTemplate, rotate_time, tweakReadReal),
    TWEAK_FIELD_AS("flightmanTurnaround", defenseTemplate, manoeuvreProbs, flightmanTurnaround),
    TWEAK_FIELD_AS("flightmanAIP", defenseTemplate, manoeuvreProbs, flightmanAIP),
    TWEAK_FIELD_AS("flightmanEvasiveBehind", defenseTemplate, manoeuvreProbs, flightmanEvasiveBehind),
    TWEAK_FIELD_AS("flightmanEvasiveFront", defenseTemplate, manoeuvreProbs, flightmanEvasiveFront),
    TWEAK_FIELD_AS("flightmanEvasivePure", defenseTemplate, manoeuvreProbs, flightmanEvasivePure),
    {nullptr, nullptr, 0, 0},
};

// Stands in when a ship has no defense fighter statics, so staticsOf never returns null. Its
// target limit of 0 makes defenseFighterBulletCheck turn every bullet down.
const DefenseFighterStatics noStatics = {};

const DefenseFighterStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != defenseFighterStaticLoad || statics->typeStaticData == nullptr) {
        return &noStatics;
    }
    return static_cast<const DefenseFighterStatics*>(statics->typeStaticData);
}

// Low plus a random share of the span: with 10 and 20, a draw of 2147483648 gives 15. Each call
// takes one number from the universe stream, so adding, dropping or reordering calls changes the
// later draws.
float roll(const DefenseFighterStatics* s)
{
    return s->DamageReductionLow +
           float(rngNext(RNG_UNIVERSE_STREAM)) * (s->DamageReductionHigh - s->DamageReductionLow) / 4294967296.0f;
}

Vector3 headingOf(const UnivObject* object)
{
    return {object->rotation.m13, object->rotation.m23, object->rotation.m33};
}

// Only the sign of the dot product counts, so neither vector needs unit length. An object exactly
// abeam gives 0 and is not in front.
bool inFront(const Ship* fighter, const UnivObject* object)
{
    const Vector3 to = vecSub(object->position, fighter->position);
    const Vector3 heading = headingOf(fighter);
    return vecDot(&to, &heading) > 0.0f;
}

ShipGun* firstGun(const Ship* fighter)
{
    auto* set = static_cast<ShipGunSet*>(fighter->guns);
    return set != nullptr && set->numGuns > 0 ? &set->guns[0] : nullptr;
}

// The gun's position is an offset in the ship's own axes, so it is rotated before it is added. A
// fighter without guns fires from its centre.
Vector3 muzzleOf(const Ship* fighter)
{
    const ShipGun* gun = firstGun(fighter);
    if (gun == nullptr) {
        return fighter->position;
    }
    Vector3 offset;
    mat3TransformVec(&offset, &fighter->rotation, &gun->gunstatic->position);
    return vecAdd(fighter->position, offset);
}

// The beam from the fighter's muzzle to its target.
void aim(const Ship* fighter, Bullet* beam, const Bullet* target)
{
    // The position is set first because the length and direction are measured from it.
    beam->position = muzzleOf(fighter);
    beam->lengthVec = vecSub(target->position, beam->position);
    beam->length = vecLength(&beam->lengthVec);
    beam->beamLength = beam->length;
    // A beam of zero length keeps its former direction and rotation, which avoids a division by
    // zero.
    if (beam->length > 0.0f) {
        beam->direction = vecScaled(beam->lengthVec, 1.0f / beam->length);
        mat3FromHeading(&beam->rotation, &beam->direction);
    }
    if (beam->bulletEffect != nullptr) {
        etgEffectLengthSet(beam->bulletEffect, beam->length);
    }
}

// Only marks the bullet. It stays in the universe's lists until the bullet pass takes it out, so
// pointers to it remain usable for the rest of the step.
void expire(Bullet* bullet)
{
    bullet->age = EXPIRED_AGE;
}

// The record's beam ends (it expires; the bullet pass removes it and its
// effect); the record is not touched otherwise.
void beamEnd(DefenseTarget* record)
{
    // beamEnded keeps a second call from touching a beam that may be gone by then, so ending a
    // record twice does nothing more.
    if (record->beamEnded == 0 && record->beam != nullptr) {
        expire(record->beam);
        // Without an owner the beam is skipped by defenseFighterBeamDraw during the time it still
        // waits to be removed.
        record->beam->owner = nullptr;
    }
    record->beam = nullptr;
    record->beamEnded = 1;
}

// The record stays in the list while it cools, so it keeps using up one of the fighter's
// NumTargetsCanAttack places until recordStep lets it go. Its target is dropped, so listed() no
// longer finds that bullet here.
void coolDownStart(DefenseTarget* record)
{
    beamEnd(record);
    record->targetBullet = nullptr;
    record->coolTime = 0.0f;
    record->coolingDown = 1;
}

bool listed(const DefenseFighterData* data, const Bullet* bullet)
{
    for (const ListNode* node = data->targets.head; node != nullptr; node = node->next) {
        if (static_cast<const DefenseTarget*>(node->object)->targetBullet == bullet) {
            return true;
        }
    }
    return false;
}

// Zeroing gives the starting state: no bullets, no time cooled, neither ended nor cooling down.
// Records are freed with memRelease after their node has been detached.
DefenseTarget* recordNew()
{
    auto* record = static_cast<DefenseTarget*>(memAlloc(sizeof(DefenseTarget), 0));
    std::memset(record, 0, sizeof(DefenseTarget));
    return record;
}

// Needs a beam that has been aimed, since the effect takes its length from it. A race or sound
// type outside the event tables falls back to entry 0 instead of indexing past them.
void beamEffects(Ship* fighter, Bullet* beam, const Bullet* target)
{
    const int32_t race = fighter->race >= 0 && fighter->race < ETG_RACES ? fighter->race : 0;
    const int32_t sound = beam->soundType >= 0 && beam->soundType < ETG_GUN_SOUND_TYPES ? beam->soundType : 0;
    const int32_t targetSound =
        target->soundType >= 0 && target->soundType < ETG_GUN_SOUND_TYPES ? target->soundType : 0;
    // Chosen by the target's sound type, not the beam's, because it is the target bullet that gets
    // destroyed.
    beam->hitEffect = etgGunEvents[race][targetSound][ETG_GUN_BULLET_DESTROY];
    const uint8_t lod = target->lod < fighter->lod ? target->lod : fighter->lod;
    const EtgEventList* bullets = etgGunEvents[race][sound][ETG_GUN_BULLET];
    if (etgBulletEffectsEnabled != 0 && bullets != nullptr && lod < bullets->count &&
        bullets->effects[lod] != nullptr && etgRateLimitHit(bullets->effects[lod]) == 0) {
        uint32_t size;
        // The effect parameter is passed as a 32-bit integer, so the float's bits are copied
        // unchanged rather than converted to a whole number.
        std::memcpy(&size, &beam->damage, sizeof size);
        beam->bulletEffect = etgStartEffect(bullets->effects[lod], beam, nullptr, nullptr, nullptr, 1.0f,
                                            EFFECT_FollowPosition | EFFECT_FollowOrientation, 1, &size);
        if (beam->bulletEffect != nullptr) {
            etgEffectLengthSet(beam->bulletEffect, beam->length);
        }
    }
    const EtgEventList* fire = etgGunEvents[race][sound][ETG_GUN_FIRE];
    if (etgFireEffectsEnabled != 0 && fire != nullptr && fighter->lod < fire->count &&
        fire->effects[fighter->lod] != nullptr && etgRateLimitHit(fire->effects[fighter->lod]) == 0) {
        etgStartEffect(fire->effects[fighter->lod], beam, nullptr, nullptr, nullptr, 1.0f,
                       EFFECT_FollowPosition | EFFECT_FollowOrientation, 0, nullptr);
    }
}

// The beam is itself a bullet in the universe's lists, but of type BULLET_DefenseLaser;
// defenseFighterBulletCheck accepts projectiles only, so fighters don't shoot at each other's
// beams.
void defenseFighterBeamFire(Ship* fighter, DefenseFighterData* data, Bullet* target)
{
    const DefenseFighterStatics* s = staticsOf(fighter);
    // The mark is shared by all defense fighters: unless several may target a single bullet, it
    // keeps the others from firing at this one.
    target->flags |= DEFENSE_FIGHTER_TARGETED;
    auto* beam = static_cast<Bullet*>(memAlloc(sizeof(Bullet), MEM_POOLED));
    std::memset(beam, 0, sizeof(Bullet));
    beam->objtype = OBJ_BulletType;
    beam->bulletType = BULLET_DefenseLaser;
    beam->owner = fighter;
    beam->player = fighter->owner;
    beam->gun = firstGun(fighter);
    beam->soundType = beam->gun != nullptr ? beam->gun->gunstatic->SoundType : 0;
    beam->lod = fighter->lod;
    beam->cameraDistSq = fighter->cameraDistSq;
    if (fighter->race >= 0 && fighter->race < ETG_RACES && beam->soundType >= 0 &&
        beam->soundType < ETG_GUN_SOUND_TYPES) {
        beam->colour = etgBulletColors[fighter->race][beam->soundType];
    }
    beam->timeToLive = BEAM_LIFETIME;
    // This roll belongs to the beam itself. What the target loses is rolled afresh on each hit in
    // recordStep.
    beam->damage = roll(s);
    beam->fullDamage = beam->damage;
    // Comes before beamEffects, which reads the beam's length.
    aim(fighter, beam, target);
    beam->motionBits = 1;
    beam->placed = 1;
    listAppend(&universe.allObjects, &beam->allNode, beam);
    listAppend(&universe.bullets, &beam->bulletNode, beam);
    univDrawListInsertBeside(beam, fighter);
    beamEffects(fighter, beam, target);
    // A fighter whose gun loop is already playing doesn't start another, so several beams share
    // one sound.
    if (fighter->soundRecord.gunLoopChannel < 0) {
        soundEventPlaySound(fighter, SOUND_DEFENSE_BEAM, beam->gun);
    }
    DefenseTarget* record = recordNew();
    record->targetBullet = target;
    record->beam = beam;
    listAppend(&data->targets, &record->node, record);
    // Firing gives away a cloaked fighter: it leaves the cloaked and cloaking states and begins to
    // decloak.
    if ((fighter->flags & SOF_CloakCapable) != 0) {
        fighter->flags &= ~(SOF_Cloaked | SOF_Cloaking);
        fighter->flags |= SOF_Decloaking;
    }
}

// One record's step; false when the record is to be freed.
bool recordStep(Ship* fighter, const DefenseFighterStatics* s, DefenseTarget* record)
{
    // The time must exceed the cool-down, not just reach it. Returning false makes the caller free
    // the record, which opens a place for a new target.
    if (record->coolingDown != 0) {
        record->coolTime += UNIV_TICK_SECONDS;
        return !(record->coolTime > s->CoolDownTimePerLaser);
    }
    Bullet* target = record->targetBullet;
    // The target is gone, or something else has already used up its damage, so there is nothing
    // left to shoot down.
    if (target == nullptr || target->damage <= 0.0f) {
        coolDownStart(record);
        return true;
    }
    // DamageRate is a bit mask, not a period: with 3, frames 8 and 12 hit (8 & 3 = 0) and frames 9
    // to 11 don't. With 0, each frame hits.
    if ((universe.frame & s->DamageRate) == 0) {
        target->damage -= roll(s);
        if (!(target->damage > 0.0f)) {
            // A bullet's damage doubles as its hit points here: once it is worn down to 0 the
            // bullet can hurt nobody and is expired.
            target->damage = 0.0f;
            expire(target);
            coolDownStart(record);
            return true;
        }
    }
    // A record without a beam goes on wearing its target down but has nothing to aim, so the
    // checks below are skipped.
    if (record->beam == nullptr) {
        return true;
    }
    // Another bit mask on the frame number, so range and facing are tested only on some ticks. The
    // range is that of the fighter's current tactics, compared squared to save a root.
    if ((universe.frame & s->RangeCheckRate) == 0) {
        const float range = univShipStaticsOf(fighter)->bulletRangeSquared[fighter->tactics];
        if (vecDistanceSquared(target->position, fighter->position) > range) {
            // Out of reach for this fighter only, so the mark is taken off and another one may
            // fire at the bullet.
            target->flags &= ~DEFENSE_FIGHTER_TARGETED;
            coolDownStart(record);
            return true;
        }
        if (!inFront(fighter, target)) {
            // For a bullet that has passed behind, the mark comes off only when several beams per
            // bullet are allowed; otherwise it stays and defenseFighterBulletCheck goes on
            // refusing the bullet.
            if (s->MultipleTargettingofSingleBullet != 0) {
                target->flags &= ~DEFENSE_FIGHTER_TARGETED;
            }
            coolDownStart(record);
            return true;
        }
    }
    // Both ends move, so the beam is laid anew on each tick.
    aim(fighter, record->beam, target);
    return true;
}

// Bit 0 of turnHoldFlags means a roll is running. The one timer serves both phases: it counts up
// while recovering and down while rolling. With a rotate_recover_time of 5 and a rotate_time of 2,
// the fighter is ready after 5 s, the timer is set to 2, and the next roll runs that down.
void rollStep(Ship* fighter, DefenseFighterData* data, const DefenseFighterStatics* s)
{
    if ((fighter->turnHoldFlags & 1u) == 0) {
        if (data->rollReady == 0) {
            data->rollTimer += UNIV_TICK_SECONDS;
            if (data->rollTimer >= s->rotate_recover_time) {
                data->rollReady = 1;
                data->rollTimer = s->rotate_time;
            }
        }
        return;
    }
    fighter->torque.x += ROLL_TORQUE;
    // The torque is added on every tick of the roll, so without this limit the spin would keep
    // growing.
    vecComponentsClamp(&fighter->rotationSpeed, s->max_rot_speed);
    data->rollTimer -= UNIV_TICK_SECONDS;
    if (data->rollTimer <= 0.0f) {
        data->rollReady = 0;
        fighter->turnHoldFlags &= uint8_t(~1u);
    }
}

// Takes the head again on each turn because the node lies inside the record being freed. Beams are
// not ended here, so that must be done first, as defenseFighterCleanup does.
void recordsFree(DefenseFighterData* data)
{
    while (ListNode* node = data->targets.head) {
        auto* record = static_cast<DefenseTarget*>(node->object);
        listNodeDetach(node);
        memRelease(record);
    }
}

} // namespace

// The size check keeps a shorter type block from being read as this record. Null means the ship
// has no defense fighter data.
DefenseFighterData* defenseFighterData(const Ship* ship)
{
    if (ship->shipType != DefenseFighter || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(DefenseFighterData))) {
        return nullptr;
    }
    return reinterpret_cast<DefenseFighterData*>(ship->typeData);
}

void defenseFighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    DefenseFighterStatics* record = &defenseStaticsRecords[statics->shiprace == R1 ? 0 : 1];
    tweakFileLoadStruct(directory, fileName, defenseKeys, record);
    statics->typeStaticData = record;
}

void defenseFighterCreate(Ship* ship)
{
    if (DefenseFighterData* data = defenseFighterData(ship)) {
        // The list must be valid before the first update, since the update and the cleanup both
        // walk it.
        listSetEmpty(&data->targets);
        data->rollReady = 1;
        data->rollTimer = 0.0f;
    }
}

void defenseFighterCleanup(Ship* ship)
{
    DefenseFighterData* data = defenseFighterData(ship);
    if (data == nullptr) {
        return;
    }
    debugPrintf("\nDefenseFighter Died: Cleaning up.");
    for (ListNode* node = data->targets.head; node != nullptr; node = node->next) {
        auto* record = static_cast<DefenseTarget*>(node->object);
        if (record->beamEnded == 0 && record->beam != nullptr) {
            // An expired beam stays around until the bullet pass, so it is taken off the draw list
            // and hidden now to vanish together with its fighter. This must come before beamEnd,
            // which clears the record's pointer to it.
            univDrawListUnlink(record->beam);
            record->beam->flags |= SOF_Hidden;
            soundEventShipLoopStop(ship);
        }
        beamEnd(record);
    }
    recordsFree(data);
}

// Only moves the fighter and fires nothing at the target: beams start from
// defenseFighterBulletCheck, whatever the attack order is. Inside 1000 of the target's surface it
// stops and turns to face it.
void defenseFighterAttack(Ship* ship, UnivObject* target, float)
{
    Vector3 toCentre;
    aitrackVecToTargetCentre(ship, target, &toCentre);
    if (collSurfaceDistVec(ship, target, &toCentre) < CLOSE_DISTANCE) {
        aitrackHaltMotion(ship);
        // With both centres in one spot there is no direction to face, so the turn is left out.
        if (vecLengthSquared(toCentre) > 0.0f) {
            vecUnitize(&toCentre);
            aitrackTurnToHeading(ship, &toCentre, FACE_ACCURACY, FACE_ACCURACY, 0.0f, 0);
        }
        return;
    }
    aishipNavigateToPoint(ship, &target->position, NAV_TRACK_HEADING, 0.0f, nullptr);
}

// Returns 0 when it may not rotate, 1 when the centres coincide and no turn is needed, and
// otherwise what the turn reports.
int32_t defenseFighterAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    if (mayRotate == 0) {
        return 0;
    }
    Vector3 toCentre;
    aitrackVecToTargetCentre(ship, target, &toCentre);
    if (vecLengthSquared(toCentre) <= 0.0f) {
        return 1;
    }
    vecUnitize(&toCentre);
    return aitrackTurnToHeading(ship, &toCentre, FACE_ACCURACY, FACE_ACCURACY, 0.0f, 0);
}

// A toggle: the first call starts a roll if the fighter has recovered, and a call during the roll
// breaks it off and sends it into recovery. While recovering, a call changes nothing but still
// returns 1.
int32_t defenseFighterSpecialActivate(Ship* ship)
{
    DefenseFighterData* data = defenseFighterData(ship);
    if (data == nullptr) {
        return 1;
    }
    if ((ship->turnHoldFlags & 1u) == 0) {
        if (data->rollReady != 0) {
            ship->turnHoldFlags |= 1u;
        }
    } else {
        data->rollReady = 0;
        ship->turnHoldFlags &= uint8_t(~1u);
    }
    return 1;
}

void defenseFighterFrameUpdate(Ship* ship)
{
    DefenseFighterData* data = defenseFighterData(ship);
    if (data == nullptr) {
        return;
    }
    const DefenseFighterStatics* s = staticsOf(ship);
    for (ListNode* node = data->targets.head; node != nullptr;) {
        auto* record = static_cast<DefenseTarget*>(node->object);
        // Moves on before the step, because the node is part of the record that may be freed
        // below.
        node = node->next;
        if (!recordStep(ship, s, record)) {
            listNodeDetach(&record->node);
            memRelease(record);
        }
    }
    // Cooling records still count, so the beam sound is stopped only after the last one has
    // finished its cool-down.
    if (data->targets.count == 0) {
        soundEventShipLoopStop(ship);
    }
    rollStep(ship, data, s);
}

void defenseFighterBulletCheck(Ship* fighter, Bullet* bullet)
{
    CALL_TRACE();
    DefenseFighterData* data = defenseFighterData(fighter);
    if (data == nullptr) {
        return;
    }
    const DefenseFighterStatics* s = staticsOf(fighter);
    const Ship* owner = bullet->owner;
    // Cooling records take up places too: with a limit of 3, two beams and one cooling record
    // leave no room. Bullets of the fighter's own player pass unless TargetOwnBullets is exactly
    // 1, and a bullet must have lived longer than one tick. Range is not tested here; recordStep
    // does that once the beam exists.
    if (data->targets.count >= s->NumTargetsCanAttack || bullet->bulletType != BULLET_Projectile ||
        owner == nullptr || (owner->owner == fighter->owner && s->TargetOwnBullets != 1) ||
        !(bullet->age > UNIV_TICK_SECONDS) || !inFront(fighter, bullet)) {
        return;
    }
    // A marked bullet is taken only when several beams per bullet are allowed, and then not by a
    // fighter that already has it in its list.
    if ((bullet->flags & DEFENSE_FIGHTER_TARGETED) != 0 &&
        (s->MultipleTargettingofSingleBullet == 0 || listed(data, bullet))) {
        return;
    }
    defenseFighterBeamFire(fighter, data, bullet);
}

// Must run while the bullet's memory is still valid: if the bullet is a beam, ending its record
// writes to it. All fighters are searched because several may be aiming at the same bullet.
void defenseFighterBulletForget(Bullet* bullet)
{
    CALL_TRACE();
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        DefenseFighterData* data = defenseFighterData(static_cast<Ship*>(node->object));
        for (ListNode* at = data != nullptr ? data->targets.head : nullptr; at != nullptr; at = at->next) {
            auto* record = static_cast<DefenseTarget*>(at->object);
            if (record->targetBullet == bullet || record->beam == bullet) {
                coolDownStart(record);
                break;
            }
        }
    }
}

// Aims the beam again when it is drawn, so it joins the current positions of both ends. The beam
// doesn't store its target, so the record is looked up through the owner; without a match the beam
// keeps its last line.
void defenseFighterBeamDraw(Bullet* beam)
{
    const Ship* fighter = beam->owner;
    const DefenseFighterData* data = fighter != nullptr ? defenseFighterData(fighter) : nullptr;
    for (const ListNode* node = data != nullptr ? data->targets.head : nullptr; node != nullptr; node = node->next) {
        const auto* record = static_cast<const DefenseTarget*>(node->object);
        if (record->beamEnded == 0 && record->beam == beam && record->targetBullet != nullptr) {
            aim(fighter, beam, record->targetBullet);
            return;
        }
    }
}

// Writes the count and then one fixed-size chunk per record, the order in which
// defenseFighterLoadExtra reads them. Pointers are stored as save indices, and the first 16 bytes
// of each chunk stay 0.
void defenseFighterSaveExtra(Ship* ship)
{
    const DefenseFighterData* data = defenseFighterData(ship);
    if (data == nullptr) {
        return;
    }
    sgIntWrite(int32_t(data->targets.count));
    for (const ListNode* node = data->targets.head; node != nullptr; node = node->next) {
        const auto* record = static_cast<const DefenseTarget*>(node->object);
        uint8_t image[DEFENSE_TARGET_CHUNK_BYTES] = {};
        sgPutU32(image + 16, uint32_t(sgObjToIndex(record->targetBullet)));
        sgPutU32(image + 20, uint32_t(sgObjToIndex(record->beam)));
        sgPutF32(image + 24, record->coolTime);
        sgPutU32(image + 28, uint32_t(record->coolingDown));
        sgPutU32(image + 32, uint32_t(record->beamEnded));
        sgChunkWrite(SG_BLOCK, image, DEFENSE_TARGET_CHUNK_BYTES);
    }
}

void defenseFighterLoadExtra(Ship* ship)
{
    DefenseFighterData* data = defenseFighterData(ship);
    if (data == nullptr) {
        return;
    }
    // Any list pointers loaded with the ship's data are meaningless in this run, so they are
    // dropped without being followed.
    listSetEmpty(&data->targets);
    const int32_t count = sgIntRead();
    // Checked before the loop so that a damaged count can't drive a huge number of allocations;
    // 65536 is the most accepted.
    if (count < 0 || count > DEFENSE_TARGETS_MAX) {
        sgReadRefuse();
        return;
    }
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        const uint8_t* image =
            sgChunkRead(SG_BLOCK, DEFENSE_TARGET_CHUNK_BYTES, DEFENSE_TARGET_CHUNK_BYTES, nullptr);
        if (image == nullptr) {
            return;
        }
        const auto coolingDown = int32_t(lebytesU32(image + 28));
        const auto beamEnded = int32_t(lebytesU32(image + 32));
        // Both fields are plain flags, so any value but 0 or 1 refuses the save before a record is
        // allocated for it.
        if ((coolingDown != 0 && coolingDown != 1) || (beamEnded != 0 && beamEnded != 1)) {
            sgReadRefuse();
            return;
        }
        // The bullets stay save indices until the fix.
        DefenseTarget* record = recordNew();
        record->targetBullet = reinterpret_cast<Bullet*>(intptr_t(int32_t(lebytesU32(image + 16))));
        record->beam = reinterpret_cast<Bullet*>(intptr_t(int32_t(lebytesU32(image + 20))));
        record->coolTime = lebytesF32(image + 24);
        record->coolingDown = coolingDown;
        record->beamEnded = beamEnded;
        listAppend(&data->targets, &record->node, record);
    }
}

// Must run before the first update, because until then the record's two bullet fields hold indices
// that recordStep would follow as pointers.
int32_t defenseFighterLoadFix(Ship* ship)
{
    DefenseFighterData* data = defenseFighterData(ship);
    if (data == nullptr) {
        return 0;
    }
    // The mask asks for bullets as the only object type, since both results are cast to Bullet.
    constexpr uint32_t bullets = 1u << OBJ_BulletType;
    for (ListNode* node = data->targets.head; node != nullptr; node = node->next) {
        auto* record = static_cast<DefenseTarget*>(node->object);
        record->targetBullet = static_cast<Bullet*>(
            sgIndexToPtr(int32_t(reinterpret_cast<intptr_t>(record->targetBullet)), bullets));
        record->beam = static_cast<Bullet*>(sgIndexToPtr(int32_t(reinterpret_cast<intptr_t>(record->beam)), bullets));
    }
    return 0;
}
