// Collision responses, weapon hits, blasts and damage.
#include "universe/univdamage.h"

#include <cstring>

#include "audio/chatter.h"
#include "audio/speech.h"
#include "core/mainoptions.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/etg.h"
#include "net/alliance.h"
#include "net/bounty.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/harvest.h"
#include "render/glcap.h"
#include "script/hyperspacegate.h"
#include "script/nis.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"
#include "universe/univstats.h"
#include "universe/univtick.h"

// Passed as the player when no player is credited, as in every collision; on a death it ends up in
// the ship's killerPlayer.
static constexpr int32_t UNIV_NO_PLAYER = 99;
// Special bits of objects that kill what they touch (the head-shot kind deals more).
static constexpr uint16_t SPECIAL_KillerCollisions = 0x10;
// Either bit makes an object a killer in univCollisionDamage, but only SPECIAL_KillerCollisions
// also makes it unpushable in collisions.
static constexpr uint16_t SPECIAL_HeadShotKiller = 0x400;
// Tested in flags2; one ship of the pair having it is enough to rule out a glancing collision.
static constexpr uint32_t SHIP2_NoGlancing = 0x2;
// Tested in flags3, not flags2. It stops the push and rock of bullets only; missiles still push
// the ship.
static constexpr uint32_t SHIP3_NoBulletPush = 0x2;
// hitBits of a ship.
static constexpr uint8_t HIT_Friendly = 0x1;
static constexpr uint8_t HIT_Ally = 0x4;
// Set by univInflictDamage on the hit that takes health across a quarter of the maximum, not on
// later hits below it.
static constexpr uint8_t HIT_BelowQuarter = 0x8;
// Each hit by a firing ship sets the target's count back to this value.
static constexpr uint8_t RECENT_ATTACKER_TICKS = 80;
static constexpr int32_t HYPERSPACE_ARRIVING = 3;
// Bits 5-14 of hotkeyBits are hot-key groups 0-9.
static constexpr int HOTKEY_FIRST_BIT = 5;
static constexpr int HOTKEY_GROUPS = 10;

// Contacts past this number are still counted but not stored.
static constexpr size_t UNIV_CONTACTS_KEPT = 65536;
// Test observation record; cleared by univContactsClear.
static struct {
    UnivContact kept[UNIV_CONTACTS_KEPT];
    size_t count;
    bool recording;
    int depth; // responder calls in progress
} univContacts;

// Marks a responder call for its whole run; only calls from outside the
// module (depth 0) are recorded.
struct UnivResponderCall {
    // Storing happens before the depth goes up, so the outermost call sees depth 0. A bullet hit
    // is thus one record, and the univInflictDamage it makes at depth 1 adds none.
    explicit UnivResponderCall(const UnivContact& contact)
    {
        if (univContacts.recording && univContacts.depth == 0) {
            if (univContacts.count < UNIV_CONTACTS_KEPT) {
                univContacts.kept[univContacts.count] = contact;
            }
            ++univContacts.count;
        }
        ++univContacts.depth;
    }
    // Being a destructor, this runs on every return path of a responder; a depth left too high
    // would stop all later recording.
    ~UnivResponderCall() { --univContacts.depth; }
    UnivResponderCall(const UnivResponderCall&) = delete;
    UnivResponderCall& operator=(const UnivResponderCall&) = delete;
};

size_t univContactCount()
{
    // May exceed UNIV_CONTACTS_KEPT, which tells the caller that contacts were dropped;
    // univContactAt returns null for those.
    return univContacts.count;
}

const UnivContact* univContactAt(size_t index)
{
    return index < univContacts.count && index < UNIV_CONTACTS_KEPT ? &univContacts.kept[index] : nullptr;
}

void univContactsClear()
{
    // Recording is off at program start and is switched on by the first clear.
    univContacts.count = 0;
    univContacts.recording = true;
}

// Spins ------------------------------------------------------------------

// lo + draw x (hi - lo) / 2^32, in that order, in float.
static float univSpinDraw(float lo, float hi)
{
    // With lo -1, hi 3 and a draw of 2147483648 the result is -1 + 2147483648 x 4 / 4294967296 =
    // 1. Each call takes one number from the universe stream, so adding or dropping a call shifts
    // all later draws of the simulation.
    return lo + float(rngNext(RNG_UNIVERSE_STREAM)) * (hi - lo) / 4294967296.0f;
}

// Three separate statements fix the draw order as yaw, pitch, roll. Written as arguments of one
// call, the order would be left to the compiler and the axes could swap their numbers.
static Vector3 univSpinDraws(float yawLo, float yawHi, float pitchLo, float pitchHi, float rollLo, float rollHi)
{
    Vector3 spin;
    spin.x = univSpinDraw(yawLo, yawHi);
    spin.y = univSpinDraw(pitchLo, pitchHi);
    spin.z = univSpinDraw(rollLo, rollHi);
    return spin;
}

static float univClampAbs(float value, float limit)
{
    return value > limit ? limit : (value < -limit ? -limit : value);
}

// Added straight to the rotation speed, with neither the tick scaling nor the limit that
// univAddRandomSpin applies.
void univAddCareenSpin(Ship* ship)
{
    const Vector3 spin =
        univSpinDraws(YAWCAREENLO, YAWCAREENHI, PITCHCAREENLO, PITCHCAREENHI, ROLLCAREENLO, ROLLCAREENHI);
    ship->rotationSpeed.x += spin.x;
    ship->rotationSpeed.y += spin.y;
    ship->rotationSpeed.z += spin.z;
}

// Treats the draws as a change per second: one tick's share is added, and each axis is then held
// within plus or minus maxrot. The clamp acts on the sum, so a speed already over the limit is
// brought back as well.
void univAddRandomSpin(UnivObject* object)
{
    const Vector3 spin = univSpinDraws(YAWCRAZYLO, YAWCRAZYHI, PITCHCRAZYLO, PITCHCRAZYHI, ROLLCRAZYLO, ROLLCRAZYHI);
    const float limit = object->statics->maxrot;
    object->rotationSpeed.x = univClampAbs(object->rotationSpeed.x + spin.x * UNIV_TICK_SECONDS, limit);
    object->rotationSpeed.y = univClampAbs(object->rotationSpeed.y + spin.y * UNIV_TICK_SECONDS, limit);
    object->rotationSpeed.z = univClampAbs(object->rotationSpeed.z + spin.z * UNIV_TICK_SECONDS, limit);
}

static void univAddTorque(UnivObject* object, const Vector3& rock, float scale)
{
    object->torque.x += rock.x * scale;
    object->torque.y += rock.y * scale;
    object->torque.z += rock.z * scale;
}

// The scale is the blast's falloff, so the rock weakens with distance from the centre.
void univAddExplosionRock(UnivObject* object, float scale)
{
    univAddTorque(object,
                  univSpinDraws(YAWEXPLOSIONROCKLO, YAWEXPLOSIONROCKHI, PITCHEXPLOSIONROCKLO, PITCHEXPLOSIONROCKHI,
                                ROLLEXPLOSIONROCKLO, ROLLEXPLOSIONROCKHI),
                  scale);
}

// The scale is the mass of the bullet or missile, so heavier shots rock the target more.
void univAddHitRock(UnivObject* object, float scale)
{
    univAddTorque(object, univSpinDraws(YAWROCKLO, YAWROCKHI, PITCHROCKLO, PITCHROCKHI, ROLLROCKLO, ROLLROCKHI),
                  scale);
}

// Helpers ----------------------------------------------------------------

static void univForceAdd(UnivObject* object, const Vector3& push, float sign)
{
    object->force.x += push.x * sign;
    object->force.y += push.y * sign;
    object->force.z += push.z * sign;
}

static bool univIsShip(const UnivObject* object)
{
    return object->objtype == OBJ_ShipType;
}

// Kinds that carry health (the impactable tail).
static bool univHasHealth(const UnivObject* object)
{
    return object->objtype != OBJ_BulletType && object->objtype != OBJ_EffectType;
}

static float univHealth(const UnivObject* object)
{
    // The cast holds only for objects that carry health; see univHasHealth.
    return static_cast<const ImpactObject*>(object)->health;
}

static float univMin(float a, float b)
{
    return a < b ? a : b;
}

// Objects that collisions never push.
static bool univUnpushable(const UnivObject* object)
{
    // Weapon hits use a different test, univHitUnpushable, so an object with killer collisions can
    // still be pushed by a shot.
    return object->statics->immobile != 0 || (object->special & SPECIAL_KillerCollisions) != 0;
}

static int32_t univPlayerIndex(const PlayerRecord* player)
{
    return player != nullptr ? int32_t(player->index) : UNIV_NO_PLAYER;
}

// Collision damage ---------------------------------------------------------

// A ship's own damage factor in a collision, and the factor it gives the
// other's damage; false when the collision deals no damage at all.
static bool univCollisionShipFactors(const UnivObject* object, float* own, float* other)
{
    if (!univIsShip(object)) {
        return true;
    }
    const auto* ship = static_cast<const Ship*>(object);
    // The mothership takes a third of the damage; what the other object takes is unchanged.
    if (ship->shipType == P2Mothership) {
        *own /= 3.0f;
    } else if (ship->shipType == FloatingCity) {
        // This spares both objects, not just this ship.
        return false;
    }
    // A ship coming out of hyperspace changes both sides. If both ships are arriving, each one's
    // damage is multiplied by both factors, as the caller runs this once for each ship.
    if (ship->order != nullptr && ship->order->type == ORDER_HYPERSPACE &&
        ship->order->hyperspaceState == HYPERSPACE_ARRIVING) {
        *own *= twHyperingInDamage;
        *other *= twHyperedIntoDamage;
    }
    return true;
}

// Damage grows with the speed along the line between the two and with the smaller health of the
// pair, within limits from their statics. Both objects must carry health. A killer against a
// non-killer bypasses all of that and deals a fixed amount.
void univCollisionDamage(UnivObject* first, UnivObject* second, const Vector3* d, float distance)
{
    const UnivResponderCall call({first, second, UnivResponder::Damage, distance, -1});
    // Read before any damage is dealt, so the first univInflictDamage cannot change what the
    // second object takes.
    const float smallerHealth = univMin(univHealth(first), univHealth(second));
    const uint16_t killers = SPECIAL_KillerCollisions | SPECIAL_HeadShotKiller;
    // True when the killer bits differ. Bits 0x10 against 0 take the killer branch, while 0x10
    // against 0x10 cancel out and go on as an ordinary collision. If both have a bit but different
    // ones, the first object is the killer.
    if (((first->special ^ second->special) & killers) != 0) {
        UnivObject* killer = (first->special & killers) != 0 ? first : second;
        UnivObject* victim = killer == first ? second : first;
        univInflictDamage(killer, smallerHealth, 0, DEATH_Collision, UNIV_NO_PLAYER);
        const float dealt =
            (killer->special & SPECIAL_HeadShotKiller) != 0 ? attrHEADSHOTKillerCollDamage : attrKillerCollDamage;
        univInflictDamage(victim, dealt, 0, DEATH_Collision, UNIV_NO_PLAYER);
        return;
    }
    const Vector3 closing = vecSub(second->velocity, first->velocity);
    // d is not of unit length, so the division by distance below is what makes this a speed. With
    // d = (10, 0, 0), distance 10 and a velocity difference of (-50, 0, 0), along is 500 and the
    // speed 50. The sign is dropped, so drawing apart counts like closing in.
    float along = vecDot(d, &closing);
    along = along < 0.0f ? -along : along;
    float damage = along / (COLLDAMAGE_VELOCITY_TANGENT_SCALE * distance) * smallerHealth;
    // Both limits come from the lower value of the pair, so the object with the gentler limits
    // sets them for both. The upper limit is applied last and wins if the two should cross.
    const float lo = univMin(first->statics->minCollDamage, second->statics->minCollDamage);
    const float hi = univMin(first->statics->maxCollDamage, second->statics->maxCollDamage);
    damage = damage >= lo ? damage : lo; // also when a zero scale made it no number
    damage = damage > hi ? hi : damage;
    float firstDamage = damage;
    float secondDamage = damage;
    // The second call passes the pointers swapped, so that "own" is again the damage of the object
    // being tested. All factors are settled before any damage is dealt.
    if (!univCollisionShipFactors(first, &firstDamage, &secondDamage) ||
        !univCollisionShipFactors(second, &secondDamage, &firstDamage)) {
        return;
    }
    univInflictDamage(first, firstDamage, 0, DEATH_Collision, UNIV_NO_PLAYER);
    univInflictDamage(second, secondDamage, 0, DEATH_Collision, UNIV_NO_PLAYER);
}

// Collision push ---------------------------------------------------------

static bool univCollisionContinues(const ImpactObject* a, const ImpactObject* b)
{
    // Each object must have had a fresh collision lately, though not necessarily with the other
    // one. The times are not renewed while contact continues, so objects still touching after
    // COLLISION_CLEAR_TIME go through a full momentum exchange again.
    const float now = universe.time;
    return now - a->lastCollisionTime <= COLLISION_CLEAR_TIME && now - b->lastCollisionTime <= COLLISION_CLEAR_TIME;
}

static void univPushIfMovable(UnivObject* object, const Vector3& push, float sign)
{
    if (!univUnpushable(object)) {
        univForceAdd(object, push, sign);
    }
}

static bool univNoGlancing(const UnivObject* object)
{
    return univIsShip(object) && (static_cast<const Ship*>(object)->flags2 & SHIP2_NoGlancing) != 0;
}

// A fresh collision exchanges momentum once, straight or deflected; one that continues only
// presses the two apart according to their overlap. The distance must not be 0, as the continuing
// case divides by it.
void univCollisionPush(UnivObject* first, UnivObject* second, float radiusSum, const Vector3* d, float distance,
                       float)
{
    const UnivResponderCall call({first, second, UnivResponder::Push, distance, -1});
    auto* a = static_cast<ImpactObject*>(first);
    auto* b = static_cast<ImpactObject*>(second);
    if (univCollisionContinues(a, b)) {
        // d runs from first to second. With a radius sum of 100 and a distance of 80, the push is
        // 20 x COLLISION_REPULSE_FACTOR long, forward on second and backward on first.
        const float k = (radiusSum - distance) * COLLISION_REPULSE_FACTOR / distance;
        const Vector3 push = vecScaled(*d, k);
        univPushIfMovable(second, push, 1.0f);
        univPushIfMovable(first, push, -1.0f);
        return;
    }
    a->lastCollisionTime = universe.time;
    b->lastCollisionTime = universe.time;
    // These are squares of the speeds, which is enough for comparing them. It also means
    // GLANCE_COLLISION_VEL_RATIO applies to squares: a ratio of 4 is met at twice the speed.
    const float firstSpeed = vecDot(&first->velocity, &first->velocity);
    const float secondSpeed = vecDot(&second->velocity, &second->velocity);
    // At equal speeds second counts as the faster.
    UnivObject* faster = firstSpeed > secondSpeed ? first : second;
    UnivObject* slower = faster == first ? second : first;
    const float fasterSpeed = faster == first ? firstSpeed : secondSpeed;
    const float slowerSpeed = faster == first ? secondSpeed : firstSpeed;
    // The momentum the faster object gains: the slower's less its own, so
    // that the exchange always drives the two apart, whichever is the faster.
    const float slowerMass = slower->statics->mass;
    const float fasterMass = faster->statics->mass;
    // Dividing momentum by the tick length gives the force that delivers it within one tick. On
    // one axis, a faster object of mass 2 at speed 10 and a slower one of mass 3 at speed 2 give 6
    // - 20 = -14: the faster is pushed back and the slower forward.
    Vector3 impulse = {(slowerMass * slower->velocity.x - fasterMass * faster->velocity.x) / UNIV_TICK_SECONDS,
                       (slowerMass * slower->velocity.y - fasterMass * faster->velocity.y) / UNIV_TICK_SECONDS,
                       (slowerMass * slower->velocity.z - fasterMass * faster->velocity.z) / UNIV_TICK_SECONDS};
    // Glancing needs one object much faster than the other, or velocities that point against each
    // other.
    const bool glancing = !univNoGlancing(first) && !univNoGlancing(second) &&
                          (fasterSpeed >= GLANCE_COLLISION_VEL_RATIO * slowerSpeed ||
                           vecDot(&first->velocity, &second->velocity) < 0.0f);
    if (glancing) {
        // An impulse straight along z, or a zero one, has no cross product with up. The small x
        // gives the deflection a direction to be stretched along.
        if (impulse.x == 0.0f && impulse.y == 0.0f) {
            impulse.x = 0.1f;
        }
        const Vector3 up = {0.0f, 0.0f, 1.0f};
        Vector3 deflection;
        vecCross(&deflection, &impulse, &up);
        // The deflection lies in the xy plane, at right angles to the impulse, and gets the
        // impulse's strength.
        vecLengthSet(&deflection, vecLength(&impulse));
        const Vector3 apart = vecSub(slower->worldCollCentre, faster->worldCollCentre);
        Vector3 side;
        vecCross(&side, &apart, &faster->velocity);
        impulse = side.z <= 0.0f ? deflection : vecScaled(deflection, -1.0f);
    }
    // An unpushable object is left out, while its partner still gets the full push.
    univPushIfMovable(faster, impulse, 1.0f);
    univPushIfMovable(slower, impulse, -1.0f);
}

// Weapon hits --------------------------------------------------------------

// The firing ship's part in a hit on a ship: armour piercing, friendly fire,
// allies, the damage report and the attacker bookkeeping.
static float univHitByShip(Ship* target, Ship* firer, float damage, bool armourPiercing)
{
    // Without a firing ship there is nobody to record, so the attacker fields keep their earlier
    // values.
    if (firer == nullptr) {
        speechShipStatusReport(target);
        return damage;
    }
    const auto* targetStatics = univShipStaticsOf(target);
    // Only bullets ask for armour piercing; univMissileHit passes false.
    if (armourPiercing && firer->shipType == HeavyDefender && targetStatics->shipclass == CLASS_Fighter) {
        damage *= armourPiercingModifier;
    }
    // Hits from the same owner or from an ally set a bit instead of asking for the status report.
    // Only the owner's own fire has its damage changed.
    if (firer->owner == target->owner) {
        damage *= friendlyFireModifier;
        target->hitBits |= HIT_Friendly;
    } else if (target->owner != nullptr && allianceShipIsFriendly(firer, target->owner) != 0) {
        target->hitBits |= HIT_Ally;
    } else {
        speechShipStatusReport(target);
    }
    // Recorded for own and allied fire too, not just for enemies.
    target->attackerThisTick = firer;
    target->recentAttacker = firer;
    target->recentAttackerTicks = RECENT_ATTACKER_TICKS;
    return damage;
}

// Deals a weapon's damage (on ships modified by the side hit and the firing
// ship) for the firing player, or the firing ship's owner; the damage dealt
// goes to *damage, and the result is univInflictDamage's.
static int32_t univWeaponDamage(UnivObject* object, const ObjStatics* statics, Ship* firer,
                                const PlayerRecord* player, int32_t weaponKind, int32_t side, bool armourPiercing,
                                float* damage)
{
    if (univIsShip(object)) {
        // A side outside this range, such as -1, leaves the damage unmodified and keeps the array
        // index valid.
        if (side >= TRANS_UP && side <= TRANS_BACK) {
            *damage *= static_cast<const ShipStatics*>(statics)->collSideModifiers[side];
        }
        *damage = univHitByShip(static_cast<Ship*>(object), firer, *damage, armourPiercing);
    }
    // A player given by the shot itself takes precedence over the firing ship's current owner.
    if (player == nullptr && firer != nullptr) {
        player = firer->owner;
    }
    return univInflictDamage(object, *damage, weaponKind, player != nullptr ? DEATH_WeaponHit : DEATH_Unknown,
                             univPlayerIndex(player));
}

// Effect parameters travel as 32-bit words, so the float is copied bit for bit; a plain conversion
// would cut 2.5 to 2.
static uint32_t univFloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A hit effect from the weapon's list at the target's level of detail, when
// the target is drawn, hit effects are on and the definition is not started
// too often.  The effect only shows the hit: nothing here feeds back into
// the simulation.
static void univHitEffect(const void* hitEffects, UnivObject* target, Vector3 position, const Matrix3* orientation,
                          float damage, int32_t died)
{
    const auto* list = static_cast<const EtgEventList*>(hitEffects);
    // The level of detail indexes the effect list, so it is checked against the list's count
    // first.
    if (list == nullptr || target->lod >= list->count || target->drawNode.list == nullptr ||
        etgHitEffectsEnabled == 0) {
        return;
    }
    EtgEffectDef* definition = list->effects[target->lod];
    if (definition == nullptr || etgRateLimitHit(definition) != 0) {
        return;
    }
    float scale = 1.0f;
    if (univIsShip(target)) {
        // A ship drawn at a scale has its hit point scaled about its position to stay on the
        // visible hull: with a drawScale of 2, a point 10 units out is placed 20 units out.
        // position is a copy, so the caller's point is untouched.
        scale = static_cast<const Ship*>(target)->drawScale;
        position = {target->position.x + (position.x - target->position.x) * scale,
                    target->position.y + (position.y - target->position.y) * scale,
                    target->position.z + (position.z - target->position.z) * scale};
    }
    // Only the strength shown is scaled for the software renderer; the damage has already been
    // dealt.
    const float strength = glCapRenderer.type == GLCAP_RENDERER_SOFTWARE ? damage * etgSoftwareScalarHit : damage;
    const uint32_t parameters[2] = {univFloatBits(strength), uint32_t(died)};
    etgStartEffect(definition, nullptr, &position, &target->velocity, orientation, scale, 0, 2, parameters);
}

static Vector3 univAlong(const Vector3& start, const Vector3& direction, float along)
{
    if (along == 0.0f) {
        return start;
    }
    return {start.x + direction.x * along, start.y + direction.y * along, start.z + direction.z * along};
}

// The push of a hit of the given mass at the given velocity, with its rock.
static void univHitPush(UnivObject* target, const Vector3& velocity, float mass)
{
    // Momentum divided by the tick length, as in univCollisionPush, so the force passes on the
    // shot's momentum in one tick.
    const Vector3 push = vecScaled(velocity, mass / UNIV_TICK_SECONDS);
    univAddHitRock(target, mass);
    univForceAdd(target, push, 1.0f);
}

static bool univHitUnpushable(const UnivObject* target)
{
    return target->statics->immobile != 0 || (target->flags & SOF_NotBumpable) != 0;
}

// Pushes the target, deals the damage, then shows the effect, which needs the final damage and
// whether the target died. The distance is measured from the bullet's position along its
// direction.
void univBulletHit(UnivObject* object, ObjStatics* statics, Bullet* bullet, float distance, int32_t side)
{
    const UnivResponderCall call({object, bullet, UnivResponder::BulletHit, distance, side});
    if (!univHitUnpushable(object) &&
        !(univIsShip(object) && (static_cast<const Ship*>(object)->flags3 & SHIP3_NoBulletPush) != 0)) {
        univHitPush(object, bullet->velocity, bullet->mass);
    }
    float damage = bullet->damage;
    const int32_t died =
        univWeaponDamage(object, statics, bullet->owner, bullet->player, bullet->soundType, side, true, &damage);
    // The bullet lets go of its effect before the effect is freed, so it is not left holding a
    // stale pointer. A beam keeps its effect here.
    if (bullet->bulletType != BULLET_Beam && bullet->bulletEffect != nullptr) {
        Effect* effect = bullet->bulletEffect;
        bullet->bulletEffect = nullptr;
        etgEffectFreeParts(effect);
        univUnlinkEffectObject(effect);
    }
    // A beam shows its hit at any distance, other bullets only when the distance is not 0.
    if (bullet->bulletType == BULLET_Beam || distance != 0.0f) {
        // The effect faces back along the shot.
        const Vector3 back = vecScaled(bullet->direction, -1.0f);
        Matrix3 orientation;
        mat3FromHeading(&orientation, &back);
        univHitEffect(bullet->hitEffect, object, univAlong(bullet->position, bullet->direction, distance),
                      &orientation, damage, died);
    }
}

// A missile hit on one of the local player's ships may be called out.
static void univMissileHitChatter(Ship* ship, const Missile* missile)
{
    // The null test on the owner matters when curPlayer is null as well, since the two would then
    // compare equal.
    if (ship->owner == nullptr || ship->owner != universe.curPlayer || missile->target == nullptr) {
        return;
    }
    for (int group = 0; group < HOTKEY_GROUPS; ++group) {
        // Group 2, for instance, is bit 7 (0x80). A ship in several groups is called out for the
        // lowest one only.
        if ((ship->hotkeyBits & (1u << (HOTKEY_FIRST_BIT + group))) != 0) {
            chatterSay(-1, STAT_AssGrp_InMineField, ship, group);
            return;
        }
    }
    chatterSay(-1, STAT_Grp_InMineField, ship, 0);
}

// Follows the same order as univBulletHit, but takes the mass from the missile's statics, has no
// armour piercing and gives the effect the missile's own rotation.
void univMissileHit(UnivObject* object, ObjStatics* statics, Missile* missile, float distance, int32_t side)
{
    const UnivResponderCall call({object, missile, UnivResponder::MissileHit, distance, side});
    if (univIsShip(object)) {
        univMissileHitChatter(static_cast<Ship*>(object), missile);
    }
    if (!univHitUnpushable(object)) {
        univHitPush(object, missile->velocity, missile->statics->mass);
    }
    float damage = missile->damage;
    const int32_t died = univWeaponDamage(object, statics, missile->owner, missile->player, missile->soundType, side,
                                          false, &damage);
    // The third column of the rotation is the missile's forward direction.
    const Vector3 heading = {missile->rotation.m13, missile->rotation.m23, missile->rotation.m33};
    univHitEffect(missile->hitEffect, object, univAlong(missile->position, heading, distance), &missile->rotation,
                  damage, died);
}

// Blasts -----------------------------------------------------------------

// One blast: the objects around the centre (all but the source) within
// radius on every axis and by distance are pushed away with strength x f,
// rocked by f, and when they take blast damage dealt damageAtCentre x f (or
// the whole damage without falloff).
struct UnivBlast {
    // Null for a burst, so that no object is left out.
    const UnivObject* source;
    Vector3 centre;
    float radius;
    float strength;
    float pushFactor;
    float damage;
    // Affects the damage only; push and rock fall off with distance in either case.
    bool falloff;
    int32_t cause;
    int32_t player;
};

static void univBlastWalk(const UnivBlast& blast)
{
    for (ListNode* node = universe.impactable.head; node != nullptr;) {
        auto* object = static_cast<UnivObject*>(node->object);
        // The next node is read before the object is damaged, because the damage may start its
        // death.
        node = node->next;
        if (object == blast.source || (object->flags & SOF_Impactable) == 0 ||
            (object->flags & SOF_NotBumpable) != 0 || object->statics->immobile != 0) {
            continue;
        }
        const Vector3 d = vecSub(object->worldCollCentre, blast.centre);
        // The box test drops most far objects before the square root in vecLength is needed.
        if (d.x > blast.radius || d.x < -blast.radius || d.y > blast.radius || d.y < -blast.radius ||
            d.z > blast.radius || d.z < -blast.radius) {
            continue;
        }
        float distance = vecLength(&d);
        if (distance > blast.radius) {
            continue;
        }
        // Keeps the division below from meeting 0. An object exactly at the centre has a zero d,
        // so it gets no push but still gets rock and damage.
        distance = distance < 1.0f ? 1.0f : distance;
        // With a radius of 200 and a distance of 50, f is 0.75: a damage of 400 with falloff
        // becomes 300, and the push is 0.75 of the strength before pushFactor.
        const float f = 1.0f - distance / blast.radius;
        const Vector3 push = vecScaled(d, blast.strength * f / distance * blast.pushFactor);
        // Draws random numbers for each object reached, so the order of the impactable list
        // decides who gets which.
        univAddExplosionRock(object, f);
        univForceAdd(object, push, 1.0f);
        // Objects that take no damage have still been pushed and rocked by now.
        if ((object->flags & SOF_TakesDamage) != 0) {
            const float damage = blast.falloff ? blast.damage * f : blast.damage;
            if (damage > 0.0f) {
                univInflictDamage(object, damage, 0, blast.cause, blast.player);
            }
        }
    }
}

// The radius grows from the ship's collision sphere, and a scuttled ship uses its own set of
// radius, push and damage constants. The ship itself is the source and so is spared.
void univShipBlast(Ship* ship, int32_t scuttle)
{
    const auto* statics = univShipStaticsOf(ship);
    UnivBlast blast{};
    blast.source = ship;
    blast.centre = ship->worldCollCentre;
    blast.radius = statics->collision.collspheresize * statics->blastRadiusShockWave *
                   (scuttle != 0 ? BLAST_RADIUS_SCUTTLE_BONUS : 1.0f);
    blast.strength = scuttle != 0 ? BLAST_CONSTANT_SCUTTLE : BLAST_CONSTANT;
    blast.pushFactor = 1.0f;
    // A blastRadiusDamage of 0 means the maximum health is used as the base.
    const float base = statics->blastRadiusDamage != 0.0f ? statics->blastRadiusDamage : statics->maxhealth;
    blast.damage = base * (scuttle != 0 ? BLAST_DAMAGE_MAX_PERCENT_SCUTTLE : BLAST_DAMAGE_MAX_PERCENT);
    blast.falloff = true;
    blast.cause = ship->owner != nullptr ? DEATH_Blast : DEATH_Unknown;
    blast.player = univPlayerIndex(ship->owner);
    // univBlastWalk divides by the radius, so a blast without one is skipped.
    if (blast.radius > 0.0f) {
        univBlastWalk(blast);
    }
}

// Everything within the radius takes the whole damage, credited to the given player.
void univBurstBlast(const Vector3* point, float radius, float damage, int32_t player)
{
    UnivBlast blast{};
    blast.centre = *point;
    blast.radius = radius;
    blast.strength = BLAST_CONSTANT;
    blast.pushFactor = TW_BURST_ATTACK_FORCE_MODIFIER;
    blast.damage = damage;
    blast.falloff = false;
    blast.cause = DEATH_Blast;
    blast.player = player;
    if (radius > 0.0f) {
        univBlastWalk(blast);
    }
}

// Damage -------------------------------------------------------------------

static bool univIonCannon(int32_t weaponKind)
{
    return weaponKind == 1 || weaponKind == 5 || weaponKind == 11 || weaponKind == 15;
}

// A grouped slave's damage goes to its master.
static UnivObject* univDamageTaker(UnivObject* object)
{
    if (!univIsShip(object) || (object->flags & SOF_Grouped) == 0) {
        return object;
    }
    // The redirection needs a grouped ship, a link with the slave bit and a master; if one is
    // lacking, the ship takes the damage itself. univHitByShip has by then marked the ship that
    // was struck, not its master.
    const auto* link = static_cast<const ResearchLink*>(static_cast<Ship*>(object)->researchLink);
    if (link != nullptr && (link->linkFlags & RESEARCH_LINK_SLAVE) != 0 && link->master != nullptr) {
        return link->master;
    }
    return object;
}

// Returns 1 only when this call brought about the death; weapon hits pass that on to their hit
// effect. Objects without health, and all objects while a nis is playing, are left untouched.
int32_t univInflictDamage(UnivObject* object, float damage, int32_t weaponKind, int32_t cause, int32_t player)
{
    const UnivResponderCall call(
        {object, nullptr, UnivResponder::InflictDamage, damage, -1, weaponKind, cause, player});
    if (nisIsPlaying != 0 || !univHasHealth(object)) {
        return 0;
    }
    UnivObject* taker = univDamageTaker(object);
    // A master already dying is not queued again through one of its slaves.
    const bool dying = ((object->flags | taker->flags) & SOF_Dead) != 0;
    auto* impact = static_cast<ImpactObject*>(taker);
    // Kept for the quarter test below, which needs the health from both sides of the subtraction.
    const float before = impact->health;
    impact->health -= damage;
    switch (taker->objtype) {
    case OBJ_ShipType: {
        auto* ship = static_cast<Ship*>(taker);
        if (damage > 0.0f) {
            ship->damageFlashTime = universe.time;
        }
        // The cause test relies on the enumeration order from DEATH_WeaponHit to DEATH_Kamikaze.
        // The player test keeps UNIV_NO_PLAYER and similar values out of the statistics.
        if (cause >= DEATH_WeaponHit && cause <= DEATH_Kamikaze && player >= 0 && player < UNIV_PLAYER_RECORDS &&
            ship->owner != nullptr) {
            univStatsDamageAgainstAdd(player, int32_t(ship->owner->index), damage);
        }
        // Only the crossing counts. With a maximum of 400 the quarter is 100: a hit from 120 to 90
        // sets the bit, and one from 90 to 60 does not.
        const float quarter = taker->statics->maxhealth * 0.25f;
        if (before >= quarter && impact->health < quarter) {
            ship->hitBits |= HIT_BelowQuarter;
        }
        break;
    }
    case OBJ_AsteroidType:
        // For an asteroid the answer of harvestAsteroidDamage decides on death, not the health
        // test further down. It stands first in the condition, so it runs even when the asteroid
        // is already dying.
        if (harvestAsteroidDamage(static_cast<ResourceObject*>(taker), damage, 1) != 0 && !dying) {
            univMarkObjectDying(taker, weaponKind);
            return 1;
        }
        return 0;
    // Dust leaves here with 0 whatever its health, so it is not marked dying by this function.
    case OBJ_DustType:
        if (univIonCannon(weaponKind)) {
            harvestNebulaDamage(static_cast<ResourceObject*>(taker), damage, 1);
        }
        return 0;
    case OBJ_DerelictType:
        if (static_cast<Derelict*>(taker)->derelictType == HyperspaceGate) {
            hyperspaceGateDamaged(static_cast<Derelict*>(taker));
        }
        break;
    default:
        break;
    }
    // Health of exactly 0 is death. An object already dying still loses health above but is not
    // reported as killed a second time.
    if (impact->health > 0.0f || dying) {
        return 0;
    }
    if (univIsShip(taker)) {
        auto* ship = static_cast<Ship*>(taker);
        // Cause and killer are stored before the ship is marked, so they are in place for whatever
        // the marking sets off.
        ship->deathCause = cause;
        ship->killerPlayer = player;
        bountyShipKilled(ship);
        const auto* link = static_cast<const ResearchLink*>(ship->researchLink);
        // A group whose dying bit is already set skips this step, so the group is not marked from
        // each of its ships in turn.
        if ((ship->flags & SOF_Grouped) != 0 && link != nullptr &&
            (link->linkFlags & RESEARCH_LINK_GROUP_DYING) == 0) {
            univMarkGroupDying(ship, weaponKind);
            // If marking the group has already marked this ship, it must not be marked once more
            // below.
            if ((ship->flags & SOF_Dead) != 0) {
                return 1;
            }
        }
    }
    univMarkObjectDying(taker, weaponKind);
    return 1;
}
