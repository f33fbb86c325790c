// Attack steps: target assignment, fighter pairing, gun aiming, the attack
// steps of single ships and of formations, passive fire and the clean-ups.
#include "orders/attack.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/cmdexec.h"
#include "orders/flightman.h"
#include "orders/formation.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "render/shipanim.h"
#include "script/sp.h"
#include "shiptypes/fighter.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Carries attack orders from target choice to steering and fire. cmdAttackTargetsAssign clears the
// attackers' state, pairs fighters, hands out targets and allocates gun lists, which
// cmdShipAttackStateClear later releases. cmdAttackStep then handles each ship on its own, while
// cmdAttackStepGroup splits a formation by class and runs each part through
// cmdFormationAttackStep. The steps communicate through fields of the ship, such as target,
// pairLeader, wingman, manoeuvreRuns and attackEvents. These hold plain pointers, so
// cmdShipsTargetForget and cmdWingmanLinksClear have to drop them before an object goes away.
constexpr float NO_DISTANCE = 1e21f;
// Each gun that picks a target makes it dearer for the guns after it. After two picks the weight
// is 1.44, so a target at 100 scores 144 and loses to a fresh one at 120 on the same bearing.
constexpr float GUN_WEIGHT_GROWTH = 1.2f;
// The least reach cmdTargetInReach grants: a ship with a bullet range of 3000 still reaches
// targets up to 10000 away.
constexpr float REACH_DISTANCE = 10000.0f;
// flightmanFlags bit of a leader's manoeuvre that its formation copies unmirrored.
constexpr int32_t FLIGHTMAN_FLAG_NO_MIRROR = 0x4;

// ---- helpers ------------------------------------------------------------------

static const ShipTypeOps& ops(const Ship* ship)
{
    return univShipStaticsOf(ship)->custshipheader;
}

// Values outside Evasive to Aggressive read as Neutral, which keeps the lookups in the per-tactics
// tables within bounds. Index those tables with this, not with ship->tactics.
static int32_t tacticsOf(const Ship* ship)
{
    return ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
}

static float bulletRange(const Ship* ship)
{
    return univShipStaticsOf(ship)->bulletRange[tacticsOf(ship)];
}

// A ship whose type attacks as a fighter: it pairs and flies evasive manoeuvres.
static bool isFighter(const Ship* ship)
{
    return ops(ship).attack == fighterAttack || ship->shipType == DefenseFighter;
}

// Gives 0 to 255, so a test "rand8() < p" succeeds p times in 256: 64 is a quarter, 0 is never.
// Each call advances the universe stream, so adding, removing or reordering calls changes what
// later draws from it return.
static uint32_t rand8()
{
    return rngNext(RNG_UNIVERSE_STREAM) & 0xFFu;
}

// The third column of the rotation matrix, which is the object's own forward axis in world space.
static Vector3 heading(const UnivObject* object)
{
    return {object->rotation.m13, object->rotation.m23, object->rotation.m33};
}

// object.heading . (a - b)
static float alongHeading(const UnivObject* object, const Vector3& a, const Vector3& b)
{
    // Positive when a lies further along the heading than b. Heading along x with a at x = 5 and b
    // at x = 2 gives 3.
    const Vector3 h = heading(object);
    const Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
    return vecDot(&h, &d);
}

static bool isShip(const UnivObject* object)
{
    return object != nullptr && object->objtype == OBJ_ShipType;
}

static Ship* asShip(UnivObject* object)
{
    return isShip(object) ? static_cast<Ship*>(object) : nullptr;
}

static void loopStop(Ship* ship)
{
    soundEventShipLoopStop(ship);
}

// Use this when a ship turns to a new target, so that movement state built up against the old one
// is reset along with it.
static void targetTake(Ship* ship, UnivObject* target)
{
    ship->target = target;
    cmdShipMoveStateReset(ship, 0);
}

static bool retargetDue(const Ship* ship)
{
    // The rate is used as a bit mask, so it has to be a power of two minus one to give an even
    // period. With 15, ship 18 is due on frames 2, 18, 34 and so on, which spreads the ships' gun
    // searches over the frames.
    const uint32_t mask = MULTIPLETARGETS_RETARGET_RATE;
    return ship->gunTargets != nullptr && (universe.frame & mask) == (uint32_t(ship->shipId) & mask);
}

static void centre(Vector3* out, const SelectionList* list)
{
    tacticsCentreCompute(out, list);
}

// ---- queries --------------------------------------------------------------------

UnivObject* cmdTargetNearestFind(const Ship* ship, const SelectionList* list)
{
    // Stays null for an empty list. On equal distances the earlier entry wins, because the
    // comparison is strict.
    UnivObject* nearest = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < list->numShips; i++) {
        UnivObject* entry = list->ship[i];
        const float d = vecDistanceSquared(entry->position, ship->position);
        if (nearest == nullptr || d < best) {
            nearest = entry;
            best = d;
        }
    }
    return nearest;
}

int32_t cmdShipThreatens(const UnivObject* object, const UnivObject* other)
{
    if (!isShip(object)) {
        return 0;
    }
    const auto* ship = static_cast<const Ship*>(object);
    // A ship busy with a reaction manoeuvre threatens nobody, whatever its target is.
    if (ship->manoeuvreKind != ATTACK_MANOEUVRE_NONE) {
        return 0;
    }
    if (ship->target == other) {
        return 1;
    }
    // Pairs count as one threat. A wingman normally has no target of its own, so its leader's
    // target is taken; a leader also threatens what its wingman aims at.
    if (ship->pairLeader != nullptr) {
        return ship->pairLeader->target == other ? 1 : 0;
    }
    return ship->wingman != nullptr && ship->wingman->target == other ? 1 : 0;
}

UnivObject* cmdThreatNearestFind(const Ship* ship, const SelectionList* list, const UnivObject* excluded)
{
    // Compared with a squared distance below, so the table holds squares: an entry of 1000000
    // admits threats closer than 1000.
    const float limit = FIGHTER_MAX_THREAT_DIST[tacticsOf(ship)];
    UnivObject* nearest = nullptr;
    float best = NO_DISTANCE;
    for (int32_t i = 0; i < list->numShips; i++) {
        UnivObject* entry = list->ship[i];
        // The excluded object is how leaderStep leaves its present target out when it looks for
        // another threat.
        if (entry == excluded || cmdShipThreatens(entry, ship) == 0) {
            continue;
        }
        const float d = vecDistanceSquared(entry->position, ship->position);
        if (d < limit && d < best) {
            nearest = entry;
            best = d;
        }
    }
    return nearest;
}

int32_t cmdShipIsBehind(const UnivObject* a, const UnivObject* b)
{
    // With b at the origin heading along x and a at x = -5, b - a is 5 along the heading, so a is
    // behind. Exactly abeam gives 0 and counts as not behind.
    return alongHeading(b, b->position, a->position) > 0.0f ? 1 : 0;
}

int32_t cmdTargetOutOfRange(const Ship* ship, const UnivObject* target)
{
    // Measured between centres and compared as squares, which saves the root. cmdTargetInReach
    // measures to the target's surface instead, so the two can disagree about a large target.
    const float range = bulletRange(ship);
    return vecDistanceSquared(target->position, ship->position) > range * range ? 1 : 0;
}

int32_t cmdTargetInReach(const Ship* ship, const UnivObject* target)
{
    Vector3 toTarget = {target->position.x - ship->position.x, target->position.y - ship->position.y,
                        target->position.z - ship->position.z};
    const float surface = collSurfaceDistVec(ship, target, &toTarget);
    return surface < REACH_DISTANCE || surface < bulletRange(ship) ? 1 : 0;
}

// Tests the centre of the targets, not each target, against a box around each ship. Any one ship
// with the centre inside its box is enough.
int32_t cmdTargetsInRetaliateZone(const SelectionList* ships, const SelectionList* targets)
{
    if (targets->numShips == 0) {
        return 0;
    }
    Vector3 c;
    centre(&c, targets);
    for (int32_t i = 0; i < ships->numShips; i++) {
        const Ship* ship = ships->ship[i];
        const float zone = univShipStaticsOf(ship)->passiveRetaliateZone;
        // Each axis is checked alone, so the zone is a cube: with a zone of 100, an offset of 90
        // on all three axes is inside although the distance is about 156.
        if (std::fabs(c.x - ship->position.x) < zone && std::fabs(c.y - ship->position.y) < zone &&
            std::fabs(c.z - ship->position.z) < zone) {
            return 1;
        }
    }
    return 0;
}

// ---- clean-ups ---------------------------------------------------------------------

void cmdShipAttackStateClear(Ship* ship)
{
    if (ship->shipType == ResourceCollector) {
        harvestBeamStop(ship);
    }
    // The pointer is nulled together with the release. retargetDue and cmdGunTargetsAssign take
    // null to mean that the ship keeps no gun list.
    memRelease(ship->gunTargets);
    ship->gunTargets = nullptr;
    ship->flags2 &= ~(SHIP2_Kamikaze | SHIP2_OwnAttackSteers | SHIP2_AttackFromAbove);
    ship->target = nullptr;
    ship->pairLeader = nullptr;
    ship->wingman = nullptr;
    ship->firing = 0;
    if (ship->flightmanNumber != 0) {
        flightmanEnd(ship);
    }
    // A leader's manoeuvre may have been cut short while its formation was copying it. The heading
    // lock and both copy flags are dropped, so the next attack does not start halfway through a
    // mirror.
    if (GroupOrder* formation = ship->formationOrder) {
        formationHeadingUnlock(formation);
        formation->formationFollows = 0;
        formation->formationMirrorPending = 0;
    }
}

void cmdAttackOrderCleanup(GroupOrder* order)
{
    order->flags &= static_cast<uint16_t>(~ORDERFLAG_MOVEATTACK);
    SelectionList* ships = order->ships;
    if ((order->flags & ORDERFLAG_FORMATION) != 0 && order->formationType == SPHERE_FORMATION && ships->numShips > 0) {
        // The flag is cleared before the positions are worked out again, so the sphere is laid out
        // without its attack arrangement. cmdAttackStepGroup does the reverse when an attack
        // begins.
        order->sphereAroundTarget = 0;
        formationPositionsUpdate(order);
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        cmdShipAttackStateClear(ship);
        // A move order goes on after its attack part ends and still needs its destination and
        // start point; other orders lose them.
        if (order->type != ORDER_MOVE) {
            ship->ownDestination = {0.0f, 0.0f, 0.0f};
            ship->moveStart = {0.0f, 0.0f, 0.0f};
        }
        ship->flags2 &= ~SHIP2_OwnAttackSteers;
    }
    shipAnimGunsCloseAll(ships);
}

void cmdShipsTargetForget(GroupOrder* order, UnivObject* target)
{
    // Covers the ships of this order only, so it has to be called for each order that may hold the
    // target.
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* ship = order->ships->ship[i];
        if (ship->target == target) {
            ship->target = nullptr;
            // leaderStep reads this on the ship's next step and flies a barrel roll if no threat
            // or sandwich takes precedence.
            ship->attackEvents |= ATTACK_EVENT_TARGET_LOST;
        }
        if (auto* guns = static_cast<ShipGunTargets*>(ship->gunTargets)) {
            for (int32_t g = 0; g < guns->numTargets; g++) {
                if (guns->target[g] == target) {
                    // The entry is emptied in place and the list is not closed up, because entry g
                    // belongs to gun g.
                    guns->target[g] = nullptr;
                }
            }
        }
    }
}

// Clears what the other ships of the order hold about this one. The ship's own links are left to
// its own clean-up.
void cmdWingmanLinksClear(Ship* ship, GroupOrder* order)
{
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* other = order->ships->ship[i];
        if (other == ship) {
            continue;
        }
        if (other->pairLeader == ship) {
            other->pairLeader = nullptr;
            other->attackEvents |= ATTACK_EVENT_LEADER_LOST;
        }
        if (other->wingman == ship) {
            other->wingman = nullptr;
            other->attackEvents |= ATTACK_EVENT_WINGMAN_LOST;
        }
    }
}

// ---- assignment, pairing, guns --------------------------------------------------------

void* cmdGunTargetListAlloc(const Ship* ship)
{
    // The list ends in one pointer per gun, hence the extra bytes after the struct. Zeroing them
    // leaves each gun without a target. The caller owns the block and frees it with memRelease; a
    // ship type without guns gets a list of length 0.
    const GunStaticsSet* set = univShipStaticsOf(ship)->gunStaticInfo;
    const int32_t count = set != nullptr ? set->numGuns : 0;
    const size_t bytes = sizeof(ShipGunTargets) + sizeof(UnivObject*) * static_cast<size_t>(count);
    auto* list = static_cast<ShipGunTargets*>(memAlloc(bytes, 0));
    std::memset(static_cast<void*>(list), 0, bytes);
    list->numTargets = count;
    return list;
}

// Gives each gun the cheapest target in its range, where cost grows with distance, with the angle
// off the gun's direction and with the number of guns already on that target. With no targets the
// old choices stay as they were.
void cmdGunTargetsAssign(Ship* ship, const SelectionList* targets)
{
    auto* guns = static_cast<ShipGunTargets*>(ship->gunTargets);
    const GunStaticsSet* set = univShipStaticsOf(ship)->gunStaticInfo;
    const int32_t count = targets->numShips;
    if (guns == nullptr || set == nullptr || count == 0) {
        return;
    }
    auto* local = static_cast<Vector3*>(memAlloc(sizeof(Vector3) * size_t(count), 0));
    auto* weight = static_cast<float*>(memAlloc(sizeof(float) * size_t(count), 0));
    auto* eligible = static_cast<uint8_t*>(memAlloc(size_t(count), 0));
    for (int32_t i = 0; i < count; i++) {
        Vector3 world;
        aitrackVecToTargetCentre(ship, targets->ship[i], &world);
        // Gun positions and directions are given in the ship's own frame, so each target is turned
        // into that frame once here instead of turning each gun into world space.
        mat3TransposeTransformVec(&local[i], &world, &ship->rotation);
        weight[i] = 1.0f;
        eligible[i] = 1;
    }
    // Scales the gun's own range by the tactics bonus for fighters and corvettes; other classes
    // keep 1.
    float factor = 1.0f;
    const int32_t cls = univShipStaticsOf(ship)->shipclass;
    if (cls == CLASS_Fighter) {
        factor = BulletRangeBonus[Tactics_Fighter][tacticsOf(ship)];
    } else if (cls == CLASS_Corvette) {
        factor = BulletRangeBonus[Tactics_Corvette][tacticsOf(ship)];
    }
    const Ship* current = asShip(ship->target);
    if (cls == CLASS_Frigate && current != nullptr && univShipStaticsOf(current)->shipclass == CLASS_Corvette) {
        // A frigate fighting corvettes keeps its guns on its target and one other.
        bool other = false;
        for (int32_t i = 0; i < count; i++) {
            // With targets A, T, B and T as the ship's target, A is kept as the one other, T is
            // kept and B is ruled out. The other is the first in list order, not the nearest.
            const bool keep = targets->ship[i] == ship->target || (!other && targets->ship[i] != ship->target);
            other = other || (targets->ship[i] != ship->target);
            eligible[i] = keep ? 1 : 0;
        }
    }
    for (int32_t g = 0; g < set->numGuns && g < guns->numTargets; g++) {
        const GunStatics& gun = set->gunStatics[g];
        const float range = factor * gun.BulletRange;
        float best = NO_DISTANCE;
        int32_t chosen = -1;
        for (int32_t i = 0; i < count; i++) {
            if (eligible[i] == 0) {
                continue;
            }
            const Vector3 d = {local[i].x - gun.position.x, local[i].y - gun.position.y, local[i].z - gun.position.z};
            const float dist = vecLength(&d);
            // Written as a negated "less than" so that a distance that is not a number is skipped
            // too.
            if (!(collSurfaceDist(ship, targets->ship[i], dist) < range)) {
                continue;
            }
            // (2 - direction . d / dist) x dist, which goes to 0 with dist.
            const float score = dist > 0.0f ? weight[i] * (2.0f - vecDot(&gun.direction, &d) / dist) * dist : 0.0f;
            // The angle factor runs from 1 dead ahead to 3 directly behind. A target ahead at 250
            // scores 250 and beats one behind at 100, which scores 300.
            if (score < best) {
                best = score;
                chosen = i;
            }
        }
        // A gun with nothing in range is set to null, so it does not hold on to a target from an
        // earlier round.
        guns->target[g] = chosen >= 0 ? targets->ship[chosen] : nullptr;
        if (chosen >= 0) {
            weight[chosen] *= GUN_WEIGHT_GROWTH;
        }
    }
    memRelease(eligible);
    memRelease(weight);
    memRelease(local);
}

// Needs the pair links cleared beforehand, since it writes links only for the pairs it makes. It
// may change the order of the list, so positions read before the call are stale after it.
void cmdAttackModesChoose(SelectionList* attackers)
{
    const int32_t n = attackers->numShips;
    if (n == 0) {
        return;
    }
    // Per list position: 1 may pair, 2 taken as a wingman; swapped with the ships.
    auto* mark = static_cast<uint8_t*>(memAlloc(size_t(n), 0));
    constexpr uint8_t SINGLE = 0;
    constexpr uint8_t CANDIDATE = 1;
    constexpr uint8_t TAKEN = 2;
    for (int32_t i = 0; i < n; i++) {
        const Ship* ship = attackers->ship[i];
        const bool fighterType = ops(ship).attack == fighterAttack || ship->shipType == DefenseFighter;
        if (!fighterType || ship->race == P1 || ship->race == P2) {
            mark[i] = SINGLE;
        } else {
            // The draw is made only for ships that could pair. With a probability of 127 the
            // values 128 to 255 mean single, which is half of them.
            mark[i] = rand8() > FIGHTER_PAIRUP_PROB ? SINGLE : CANDIDATE;
        }
    }
    for (int32_t i = 0; i < n; i++) {
        if (mark[i] != CANDIDATE) {
            continue;
        }
        Ship* ship = attackers->ship[i];
        // A DefenseFighter may follow but not lead, so it trades places with the next ordinary
        // candidate. Both positions are marked CANDIDATE, so the marks need no swap. With no
        // ordinary candidate left it stays unpaired.
        if (ship->shipType == DefenseFighter) {
            int32_t other = -1;
            for (int32_t j = i + 1; j < n && other < 0; j++) {
                if (mark[j] == CANDIDATE && attackers->ship[j]->shipType != DefenseFighter) {
                    other = j;
                }
            }
            if (other >= 0) {
                attackers->ship[i] = attackers->ship[other];
                attackers->ship[other] = ship;
                i--; // the position is examined again with its new ship
            }
            continue;
        }
        int32_t wingman = -1;
        float best = 0.0f;
        for (int32_t j = i + 1; j < n; j++) {
            if (mark[j] != CANDIDATE) {
                continue;
            }
            const Ship* candidate = attackers->ship[j];
            // The first DefenseFighter found further on is taken at any distance, ahead of closer
            // ordinary fighters.
            if (candidate->shipType == DefenseFighter) {
                wingman = j;
                break;
            }
            const float d = vecDistanceSquared(candidate->position, ship->position);
            // The limit is compared with a squared distance and so is itself a square.
            if (d < WINGMAN_JOIN_MAX_DIST && (wingman < 0 || d < best)) {
                wingman = j;
                best = d;
            }
        }
        if (wingman < 0) {
            continue;
        }
        Ship* partner = attackers->ship[wingman];
        // Marked so that the outer loop does not later make a leader of this ship, which keeps
        // pairs at two ships without chains.
        mark[wingman] = TAKEN;
        ship->wingman = partner;
        ship->pairLeader = nullptr;
        partner->pairLeader = ship;
        partner->wingman = nullptr;
    }
    memRelease(mark);
}

static void attackStateReset(Ship* ship)
{
    ship->flightmanFlags = 0;
    ship->flightmanCopying = 0;
    ship->flags2 &= ~(SHIP2_Kamikaze | SHIP2_OwnAttackSteers | SHIP2_AttackFromAbove);
    memRelease(ship->gunTargets);
    ship->gunTargets = nullptr;
    ship->target = nullptr;
    ship->pairLeader = nullptr;
    ship->wingman = nullptr;
    ship->manoeuvreRuns = 0;
    ship->manoeuvreKind = ATTACK_MANOEUVRE_NONE;
    ship->attackEvents = 0;
}

// Round robin by nearness: each attacker without a pair leader takes the
// nearest target not taken yet, until all are taken and they go round again.
static void targetsHandOut(SelectionList* attackers, const SelectionList* targets)
{
    // Needs at least one target. The list of attackers may be longer or shorter than that of the
    // targets.
    const int32_t count = targets->numShips;
    auto* taken = static_cast<uint8_t*>(memAlloc(size_t(count), 0));
    std::memset(taken, 0, size_t(count));
    int32_t marked = 0;
    for (int32_t i = 0; i < attackers->numShips; i++) {
        Ship* ship = attackers->ship[i];
        if (ship->pairLeader != nullptr) {
            continue;
        }
        int32_t nearest = -1;
        float best = 0.0f;
        for (int32_t t = 0; t < count; t++) {
            if (taken[t] != 0) {
                continue;
            }
            const float d = vecDistanceSquared(targets->ship[t]->position, ship->position);
            if (nearest < 0 || d < best) {
                nearest = t;
                best = d;
            }
        }
        // There is always a free target to find here, because the marks are wiped the moment the
        // last one is set.
        ship->target = targets->ship[nearest];
        taken[nearest] = 1;
        // With 2 targets and 5 attackers the marks are wiped after the second and the fourth
        // attacker, so the targets get 2 or 3 attackers each.
        if (++marked == count) {
            std::memset(taken, 0, size_t(count));
            marked = 0;
        }
    }
    memRelease(taken);
}

void cmdAttackTargetsAssign(SelectionList* attackers, SelectionList* targets, int32_t pairing)
{
    for (int32_t i = 0; i < attackers->numShips; i++) {
        // Done for all ships before the early return, so an order without targets still drops its
        // old targets, links and gun lists.
        attackStateReset(attackers->ship[i]);
    }
    if (attackers->numShips == 0 || targets == nullptr || targets->numShips == 0) {
        return;
    }
    Vector3 a;
    Vector3 t;
    centre(&a, attackers);
    centre(&t, targets);
    const float dz = std::fabs(a.z - t.z);
    const float h = std::sqrt((a.x - t.x) * (a.x - t.x) + (a.y - t.y) * (a.y - t.y));
    // The height difference must reach a minimum and outweigh the horizontal distance: with a
    // ratio of 2 and 100 across, at least 200 is needed. It is an absolute value, so it does not
    // matter which side is higher.
    if (dz >= ATTACKING_FROM_ABOVE_MIN_DIST && h * ATTACKING_FROM_ABOVE_MIN_RATIO <= dz) {
        for (int32_t i = 0; i < attackers->numShips; i++) {
            attackers->ship[i]->flags2 |= SHIP2_AttackFromAbove;
        }
    }
    // Pairing comes before the targets because wingmen are passed over when targets are handed
    // out; they act on their leader's target.
    if (pairing != 0) {
        cmdAttackModesChoose(attackers);
    }
    if (targets->numShips == 1) {
        for (int32_t i = 0; i < attackers->numShips; i++) {
            if (attackers->ship[i]->pairLeader == nullptr) {
                attackers->ship[i]->target = targets->ship[0];
            }
        }
    } else {
        targetsHandOut(attackers, targets);
    }
    // Read only after pairing, which may have put another ship in front. The first ship is never a
    // wingman, since wingmen are picked from later positions.
    const Ship* first = attackers->ship[0];
    if (first->tactics == Aggressive && first->target != nullptr) {
        for (int32_t i = 1; i < attackers->numShips; i++) {
            if (attackers->ship[i]->pairLeader == nullptr) {
                attackers->ship[i]->target = first->target;
            }
        }
    }
    for (int32_t i = 0; i < attackers->numShips; i++) {
        Ship* ship = attackers->ship[i];
        if (univShipStaticsOf(ship)->canTargetMultipleTargets != 0) {
            // Comes last because cmdGunTargetsAssign looks at ship->target to decide which targets
            // a frigate's guns may take.
            ship->gunTargets = cmdGunTargetListAlloc(ship);
            cmdGunTargetsAssign(ship, targets);
        }
    }
}

// ---- firing ----------------------------------------------------------------------------

// Kamikaze ships fly into their target; others attack it (range) or, while
// moving, fire in place.
static void fire(Ship* ship, UnivObject* target, bool inPlace, float range)
{
    if (target == nullptr) {
        return;
    }
    // Checked first, so a kamikaze ship flies at its target even when the caller asked for fire in
    // place.
    if ((ship->flags2 & SHIP2_Kamikaze) != 0) {
        kamikazeAttack(ship, target);
    } else if (!inPlace) {
        if (ops(ship).attack != nullptr) {
            ops(ship).attack(ship, target, range);
        }
    } else if (ops(ship).attackInPlace != nullptr) {
        ops(ship).attackInPlace(ship, target, 1);
    }
}

// When moving, the order's move step already steers the ship, so it must not also fly an attack
// run.
static void shipFire(Ship* ship, bool moveToo)
{
    fire(ship, ship->target, moveToo, bulletRange(ship));
}

// ---- fighter reactions ------------------------------------------------------------------

static void evasivePureBegin(Ship* ship, const UnivObject* against)
{
    const int32_t number = flightmanPick(fighterFlightmanProbsGet(ship, against), FLIGHTMAN_EVASIVE_PURE);
    flightmanBegin(ship, number, -1);
    ship->manoeuvreKind = ATTACK_MANOEUVRE_EVASIVE_PURE;
    // Counts the manoeuvre just begun: with 3, manoeuvreStep starts two more before the kind goes
    // back to none.
    ship->manoeuvreRuns = FLIGHTMAN_NUM_EVASIVEPURE_MANEUVERS[tacticsOf(ship)];
}

static void threatReact(Ship* ship, UnivObject* threat)
{
    // One draw decides between a series of evasive manoeuvres and a single one. The single one is
    // picked by whether the threat is behind the ship or in front of it.
    if (rand8() < uint32_t(FLIGHTMAN_EVASIVEPURE_PROB[tacticsOf(ship)])) {
        evasivePureBegin(ship, threat);
        return;
    }
    const int32_t situation = cmdShipIsBehind(threat, ship) != 0 ? FLIGHTMAN_EVASIVE_BEHIND : FLIGHTMAN_EVASIVE_FRONT;
    flightmanBegin(ship, flightmanPick(fighterFlightmanProbsGet(ship, threat), situation), -1);
    ship->manoeuvreKind = ATTACK_MANOEUVRE_EVASIVE;
    ship->manoeuvreRuns = 1;
}

static void sandwichBegin(Ship* leader)
{
    Ship* wingman = leader->wingman;
    UnivObject* target = leader->target;
    // The wingman is given the target for itself, since both ships fly the manoeuvre against it.
    // It keeps that target afterwards, and wingmanStep then attacks it directly.
    targetTake(wingman, target);
    // The pair takes opposite sides: 1 for the wingman, 0 for the leader.
    wingman->manoeuvreSide = 1;
    flightmanBegin(wingman, FLIGHTMAN_SANDWICH, 0, target);
    wingman->manoeuvreRuns = 1;
    wingman->manoeuvreKind = ATTACK_MANOEUVRE_SANDWICH;
    leader->manoeuvreSide = 0;
    flightmanBegin(leader, FLIGHTMAN_SANDWICH, 0, target);
    leader->manoeuvreKind = ATTACK_MANOEUVRE_SANDWICH;
    leader->manoeuvreRuns = 1;
}

static void splitBegin(Ship* leader)
{
    Ship* wingman = leader->wingman;
    wingman->manoeuvreKind = ATTACK_MANOEUVRE_SPLIT;
    wingman->manoeuvreRuns = 1;
    // The lowest bit is an even chance between the wingman's two manoeuvres. The leader's is
    // fixed, so the pair breaks apart either way.
    if ((rngNext(RNG_UNIVERSE_STREAM) & 1u) != 0) {
        flightmanBegin(wingman, FLIGHTMAN_IMMELMAN, 1);
    } else {
        flightmanBegin(wingman, FLIGHTMAN_HARDBANK, -1);
    }
    leader->manoeuvreKind = ATTACK_MANOEUVRE_SPLIT;
    leader->manoeuvreRuns = 1;
    flightmanBegin(leader, FLIGHTMAN_IMMELMAN, 0);
}

// A fighter flying its reaction: one manoeuvre after another until its runs are done.
static void manoeuvreStep(Ship* ship)
{
    // Zero means that the manoeuvre is still being flown, so a run is counted only when it
    // finishes.
    if (flightmanExecute(ship) == 0) {
        return;
    }
    ship->manoeuvreRuns--;
    if (ship->manoeuvreRuns == 0) {
        ship->manoeuvreKind = ATTACK_MANOEUVRE_NONE;
    } else {
        // Only the pure evasive series has more than one run, which is why the next manoeuvre is
        // drawn from that situation.
        flightmanBegin(ship, flightmanPick(fighterFlightmanProbsGet(ship, ship->target), FLIGHTMAN_EVASIVE_PURE), -1);
    }
}

// A wingman: its own target if it has one, else fire in place at its
// leader's target when that lies ahead, and fly beside the leader.
static void wingmanStep(Ship* ship, bool moveToo)
{
    if (ship->target != nullptr) {
        shipFire(ship, moveToo);
        return;
    }
    if (ship->shipType == DefenseFighter) {
        return;
    }
    Ship* leader = ship->pairLeader;
    UnivObject* target = leader->target;
    bool fired = false;
    if (target == nullptr) {
        // With no target for the leader either, the wingman falls silent but still keeps its place
        // below.
        loopStop(ship);
    } else if (alongHeading(leader, ship->position, target->position) < 0.0f && ops(ship).attackInPlace != nullptr) {
        ops(ship).attackInPlace(ship, target, 1);
        fired = true;
    }
    formationAttackFly(ship, leader, fired ? 0 : 1);
}

// A single fighter or a pair leader.
static void leaderStep(GroupOrder* order, Ship* ship, bool moveToo)
{
    const int32_t tactics = tacticsOf(ship);
    // An aggressive ship never counts as paired, so it does not sandwich or split. cmdAttackStep
    // likewise sends an aggressive wingman here to act alone.
    const bool paired = ship->tactics != Aggressive && ship->wingman != nullptr;
    const uint32_t rate = uint32_t(paired ? FIGHTER_PAIR_CHECK_RATE[tactics] : FIGHTER_SINGLE_CHECK_RATE[tactics]);
    SelectionList* targets = order->targets;
    if (ship->target == nullptr) {
        loopStop(ship);
        // An attacker close enough to matter is dealt with before the nearest target is
        // considered.
        if (UnivObject* threat = cmdThreatNearestFind(ship, targets, nullptr)) {
            threatReact(ship, threat);
            targetTake(ship, threat);
            return;
        }
        targetTake(ship, cmdTargetNearestFind(ship, targets));
        const Ship* target = asShip(ship->target);
        // A sandwich needs a target that flies alone. The random draw stands last, so it is made
        // only when everything else holds.
        if (paired && target != nullptr && target->pairLeader == nullptr && target->wingman == nullptr &&
            rand8() < uint32_t(FLIGHTMAN_SANDWICH_PROB[tactics])) {
            sandwichBegin(ship);
        } else if ((ship->attackEvents & ATTACK_EVENT_TARGET_LOST) != 0) {
            flightmanBegin(ship, FLIGHTMAN_BARRELROLL, -1);
            ship->manoeuvreRuns = 1;
        } else {
            shipFire(ship, moveToo);
        }
        return;
    }
    // The search for threats runs only on frames whose masked bits match CHECKBOGEY_FRAME; with a
    // rate of 15 that is one frame in 16. On the others the ship just goes on attacking.
    if ((universe.frame & rate) != (uint32_t(CHECKBOGEY_FRAME) & rate)) {
        shipFire(ship, moveToo);
        return;
    }
    // If the target itself is after this ship, it is kept. Otherwise another ship that is after
    // this one takes over as the target, together with a reaction to it.
    if (cmdShipThreatens(ship->target, ship) == 0) {
        UnivObject* threat = cmdThreatNearestFind(ship, targets, ship->target);
        if (threat == nullptr) {
            shipFire(ship, moveToo);
            return;
        }
        loopStop(ship);
        if (paired && rand8() < uint32_t(FLIGHTMAN_SPLIT_PROB[tactics])) {
            splitBegin(ship);
        } else {
            threatReact(ship, threat);
        }
        targetTake(ship, threat);
        return;
    }
    // Reached only while the target threatens the ship: an evasive fighter now and then breaks off
    // for evasive manoeuvres without changing its target.
    if (ship->tactics == Evasive &&
        (int32_t(universe.frame) & FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKRATE) == FLIGHTMAN_TOKEN_EVASIVEPURE_CHECKFRAME &&
        rand8() < uint32_t(FLIGHTMAN_TOKEN_EVASIVEPURE_PROB)) {
        evasivePureBegin(ship, ship->target);
        return;
    }
    shipFire(ship, moveToo);
}

// ---- the steps -------------------------------------------------------------------------

// The targets are gone: strike craft fly on, other ships stop.
static int32_t targetsGone(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    for (int32_t i = 0; i < ships->numShips; i++) {
        ships->ship[i]->flyOnStart = ships->ship[i]->position;
        loopStop(ships->ship[i]);
    }
    // These ships are given a point ahead of the first ship to fly on to, instead of being halted.
    // The order is reported as over at once, with ORDERFLAG_FLYON set for what follows.
    if (ships->numShips > 0 && cmdListAllStrikeCraft(ships) && !cmdListHasSwarmers(ships)) {
        Ship* first = ships->ship[0];
        order->flyOnTurns = 0;
        order->flyOnTime = universe.time;
        const Vector3 h = heading(first);
        order->flyOnOffset = {h.x * TW_HOLDING_PATTERN_PATH_DISTANCE, h.y * TW_HOLDING_PATTERN_PATH_DISTANCE,
                              h.z * TW_HOLDING_PATTERN_PATH_DISTANCE};
        if (first->owner != nullptr && first->owner == universe.curPlayer &&
            chatterCanSay(STAT_Strike_AttackComplete, first) != 0) {
            chatterSay(-1, STAT_Strike_AttackComplete, first, -1);
        }
        order->flags |= ORDERFLAG_FLYON;
        return 1;
    }
    // An order with flags set ends without halting its ships, which would work against a movement
    // still under way.
    if (order->flags != 0) {
        return 1;
    }
    int32_t halted = 1;
    for (int32_t i = 0; i < ships->numShips; i++) {
        // The halt is called for each ship even after one reports that it is still moving. The
        // result is 1 only when all have stopped, so the order stays until then.
        halted = aitrackHaltAll(ships->ship[i]) != 0 ? halted : 0;
    }
    return halted;
}

// The first two steps of both attack steps: 1 when the attack is over.
static bool attackOver(GroupOrder* order, int32_t* result)
{
    if (order->targets == nullptr || order->targets->numShips == 0) {
        *result = targetsGone(order);
        return true;
    }
    // Guards check on one matching frame per period whether they have strayed from what they
    // protect. If so, the attack ends even though targets remain.
    if ((order->flags & ORDERFLAG_PROTECT) != 0 &&
        (int32_t(universe.frame) & tacticsGuardConditionCheckRate) == tacticsGuardConditionCheckFrame &&
        tacticsGuardsFarFromGroup(order) != 0) {
        for (int32_t i = 0; i < order->ships->numShips; i++) {
            loopStop(order->ships->ship[i]);
        }
        *result = 1;
        return true;
    }
    return false;
}

int32_t cmdAttackStep(GroupOrder* order)
{
    CALL_TRACE();
    int32_t over = 0;
    if (attackOver(order, &over)) {
        return over;
    }
    const bool moveToo = (order->flags & ORDERFLAG_MOVEATTACK) != 0;
    // The ships are moved once for the whole order; the loop below then only fires them in place.
    if (moveToo) {
        cmdMoveStepShips(order, 1);
    }
    SelectionList* ships = order->ships;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        if (!isFighter(ship)) {
            if (ship->target == nullptr) {
                loopStop(ship);
                targetTake(ship, cmdTargetNearestFind(ship, order->targets));
            }
            // Follows the choice of a target because the gun search depends on ship->target.
            if (retargetDue(ship)) {
                cmdGunTargetsAssign(ship, order->targets);
            }
            // Manoeuvres come before pair roles, so a wingman in a sandwich or split finishes it
            // before it goes back to its leader.
            shipFire(ship, moveToo);
        } else if (ship->manoeuvreRuns > 0) {
            manoeuvreStep(ship);
        } else if (ship->tactics != Aggressive && ship->pairLeader != nullptr) {
            wingmanStep(ship, moveToo);
        } else {
            leaderStep(order, ship, moveToo);
        }
        // Events last until the ship's next step. Clearing them earlier would hide a lost target
        // from leaderStep.
        ship->attackEvents = 0;
        ship->passiveCheck = 0;
    }
    return 0;
}

void cmdShipsSplitByClass(const SelectionList* src, SelectionList* defenders, SelectionList* corvettes,
                          SelectionList* others, SelectionList* fighters)
{
    // Each list must have room for all the source ships, since one class may take them all. Only
    // the counts are reset; the lists are not allocated here.
    for (SelectionList* list : {defenders, corvettes, others, fighters}) {
        list->numShips = 0;
        list->reserved = src->reserved;
    }
    for (int32_t i = 0; i < src->numShips; i++) {
        Ship* ship = src->ship[i];
        const int32_t cls = univShipStaticsOf(ship)->shipclass;
        SelectionList* into = others;
        // Defenders are told by ship type before the class is looked at, so they do not end up
        // with the ships of their class.
        if (ship->shipType == LightDefender || ship->shipType == HeavyDefender) {
            into = defenders;
        } else if (cls == CLASS_Corvette) {
            into = corvettes;
        } else if (cls == CLASS_Fighter || ship->shipType == TargetDrone) {
            into = fighters;
        }
        into->ship[into->numShips++] = ship;
    }
}

// A formation ship flies in a formation order.
static bool inAFormation(const UnivObject* object)
{
    const Ship* ship = isShip(object) ? static_cast<const Ship*>(object) : nullptr;
    return ship != nullptr && ship->formationOrder != nullptr;
}

// Targets per ship of a formation fighting as a formation: the leader the
// nearest; members spread over an enemy formation and concentrate otherwise.
static void groupTargetsKeep(GroupOrder* order)
{
    SelectionList* ships = order->ships;
    SelectionList* targets = order->targets;
    Ship* leader = ships->ship[0];
    const bool sphereCheck = order->formationType == SPHERE_FORMATION &&
                             (int32_t(universe.frame) & SPHERE_CHECK_TARGET_MASK) == SPHERE_CHECK_TARGET_FRAME;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        ship->passiveCheck = 0;
        UnivObject* leaderTarget = leader->target;
        if (ship->target == nullptr) {
            loopStop(ship);
            // The leader stands first in the list, so its new target is already set when the
            // members get here. Members choose for themselves only when that target is in a
            // formation and the leader is not aggressive.
            const bool own = ship == leader || leaderTarget == nullptr ||
                             (inAFormation(leaderTarget) && leader->tactics != Aggressive);
            targetTake(ship, own ? cmdTargetNearestFind(ship, targets) : leaderTarget);
        } else if (ship != leader && leaderTarget != nullptr && !inAFormation(leaderTarget)) {
            // Members are pulled back to the leader's target at each step, here without resetting
            // their movement.
            ship->target = leaderTarget;
        }
        // In a sphere the ships face different ways, so from time to time a member whose target is
        // out of range switches to its nearest one.
        if (sphereCheck && ship != leader && ship->target != nullptr && cmdTargetOutOfRange(ship, ship->target)) {
            loopStop(ship);
            targetTake(ship, cmdTargetNearestFind(ship, targets));
        }
        if (retargetDue(ship)) {
            cmdGunTargetsAssign(ship, targets);
        }
    }
}

int32_t cmdAttackStepGroup(GroupOrder* order)
{
    CALL_TRACE();
    int32_t over = 0;
    if (attackOver(order, &over)) {
        return over;
    }
    if (order->ships->numShips == 0) {
        return 0;
    }
    groupTargetsKeep(order);
    SelectionList* all = order->ships;
    const int32_t n = all->numShips;
    // Sized for the whole formation, because a single group may contain every ship.
    SelectionList* defenders = selListAlloc(n);
    SelectionList* corvettes = selListAlloc(n);
    SelectionList* others = selListAlloc(n);
    SelectionList* fighters = selListAlloc(n);
    cmdShipsSplitByClass(all, defenders, corvettes, others, fighters);
    int32_t inFormation = 1;
    if (order->formationType == SPHERE_FORMATION) {
        // The sphere is laid out for the attack once, on the first step; cmdAttackOrderCleanup
        // clears the flag.
        if (order->sphereAroundTarget == 0) {
            order->sphereAroundTarget = 1;
            formationPositionsUpdate(order);
        }
        formationFlightUpdate(order, 0, 1);
        // The sphere has just been flown as a whole, so the groups must not fly it again. With 0
        // their leaders fire in place.
        inFormation = 0;
    }
    // Each group steps the order itself with the group as its ship list, so
    // that the formation state it writes stays with the order.
    const std::pair<SelectionList*, int32_t> groups[] = {
        {fighters, ATTACK_GROUP_FIGHTERS},
        {defenders, ATTACK_GROUP_DEFENDERS},
        {corvettes, ATTACK_GROUP_CORVETTES},
        {others, ATTACK_GROUP_OTHERS},
    };
    int32_t result = 0;
    for (const auto& [group, kind] : groups) {
        if (group->numShips == 0) {
            continue;
        }
        // The full list must be back before the group lists are released below, so nothing in this
        // loop may return early.
        order->ships = group;
        result |= cmdFormationAttackStep(order, kind, inFormation, all);
        order->ships = all;
    }
    memRelease(fighters);
    memRelease(others);
    memRelease(corvettes);
    memRelease(defenders);
    return result;
}

static void fireInPlace(Ship* ship)
{
    fire(ship, ship->target, true, 0.0f);
}

// A fighter group: the leader attacks, the members copy its manoeuvres or
// fire in place when their target lies ahead.
static void fighterGroupStep(GroupOrder* order, int32_t inFormation, bool moveToo)
{
    SelectionList* group = order->ships;
    Ship* leader = group->ship[0];
    // In a sphere or during a move something else steers the leader, so it only fires.
    if (inFormation == 0 || moveToo) {
        fireInPlace(leader);
    } else {
        fire(leader, leader->target, false, bulletRange(leader));
    }
    // formationFollows makes this run once per manoeuvre: the first step after the leader starts
    // one passes it on to the members, and later steps leave them to fly it.
    if (leader->flightmanFlags != 0 && order->formationFollows != 1) {
        // Flags of 0x1 lack the no-mirror bit, so a mirror is pending; 0x5 has it, and the
        // formation keeps its sides.
        order->formationMirrorPending = (leader->flightmanFlags & FLIGHTMAN_FLAG_NO_MIRROR) == 0 ? 1 : 0;
        formationHeadingLock(order, order->formationMirrorPending);
        order->formationFollows = 1;
        for (int32_t i = 1; i < group->numShips; i++) {
            flightmanBegin(group->ship[i], leader->flightmanNumber, 0);
            group->ship[i]->flightmanCopying = 1;
        }
    } else if (leader->flightmanFlags == 0 && order->formationFollows == 1) {
        formationHeadingUnlock(order);
        if (order->formationMirrorPending == 1) {
            for (int32_t i = 1; i < group->numShips; i++) {
                group->ship[i]->formationOffset.y = -group->ship[i]->formationOffset.y;
            }
            order->formationMirrorPending = 0;
            order->formationMirrored = order->formationMirrored != 0 ? 0 : 1;
        }
        order->formationFollows = 0;
    }
    bool manoeuvring = false;
    const bool sphere = order->formationType == SPHERE_FORMATION;
    for (int32_t i = 1; i < group->numShips; i++) {
        Ship* member = group->ship[i];
        member->attackEvents = 0;
        if (member->flightmanCopying != 0) {
            // A member may finish after the leader. It keeps flying its own copy until the call
            // reports the end.
            if (flightmanExecute(member) != 0) {
                member->flightmanCopying = 0;
            } else {
                manoeuvring = true;
            }
        } else if ((member->flags2 & SHIP2_Kamikaze) != 0) {
            fireInPlace(member);
        } else if (ops(member).attackInPlace != nullptr && member->target != nullptr) {
            // In a sphere a member fires whatever the direction; otherwise only when its target
            // lies further along the leader's heading than the member itself.
            if (sphere || alongHeading(leader, member->position, member->target->position) < 0.0f) {
                member->turnHoldFlags |= ATTACK_TURN_HOLD_FIRING;
                ops(member).attackInPlace(member, member->target, 1);
            } else {
                member->turnHoldFlags &= static_cast<uint8_t>(~ATTACK_TURN_HOLD_FIRING);
            }
        }
    }
    if (inFormation != 0) {
        formationFlightUpdate(order, 0, manoeuvring ? 1 : 0);
    }
    // The hold applies only to the formation flight just above, so it is lifted again in the same
    // step.
    for (int32_t i = 0; i < group->numShips; i++) {
        group->ship[i]->turnHoldFlags &= static_cast<uint8_t>(~ATTACK_TURN_HOLD_FIRING);
    }
}

// Defenders and the other ships: the leader attacks at the group's reach,
// the members fire in place at their own targets.
static void holdingGroupStep(GroupOrder* order, int32_t kind, int32_t inFormation, bool moveToo)
{
    SelectionList* group = order->ships;
    Ship* leader = group->ship[0];
    if (leader->target == nullptr) {
        loopStop(leader);
        targetTake(leader, cmdTargetNearestFind(leader, order->targets));
    }
    if (retargetDue(leader)) {
        cmdGunTargetsAssign(leader, order->targets);
    }
    UnivObject* target = leader->target;
    if (target != nullptr) {
        // The range is the distance of the group's farthest ship from the target, not the leader's
        // bullet range, so the approach takes the ships at the back into account.
        const float range = tacticsFarthestDistance(group, &target->position);
        if (inFormation == 0 || moveToo) {
            fireInPlace(leader);
        } else {
            fire(leader, target, false, range);
        }
    }
    for (int32_t i = 1; i < group->numShips; i++) {
        Ship* member = group->ship[i];
        // Members without a target are passed over inside fire, so no check is needed here.
        fireInPlace(member);
        member->attackEvents = 0;
        if (kind == ATTACK_GROUP_OTHERS) {
            member->passiveCheck = 0;
        }
    }
    if (inFormation != 0) {
        formationFlightUpdate(order, 0, 1);
    }
}

// Corvettes: a minelayer does not lead while another corvette can; members
// fire in place, minelayers leave their slots to lay their mines.
static void corvetteGroupStep(GroupOrder* order, int32_t inFormation, bool moveToo)
{
    SelectionList* group = order->ships;
    // The group is a list made for this step, so the swaps do not touch the order's own ship list.
    // The loop goes on after a swap: minelayer M with A and B starts as M, A, B and ends as B, M,
    // A.
    if (group->ship[0]->shipType == MinelayerCorvette) {
        for (int32_t i = 1; i < group->numShips; i++) {
            if (group->ship[i]->shipType != MinelayerCorvette) {
                Ship* first = group->ship[0];
                group->ship[0] = group->ship[i];
                group->ship[i] = first;
            }
        }
    }
    Ship* leader = group->ship[0];
    if (inFormation == 0 || moveToo) {
        fireInPlace(leader);
    } else {
        fire(leader, leader->target, false, bulletRange(leader));
    }
    for (int32_t i = 1; i < group->numShips; i++) {
        Ship* member = group->ship[i];
        if ((member->flags2 & SHIP2_Kamikaze) != 0 || ops(member).attackInPlace != nullptr) {
            fireInPlace(member);
        } else if (member->shipType == MinelayerCorvette) {
            // Marks the minelayer as steering itself, since its attack run takes it out of its
            // slot. The flag stays set until the attack state is cleared.
            member->flags2 |= SHIP2_OwnAttackSteers;
            fire(member, member->target, false, bulletRange(member));
        }
        member->attackEvents = 0;
    }
    if (inFormation != 0) {
        // Attack phases 3 and 4 of the leader change how the formation is flown, so this must be
        // read after the leader has fired.
        formationFlightUpdate(order, 0, leader->attackPhase == 3 || leader->attackPhase == 4 ? 0 : 1);
    }
}

int32_t cmdFormationAttackStep(GroupOrder* order, int32_t groupKind, int32_t inFormation, SelectionList*)
{
    if (order->ships->numShips == 0) {
        return 0;
    }
    // When the order is also moving, its leader is steered first and the group then fires from
    // where it is.
    const bool moveToo = (order->flags & ORDERFLAG_MOVEATTACK) != 0;
    if (moveToo) {
        cmdMoveStepLeader(order, 1);
    }
    switch (groupKind) {
    case ATTACK_GROUP_FIGHTERS: fighterGroupStep(order, inFormation, moveToo); break;
    case ATTACK_GROUP_CORVETTES: corvetteGroupStep(order, inFormation, moveToo); break;
    default: holdingGroupStep(order, groupKind, inFormation, moveToo); break;
    }
    return 0;
}

int32_t cmdPassiveAttackStep(GroupOrder* order)
{
    CALL_TRACE();
    SelectionList* ships = order->ships;
    SelectionList* targets = order->targets;
    // Fire stops when there are no targets, when their centre leaves every ship's zone, or during
    // a hyperspace state in single player. The firing sounds are stopped on the way out.
    if (targets == nullptr || targets->numShips == 0 || cmdTargetsInRetaliateZone(ships, targets) == 0 ||
        (singlePlayerGame != 0 && spHyperspaceState != 0)) {
        for (int32_t i = 0; i < ships->numShips; i++) {
            loopStop(ships->ship[i]);
        }
        return 1;
    }
    // A ship that is moving or docking must keep its heading, so it fires without being allowed to
    // turn.
    const int32_t mayTurn = order->type != ORDER_MOVE && order->type != ORDER_DOCK ? 1 : 0;
    for (int32_t i = 0; i < ships->numShips; i++) {
        Ship* ship = ships->ship[i];
        // The target list is known to hold something here, so the ship has a target from this
        // point on and the code below may use it unchecked.
        if (ship->target == nullptr) {
            loopStop(ship);
            targetTake(ship, cmdTargetNearestFind(ship, targets));
        }
        if (retargetDue(ship)) {
            cmdGunTargetsAssign(ship, targets);
        }
        if (ship->tactics != Evasive) {
            if (ops(ship).attackInPlace != nullptr) {
                ops(ship).attackInPlace(ship, ship->target, mayTurn);
            }
            // Evasive ships do not fire here; they only turn to face their target, and only when
            // the order lets them.
            ship->attackEvents = 0;
        } else if (mayTurn != 0) {
            Vector3 to = {ship->target->position.x - ship->position.x, ship->target->position.y - ship->position.y,
                          ship->target->position.z - ship->position.z};
            // A target at exactly the same position gives a zero vector, which has no direction to
            // turn to.
            if (vecDot(&to, &to) > 0.0f) {
                vecUnitize(&to);
                aitrackTurnToHeading(ship, &to, 0.999f, 0.999f, 0.0f, 0);
            }
        }
    }
    return 0;
}
