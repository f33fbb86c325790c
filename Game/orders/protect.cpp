// Guarding: station keeping, the guard-loop mark and retaliation.
#include "orders/protect.h"

#include <algorithm>
#include <cmath>

#include "core/calllog.h"
#include "core/mem.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "shiptypes/dddfrigate.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Half size of the cube around a charge in which a guard that is its dock host stops.
constexpr float PROTECT_DOCK_HOST_CUBE = 3000.0f;
// Levels of guard orders the loop test follows (depths 0 to 10).
constexpr int32_t PROTECT_CHAIN_DEPTH = 10;
// Navigation of a guard: keeping its heading free while it may retaliate.
constexpr uint32_t PROTECT_NAV_TURNING = NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE;
// Differs from the turning set only by NAV_TRACK_HEADING; station() takes this one whenever rot is
// 0.
constexpr uint32_t PROTECT_NAV = NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE | NAV_TRACK_HEADING;

// The reach round a point is therefore a cube: offsets of 3, -7 and 2 give 7.
static float boxDistance(const Vector3& a, const Vector3& b)
{
    return mathAbsMax3(a.x - b.x, a.y - b.y, a.z - b.z);
}

static bool still(const Vector3& velocity)
{
    return mathAbsMax3(velocity.x, velocity.y, velocity.z) < PROTECT_STILL_VELOCITY;
}

// The guard's own term of its station distance.
static float closeTerm(const Ship* guard)
{
    // The two generator types keep the capital distance even when their statics do not mark them
    // as capital ships.
    const bool capital = univShipStaticsOf(guard)->isCapitalShip != 0 || guard->shipType == CloakGenerator ||
                         guard->shipType == GravWellGenerator;
    return capital ? PROTECT_GET_THIS_CLOSE_CAP : PROTECT_GET_THIS_CLOSE_STRIKE;
}

// rot picks the kind of halt just as it picks the navigation flags in station(), so a guard that
// may turn is treated alike in flight and at rest.
static void halt(Ship* guard, int32_t rot)
{
    if (rot != 0) {
        aitrackHaltMotionAndZero(guard);
    } else {
        aitrackHaltAll(guard);
    }
}

// Flies to the station when d >= limit, else only matches the charge's
// velocity unless the guard is marked or the charge still; halts on arrival.
static void station(Ship* guard, const Vector3& point, const Vector3& velocity, float d, float limit, int32_t rot)
{
    const uint32_t flags = rot != 0 ? PROTECT_NAV_TURNING : PROTECT_NAV;
    if (d >= limit) {
        if ((aishipNavigateToPoint(guard, &point, flags, 0.0f, &velocity) & AISHIP_ARRIVED) != 0) {
            halt(guard, rot);
        }
        return;
    }
    // Guards in a loop take their velocity from one another, so a marked guard stops here instead
    // of matching a speed that may come from itself.
    if ((guard->flags3 & SHIP3_GuardLoop) != 0 || still(velocity)) {
        halt(guard, rot);
        return;
    }
    // No point is passed: the guard is near enough and is steered by the charge's velocity alone.
    if ((aishipNavigateToPoint(guard, nullptr, flags, 0.0f, &velocity) & AISHIP_ARRIVED) != 0) {
        halt(guard, rot);
    }
}

void cmdProtectFollowShip(Ship* guard, Ship* charge, int32_t rotMask)
{
    CALL_TRACE();
    const float rG = guard->statics->collision.collspheresize;
    // The guard's radius counts as the least radius of the charge. With a guard of 50, a charge of
    // 200 gives 50 + term + 200, while a charge of 20 gives 50 + term + 50.
    const float limit = rG + closeTerm(guard) + std::max(rG, charge->statics->collision.collspheresize);
    Vector3 point = charge->position;
    // This type waits behind the charge, along the third column of its rotation. The distance is
    // measured after the shift, so the limit applies round the shifted point.
    if (guard->shipType == ResourceController) {
        const float behind = limit * RESCONTROLLER_FOLLOW_BEHIND;
        point = {point.x - charge->rotation.m13 * behind, point.y - charge->rotation.m23 * behind,
                 point.z - charge->rotation.m33 * behind};
    }
    const float d = boxDistance(guard->position, point);
    // A bitwise test: with rotMask 1 only the lowest bit of rotateToRetaliate counts.
    const int32_t rot = rotMask & univShipStaticsOf(guard)->rotateToRetaliate;
    // Stands before the dock-host return, so the call is made on steps that end in a halt as well.
    if (guard->shipType == DDDFrigate) {
        dddFrigateDronesLaunchIfIn(guard);
    }
    // A charge using this guard as its dock host would otherwise be chased by it. Outside the cube
    // the guard still flies to its station.
    if (charge->dockHost == guard && aitrackWithinCubeOfPoint(guard, &charge->position, PROTECT_DOCK_HOST_CUBE) != 0) {
        halt(guard, rot);
        return;
    }
    station(guard, point, charge->velocity, d, limit, rot);
}

void cmdProtectFollowGroup(Ship* guard, SelectionList* charges, int32_t rotMask)
{
    CALL_TRACE();
    const int32_t n = charges->numShips;
    // The first charge seeds both corners, and the mean below divides by the count, so an empty
    // list is not allowed here.
    Vector3 low = charges->ship[0]->position;
    Vector3 high = low;
    Vector3 velocity = {0.0f, 0.0f, 0.0f};
    bool hostOfOne = false;
    for (int32_t i = 0; i < n; i++) {
        const Ship* charge = charges->ship[i];
        low = {std::min(low.x, charge->position.x), std::min(low.y, charge->position.y),
               std::min(low.z, charge->position.z)};
        high = {std::max(high.x, charge->position.x), std::max(high.y, charge->position.y),
                std::max(high.z, charge->position.z)};
        velocity = {velocity.x + charge->velocity.x, velocity.y + charge->velocity.y, velocity.z + charge->velocity.z};
        hostOfOne = hostOfOne || charge->dockHost == guard;
    }
    const float inverse = 1.0f / static_cast<float>(n);
    // A mean, so opposite movements cancel: charges at 100 and -100 along one axis count as still,
    // and a guard on station halts.
    velocity = {velocity.x * inverse, velocity.y * inverse, velocity.z * inverse};
    // The centre of the box, not the mean position: ten charges at x 0 and one at x 100 give 50.
    const Vector3 middle = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    // Unlike the single-charge step, the charges' own radii add nothing to the limit.
    const float limit = guard->statics->collision.collspheresize + closeTerm(guard);
    const float d = boxDistance(guard->position, middle);
    const int32_t rot = rotMask & univShipStaticsOf(guard)->rotateToRetaliate;
    if (guard->shipType == DDDFrigate) {
        dddFrigateDronesLaunchIfIn(guard);
    }
    // One docking charge is enough, and there is no cube test: the guard halts at whatever
    // distance it is.
    if (univShipStaticsOf(guard)->canReceiveSomething != 0 && hostOfOne) {
        halt(guard, rot);
        return;
    }
    station(guard, middle, velocity, d, limit, rot);
}

// Goes level by level: found collects the charges of the given ships, which become the ships of
// the next level. If A guards B and B guards A, depth 0 finds B, depth 1 finds A, and the result
// is 1.
int32_t cmdProtectChainTest(const GroupOrder* order, const SelectionList* ships, SelectionBuffer* found, int32_t depth)
{
    // Ends chains that circle without touching the order. If A guards B while B and C guard each
    // other, the levels alternate between B and C until depth 11 returns 0.
    if (depth > PROTECT_CHAIN_DEPTH) {
        return 0;
    }
    for (int32_t i = 0; i < ships->numShips; i++) {
        const GroupOrder* guarding = ships->ship[i]->order;
        if (guarding == nullptr || (guarding->flags & ORDERFLAG_PROTECT) == 0 || guarding->protectList == nullptr) {
            continue;
        }
        for (int32_t j = 0; j < guarding->protectList->numShips; j++) {
            selBufferAppendUnique(found, guarding->protectList->ship[j]);
        }
    }
    if (found->list == nullptr || found->list->numShips == 0) {
        return 0;
    }
    if (selListsOverlap(found->list, order->ships) != 0) {
        return 1;
    }
    // Each level needs a buffer of its own, because the recursion reads found->list while it fills
    // the next one.
    SelectionBuffer next;
    selBufferInit(&next);
    const int32_t result = cmdProtectChainTest(order, found->list, &next, depth + 1);
    selBufferFree(&next);
    return result;
}

// Only this order's ships are rewritten; guards of other orders in the same loop keep their marks
// until their own order is passed in.
void cmdProtectLoopMark(GroupOrder* order)
{
    SelectionBuffer found;
    selBufferInit(&found);
    const bool loop = cmdProtectChainTest(order, order->ships, &found, 0) != 0;
    selBufferFree(&found);
    for (int32_t i = 0; i < order->ships->numShips; i++) {
        Ship* ship = order->ships->ship[i];
        ship->flags3 = loop ? ship->flags3 | SHIP3_GuardLoop : ship->flags3 & ~SHIP3_GuardLoop;
    }
}

// The first charge an enemy of the guards hit this tick, or null.
static Ship* chargeHitByEnemy(const GroupOrder* order)
{
    // The first guard speaks for the whole order in the alliance test, so the order must hold a
    // ship; cmdProtectRetaliate checks that beforehand.
    const Ship* first = order->ships->ship[0];
    const SelectionList* charges = order->protectList;
    for (int32_t i = 0; i < charges->numShips; i++) {
        Ship* charge = charges->ship[i];
        const Ship* attacker = charge->attackerThisTick;
        if (attacker != nullptr && allianceShipIsFriendly(first, attacker->owner) == 0) {
            return charge;
        }
    }
    return nullptr;
}

// The guards that can attack turn on the formation of the charge's attacker;
// when only some can, they leave for a guard order of their own.
static void retaliate(LinkedList* orders, GroupOrder* order, const Ship* charge)
{
    // The exception covers the first charge only: a hit on the second one still sends the guards
    // out.
    if ((order->flags & ORDERFLAG_FORMATION) != 0 && order->formationType == SPHERE_FORMATION &&
        charge == order->protectList->ship[0]) {
        return; // the sphere keeps surrounding its charge
    }
    // The scratch list holds the order's ships, however many.
    SelectionList* guards = selListAlloc(order->ships->numShips);
    if (selListFilterCanAttack(guards, order->ships) == 0) {
        memRelease(guards);
        return;
    }
    SelectionList* targets = cmdShipFormationShipsCopy(orders, charge->attackerThisTick);
    selListDropFieldShips(guards);
    if (guards->numShips > 0) {
        // The charges are copied because cmdProtectShips regroups orders while order->protectList
        // belongs to the order the guards may be leaving. The copy is released here.
        SelectionList* charges = selListDuplicate(order->protectList, "protectCharges", 0);
        // The guard order comes first and the attack is then set on it, so the guards keep their
        // charges while they fight.
        if (GroupOrder* attacking = cmdProtectShips(orders, guards, charges)) {
            cmdAttackOrderChange(attacking, targets);
        }
        memRelease(charges);
    }
    memRelease(targets);
    memRelease(guards);
}

void cmdProtectRetaliate(LinkedList* orders)
{
    CALL_TRACE();
    // Remembered before the walk: orders appended by retaliate() lie behind this node and are not
    // reached.
    const ListNode* tail = orders->tail;
    if (tail == nullptr) {
        return;
    }
    cmdOrderWalkBegin();
    for (ListNode* node = orders->head; node != nullptr; node = node->next) {
        auto* order = static_cast<GroupOrder*>(node->object);
        // The ship count is tested here because chargeHitByEnemy reads the first guard without a
        // check.
        if (order->deletePending == 0 && (order->flags & ORDERFLAG_PROTECT) != 0 && (order->protectState & 1) == 0 &&
            order->protectList != nullptr && order->ships->numShips > 0) {
            if (const Ship* charge = chargeHitByEnemy(order)) {
                if (order->type == ORDER_NONE || order->type == ORDER_MOVE || order->type == ORDER_ATTACK) {
                    retaliate(orders, order, charge);
                }
            }
        }
        // Tested after the work, so the old tail is itself handled. Leaving by break still reaches
        // the cmdOrderWalkEnd that pairs with the begin above.
        if (node == tail) {
            break;
        }
    }
    cmdOrderWalkEnd();
}
