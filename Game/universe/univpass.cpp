// Per-tick object passes and the ship housekeeping around physics.
#include "universe/univpass.h"

#include <cstddef>
#include <cstring>

#include "audio/soundevent.h"
#include "core/calllog.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/dmg.h"
#include "effects/etg.h"
#include "ingame/sm.h"
#include "net/alliance.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/dockresearch.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "render/mad.h"
#include "render/shipanim.h"
#include "render/trail.h"
#include "script/nis.h"
#include "script/sp.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/proximitysensor.h"
#include "shiptypes/shiptypeops.h"
#include "universe/aiship.h"
#include "universe/aishipmissile.h"
#include "universe/aitrack.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/level.h"
#include "universe/otherstatics.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdeath.h"
#include "universe/univdraw.h"

// Bullet kinds beyond the gun's own: a bullet of a burst attack.
static constexpr int32_t PASS_BULLET_BURST = 4;
// Object flag of a ship that is cloaking.
static constexpr uint32_t PASS_CLOAKING = 0x400;
// Second flag words: the ship takes no notice of enemies; is not noticed;
// repairs at the combat rate.
static constexpr uint32_t PASS_SHIP2_NO_NOTICE = 0x80000;
static constexpr uint32_t PASS_SHIP2_UNNOTICED = 0x2000000;
static constexpr uint32_t PASS_SHIP2_COMBAT_REPAIR = 0x4000000;
// Health of resources that a cinematic keeps out of the game.
static constexpr float PASS_CINEMATIC_HEALTH = 1e21f;
// Tactics that make a collector stand its ground when hit.
static constexpr int32_t PASS_TACTICS_AGGRESSIVE = 2;
// Dock flags of a collector fleeing to a host: fuel, repair, delivery.
static constexpr uint32_t PASS_COLLECTOR_DOCK = DOCK_FOR_FUEL | DOCK_FOR_REPAIR | DOCK_TO_DELIVER;
// Player index of a blast without a known player.
static constexpr int32_t PASS_NO_PLAYER = 99;

// A list of ships on the game heap that lives only during one ship pass,
// opened with room for every ship of the universe.
struct ShipBuffer {
    Ship** ships;
    size_t count;
    size_t capacity;
};

// The frame-update ships and the attached riders of the running pass.
static ShipBuffer passFrameUpdate;
static ShipBuffer passAttached;

static void passBufferOpen(ShipBuffer* buffer)
{
    const size_t slots = universe.ships.count > 0 ? universe.ships.count : 1;
    buffer->ships = static_cast<Ship**>(memAlloc(slots * sizeof(Ship*), MEM_POOLED));
    buffer->count = 0;
    buffer->capacity = slots;
}

static void passBufferClose(ShipBuffer* buffer)
{
    memRelease(buffer->ships);
    buffer->ships = nullptr;
    buffer->count = 0;
    buffer->capacity = 0;
}

static void passBufferAdd(ShipBuffer* buffer, Ship* ship)
{
    if (buffer->ships == nullptr) {
        return;
    }
    if (buffer->count == buffer->capacity) {
        buffer->capacity *= 2;
        buffer->ships = static_cast<Ship**>(memResize(buffer->ships, buffer->capacity * sizeof(Ship*), MEM_POOLED));
    }
    buffer->ships[buffer->count++] = ship;
}

// Nulls the ship's entries of the buffer; a buffer that is not open holds none.
static void passBufferForget(ShipBuffer* buffer, const Ship* ship)
{
    for (size_t index = 0; index < buffer->count; ++index) {
        if (buffer->ships[index] == ship) {
            buffer->ships[index] = nullptr;
        }
    }
}

void univPassShipForget(Ship* ship)
{
    passBufferForget(&passFrameUpdate, ship);
    passBufferForget(&passAttached, ship);
}

static Ship* passShipOf(ListNode* node)
{
    return static_cast<Ship*>(node->object);
}

void univPassMinorAsteroids()
{
    if (!singlePlayerGame || !Asteroid0sCanMove) {
        return;
    }
    for (ListNode* node = universe.minorObjects.head; node != nullptr;) {
        auto* object = static_cast<UnivObject*>(node->object);
        node = node->next;
        if (object->objtype == OBJ_AsteroidType && static_cast<ResourceObject*>(object)->resourceType == 0) {
            physIntegrateResource(static_cast<ResourceObject*>(object), universe.step);
        }
    }
}

// An effect leaves the effects list, its world-render slot, the draw list and
// the all-objects list, and is freed.
static void passEffectFree(Effect* effect)
{
    etgEffectFreeParts(effect);
    univUnlinkEffectObject(effect);
}

// The bullet's effect outlives it when its definition ends by itself: it is
// set free of the bullet and stops following it; otherwise it is freed.
// True when the effect was freed.
static bool passBulletEffectEnd(Bullet* bullet)
{
    Effect* effect = bullet->bulletEffect;
    if (effect == nullptr) {
        return false;
    }
    bullet->bulletEffect = nullptr;
    const auto* definition = reinterpret_cast<const EtgEffectDef*>(effect->statics);
    if (definition != nullptr && (definition->flags & ETG_DEF_DELETES_ITSELF) != 0) {
        effect->owner = nullptr;
        effect->flags &= ~uint32_t(EFFECT_FollowPosition | EFFECT_FollowOrientation | EFFECT_FollowVelocity);
        return false;
    }
    passEffectFree(effect);
    return true;
}

// The explosion of a burst bullet, the entry of its level of detail, unless
// the definition started too often lately.
static void passBurstExplosion(Bullet* bullet)
{
    const EtgEventList* list = etgSpecialPurposeEffects[EGT_BURST_EXPLOSION_EFFECT];
    if (list == nullptr || bullet->lod >= list->count) {
        return;
    }
    EtgEffectDef* definition = list->effects[bullet->lod];
    if (definition == nullptr || etgRateLimitHit(definition)) {
        return;
    }
    const Vector3 still = {0.0f, 0.0f, 0.0f};
    etgStartEffect(definition, nullptr, &bullet->position, &still, &bullet->rotation, 0.0f, 0, 0, nullptr);
}

// The end of a bullet's life: its beam sound, its effect, a burst bullet's
// explosion and blast, the defense fighters that track it; then it leaves its
// blob and lists and is freed.
static void passBulletEnd(Bullet* bullet)
{
    if (bullet->bulletType == BULLET_Beam && bullet->owner != nullptr && bullet->gun != nullptr) {
        soundEventShipLoopStop(bullet->owner);
    }
    const bool effectFreed = passBulletEffectEnd(bullet);
    if (bullet->bulletType == PASS_BULLET_BURST) {
        if (effectFreed) {
            passBurstExplosion(bullet);
        }
        const int32_t player = bullet->player != nullptr ? int32_t(bullet->player->index) : PASS_NO_PLAYER;
        univBurstBlast(&bullet->position, burstRadius, bullet->damage, player);
    }
    univBulletRemove(bullet);
}

void univPassBullets()
{
    for (ListNode* node = universe.bullets.head; node != nullptr;) {
        auto* bullet = static_cast<Bullet*>(node->object);
        node = node->next;
        if ((bullet->flags & SOF_DontApplyPhysics) == 0 && physMoveBullet(bullet, universe.step)) {
            passBulletEnd(bullet);
        }
    }
}

void univPassMissiles()
{
    for (ListNode* node = universe.missiles.head; node != nullptr;) {
        auto* missile = static_cast<Missile*>(node->object);
        node = node->next;
        if ((missile->flags & SOF_DontApplyPhysics) != 0) {
            continue;
        }
        const int32_t mustDie =
            missile->missileType == MISSILE_Mine ? aishipMineFly(missile) : aishipMissileFly(missile);
        physIntegrateMissile(missile, universe.step);
        if (mustDie && (missile->flags & SOF_Dead) == 0) {
            univQueueMissileDeath(missile, -1);
        }
    }
}

void univPassEffects()
{
    for (ListNode* node = universe.effects.head; node != nullptr;) {
        auto* effect = static_cast<Effect*>(node->object);
        node = node->next;
        if ((effect->flags & EFFECT_NoTickStep) == 0 && etgStepEffect(effect, universe.step)) {
            passEffectFree(effect);
        }
    }
}

// Places one resource of the layout in the regrowth column by its kind.
static int32_t passRegrowPlace(LevelResourceLayout* layout)
{
    CALL_TRACE();
    constexpr int32_t regrowthColumn = 1;
    switch (layout->kind) {
    case LEVEL_LAYOUT_SPHERE:
        return levelSpherePlace(layout, regrowthColumn);
    case LEVEL_LAYOUT_CYLINDER:
        return levelCylinderPlace(layout, regrowthColumn);
    default:
        return levelRectanglePlace(layout, regrowthColumn);
    }
}

void univRegrowResources()
{
    constexpr int32_t tries = 3;
    constexpr int32_t rates = 8;
    constexpr float perDraw = 1.0f / 4294967296.0f;
    for (ListNode* node = universe.regrowthVolumes.head; node != nullptr; node = node->next) {
        auto* layout = static_cast<LevelResourceLayout*>(node->object);
        if (layout->currentCount >= layout->totalCount) {
            continue;
        }
        const int32_t rate = layout->attributeValue >= 0 && layout->attributeValue < rates ? layout->attributeValue : 0;
        const float chance =
            (1.0f - float(layout->currentCount) / float(layout->totalCount)) * REGROW_RATE_MODIFIER[rate];
        const float draw = float(rngNext(RNG_UNIVERSE_STREAM)) * perDraw;
        if (!(draw < chance)) {
            continue;
        }
        for (int32_t attempt = 0; attempt < tries; ++attempt) {
            if (passRegrowPlace(layout)) {
                ++layout->currentCount;
                break;
            }
        }
    }
}

void univPassDerelicts()
{
    for (ListNode* node = universe.derelicts.head; node != nullptr;) {
        auto* derelict = static_cast<Derelict*>(node->object);
        node = node->next;
        if ((derelict->flags & (SOF_DontApplyPhysics | SOF_Hide)) == 0) {
            physIntegrateDerelict(derelict, universe.step);
        }
    }
}

void univPassResources()
{
    for (ListNode* node = universe.resources.head; node != nullptr;) {
        auto* resource = static_cast<ResourceObject*>(node->object);
        node = node->next;
        if ((resource->flags & (SOF_DontApplyPhysics | SOF_Hide)) == 0) {
            physIntegrateResource(resource, universe.step);
        }
        if (resource->harvestHold > 0) {
            --resource->harvestHold;
        }
    }
}

// Object flags under which a ship never stabilises itself.
static constexpr uint32_t PASS_NO_STABILISE = SOF_Hide | SOF_Hidden | SOF_Disabled | SOF_Salvaged | SOF_Hyperspace;

// Automatic stabilising: a ship left in motion by nothing that steers it
// brakes all motion once AUTOSTABILIZE_FRAME_KICK_IN ticks have passed.
static void passStabilise(Ship* ship)
{
    if (!ship->stabiliseAllowed || (ship->flags & PASS_NO_STABILISE) != 0 || (ship->special & 0x8) != 0 ||
        ship->shipType == Drone) {
        return;
    }
    const bool miningBase = ship->shipType == MiningBase;
    const bool still = aitrackVelocityIsStill(ship) != 0 &&
                       (miningBase ? aitrackRotationIsStill(ship) != 0 : aitrackIsLevel(ship) != 0);
    if (still) {
        aitrackClearVelAndSpin(ship);
        ship->stabiliseState = 0;
        return;
    }
    switch (ship->stabiliseState) {
    case 0:
        ship->stabiliseCountdown = AUTOSTABILIZE_FRAME_KICK_IN;
        ship->stabiliseState = 1;
        break;
    case 1:
        if (ship->stabiliseCountdown > 0) {
            --ship->stabiliseCountdown;
        }
        if (ship->stabiliseCountdown == 0) {
            ship->stabiliseState = 2;
        }
        break;
    default:
        if (miningBase) {
            aitrackHaltAllNoLevel(ship);
        } else {
            aitrackHaltAll(ship);
        }
        break;
    }
}

// A spent gravity well generator is flagged like a ship being salvaged (no
// one targets it) and still blows up at its death time.
static bool passGravWellSpent(const Ship* ship)
{
    const GravWellGeneratorData* data = gravWellGeneratorData(ship);
    return data != nullptr && data->spent != 0;
}

// A step paced by rate runs for the ship when the frame's and its ID's masked
// bits agree.
static bool passPaced(const Ship* ship, int32_t rate)
{
    return (universe.frame & uint32_t(rate)) == (uint32_t(ship->shipId) & uint32_t(rate));
}

// Moves the ship (with its formation) back towards the centre of the world.
static void passFlyIntoWorld(Ship* ship)
{
    SelectionList* ships = cmdShipFormationShipsCopy(&universe.orders, ship);
    const Vector3 to = {ship->position.x * FLY_INTO_WORLD_PERCENT_DIST, ship->position.y * FLY_INTO_WORLD_PERCENT_DIST,
                        ship->position.z * FLY_INTO_WORLD_PERCENT_DIST};
    cmdMoveShips(&universe.orders, ships, ship->position, to);
    memRelease(ships);
}

// A ship outside the world: an attack goes on at a target inside the world
// when there is one, a hyperspace jump goes on; anything else flies back in.
static void passOutOfWorld(Ship* ship)
{
    const GroupOrder* order = ship->order;
    const uint16_t type = order != nullptr ? order->type : uint16_t(ORDER_NONE);
    if (type == ORDER_HYPERSPACE) {
        return;
    }
    if (type == ORDER_ATTACK) {
        if (ship->target != nullptr && !univOutsideWorld(ship->target)) {
            return;
        }
        const SelectionList* targets = order->targets;
        for (int32_t index = 0; targets != nullptr && index < targets->numShips; ++index) {
            Ship* target = targets->ship[index];
            if (target->objtype == OBJ_ShipType && !univOutsideWorld(target)) {
                ship->target = target;
                return;
            }
        }
    }
    passFlyIntoWorld(ship);
}

// Enemies that the ship noticed near it become passive targets of its order
// when the order may take them.
static void passRespondNoticed(Ship* ship, GroupOrder* order, float zone)
{
    SelectionList* enemies = univNearbyEnemies(ship, zone);
    if (enemies == nullptr) {
        return;
    }
    if (order != nullptr) {
        if (cmdPassiveAttackAllowed(order, enemies)) {
            tacticsRespondGroup(ship, order, enemies, 0, 1);
        }
    } else {
        SelectionList* self = selListOfOne(ship);
        tacticsRespondShip(ship, &universe.orders, self, enemies, 0);
        memRelease(self);
    }
    memRelease(enemies);
}

// The attacker that hit the ship, with its formation, goes to the tactics
// response of the ship's order or of the ship alone.
static void passRespondHit(Ship* ship, Ship* attacker)
{
    GroupOrder* order = ship->order;
    const bool group = order != nullptr && selListAnyCanAttackInPlace(order->ships);
    const bool alone = order == nullptr && selShipCanAttackInPlace(ship);
    if (!group && !alone) {
        return;
    }
    SelectionList* attackers = cmdShipFormationShipsCopy(&universe.orders, attacker);
    if (group) {
        tacticsRespondGroup(ship, order, attackers, 0, 0);
    } else {
        SelectionList* self = selListOfOne(ship);
        tacticsRespondShip(ship, &universe.orders, self, attackers, 0);
        memRelease(self);
    }
    memRelease(attackers);
}

// The retaliation scan: a ship that something steered this tick only looks
// out (capital ships on the move); any other ship answers a hit or looks out
// for enemies it notices.  A collector that was hit flees to a host.
static void passRetaliate(Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    const float zone = statics->passiveRetaliateZone;
    const bool hidden = (ship->flags & (SOF_Cloaked | PASS_CLOAKING)) != 0;
    GroupOrder* order = ship->order;
    if (ship->passiveCheck == 0) {
        if (statics->isCapitalShip && zone > 0.0f && passPaced(ship, CHECK_PASSIVE_ATTACK_WHILEMOVING_RATE) &&
            order != nullptr && (order->type == ORDER_MOVE || order->type == ORDER_DOCK) && !hidden &&
            selListAnyCanAttackInPlace(order->ships)) {
            passRespondNoticed(ship, order, zone);
        }
    } else if (ship->shipType != ResourceCollector) {
        Ship* attacker = ship->attackerThisTick;
        if (attacker == nullptr || allianceShipIsFriendly(attacker, ship->owner)) {
            if (passPaced(ship, CHECK_PASSIVE_ATTACK_RATE) && zone > 0.0f && !hidden &&
                (order != nullptr ? selListAnyCanAttackInPlace(order->ships) != 0
                                  : selShipCanAttackInPlace(ship) != 0)) {
                passRespondNoticed(ship, order, zone);
            }
        } else {
            passRespondHit(ship, attacker);
        }
    }
    if (ship->shipType == ResourceCollector && ship->attackerThisTick != nullptr &&
        ship->tactics != PASS_TACTICS_AGGRESSIVE) {
        SelectionList* self = selListOfOne(ship);
        dockShips(&universe.orders, self, PASS_COLLECTOR_DOCK, nullptr);
        memRelease(self);
    }
}

void univShipBeforePhysics(Ship* ship)
{
    if (ship->deathTime != 0.0f && (ship->flags & SOF_Dead) == 0 && universe.time >= ship->deathTime &&
        ((ship->flags & SOF_Salvaged) == 0 || passGravWellSpent(ship))) {
        ship->health = 0.0f;
        univQueueShipDeath(ship, -1);
    }
    if ((ship->flags & SOF_Dead) != 0) {
        return;
    }
    if ((ship->flags2 & SHIP2_MovingAside) != 0) {
        aishipMoveAsideStep(ship);
    }
    passStabilise(ship);
    if (nisIsPlaying || (ship->flags & SOF_Salvaged) != 0) {
        return;
    }
    tacticsShipUpdate(ship);
    if (passPaced(ship, CHECK_SHIP_OUTOFWORLD_RATE) && !(singlePlayerGame && ship->owner == &universe.players[1]) &&
        univOutsideWorld(ship)) {
        passOutOfWorld(ship);
    }
    passRetaliate(ship);
}

// Self-repair: the peace-time or combat interval and amount of the statics.
static void passSelfRepair(Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if ((ship->flags & SOF_Salvaged) != 0 || statics->repairDamage == 0.0f) {
        return;
    }
    if (ship->health >= statics->maxhealth) {
        ship->lastRepairTime = universe.time;
        return;
    }
    const bool combat =
        ship->recentAttackerTicks != 0 || ship->firing != 0 || (ship->flags2 & PASS_SHIP2_COMBAT_REPAIR) != 0;
    const float interval = combat ? statics->repairCombatTime : statics->repairTime;
    const float amount = combat ? statics->repairCombatDamage : statics->repairDamage;
    if (universe.time - ship->lastRepairTime >= interval) {
        ship->lastRepairTime = universe.time;
        ship->health += amount;
        if (ship->health > statics->maxhealth) {
            ship->health = statics->maxhealth;
        }
    }
}

// Damage effects follow the health; the engine trails follow the engines.
static void passShipLooks(Ship* ship)
{
    dmgUpdateForHealth(ship);
    // Unrolled, as the prefetch's walks over the trails below: four slots,
    // most of them empty, cost a loop's count and test each otherwise.
#pragma GCC unroll 4
    for (void* trail : ship->engineTrails) {
        if (trail != nullptr) {
            trailShipUpdate(static_cast<EngineTrail*>(trail));
        }
    }
}

// Once per proximity-sensor period: a cloaked ship that some player saw in
// the last period but not in this one leaves the enemies' target lists and
// camera focus; then the period's sightings move on.
static void passCloakVisibility(Ship* ship)
{
    if ((universe.frame & uint32_t(TW_ProximitySensorSearchRate)) != uint32_t(TW_ProximitySensorSearchFrame)) {
        return;
    }
    if ((ship->flags & SOF_Cloaked) != 0 && (ship->seenLastTick & ~ship->seenByPlayers) != 0) {
        cmdShipCloakedRemove(ship);
    }
    ship->seenLastTick = ship->seenByPlayers;
    ship->seenByPlayers = 0;
}

void univShipEndOfTick(Ship* ship)
{
    ship->attackerThisTick = nullptr;
    if ((ship->flags & SOF_Dead) != 0) {
        return;
    }
    passCloakVisibility(ship);
    ship->passiveCheck = 1;
    ship->stabiliseAllowed = 1;
    ship->flags3 &= ~uint32_t(0x1);
    if (ship->recentAttackerTicks != 0) {
        if (ship->recentAttacker == nullptr) {
            ship->recentAttackerTicks = 0;
        } else if (--ship->recentAttackerTicks == 0) {
            ship->recentAttacker = nullptr;
        }
    }
    if (ship->recentObjectTicks != 0) {
        if (ship->recentObject == nullptr) {
            ship->recentObjectTicks = 0;
        } else if (--ship->recentObjectTicks == 0) {
            ship->recentObject = nullptr;
        }
    }
    ship->flags &= ~uint32_t(SOF_Crazy);
    passShipLooks(ship);
    passSelfRepair(ship);
    if (univShipStaticsOf(ship)->custshipheader.frameUpdate != nullptr) {
        passBufferAdd(&passFrameUpdate, ship);
    }
}

void univShipEndOfTickDying(Ship* ship)
{
    ship->attackerThisTick = nullptr;
    passShipLooks(ship);
}

// Runs the frame-update operations of the buffered ships and closes the buffer.
static void passFrameUpdatesRun()
{
    for (size_t index = 0; index < passFrameUpdate.count; ++index) {
        Ship* ship = passFrameUpdate.ships[index];
        if (ship != nullptr) {
            univShipStaticsOf(ship)->custshipheader.frameUpdate(ship);
        }
    }
    passBufferClose(&passFrameUpdate);
}

void univShipsFirstTick()
{
    passBufferOpen(&passFrameUpdate);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        univShipEndOfTick(passShipOf(node));
    }
    passFrameUpdatesRun();
}

void univPassShipsPaused()
{
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        Ship* ship = passShipOf(node);
        node = node->next;
        univShipEndOfTickDying(ship);
    }
}

// Physics of a ship that is alive: a rider waits for the end of the pass; a
// grouped ship moves only as a master, carrying its slaves along.
static void passShipPhysics(Ship* ship)
{
    if ((ship->flags & SOF_Grouped) == 0) {
        if (ship->attach != nullptr) {
            passBufferAdd(&passAttached, ship);
        } else {
            physIntegrateShip(ship, universe.step);
        }
        return;
    }
    const auto* link = static_cast<const ResearchLink*>(ship->researchLink);
    if (link != nullptr && (link->linkFlags & RESEARCH_LINK_SLAVE) == 0) {
        physIntegrateShip(ship, universe.step);
        dockSlavesFollow(ship);
    }
}

// The animation of a ship with an animation block: its state machine, or the
// running animation's advance.
static void passShipAnimate(Ship* ship)
{
    if (ship->animation == nullptr) {
        return;
    }
    if ((ship->animState[0] & 0x1) != 0) {
        shipAnimUpdate(ship);
    } else if (static_cast<const MadBinding*>(ship->animation)->currentAnimation != -1) {
        madAnimAdvance(ship, universe.step);
    }
}

// Asks the processor for what the pass reads of the ships ahead, one link of
// each chain a step before the next: the hot fields of the fourth ship ahead,
// the engine trails of the third (whose hot fields were asked for a ship
// ago), and of the next ship the trail records its trails write this tick
// (whose trails were asked for two ships ago).  Always inlined: the compiler
// counts a function that only prefetches as one without effects and drops
// its calls.
[[gnu::always_inline]] static inline void passShipsPrefetch(ListNode* next)
{
#pragma GCC unroll 4
    for (const void* trail : passShipOf(next)->engineTrails) {
        const auto* engine = static_cast<const EngineTrail*>(trail);
        if (engine != nullptr && engine->countdown <= 0) {
            // The record written and the next one, whose flare mark is cleared.
            memPrefetch(&engine->segments[engine->writeIndex], 2 * sizeof(TrailSegment));
        }
    }
    ListNode* second = next->next;
    if (second == nullptr || second->next == nullptr) {
        return;
    }
    ListNode* third = second->next;
#pragma GCC unroll 4
    for (const void* trail : passShipOf(third)->engineTrails) {
        if (trail != nullptr) {
            memPrefetch(trail, sizeof(EngineTrail));
        }
    }
    if (third->next != nullptr) {
        const Ship* fourth = passShipOf(third->next);
        memPrefetch(fourth, univShipHotBytes(fourth));
    }
}

void univPassShips()
{
    passBufferOpen(&passFrameUpdate);
    passBufferOpen(&passAttached);
    for (ListNode* node = universe.ships.head; node != nullptr;) {
        Ship* ship = passShipOf(node);
        node = node->next;
        if (node != nullptr) {
            passShipsPrefetch(node);
        }
        if ((ship->flags & SOF_Dead) != 0) {
            univShipEndOfTickDying(ship);
        } else if ((ship->flags & SOF_Hide) == 0) {
            univShipBeforePhysics(ship);
            passShipPhysics(ship);
            univShipEndOfTick(ship);
        }
        passShipAnimate(ship);
    }
    for (size_t index = 0; index < passAttached.count; ++index) {
        Ship* rider = passAttached.ships[index];
        if (rider != nullptr && rider->attach != nullptr) {
            attachShipFollow(rider);
        }
    }
    passBufferClose(&passAttached);
    passFrameUpdatesRun();
}

int32_t univOutsideWorld(const UnivObject* object)
{
    const float x = object->position.x / smUniverseSizeX;
    const float y = object->position.y / smUniverseSizeY;
    const float z = object->position.z;
    return x * x + y * y > 1.0f || z > smUniverseSizeZ || z < -smUniverseSizeZ;
}

SelectionList* univNearbyEnemies(Ship* ship, float range)
{
    if (ship->shipType == FloatingCity || ship->shipType == TargetDrone || (ship->flags2 & PASS_SHIP2_NO_NOTICE) != 0 ||
        ship->blob == nullptr || ship->blob->members == nullptr) {
        return nullptr;
    }
    BlobList* members = ship->blob->members;
    UnivObject** entries = bobListEntries(members);
    // Made for the first ship kept: most scans keep none.
    SelectionList* kept = nullptr;
    for (int32_t index = 0; index < members->count; ++index) {
        if (entries[index]->objtype != OBJ_ShipType) {
            continue;
        }
        auto* other = static_cast<Ship*>(entries[index]);
        if (allianceShipIsFriendly(other, ship->owner) || other->shipType == FloatingCity ||
            other->shipType == TargetDrone || (other->flags2 & (PASS_SHIP2_UNNOTICED | PASS_SHIP2_NO_NOTICE)) != 0 ||
            ((other->flags & SOF_Cloaked) != 0 && !proximityShipSeenByPlayer(ship->owner, other))) {
            continue;
        }
        const float sinceFired = universe.time - other->lastFiredTime;
        if (sinceFired <= TW_SECOND_SEE_TIME) {
            if (sinceFired < TW_NOONE_SEE_TIME) {
                continue;
            }
            if (sinceFired < TW_FIRST_SEE_TIME) {
                if (TW_FIRST_SEE_PERCENTAGE < rngNext(RNG_UNIVERSE_STREAM) % 101) {
                    continue;
                }
            } else if (sinceFired < TW_SECOND_SEE_TIME) {
                if (TW_SECOND_SEE_PERCENTAGE < rngNext(RNG_UNIVERSE_STREAM) % 101) {
                    continue;
                }
            }
        }
        if ((other->flags & (SOF_Salvaged | SOF_Hidden)) != 0) {
            continue;
        }
        const float dx = other->position.x - ship->position.x;
        const float dy = other->position.y - ship->position.y;
        const float dz = other->position.z - ship->position.z;
        if (-range < dx && dx < range && -range < dy && dy < range && -range < dz && dz < range) {
            if (kept == nullptr) {
                kept = selListAlloc(members->count);
            }
            kept->ship[kept->numShips++] = other;
        }
    }
    return kept;
}

ResourceObject* univNearestResource(const Ship* ship, float range, const Vector3* centre)
{
    ResourceObject* nearest = nullptr;
    float nearestSquared = 1e20f;
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        auto* resource = static_cast<ResourceObject*>(node->object);
        if ((nisIsPlaying && resource->health >= PASS_CINEMATIC_HEALTH) || harvestTargetTooFast(resource) ||
            harvestTargetTaken(&universe.orders, ship->order, resource) || resource->harvestHold > 0) {
            continue;
        }
        if (range > 0.0f) {
            const float dx = resource->position.x - centre->x;
            const float dy = resource->position.y - centre->y;
            const float dz = resource->position.z - centre->z;
            if (dx < -range || dx > range || dy < -range || dy > range || dz < -range || dz > range) {
                continue;
            }
        }
        if (univOutsideWorld(resource)) {
            continue;
        }
        const float squared = vecDistanceSquared(resource->position, ship->position);
        if (squared < nearestSquared) {
            nearestSquared = squared;
            nearest = resource;
        }
    }
    return nearest;
}

void univResourceTotals(int32_t* sum, int32_t* count, int32_t* minorCount)
{
    *sum = 0;
    *count = 0;
    *minorCount = 0;
    for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        const auto* resource = static_cast<const ResourceObject*>(node->object);
        if (nisIsPlaying && resource->health >= PASS_CINEMATIC_HEALTH) {
            continue;
        }
        *sum += resource->resourceValue;
        ++*count;
    }
    for (ListNode* node = universe.minorObjects.head; node != nullptr; node = node->next) {
        const auto* object = static_cast<const UnivObject*>(node->object);
        if (object->objtype == OBJ_AsteroidType && static_cast<const ResourceObject*>(object)->resourceType == 0) {
            ++*minorCount;
        }
    }
}
