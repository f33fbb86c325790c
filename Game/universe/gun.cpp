// Guns: readiness, aiming, bullets, missiles and mines, firepower and the
// turret mesh binding.
#include "universe/gun.h"

#include <cstring>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/list.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/etg.h"
#include "net/net.h"
#include "orders/cmd.h"
#include "orders/tactics.h"
#include "render/glcap.h"
#include "render/shipanim.h"
#include "render/trail.h"
#include "shiptypes/minelayer.h"
#include "universe/aiship.h"
#include "universe/aishipmissile.h"
#include "universe/bob.h"
#include "universe/coll.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

// Decides when a ship's guns may fire, turns them onto a target and creates the bullets, missiles
// and mines they shoot. The two fire-all calls walk the ship's gun set: a gun must pass the burst
// and reload test, then the aim test, before a weapon object is filled in, linked into the
// universe lists and given its sound and effects. Aiming leaves the firing direction in
// gunheading, in ship coordinates, and the shot reads it from there, so aiming comes first. The
// gun's last firing time drives both the reload delay and the recoil of the drawn barrel. Separate
// calls rate firepower from statics alone and place turret mesh parts.
static constexpr int32_t GUN_RECOIL_ENTRIES = 256;
// Accuracy and cone of every gun of an object made for a cinematic.
static constexpr float GUN_CINEMATIC_CONE = 0.7071f;
// flags3 bit of a ship held in a field: it fires nothing.
static constexpr uint32_t GUN_SHIP3_HELD = 0x2;
// Bullet kind of the burst attack's shots.
static constexpr int32_t GUN_BULLET_BURST = 4;
// Ticks a target remembers the ship that fired at it.
static constexpr uint8_t GUN_ATTACKER_TICKS = 80;

// Built at start-up, kept until shutdown.
static float gunRecoil[GUN_RECOIL_ENTRIES];

// Tabulates barrel recoil over one firing interval: entry i holds the kick at i/255 of FireTime, 0
// at rest and 1 fully back. It has to run before gunMeshBinding draws recoil; until then the table
// is all zeros and barrels stay still.
void gunModuleInit()
{
    CALL_TRACE();
    float x = 0.0f;
    for (int32_t i = 0; i < GUN_RECOIL_ENTRIES - 1; ++i, x += 1.0f / 255.0f) {
        // The kick is a parabola that climbs from 0 at x = 0 to 1 at x = 0.05, so the barrel is
        // fully back after a twentieth of the interval.
        if (x < 0.05f) {
            const float rise = (x - 0.05f) * 20.0f;
            gunRecoil[i] = 1.0f - rise * rise;
        } else {
            // The return is an arctangent slope centred on x = 0.4. The two constants rescale it
            // to meet the parabola and end at rest: at x = 0.05 fall is about 0.8908, which gives
            // 1, and at x = 1 it is about 0.0654, which gives 0.
            const float fall = -mathAtan((x - 0.4f) * 8.0f) / 3.14159265f + 0.5f;
            gunRecoil[i] = (fall - 0.06538f) / 0.825433f;
        }
    }
    // Written directly rather than computed, so the curve ends at exactly 0 and the barrel does
    // not jump when the recoil stops being applied.
    gunRecoil[GUN_RECOIL_ENTRIES - 1] = 0.0f;
}

void gunModuleClose()
{
    CALL_TRACE();
}

const float* gunRecoilCurve()
{
    return gunRecoil;
}

// Draws r from stream 10: lo + (hi - lo) r / 2^32.
static float gunRoll(float lo, float hi)
{
    // Every call advances the shared stream. A demo restores the random streams when playback
    // begins, so adding, dropping or reordering a roll changes all later ones and a recorded game
    // no longer replays the same.
    return lo + float(rngNext(RNG_UNIVERSE_STREAM)) * (hi - lo) / 4294967296.0f;
}

static int32_t gunTactics(const Ship* ship)
{
    // A value outside the table counts as Neutral, which keeps the bonus, burst and damage tables
    // indexed within their bounds.
    return ship->tactics >= 0 && ship->tactics < TACTICS_COUNT ? ship->tactics : Neutral;
}

static float gunSpeedBonus(const Ship* ship)
{
    const int32_t row = tacticsClassGet(ship);
    // A negative row means the ship's class has no entry in the bonus tables, so its shots keep
    // their plain speed.
    return row < 0 ? 1.0f : BulletSpeedBonus[row][gunTactics(ship)];
}

static float gunRangeBonus(const Ship* ship)
{
    const int32_t row = tacticsClassGet(ship);
    return row < 0 ? 1.0f : BulletRangeBonus[row][gunTactics(ship)];
}

// Opens a new burst at now and fixes its length and the pause after it. Both are stored in the
// gun, so a change of tactics or formation during the burst takes effect with the next one.
static void gunBurstStart(Ship* ship, ShipGun* gun, float now)
{
    const GunStatics* statics = gun->gunstatic;
    const int32_t tactics = gunTactics(ship);
    float fireTime = statics->BurstFireTime * tacticsBurstFireTimeModifier[tactics];
    float waitTime = statics->BurstWaitTime * tacticsBurstWaitTimeModifier[tactics];
    const GroupOrder* formation = ship->formationOrder;
    // Attacking in a sphere takes precedence over flying in a pair: the two sets of modifiers are
    // never multiplied together. An Evasive ship in a sphere gets no sphere modifier but may still
    // get the wingman one.
    if (formation != nullptr && formation->formationType == SPHERE_FORMATION && ship->order != nullptr &&
        ship->order->type == ORDER_ATTACK && tactics != Evasive) {
        fireTime *= tacticsBurstFireTimeSphereModifier;
        waitTime *= tacticsBurstWaitTimeSphereModifier;
    } else if (ship->pairLeader != nullptr) {
        fireTime *= tacticsBurstFireTimeWingmanModifier;
        waitTime *= tacticsBurstWaitTimeWingmanModifier;
    }
    gun->burstState = GUN_BURST_FIRING;
    gun->burstStartTime = now;
    gun->burstFireTime = fireTime;
    gun->burstWaitTime = waitTime;
}

// Whether the passive-attack penalty slows the ship's fire rate.
static bool gunPassivePenalty(const Ship* ship)
{
    const GroupOrder* order = ship->order;
    // A ship without an order, without the passive-attack flag, or of a type marked exempt fires
    // at its normal rate.
    if (order == nullptr || (order->flags & ORDERFLAG_PASSIVEATTACK) == 0 ||
        univShipStaticsOf(ship)->passiveAttackPenaltyExempt != 0) {
        return false;
    }
    // Guarding in a sphere formation also lifts the penalty; the order must carry the formation
    // and protect flags together with the sphere type.
    const bool sphereGuard = (order->flags & ORDERFLAG_FORMATION) != 0 && (order->flags & ORDERFLAG_PROTECT) != 0 &&
                             order->formationType == SPHERE_FORMATION;
    return !sphereGuard;
}

// Tests fuel, then the burst cycle, then the reload delay. This is more than a query: it moves the
// burst state on, may stop the ship's looping sound and may draw a random number, so call it once
// per gun and firing attempt.
bool gunReadyToFire(Ship* ship, ShipGun* gun)
{
    const ShipStatics* shipStatics = univShipStaticsOf(ship);
    // Ships with a maxfuel of zero don't depend on fuel and skip this test, and a
    // MinelayerCorvette may go on working with an empty tank.
    if (shipStatics->maxfuel != 0.0f && ship->fuel <= 0.0f && ship->shipType != MinelayerCorvette) {
        return false;
    }
    const GunStatics* statics = gun->gunstatic;
    const float now = universe.time;
    // A zero BurstFireTime marks a gun without bursts, which goes straight to the reload test.
    // Otherwise the gun alternates: with a fire time of 2 and a wait of 3, a burst begun at time
    // 10 ends at the first call after 12, and the pause is counted from that call.
    if (statics->BurstFireTime != 0.0f) {
        if (gun->burstState == GUN_BURST_FIRING && now - gun->burstStartTime > gun->burstFireTime) {
            gun->burstState = GUN_BURST_WAITING;
            gun->burstStartTime = now;
            soundEventShipLoopStop(ship);
        }
        // Tested after the switch above, so a burst that has just run out is refused in the same
        // call instead of letting one more shot through.
        if (gun->burstState == GUN_BURST_WAITING) {
            if (now - gun->burstStartTime <= gun->burstWaitTime) {
                return false;
            }
            gunBurstStart(ship, gun, now);
        } else if (gun->burstState != GUN_BURST_FIRING) {
            // Neither firing nor waiting: the gun has not begun a burst yet, so its first one
            // starts here.
            gunBurstStart(ship, gun, now);
        }
    }
    const float elapsed = now - gun->lastFireTime;
    if (!gunPassivePenalty(ship)) {
        return elapsed > statics->FireTime;
    }
    // The roll is drawn only once this shorter delay has passed, so early calls leave the random
    // stream alone. After that each call draws a new threshold, which spreads out the shots of
    // ships that were ordered together.
    const float delay = statics->FireTime + PassiveRetaliationFireTimeModifierLow;
    if (elapsed <= delay) {
        return false;
    }
    return elapsed > delay + gunRoll(PassiveRetaliationFireTimeModifierLow, PassiveRetaliationFireTimeModifierHi);
}

static void gunTurnSoundStart(Ship* ship, ShipGun* gun)
{
    // A handle of -1 means no turning sound is playing. Start and stop both test it, so calling
    // either one repeatedly neither stacks sounds nor stops a sound twice.
    if (gun->turnSoundHandle == -1) {
        gun->turnSoundHandle = soundEventPlaySound(ship, GUN_SOUND_TURN, gun);
    }
}

static void gunTurnSoundStop(ShipGun* gun)
{
    if (gun->turnSoundHandle != -1) {
        soundEventHandleStop(gun->turnSoundHandle, 0);
        gun->turnSoundHandle = -1;
    }
}

// The led aim at the target from the gun, unit, in ship coordinates.
static Vector3 gunLeadInShip(const Ship* ship, const ShipGun* gun, const UnivObject* target, float shotSpeed)
{
    Vector3 world;
    aishipLeadTargetVector(ship, target, shotSpeed, &world);
    Vector3 local;
    // The transposed rotation matrix is its inverse, so this takes the world vector into ship
    // axes, where the gun's position is also given.
    mat3TransposeTransformVec(&local, &world, &ship->rotation);
    const Vector3& position = gun->gunstatic->position;
    // Moves the origin of the aim from the ship's centre to the gun. It must come before the
    // vector is made unit length, because the gun's position is a real distance.
    local = vecSub(local, position);
    vecUnitize(&local);
    return local;
}

static float gunClamp(float value, float limit)
{
    return value > limit ? limit : value < -limit ? -limit : value;
}

// Gives a slaved gun the pose of its driver so that both point the same way. A missing set or an
// index outside it leaves the gun as it was.
void gunCopyFromDriver(ShipGun* gun, const ShipGunSet* set, int32_t driverIndex)
{
    if (set == nullptr || driverIndex < 0 || driverIndex >= set->numGuns) {
        return;
    }
    const ShipGun* driver = &set->guns[driverIndex];
    gun->gunheading = driver->gunheading;
    gun->curGunOrientation = driver->curGunOrientation;
    gun->angle = driver->angle;
    gun->declination = driver->declination;
}

// Rebuilds the gun's matrices and heading from angle and declination. Call it after changing
// either, or the aim test and the drawn turret will work with the old pose.
void gunOrientationUpdate(ShipGun* gun, const GunStatics* statics)
{
    Matrix3 rotX;
    Matrix3 rotY;
    float sine, cosine;
    mathSinCosOf(gun->angle, &sine, &cosine);
    mat3RotX(&rotX, cosine, sine);
    mathSinCosOf(gun->declination, &sine, &cosine);
    mat3RotY(&rotY, cosine, sine);
    Matrix3 turned;
    // Matrix order matters: the turn about X is applied in the mount's own axes, and the turn
    // about Y in the axes already turned by it.
    mat3Multiply(&turned, &statics->nodeLocalRotation, &rotX);
    mat3Multiply(&gun->curGunOrientation, &turned, &rotY);
    // Turrets with this flag are drawn from a second matrix, built on the node's world rotation
    // with the two turns in the opposite order. gunMeshBinding picks it by the same flag.
    if ((statics->flags & 1u) != 0) {
        mat3Multiply(&turned, &statics->nodeWorldRotation, &rotY);
        mat3Multiply(&gun->curGunOrientationNonConcat, &turned, &rotX);
    }
    // The third column is the barrel's forward axis. This overwrites gunheading, so a caller that
    // wants the exact lead direction has to store it afterwards.
    gun->gunheading = {gun->curGunOrientation.m13, gun->curGunOrientation.m23, gun->curGunOrientation.m33};
}

// One tick of a turret's turn towards G (the aim in turret coordinates).
static void gunTurretTurn(ShipGun* gun, const GunStatics* statics, const Vector3& aim, float limit)
{
    const float dt = universe.step;
    bool changed = false;
    if (aim.y != 0.0f) {
        // The turn rate is proportional to the error and capped at limit. With angletracking 2,
        // aim.y -0.3, limit 0.5 and a step of 0.0625, the rate 0.6 is cut to 0.5 and the angle
        // grows by 0.03125.
        const float rate = gunClamp(-aim.y * statics->angletracking, limit);
        const float angle = gun->angle + rate * dt;
        // A step that would reach or pass a stop is dropped whole, not shortened, so the angle
        // stays strictly between its limits. The speed then keeps the zero the caller stored.
        if (statics->minturnangle < angle && angle < statics->maxturnangle) {
            gun->angle = angle;
            gun->angleSpeed = rate;
            changed = true;
        }
    }
    if (aim.x != 0.0f) {
        const float rate = gunClamp(aim.x * statics->declinationtracking, limit);
        const float declination = gun->declination + rate * dt;
        if (statics->mindeclination < declination && declination < statics->maxdeclination) {
            gun->declination = declination;
            gun->declinationSpeed = rate;
            changed = true;
        }
    }
    if (changed) {
        gunOrientationUpdate(gun, statics);
    }
}

// Returns 1 when the gun may fire at the target now and 0 otherwise, including for gun types that
// don't turn. A 1 also means gunheading holds the lead direction for the shot.
int32_t gunTurnTowardTarget(Ship* ship, ShipGun* gun, UnivObject* target)
{
    const GunStatics* statics = gun->gunstatic;
    if (target == nullptr || (statics->Type != GUN_Gimble && statics->Type != GUN_NewGimble)) {
        return 0;
    }
    // These limits are cosines, compared with dot products, so a smaller value is a wider cone:
    // 0.7071 lets the gun fire up to 45 degrees off.
    float accuracy = statics->TriggerHappy;
    float cone = statics->MaxAngle;
    float limit = statics->maxanglespeed;
    // Beam guns use separate accuracy, cone and turning speed against fighters and corvettes;
    // other targets keep the gun's own values.
    if (statics->BulletType == BULLET_Beam && target->objtype == OBJ_ShipType) {
        const int32_t targetClass = static_cast<const ShipStatics*>(target->statics)->shipclass;
        if (targetClass == CLASS_Fighter) {
            accuracy = IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY;
            cone = IONCANNON_TARGETS_FIGHTER_ANGLE;
            limit = IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED;
        } else if (targetClass == CLASS_Corvette) {
            accuracy = IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY;
            cone = IONCANNON_TARGETS_CORVETTE_ANGLE;
            limit = IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED;
        }
    }
    // Comes after the beam values so that the cinematic cone replaces them too; the turning speed
    // limit is left as chosen above.
    if ((ship->flags & SOF_Hide) != 0) {
        accuracy = GUN_CINEMATIC_CONE;
        cone = GUN_CINEMATIC_CONE;
    }
    const float shotSpeed = statics->BulletSpeed * gunSpeedBonus(ship);
    if (statics->Type == GUN_Gimble) {
        const Vector3 lead = gunLeadInShip(ship, gun, target, shotSpeed);
        float c = vecDot(&lead, &statics->direction);
        // Rounding can push the dot product of two unit vectors slightly above 1, which would fail
        // the upper bound when MinAngle is 1 although the target is dead ahead.
        c = c > 1.0f ? 1.0f : c;
        // This type has no turning to do: it fires anywhere between the two cosines. A MinAngle
        // below 1 leaves a blind spot around the gun's own direction.
        if (cone <= c && c <= statics->MinAngle) {
            gun->gunheading = lead;
            gunTurnSoundStop(gun);
            return 1;
        }
        gunTurnSoundStart(ship, gun);
        return 0;
    }
    const bool slave = statics->SlaveDriver >= 0;
    if (slave) {
        // A slave takes its driver's pose as it stands at this moment. Guns are handled in index
        // order, so a slave placed before its driver sees the pose from before the driver's turn
        // in this pass.
        gunCopyFromDriver(gun, static_cast<const ShipGunSet*>(ship->guns), statics->SlaveDriver);
    }
    const Vector3 lead = gunLeadInShip(ship, gun, target, shotSpeed);
    Vector3 aim;
    // In turret coordinates z is the cosine between barrel and lead, while x and y are the
    // sideways errors that steer declination and angle.
    mat3TransposeTransformVec(&aim, &lead, &gun->curGunOrientation);
    gun->angleSpeed = 0.0f;
    gun->declinationSpeed = 0.0f;
    // An ordinary turret already within its accuracy rests, whereas a beam turret goes on tracking
    // even while it may fire.
    if (aim.z < accuracy || statics->BulletType == BULLET_Beam) {
        if (!slave) {
            gunTurretTurn(gun, statics, aim, limit);
        }
        // Uses the aim measured before the turn, so a turret that comes into its cone during this
        // call can fire at the next one.
        if (aim.z < accuracy) {
            gunTurnSoundStart(ship, gun);
            return 0;
        }
    }
    // The shot leaves exactly along the lead even if the barrel is still a little off within the
    // accuracy cone. It is stored after the turn, which would otherwise overwrite it.
    gun->gunheading = lead;
    gunTurnSoundStop(gun);
    return 1;
}

// The muzzle: ship position + rotated gun position; the world firing
// direction in direction.
static Vector3 gunMuzzle(const Ship* ship, const ShipGun* gun, Vector3* direction)
{
    // gunheading is in ship coordinates, so one rotation gives the world direction. Turret offset
    // and barrel length are not part of the returned point; the firing code adds them.
    mat3TransformVec(direction, &ship->rotation, &gun->gunheading);
    Vector3 offset;
    mat3TransformVec(&offset, &ship->rotation, &gun->gunstatic->position);
    return vecAdd(ship->position, offset);
}

void gunTurretOffsetAdd(const Ship* ship, const ShipGun* gun, Vector3* point)
{
    const GunStatics* statics = gun->gunstatic;
    // A zero OffsetX marks a gun without a turret offset; the other two components are then not
    // looked at.
    if (statics->OffsetX == 0.0f) {
        return;
    }
    const Vector3 offset = {statics->OffsetX, statics->OffsetY, statics->OffsetZ};
    Vector3 turret;
    // The offset turns with the turret first and with the ship second, so the point follows the
    // barrel as it swings.
    mat3TransformVec(&turret, &gun->curGunOrientation, &offset);
    Vector3 world;
    mat3TransformVec(&world, &ship->rotation, &turret);
    *point = {point->x + world.x, point->y + world.y, point->z + world.z};
}

static bool gunLineOfFireBlocked(const Ship* ship, const ShipGun* gun, const UnivObject* target)
{
    Vector3 direction;
    const Vector3 muzzle = gunMuzzle(ship, gun, &direction);
    // The collision call answers zero when something stands in the way.
    return collLineOfFireClear(ship, target, &muzzle, &direction) == 0;
}

static bool gunCapitalClass(int32_t shipClass)
{
    return shipClass == CLASS_Mothership || shipClass == CLASS_HeavyCruiser || shipClass == CLASS_Carrier ||
           shipClass == CLASS_Destroyer || shipClass == CLASS_Frigate;
}

// The damage factor a mission script gave the ship, 1 without one.
static float gunScriptMultiplier(const Ship* ship)
{
    return (ship->flags2 & SHIP2_DamageMultiplied) != 0 ? ship->damageMultiplier : 1.0f;
}

// The damage factor of the ship's health, formation and tactics, and of a mission script.
static float gunDamageMultiplier(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    // Health, formation and tactics factors apply to corvettes and fighters alone; other classes
    // get just the script's factor.
    if (statics->shipclass != CLASS_Corvette && statics->shipclass != CLASS_Fighter) {
        return gunScriptMultiplier(ship);
    }
    const float health = ship->health / statics->maxhealth;
    float m = 1.0f;
    // The lower threshold is tested first, so a badly damaged ship gets the red factor and not the
    // yellow one as well.
    if (health < selShipHealthYellowFactor) {
        m = tacticsDamageModifierRed;
    } else if (health < selShipHealthGreenFactor) {
        m = tacticsDamageModifierYellow;
    }
    if (ship->formationOrder != nullptr) {
        m *= ship->formationOrder->formationType == SPHERE_FORMATION ? tacticsDamageMultiplierInSphereFormation
                                                                     : tacticsDamageMultiplierInFormation;
    }
    return m * gunScriptMultiplier(ship);
}

static uint8_t gunLodOf(const UnivObject* object)
{
    return object != nullptr ? object->lod : 0xFF;
}

// The list's entry for the level of detail, or null.
static EtgEffectDef* gunEffectForLod(const EtgEventList* list, int32_t lod)
{
    if (list == nullptr || list->count <= 0) {
        return nullptr;
    }
    // Levels past the end use the last entry: with two effects in the list, level 4 gives
    // effects[1].
    return list->effects[lod < list->count ? lod : list->count - 1];
}

static EtgEventList* gunEvents(const Ship* ship, int32_t soundType, int32_t slot)
{
    // Out-of-range race or sound type yields null, which the effect code treats as nothing to
    // show.
    if (ship->race < 0 || ship->race >= ETG_RACES || soundType < 0 || soundType >= ETG_GUN_SOUND_TYPES) {
        return nullptr;
    }
    return etgGunEvents[ship->race][soundType][slot];
}

// Decloaks a ship that fires and marks it in its target.
static void gunAfterShot(Ship* ship, UnivObject* target)
{
    if ((ship->flags & SOF_CloakCapable) != 0) {
        // The cloaked and cloaking flags are cleared along with setting decloaking, so the ship
        // isn't in two cloak states at once.
        ship->flags |= SOF_Decloaking;
        ship->flags &= ~(SOF_Cloaked | SOF_Cloaking);
    }
    if (target != nullptr && target->objtype == OBJ_ShipType) {
        Ship* victim = static_cast<Ship*>(target);
        victim->recentAttackerTicks = GUN_ATTACKER_TICKS;
        victim->recentAttacker = ship;
    }
}

static float gunFireScalar()
{
    return glCapRenderer.type == GLCAP_RENDERER_SOFTWARE ? etgSoftwareScalarFire : 1.0f;
}

static void gunMuzzleFlash(Ship* ship, int32_t soundType, const Vector3* position, const Matrix3* orientation,
                           float strength, uint32_t flags)
{
    EtgEffectDef* flash = gunEffectForLod(gunEvents(ship, soundType, ETG_GUN_FIRE), ship->lod);
    // The order of the tests matters: the rate limit is asked last, so it is consulted only for an
    // effect that exists and is enabled.
    if (flash == nullptr || etgFireEffectsEnabled == 0 || etgRateLimitHit(flash) != 0) {
        return;
    }
    const float parameter = strength * gunFireScalar();
    uint32_t word;
    // Effect parameters travel as 32-bit words, so the float's bits are copied unchanged: 1.0f
    // goes in as 0x3F800000, where a cast would give 1.
    std::memcpy(&word, &parameter, sizeof word);
    etgStartEffect(flash, ship, position, &ship->velocity, orientation, 1.0f, flags, 1, &word);
}

static void gunBulletEffects(Ship* ship, Bullet* bullet, const UnivObject* target, bool burst, float speed)
{
    // Set before the visibility test, so a bullet fired by a ship outside the draw list still
    // carries its hit effect to the target.
    bullet->hitEffect = gunEvents(ship, bullet->soundType, ETG_GUN_HIT);
    if (!univIsDrawListMember(ship)) {
        return;
    }
    const float strength = bullet->damage;
    const EtgEventList* list =
        burst ? etgSpecialPurposeEffects[EGT_BURST_BULLET_EFFECT] : gunEvents(ship, bullet->soundType, ETG_GUN_BULLET);
    // Takes the smaller level of ship and target. Without a target gunLodOf gives 255, so the
    // ship's own level is used.
    const uint8_t lod = gunLodOf(target) < ship->lod ? gunLodOf(target) : ship->lod;
    EtgEffectDef* effect = gunEffectForLod(list, lod);
    if (effect != nullptr && etgBulletEffectsEnabled != 0 && etgRateLimitHit(effect) == 0) {
        const float values[3] = {strength, speed, bullet->length};
        uint32_t words[3];
        std::memcpy(words, values, sizeof words);
        bullet->bulletEffect = etgStartEffect(effect, bullet, nullptr, &ship->velocity, nullptr, 1.0f, 0x38, 3, words);
    }
    gunMuzzleFlash(ship, bullet->soundType, &bullet->position, &bullet->rotation, strength, 0x20);
}

// Puts a new weapon object into the target's blob or the nearest one.
static void gunBlobAdd(UnivObject* object, const UnivObject* target)
{
    if (target != nullptr && target->blob != nullptr) {
        bobAddObjectTo(target->blob, object);
    } else {
        bobAddObjectToNearest(&universe.blobs, object);
    }
}

// Builds a bullet or beam from the gun's current heading and links it into the universe. The gun
// must already be aimed and ready, since neither is tested again here.
void gunFireBullet(Ship* ship, ShipGun* gun, UnivObject* target)
{
    const ShipStatics* shipStatics = univShipStaticsOf(ship);
    const GunStatics* statics = gun->gunstatic;
    // Large ships hold fire while something blocks the line. Returning before lastFireTime is
    // stored costs no reload time, so the gun can try again at the next pass.
    if (target != nullptr && gunCapitalClass(shipStatics->shipclass) && gunLineOfFireBlocked(ship, gun, target)) {
        return;
    }
    if (ship->firing == 0) {
        ship->firing = 1;
    }
    if (ship->wingman != nullptr && ship->wingman->firing == 0) {
        ship->wingman->firing = 1;
    }
    // A held ship, and its wingman, still count as firing, but no bullet is made and the reload
    // clock doesn't start.
    if ((ship->flags3 & GUN_SHIP3_HELD) != 0) {
        return;
    }
    const float now = universe.time;
    gun->lastFireTime = now;
    ship->lastFiredTime = now;
    auto* bullet = static_cast<Bullet*>(memAlloc(sizeof(Bullet), MEM_POOLED));
    // Zeroes all fields, so whatever isn't set below, such as a beam's velocity or the colour of
    // an unlisted sound type, is 0 or null.
    std::memset(bullet, 0, sizeof(Bullet));
    bullet->objtype = OBJ_BulletType;
    bullet->lod = ship->lod;
    bullet->cameraDistSq = ship->cameraDistSq;

    const bool burst = (ship->flags2 & GUN_SHIP2_BURST_ATTACK) != 0;
    const float m = gunDamageMultiplier(ship);
    const int32_t tactics = gunTactics(ship);
    float damage;
    if (burst) {
        const int32_t race = ship->race == R2 ? 1 : 0;
        damage = gunRoll(burstDamageLo[race], burstDamageHi[race]) * m;
        bullet->bulletType = GUN_BULLET_BURST;
    } else {
        damage = gunRoll(statics->damageLo[tactics], statics->damageHi[tactics]) * m;
        bullet->bulletType = statics->BulletType;
    }
    bullet->damage = damage;
    bullet->fullDamage = damage;
    bullet->soundType = statics->SoundType;
    bullet->owner = ship;
    bullet->gun = gun;
    bullet->player = ship->owner;
    // A burst shot carries no target of its own, though the target still serves below to choose
    // the blob and the level of detail and to mark the attacker.
    bullet->target = burst ? nullptr : target;
    if (ship->race >= 0 && ship->race < ETG_RACES && statics->SoundType >= 0 &&
        statics->SoundType < ETG_GUN_SOUND_TYPES) {
        bullet->colour = etgBulletColors[ship->race][statics->SoundType];
    }
    bullet->mass = statics->BulletMass;
    // The range bonus lengthens the life and the speed bonus raises the speed, so reach grows by
    // both: speed 1000 and life 2 with bonuses 1.1 and 1.2 give 1100 x 2.4 = 2640.
    bullet->timeToLive = statics->BulletLifeTime * gunRangeBonus(ship);

    Vector3 direction;
    Vector3 position = gunMuzzle(ship, gun, &direction);
    bullet->direction = direction;
    bullet->length = statics->BulletLength;
    bullet->lengthVec = {direction.x * statics->BulletLength, direction.y * statics->BulletLength,
                         direction.z * statics->BulletLength};
    mat3FromHeading(&bullet->rotation, &direction);
    float speed = 0.0f;
    // A beam has no velocity: its travel is its full length at once. A bullet's travel is what it
    // covers in one step, for example 100 at speed 1600 and a step of 0.0625.
    if (statics->BulletType == BULLET_Beam) {
        bullet->travel = statics->BulletLength;
        bullet->beamLength = statics->BulletLength;
    } else {
        speed = burst ? burstSpeed : statics->BulletSpeed * gunSpeedBonus(ship);
        bullet->velocity = {direction.x * speed, direction.y * speed, direction.z * speed};
        bullet->travel = universe.step * speed;
    }
    gunTurretOffsetAdd(ship, gun, &position);
    // Starts the shot at the barrel's tip. The position has to be final before the bullet is
    // linked below, since the nearest blob is found from where the object is.
    bullet->position = {position.x + direction.x * statics->BarrelLength,
                        position.y + direction.y * statics->BarrelLength,
                        position.z + direction.z * statics->BarrelLength};
    bullet->motionBits = 1;
    bullet->placed = 1;

    gunBlobAdd(bullet, target);
    listAppend(&universe.allObjects, &bullet->allNode, bullet);
    listAppend(&universe.bullets, &bullet->bulletNode, bullet);
    univDrawListInsertBeside(bullet, ship);
    soundEventPlaySound(ship, statics->BulletType == BULLET_Beam ? GUN_SOUND_BEAM : GUN_SOUND_FIRE, gun);
    gunBulletEffects(ship, bullet, target, burst, speed);
    gunAfterShot(ship, target);
}

// Mines of a ship with several guns lie turned a quarter turn about their
// heading, the first gun's one way and the others' the other way.
static void gunMineOrientation(const Ship* ship, const ShipGun* gun, Missile* mine)
{
    mine->rotation = ship->rotation;
    const auto* set = static_cast<const ShipGunSet*>(ship->guns);
    if (set == nullptr || set->numGuns < 2) {
        return;
    }
    const Vector3 up = {ship->rotation.m11, ship->rotation.m21, ship->rotation.m31};
    const Vector3 right = {ship->rotation.m12, ship->rotation.m22, ship->rotation.m32};
    Vector3 newUp;
    Vector3 newRight;
    // The sign pairs keep the matrix a pure rotation about the heading instead of a mirror image.
    // For an unturned ship the first gun's mine has up (0, -1, 0), and the others' have (0, 1, 0).
    if (gun == &set->guns[0]) {
        newUp = {-right.x, -right.y, -right.z};
        newRight = up;
    } else {
        newUp = right;
        newRight = {-up.x, -up.y, -up.z};
    }
    const Vector3 heading = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    mat3FromColumns(&mine->rotation, &newUp, &newRight, &heading);
}

// A minelayer's mine: one laid into a wall is forced (it leaves the layer
// first, then flies to its slot) and joins the wall's formation with its slot
// and grid position; any other is loose.  True for a forced mine.
static bool gunForcedMineSet(Ship* ship, Missile* mine)
{
    const MinelayerCorvetteData* layerData = minelayerDataOf(ship);
    if (layerData == nullptr) {
        return false;
    }
    mine->mineState = layerData->mineInFormation != 0 ? MINE_Leaving : MINE_Launched;
    // The state is already set for a loose mine; everything below concerns mines laid into a wall.
    if (layerData->mineInFormation == 0) {
        return false;
    }
    if (layerData->formation != nullptr) {
        listAppend(&layerData->formation->mines, &mine->groupNode, mine);
    }
    mine->group = layerData->formation;
    mine->placePoint = layerData->nextMinePos;
    mine->formationWords[0] = uint32_t(layerData->slotX);
    mine->formationWords[1] = uint32_t(layerData->slotY);
    mine->forced = 1;
    // Replaces the per-step travel the caller stored from the normal maximum velocity, so this
    // must run after that assignment and after statics is set.
    mine->maxTravel = universe.step * static_cast<const MineStatics*>(mine->statics)->maxvelocity_FORCED;
    return true;
}

// Creates one missile or mine and takes it from the gun's stock. The caller must have checked that
// numMissiles is above zero, because it is lowered here without a test.
void gunLaunchMissileOrMine(Ship* ship, ShipGun* gun, UnivObject* target)
{
    const GunStatics* statics = gun->gunstatic;
    const bool isMissile = statics->Type == GUN_MissileLauncher;
    // Missiles with a target need a clear line; mines are laid without this test.
    if (isMissile && target != nullptr && gunLineOfFireBlocked(ship, gun, target)) {
        return;
    }
    const int32_t race = ship->race;
    MovingStatics* weaponStatics = nullptr;
    if (isMissile && race >= 0 && race < UNIV_MISSILE_RACES) {
        weaponStatics = &missileStatics[race];
    } else if (!isMissile && race >= 0 && race < UNIV_MINE_RACES) {
        weaponStatics = &mineStatics[race];
    }
    // Without loaded statics for this race nothing is launched, and the stock and reload clock
    // stay untouched because they change further down.
    if (weaponStatics == nullptr || (weaponStatics->loadFlags & STATICS_LOADED) == 0) {
        return;
    }
    const float now = universe.time;
    gun->numMissiles -= 1;
    gun->lastFireTime = now;
    ship->lastFiredTime = now;
    auto* missile = static_cast<Missile*>(memAlloc(sizeof(Missile), 0));
    std::memset(missile, 0, sizeof(Missile));
    missile->objtype = OBJ_MissileType;
    missile->flags = SOF_Rotatable | SOF_Impactable | SOF_NotBumpable | SOF_TakesDamage;
    missile->statics = weaponStatics;
    const float dt = universe.step;
    bool forced = false;
    if (isMissile) {
        auto* regular = static_cast<MissileStatics*>(weaponStatics);
        missile->missileType = MISSILE_Regular;
        missile->maxTravel = dt * regular->maxvelocity;
        missile->trail = trailMissileCreate(regular->trailStatic, missile, regular->trailParameters);
    } else {
        missile->missileType = MISSILE_Mine;
        missile->maxTravel = dt * weaponStatics->maxvelocity;
        forced = gunForcedMineSet(ship, missile);
    }
    missile->colourScheme = ship->colourScheme;
    missile->health = weaponStatics->maxhealth;
    missile->lod = ship->lod;
    missile->cameraDistSq = ship->cameraDistSq;
    std::memcpy(missile->thrustStrength, weaponStatics->thruststrength, sizeof missile->thrustStrength);
    std::memcpy(missile->rotStrength, weaponStatics->rotstrength, sizeof missile->rotStrength);
    std::memcpy(missile->turnSpeed, weaponStatics->turnspeed, sizeof missile->turnSpeed);
    missile->soundType = statics->SoundType;
    missile->race = race;
    missile->owner = ship;
    missile->player = ship->owner;
    missile->target = target;
    const int32_t tactics = gunTactics(ship);
    const auto* own = static_cast<const MinelayerStatics*>(univShipStaticsOf(ship)->typeStaticData);
    // Minelayer data is read only for a forced mine, which comes from a ship that has it. The
    // typeStaticData of another ship type must not be read through this pointer.
    if (forced && own != nullptr) {
        missile->damage = gunRoll(own->forced_drop_damage_lo, own->forced_drop_damage_hi);
        missile->timeToLive = own->forced_drop_lifetime;
    } else {
        missile->damage = gunRoll(statics->damageLo[tactics], statics->damageHi[tactics]);
        missile->timeToLive = statics->BulletLifeTime;
    }
    // Just the script's factor applies: health and formation don't change missile or mine damage
    // as they do for bullets.
    missile->damage *= gunScriptMultiplier(ship);

    missile->missileId = universe.nextMissileId;
    if (netMultiplayerGame != 0) {
        univIdTableSet(&univMissileIds, missile->missileId, missile);
    }
    // The counter advances in single-player games too, where the id table isn't filled, and wraps
    // from 65535 to 0.
    universe.nextMissileId = uint16_t(universe.nextMissileId + 1);

    Vector3 direction;
    const Vector3 muzzle = gunMuzzle(ship, gun, &direction);
    missile->position = {muzzle.x + direction.x * statics->BarrelLength, muzzle.y + direction.y * statics->BarrelLength,
                         muzzle.z + direction.z * statics->BarrelLength};
    missile->velocity = {direction.x * statics->BulletSpeed, direction.y * statics->BulletSpeed,
                         direction.z * statics->BulletSpeed};
    missile->motionBits = 1;
    missile->placed = 1;
    if (isMissile) {
        mat3FromHeading(&missile->rotation, &direction);
    } else {
        gunMineOrientation(ship, gun, missile);
    }
    // Position and rotation are both set by now, and the world bounds depend on them.
    collUpdateWorldBounds(missile);
    gunBlobAdd(missile, target);
    listAppend(&universe.allObjects, &missile->allNode, missile);
    // Unlike a bullet, a missile or mine also joins the impactable list, in line with its
    // impactable and takes-damage flags.
    listAppend(&universe.impactable, &missile->impactNode, missile);
    listAppend(&universe.missiles, &missile->missileNode, missile);
    univDrawListInsertBeside(missile, ship);

    soundEventPlaySound(ship, GUN_SOUND_FIRE, gun);
    missile->hitEffect = gunEvents(ship, statics->SoundType, ETG_GUN_HIT);
    Matrix3 orientation;
    mat3FromHeading(&orientation, &direction);
    gunMuzzleFlash(ship, statics->SoundType, &missile->position, &orientation, missile->damage, 0x60);
    gunAfterShot(ship, target);
}

// The ship's guns may fire: false when they must open first (an opening is
// started when they are closed).
static bool gunAnimationAllows(Ship* ship)
{
    // Ships without an opening animation may fire at once. The others are asked again at each
    // attempt until the guns are open, and an opening already under way isn't restarted.
    if (!shipAnimHasGunOpening(univShipStaticsOf(ship))) {
        return true;
    }
    const int32_t state = shipAnimGunState(ship);
    if (state == SHIPANIM_GUNS_OPEN) {
        return true;
    }
    if (state != SHIPANIM_GUNS_OPENING) {
        shipAnimGunsOpen(ship);
    }
    return false;
}

static float gunCone(const Ship* ship, const GunStatics* statics)
{
    return (ship->flags & SOF_Hide) != 0 ? GUN_CINEMATIC_CONE : statics->TriggerHappy;
}

// The gun's world firing direction.
static Vector3 gunWorldHeading(const Ship* ship, const ShipGun* gun)
{
    Vector3 heading;
    mat3TransformVec(&heading, &ship->rotation, &gun->gunheading);
    return heading;
}

static bool gunIsLauncher(const GunStatics* statics)
{
    return statics->Type == GUN_MissileLauncher || statics->Type == GUN_MineLauncher;
}

// Fires the gun at the target when it is aimed (direction: unit, from the
// ship to the target); launchers test the cone only when asked.  1 when it fired.
static int32_t gunFireIfAimed(Ship* ship, ShipGun* gun, UnivObject* target, const Vector3* direction,
                              bool launcherCone)
{
    const GunStatics* statics = gun->gunstatic;
    const Vector3 heading = gunWorldHeading(ship, gun);
    const bool inCone = vecDot(&heading, direction) >= gunCone(ship, statics);
    if (gunIsLauncher(statics)) {
        // An empty launcher never fires. Without the cone test a launcher may fire at a target in
        // any direction.
        if (gun->numMissiles <= 0 || (launcherCone && !inCone)) {
            return 0;
        }
        gunLaunchMissileOrMine(ship, gun, target);
        return 1;
    }
    // A fixed gun depends on the ship's own heading. For other types the test is also what turns
    // the turret, so a refused shot still brings the barrel closer.
    if (statics->Type == GUN_Fixed ? !inCone : gunTurnTowardTarget(ship, gun, target) != 1) {
        return 0;
    }
    gunFireBullet(ship, gun, target);
    return 1;
}

int32_t gunFireAllAtTarget(Ship* ship, UnivObject* target, float distance, const Vector3* direction)
{
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    if (set == nullptr || !gunAnimationAllows(ship)) {
        return 0;
    }
    // The same bonus lengthens the bullets' life, so the distance at which guns open fire grows
    // along with how far the shots reach.
    const float bonus = gunRangeBonus(ship);
    int32_t fired = 0;
    for (int32_t index = 0; index < set->numGuns; ++index) {
        ShipGun* gun = &set->guns[index];
        // The tests run left to right and stop at the first failure: a gun out of range doesn't
        // advance its burst cycle, and one that isn't ready doesn't turn.
        if (distance < bonus * gun->gunstatic->BulletRange && gunReadyToFire(ship, gun) &&
            gunFireIfAimed(ship, gun, target, direction, true) != 0) {
            fired = 1;
        }
    }
    return fired;
}

// The target the ship assigned to gun index, or null.
static UnivObject* gunOwnTarget(const Ship* ship, int32_t index)
{
    const auto* targets = static_cast<const ShipGunTargets*>(ship->gunTargets);
    return targets != nullptr && index < targets->numTargets ? targets->target[index] : nullptr;
}

// Fires each gun at the target assigned to its own index. There is no range test here, and
// launchers fire whatever their heading.
int32_t gunFireAllAtOwnTargets(Ship* ship)
{
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    if (set == nullptr || !gunAnimationAllows(ship)) {
        return 0;
    }
    int32_t fired = 0;
    for (int32_t index = 0; index < set->numGuns; ++index) {
        ShipGun* gun = &set->guns[index];
        const GunStatics* statics = gun->gunstatic;
        if (!gunReadyToFire(ship, gun)) {
            // A slave that is still reloading is not aimed in this pass, so it copies its driver
            // here to keep moving with it.
            if (statics->SlaveDriver >= 0) {
                gunCopyFromDriver(gun, set, statics->SlaveDriver);
            }
            continue;
        }
        UnivObject* target = gunOwnTarget(ship, index);
        if (target == nullptr) {
            continue;
        }
        Vector3 toTarget = vecSub(target->worldCollCentre, ship->position);
        vecUnitize(&toTarget);
        if (gunFireIfAimed(ship, gun, target, &toTarget, false) != 0) {
            fired = 1;
        }
    }
    return fired;
}

// Rates damage per unit of time from statics, and hands back the firing interval it used. tactics
// must be a valid index, as the damage tables are read directly.
float gunStaticFirepower(const GunStatics* statics, int32_t tactics, float* fireTime)
{
    // A zero FireTime would divide by zero, so it counts as 0.0625, one sixteenth of a time unit.
    const float time = statics->FireTime != 0.0f ? statics->FireTime : 0.0625f;
    *fireTime = time;
    const float average = (statics->damageLo[tactics] + statics->damageHi[tactics]) / 2.0f;
    if (statics->BulletType == BULLET_Beam) {
        // A beam is counted as hurting 16 times per time unit of its life: average damage 10, life
        // 1 and FireTime 4 give 40.
        return average * 16.0f * statics->BulletLifeTime / time;
    }
    float firepower = average / time;
    if (statics->BurstFireTime != 0.0f) {
        // Scales by the share of time spent firing. Damage 10 to 20 at FireTime 0.5 gives 30;
        // bursts of 2 with pauses of 6 leave a quarter, 7.5.
        firepower *= statics->BurstFireTime / (statics->BurstWaitTime + statics->BurstFireTime);
    }
    return firepower;
}

static bool gunInterceptorLike(int32_t shipType)
{
    return shipType == LightInterceptor || shipType == HeavyInterceptor || shipType == CloakedFighter ||
           shipType == P1Fighter || shipType == P2Swarmer || shipType == P2AdvanceSwarmer || shipType == TargetDrone;
}

float gunShipTypeFirepower(const ShipStatics* statics, int32_t tactics)
{
    const GunStaticsSet* set = statics->gunStaticInfo;
    if (set == nullptr || set->numGuns <= 0) {
        return 0.0f;
    }
    float k = 0.0f;
    if (gunInterceptorLike(statics->shiptype) && statics->typeStaticData != nullptr) {
        // The value used is the first float of the type's own data, copied as bytes because the
        // structure behind the pointer depends on the ship type. Zero means no correction.
        std::memcpy(&k, statics->typeStaticData, sizeof k);
    }
    float total = 0.0f;
    for (int32_t index = 0; index < set->numGuns; ++index) {
        float fireTime;
        float firepower = gunStaticFirepower(&set->gunStatics[index], tactics, &fireTime);
        if (k != 0.0f) {
            // Replaces each gun's own interval with k, shared among the guns. Two guns averaging
            // 10 damage at FireTime 0.5 rate 20 each; with k = 0.25 each stays 20 x 0.5 / 0.5 =
            // 20, and the total 40 equals 10 / 0.25.
            firepower *= fireTime / (k * float(set->numGuns));
        }
        total += firepower;
    }
    return total;
}

static void gunMat4WithTranslation(Matrix4* out, const Matrix3* rotation, const Matrix4* parent)
{
    const Vector3 translation = {parent->m14, parent->m24, parent->m34};
    mat4FromMat3Pos(out, rotation, &translation);
}

// Computes the matrix of one turret mesh part from its parent's. Returns 0 and leaves out
// untouched for guns that aren't GUN_NewGimble, and 1 when out was written.
int32_t gunMeshBinding(uint32_t flags, const Matrix4* parent, Matrix4* out, const ShipGun* gun)
{
    const GunStatics* statics = gun->gunstatic;
    if (statics->Type != GUN_NewGimble) {
        return 0;
    }
    Matrix4 rotation;
    float sine, cosine;
    switch (flags & GUN_PART_SELECT) {
    case GUN_PART_TURRET:
        // The gun's orientation replaces the parent's rotation and only the parent's position is
        // kept, while the angle and declination parts turn on top of the parent's rotation.
        gunMat4WithTranslation(out, (statics->flags & 1u) != 0 ? &gun->curGunOrientationNonConcat
                                                                : &gun->curGunOrientation,
                               parent);
        break;
    case GUN_PART_ANGLE:
        mathSinCosOf(gun->angle, &sine, &cosine);
        mat4RotX(&rotation, cosine, sine);
        mat4Multiply(out, parent, &rotation);
        break;
    case GUN_PART_DECLINATION:
        mathSinCosOf(gun->declination, &sine, &cosine);
        mat4RotY(&rotation, cosine, sine);
        mat4Multiply(out, parent, &rotation);
        break;
    default: {
        const Matrix3 identity = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        gunMat4WithTranslation(out, &identity, parent);
        break;
    }
    }
    const float elapsed = universe.time - gun->lastFireTime;
    // Recoil runs for one FireTime after a shot. The bounds keep the table index within 0 to 255
    // and the positive FireTime avoids a division by zero.
    if ((flags & GUN_PART_RECOIL) != 0 && statics->FireTime > 0.0f && elapsed >= 0.0f &&
        elapsed <= statics->FireTime) {
        // Rounds to the nearest entry: with FireTime 2 and 0.1 elapsed, 12.75 + 0.5 truncates to
        // 13, close to the peak of the curve.
        const int32_t index = int32_t(255.0f * elapsed / statics->FireTime + 0.5f);
        const float back = statics->RecoilLength * gunRecoil[index];
        // Slides the part backwards along its own forward axis, the third column, so the recoil
        // follows the barrel wherever it points.
        out->m14 -= out->m13 * back;
        out->m24 -= out->m23 * back;
        out->m34 -= out->m33 * back;
    }
    return 1;
}
