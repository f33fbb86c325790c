// Deaths and removal: the dying lists and their passes, the forgetting of a
// departing object, and the release of what a ship owns.
#include "universe/univdeath.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "ai/aiplayer.h"
#include "audio/chatter.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/tweak.h"
#include "effects/cloud.h"
#include "effects/dmg.h"
#include "effects/etg.h"
#include "effects/neb.h"
#include "ingame/cm.h"
#include "ingame/io.h"
#include "ingame/lm.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "ingame/ping.h"
#include "ingame/sm.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/dockresearch.h"
#include "orders/flightman.h"
#include "orders/harvest.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "render/camcmd.h"
#include "render/glcap.h"
#include "render/trail.h"
#include "script/hyperspacegate.h"
#include "script/nis.h"
#include "script/sp.h"
#include "script/tut.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/salcap.h"
#include "shiptypes/shiptypeops.h"
#include "ui/mouse.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/level.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdamage.h"
#include "universe/univdraw.h"
#include "universe/univelim.h"
#include "universe/univnew.h"
#include "universe/univpass.h"
#include "universe/univstats.h"
#include "universe/univtick.h"

float DUSTCLOUD_RCOLLECTOR_BLOWUP_SCALE = 1.0f;


// Weapon kinds (gun sound types) whose kills explode bigger.
enum : int32_t { GS_LargeIonCannon = 1, GS_MediumIonCannon = 5, GS_Laser = 17 };
constexpr int32_t DEATH_WEAPON_KINDS = 18;

// Explosion kind by weapon kind, for deaths at or below the health threshold.
static constexpr int8_t univExplosionKindOfWeapon[DEATH_WEAPON_KINDS] = {
    1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2,
};
static_assert(sizeof(univExplosionKindOfWeapon) == 18);
static_assert(univExplosionKindOfWeapon[GS_LargeIonCannon] == 2 && univExplosionKindOfWeapon[GS_MediumIonCannon] == 2 &&
              univExplosionKindOfWeapon[GS_Laser] == 2);

// Derelict type of the hyperspace gate.
constexpr int32_t DEATH_HYPERSPACE_GATE = 54;
// Hot-key group membership bits start at bit 5; bits 0-3 show the group number.
constexpr int32_t DEATH_HOTKEY_FIRST_BIT = 5;
// Seconds added to the age of a beam whose ship departs, which ends it.
constexpr uint32_t DEATH_BEAM_END_AGE = 10000;

int32_t univExplosionKind(int32_t weaponKind, float health, int32_t threshold)
{
    if (weaponKind < 0 || weaponKind >= DEATH_WEAPON_KINDS || health > float(threshold)) {
        return 0;
    }
    return univExplosionKindOfWeapon[weaponKind];
}

static int32_t deathShipThreshold(const Ship* ship)
{
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    if (ship->race < 0 || ship->race >= UNIV_RACE_COUNT || shipClass < 0 || shipClass >= ETG_SHIP_CLASSES) {
        return 0;
    }
    return etgBigBoomFactors[ship->race][shipClass];
}

static void deathNoticeAdd(LinkedList* list, UnivObject* object, int32_t explosionKind)
{
    auto* notice = static_cast<UnivDeathNotice*>(memAlloc(sizeof(UnivDeathNotice), 0));
    notice->object = object;
    notice->explosionKind = explosionKind;
    listAppend(list, &notice->node, notice);
}

// ---- queueing ----

void univQueueShipDeath(Ship* ship, int32_t weaponKind)
{
    if ((ship->flags & SOF_Dead) != 0) {
        return;
    }
    ship->flags |= SOF_Dead;
    if (!univShipStaticsOf(ship)->immobile) {
        univAddCareenSpin(ship);
    }
    univShipBlast(ship, weaponKind == -1 ? 1 : 0);
    deathNoticeAdd(&universe.dyingShips, ship, univExplosionKind(weaponKind, ship->health, deathShipThreshold(ship)));
}

void univQueueResourceDeath(ResourceObject* resource)
{
    if ((resource->flags & SOF_Dead) != 0) {
        return;
    }
    resource->flags |= SOF_Dead;
    auto* notice = static_cast<UnivResourceDeathNotice*>(memAlloc(sizeof(UnivResourceDeathNotice), 0));
    notice->resource = resource;
    listAppend(&universe.dyingResources, &notice->node, notice);
}

void univQueueDerelictDeath(Derelict* derelict, int32_t weaponKind)
{
    if ((derelict->flags & SOF_Dead) != 0) {
        return;
    }
    bobRemoveObject(derelict, &universe.blobs);
    derelict->blob = nullptr;
    derelict->flags |= SOF_Dead;
    const int32_t type = derelict->derelictType;
    const int32_t threshold = (type >= 0 && type < ETG_DERELICT_TYPES) ? etgDerelictBigBoomFactors[type] : 0;
    deathNoticeAdd(&universe.dyingDerelicts, derelict, univExplosionKind(weaponKind, derelict->health, threshold));
}

void univQueueMissileDeath(Missile* missile, int32_t value)
{
    if ((missile->flags & SOF_Dead) != 0) {
        return;
    }
    missile->flags |= SOF_Dead;
    deathNoticeAdd(&universe.dyingMissiles, missile, value);
}

void univMarkObjectDying(UnivObject* object, int32_t weaponKind)
{
    switch (object->objtype) {
    case OBJ_ShipType:
        univQueueShipDeath(static_cast<Ship*>(object), weaponKind);
        break;
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        univQueueResourceDeath(static_cast<ResourceObject*>(object));
        break;
    case OBJ_DerelictType:
        univQueueDerelictDeath(static_cast<Derelict*>(object), weaponKind);
        break;
    case OBJ_MissileType:
        univQueueMissileDeath(static_cast<Missile*>(object), weaponKind);
        break;
    default:
        break;
    }
}

void univMarkGroupDying(Ship* ship, int32_t weaponKind)
{
    auto* link = static_cast<ResearchLink*>(ship->researchLink);
    if (link == nullptr || link->master == nullptr || link->master->researchLink == nullptr) {
        return;
    }
    Ship* master = link->master;
    auto* masterLink = static_cast<ResearchLink*>(master->researchLink);
    masterLink->linkFlags |= RESEARCH_LINK_GROUP_DYING;
    for (ListNode* node = masterLink->slaves.head; node != nullptr; node = node->next) {
        auto* slave = static_cast<Ship*>(node->object);
        if (slave->researchLink != nullptr) {
            static_cast<ResearchLink*>(slave->researchLink)->linkFlags |= RESEARCH_LINK_GROUP_DYING;
        }
    }
    univQueueShipDeath(master, weaponKind);
    for (ListNode* node = masterLink->slaves.head; node != nullptr; node = node->next) {
        univQueueShipDeath(static_cast<Ship*>(node->object), weaponKind);
    }
}

// ---- forgetting ----

// Bullets fired by the object lose their owner and gun (a beam among them
// ends); bullets aimed at it lose their target.
static void deathForgetByBullets(const UnivObject* object)
{
    for (ListNode* node = universe.bullets.head; node != nullptr; node = node->next) {
        auto* bullet = static_cast<Bullet*>(node->object);
        if (bullet->owner == object) {
            bullet->owner = nullptr;
            bullet->gun = nullptr;
            if (bullet->bulletType == BULLET_Beam) {
                bullet->age += float(DEATH_BEAM_END_AGE);
            }
        }
        if (bullet->target == object) {
            bullet->target = nullptr;
        }
    }
}

static void deathForgetByMissiles(const UnivObject* object)
{
    for (ListNode* node = universe.missiles.head; node != nullptr; node = node->next) {
        auto* missile = static_cast<Missile*>(node->object);
        if (missile->owner == object) {
            missile->owner = nullptr;
        }
        if (missile->target == object) {
            missile->target = nullptr;
        }
    }
}

// The universe's own pointers of every ship to the departing object: the
// attackers and objects it remembers, the ship it moves aside for, and
// riders of a departing host, which are released; derelicts forget the
// host they were handed to.
static void deathForgetShipFields(const UnivObject* object)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->recentAttacker == object) {
            ship->recentAttacker = nullptr;
            ship->recentAttackerTicks = 0;
        }
        if (ship->recentObject == object) {
            ship->recentObject = nullptr;
            ship->recentObjectTicks = 0;
        }
        if (ship->attackerThisTick == object) {
            ship->attackerThisTick = nullptr;
        }
        if (ship->movingAsideFor == object) {
            ship->movingAsideFor = nullptr;
        }
        const ShipAttachment* attachment = attachRecord(ship);
        if (attachment != nullptr && attachment->host == object) {
            attachShipRelease(ship);
        }
    }
    for (ListNode* node = universe.derelicts.head; node != nullptr; node = node->next) {
        auto* derelict = static_cast<Derelict*>(node->object);
        const ShipAttachment* attachment = attachRecord(derelict);
        if (attachment != nullptr && attachment->host == object) {
            attachShipRelease(derelict);
        }
        if (derelict->dockHostRef == object) {
            derelict->dockHostRef = nullptr;
        }
    }
}

// While the universe is cleared (univClearForgetBegin to univClearForgetEnd):
// the ships of the ship list whose type forgets departing ships, in the
// list's order, research ships left out.  Per clear.
struct DeathClearing {
    bool active;
    Ship** forgetters;
    int32_t count;
};
static DeathClearing deathClearing;

static bool deathShipForgetsOthers(const Ship* ship)
{
    return univShipStaticsOf(ship)->custshipheader.forgetShip != nullptr &&
           !(univClearingUniverse && ship->shipType == ResearchShip);
}

void univClearForgetBegin()
{
    int32_t count = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        count += deathShipForgetsOthers(static_cast<const Ship*>(node->object)) ? 1 : 0;
    }
    deathClearing.forgetters = count > 0 ? static_cast<Ship**>(memAlloc(size_t(count) * sizeof(Ship*), 0)) : nullptr;
    deathClearing.count = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (deathShipForgetsOthers(ship)) {
            deathClearing.forgetters[deathClearing.count++] = ship;
        }
    }
    deathClearing.active = true;
}

void univClearForgetEnd()
{
    if (deathClearing.forgetters != nullptr) {
        memRelease(deathClearing.forgetters);
    }
    deathClearing = {};
}

// Every ship forgets the departing ship, then each ship's type forgets it
// (research ships skip that while the universe is being cleared).  While the
// universe is cleared, the universe's own fields of the other ships are left:
// every ship goes, and nothing that frees them reads those fields; only the
// types that forget departing ships are told, from the list of them.
static void deathForgetByShips(Ship* departing)
{
    if (deathClearing.active) {
        for (int32_t index = 0; index < deathClearing.count; ++index) {
            Ship* ship = deathClearing.forgetters[index];
            if (ship != departing) {
                univShipStaticsOf(ship)->custshipheader.forgetShip(ship, departing);
            }
        }
        return;
    }
    deathForgetShipFields(departing);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship == departing || !deathShipForgetsOthers(ship)) {
            continue;
        }
        univShipStaticsOf(ship)->custshipheader.forgetShip(ship, departing);
    }
}

static void deathLeaveBlob(UnivObject* object)
{
    bobRemoveObject(object, &universe.blobs);
    object->blob = nullptr;
}

static void deathUnlink(ListNode* node)
{
    if (node->list != nullptr) {
        listNodeDetach(node);
    }
}

// Out of the draw list, unlinked from its all-objects (or minor-objects) list and freed.
static void deathObjectFree(UnivObject* object)
{
    univDrawListUnlink(object);
    deathUnlink(&object->allNode);
    memRelease(object);
}

// ---- ships ----

void univShipLeaveHotkeyGroups(Ship* ship, int32_t announce)
{
    for (int32_t group = 0; group < SEL_HOTKEY_GROUPS; ++group) {
        if ((ship->hotkeyBits & (1u << (DEATH_HOTKEY_FIRST_BIT + group))) == 0) {
            continue;
        }
        SelectionList* list = selHotkeyGroups[group];
        const int32_t before = list->numShips;
        selShipRemove(list, ship);
        if (before > 0 && list->numShips == 0) {
            selHotkeyGroupEmptiedTime[group] = universe.time;
            if (announce) {
                const int32_t owner = ship->owner != nullptr ? ship->owner->index : 0;
                speechEventRequest(nullptr, SPEECH_HotkeyGroupEmpty, group, 0, owner, 0, 0.0f, 0);
            }
        }
    }
    ship->hotkeyBits = 0;
}

// The ships inside a host die with it: each takes the host's death cause and
// killer and is freed; then the inside list is freed.
static void deathShipsInsideDie(Ship* host)
{
    auto* inside = static_cast<ShipsInside*>(host->shipsInside);
    if (inside == nullptr) {
        return;
    }
    for (ListNode* node = inside->ships.head; node != nullptr;) {
        auto* ship = static_cast<Ship*>(node->object);
        node = node->next;
        ship->deathCause = host->deathCause;
        ship->killerPlayer = host->killerPlayer;
        univFreeShip(ship);
    }
    memRelease(inside);
    host->shipsInside = nullptr;
}

// The first steps of a ship's death (died) or release: factory, harvest
// beam, the launch manager (death only), the type's died operation (not for
// a research ship released while the universe is being cleared), tactics,
// ships inside and the research group.
static void deathShipLeavesModules(Ship* ship, bool died)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->canBuildShips) {
        cmShipDied(ship);
    }
    if (ship->shipType == ResourceCollector) {
        harvestBeamStop(ship);
    }
    if (died && lmActive && (ship->shipType == Carrier || ship->shipType == Mothership)) {
        lmShipRemoved(ship);
    }
    if (statics->custshipheader.died != nullptr && (died || !(ship->shipType == ResearchShip && univClearingUniverse))) {
        statics->custshipheader.died(ship);
    }
    tacticsShipDiedRemove(ship);
    deathShipsInsideDie(ship);
    if ((ship->flags & SOF_Grouped) != 0) {
        dockSlaveDied(ship);
    }
}

// The forgetting of a departing ship, in order: bullets, missiles, ships,
// the sensors focus, its blob and pings, orders and unit counts, computer
// players, the camera commands (death only), the hyperspace lists, the
// tutorial, its sounds (a death also cancels its queued speech), its ID slot
// and the ship pass's buffers.  While the universe is cleared, bullets,
// missiles and blobs are left as they are: they go with it (the blobs are
// freed whole after the objects).
static void deathShipForget(Ship* ship, bool died)
{
    if (!deathClearing.active) {
        deathForgetByBullets(ship);
        deathForgetByMissiles(ship);
    }
    deathForgetByShips(ship);
    if (smOpen) {
        smFocusShipRemove(ship);
    }
    if (!deathClearing.active) {
        bobRemoveObject(ship, &universe.blobs);
    }
    pingOwnerDied(ship);
    ship->blob = nullptr;
    cmdShipDiedRemove(&universe.orders, ship);
    aiplayerForgetDeadShip(ship);
    if (died) {
        camCmdShipRemove(&camCmdMain, ship);
    }
    spForgetDeadShip(ship);
    if (tutorialGame) {
        tutForgetShip(ship);
    }
    if (died) {
        soundEventShipRemoved(ship);
    } else {
        soundEventShipStopAll(ship);
    }
    univIdTableRemove(&univShipIds, ship->shipId);
    univPassShipForget(ship);
}

// The ship leaves the current selection and the band-box list, and the
// overlay recounts.
static void deathShipLeavesSelections(Ship* ship)
{
    selShipRemove(selCurrent, ship);
    selShipRemove(selBandBoxList, ship);
    ioSelectionUpdate();
}

// At least as many as the wrecks univWrecksPass may act on (negative: not
// known), so that the pass walks the objects only while there may be one.
// Every kept wreck adds one; each pass counts what it leaves.
static int32_t deathWrecksAtMost = -1;

// Starts the entry of the list that matches the object's level of detail
// (clamped to the last one) with two parameters; the effect, or null.
// Whether the wreck stays while its death effect plays, and until when: as
// long as the full-detail definition of the list takes to remove its owner;
// it is hidden before that when the definition hides its owner earlier.
// Decided from the definition alone, never from whether this machine started
// the effect.
static int32_t deathWreckKept(const EtgEventList* list, float* wreckTime, float* hideTime)
{
    if (list == nullptr || list->count <= 0 || list->effects[0] == nullptr ||
        list->effects[0]->ownerRemovalTime < 0.0f) {
        return 0;
    }
    if (deathWrecksAtMost >= 0) {
        ++deathWrecksAtMost;
    }
    const EtgEffectDef* definition = list->effects[0];
    *wreckTime = std::max(universe.time + definition->ownerRemovalTime, FLT_MIN);
    *hideTime = definition->ownerHideTime >= 0.0f && definition->ownerHideTime < definition->ownerRemovalTime
                    ? std::max(universe.time + definition->ownerHideTime, FLT_MIN)
                    : 0.0f;
    return 1;
}

static Effect* deathEffectStart(UnivObject* owner, const EtgEventList* list, float size)
{
    if (list == nullptr || list->count <= 0) {
        return nullptr;
    }
    const int32_t index = owner->lod < list->count ? owner->lod : list->count - 1;
    EtgEffectDef* definition = list->effects[index];
    if (definition == nullptr) {
        return nullptr;
    }
    const auto* statics = owner->statics;
    const Vector3& v = owner->velocity;
    const float speed = std::sqrt(vecLengthSquared(v));
    const float speedRatio = statics->maxvelocity != 0.0f ? speed / statics->maxvelocity : 0.0f;
    const uint32_t parameters[2] = {std::bit_cast<uint32_t>(size), std::bit_cast<uint32_t>(speedRatio)};
    Effect* effect = etgStartEffect(definition, owner, nullptr, nullptr, nullptr, 1.0f, 0, 2, parameters);
    if (effect != nullptr) {
        effect->flags |= EFFECT_AlwaysDrawn;
    }
    return effect;
}

int32_t univShipDied(Ship* ship, int32_t explosionKind)
{
    ship->force = {0.0f, 0.0f, 0.0f};
    ship->torque = {0.0f, 0.0f, 0.0f};
    ship->flags = (ship->flags | SOF_Dead) & ~uint32_t(SOF_Selectable);
    deathShipLeavesModules(ship, true);
    const ShipStatics* statics = univShipStaticsOf(ship);
    const EtgEventList* deathEffects = nullptr;
    if (explosionKind >= 0) {
        if (explosionKind == 0) {
            chatterShipLost(ship);
        }
        const int32_t shipClass = statics->shipclass;
        if (ship->race >= 0 && ship->race < UNIV_RACE_COUNT && shipClass >= 0 && shipClass < ETG_SHIP_CLASSES &&
            explosionKind < ETG_DEATH_CAUSES) {
            deathEffects = etgDeathEvents[ship->race][shipClass][explosionKind];
            deathEffectStart(ship, deathEffects, statics->collision.collspheresize * ship->drawScale);
        }
    }
    if (ship->tactics == Evasive && ship->target != nullptr && ship->target->objtype == OBJ_ShipType) {
        static_cast<Ship*>(ship->target)->hitBits |= 0x2;
    }
    deathShipForget(ship, true);
    deathShipLeavesSelections(ship);
    mvShipRemoved(ship);
    mouseShipRemoved(ship);
    univShipLeaveHotkeyGroups(ship, 1);
    return deathWreckKept(deathEffects, &ship->wreckTime, &ship->wreckHideTime);
}

static void deathBlockFree(void** block)
{
    if (*block != nullptr) {
        memRelease(*block);
        *block = nullptr;
    }
}

static void deathPrivateStaticsFree(UnivObject* object)
{
    if ((object->flags & SOF_OwnStatics) != 0) {
        memRelease(object->statics);
        object->statics = nullptr;
        object->flags &= ~uint32_t(SOF_OwnStatics);
    }
}

// No player keeps a ship that dies outside the dying pass, or whose record
// goes, as its mothership (the pass's mothership check has had its say).
static void deathPlayersForgetMothership(const Ship* ship)
{
    for (PlayerRecord& player : universe.players) {
        if (player.mothership == ship) {
            player.mothership = nullptr;
        }
    }
}

void univFreeShipData(Ship* ship)
{
    ship->flags = (ship->flags | SOF_Dead) & ~uint32_t(SOF_Selectable);
    deathPlayersForgetMothership(ship);
    univStatsShipDied(ship);
    deathShipLeavesModules(ship, false);
    deathShipForget(ship, false);
    univShipLeaveHotkeyGroups(ship, 0);
    mrFocusCycleForget(ship);

    deathBlockFree(&ship->gunTargets);
    flightmanEnd(ship);
    deathBlockFree(&ship->hyperspaceRecord);
    deathBlockFree(&ship->navLightStatus);
    deathBlockFree(&ship->salvageStatus);
    attachShipRelease(ship);
    for (void*& lightning : ship->cloudLightning) {
        if (lightning != nullptr) {
            cloudBoltsDetach(lightning);
            lightning = nullptr;
        }
    }
    dmgClearLevelEffects(ship, DMG_ALL_LEVELS);
    for (void*& trail : ship->engineTrails) {
        if (trail != nullptr) {
            trailShipFree(static_cast<EngineTrail*>(trail));
            trail = nullptr;
        }
    }
    deathBlockFree(&ship->guns);
    deathBlockFree(&ship->animation);
    deathBlockFree(&ship->dockStatus);
    deathBlockFree(&ship->researchLink);
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.destroy != nullptr) {
        statics->custshipheader.destroy(ship);
    }
    deathPrivateStaticsFree(ship);
}

void univFreeShip(Ship* ship)
{
    univFreeShipData(ship);
    memRelease(ship);
}

void univExtractShip(Ship* ship)
{
    deathUnlink(&ship->shipsNode);
    deathUnlink(&ship->impactNode);
    nisForgetObject(ship);
    etgForgetOwner(ship);
    univDrawListUnlink(ship);
    univFreeShipData(ship);
    deathUnlink(&ship->allNode);
    memRelease(ship);
}

void univShipDiesNow(Ship* ship)
{
    const int32_t effectStarted = univShipDied(ship, 0);
    deathUnlink(&ship->impactNode);
    deathPlayersForgetMothership(ship);
    if (!effectStarted) {
        univExtractShip(ship);
    }
}

void univDestroyShipNow(Ship* ship)
{
    univShipDied(ship, -1);
    deathUnlink(&ship->impactNode);
    univExtractShip(ship);
}

void univDetachDeadShip(Ship* ship)
{
    deathForgetByMissiles(ship);
    cmdShipDetachedRemove(ship);
    camCmdShipRemove(&camCmdMain, ship);
    deathShipLeavesSelections(ship);
    if (smOpen) {
        smFocusShipRemove(ship);
    }
    bobRemoveObject(ship, &universe.blobs);
    pingOwnerDied(ship);
    ship->blob = nullptr;
    mvShipRemoved(ship);
    mouseShipRemoved(ship);
    deathUnlink(&ship->shipsNode);
    deathUnlink(&ship->impactNode);
    deathUnlink(&ship->allNode);
    univDrawListUnlink(ship);
    soundEventShipStopAll(ship);
    ship->flags |= SOF_Hidden;
}

// A lost collector's load stays behind as a dust cloud beside the wreck.
static void deathCollectorCloud(Ship* ship)
{
    if (ship->shipType != ResourceCollector || ship->carriedResources <= 0) {
        return;
    }
    ResourceObject* cloud = univNewDustCloud(0, &ship->position);
    if (cloud == nullptr) {
        return;
    }
    cloud->resourceValue = int32_t(float(ship->carriedResources) * DUSTCLOUD_RCOLLECTOR_BLOWUP_SCALE);
    harvestDustCloudShrink(cloud);
    if (univIsDrawListMember(ship)) {
        univDrawListInsertBeside(cloud, ship);
    }
}

void univDyingShipsPass()
{
    for (ListNode* node = universe.dyingShips.head; node != nullptr; node = node->next) {
        auto* notice = static_cast<UnivDeathNotice*>(node->object);
        auto* ship = static_cast<Ship*>(notice->object);
        const int32_t effectStarted = univShipDied(ship, notice->explosionKind);
        deathUnlink(&ship->impactNode);
        deathCollectorCloud(ship);
        univMothershipLost(ship);
        if (!effectStarted) {
            univExtractShip(ship);
        }
    }
    listFreeAllObjects(&universe.dyingShips);
}

// A kept wreck whose hiding time has come is hidden, once.
static void deathWreckHide(UnivObject* wreck, float* hideTime)
{
    if (*hideTime > 0.0f && universe.time >= *hideTime) {
        *hideTime = 0.0f;
        univHideObject(wreck);
    }
}

// A wreck the pass may still act on later: a dying ship or derelict with a
// time to leave or to be hidden.
static bool deathWreckWaits(const UnivObject* object, float wreckTime, float hideTime)
{
    return (object->flags & SOF_Dead) != 0 && (wreckTime > 0.0f || hideTime > 0.0f);
}

void univWrecksPass()
{
    if (deathWrecksAtMost == 0) {
        return;
    }
    // Wrecks kept while the pass runs count on their own.
    deathWrecksAtMost = 0;
    int32_t waiting = 0;
    for (ListNode* node = universe.allObjects.head; node != nullptr;) {
        auto* object = static_cast<UnivObject*>(node->object);
        node = node->next;
        if ((object->flags & SOF_Dead) == 0) {
            continue;
        }
        if (object->objtype == OBJ_ShipType) {
            auto* ship = static_cast<Ship*>(object);
            if (ship->wreckTime > 0.0f && universe.time >= ship->wreckTime) {
                univExtractShip(ship);
                continue;
            }
            deathWreckHide(ship, &ship->wreckHideTime);
            waiting += deathWreckWaits(ship, ship->wreckTime, ship->wreckHideTime) ? 1 : 0;
        } else if (object->objtype == OBJ_DerelictType) {
            auto* derelict = static_cast<Derelict*>(object);
            if (derelict->wreckTime > 0.0f && universe.time >= derelict->wreckTime) {
                univExtractDerelict(derelict);
                continue;
            }
            deathWreckHide(derelict, &derelict->wreckHideTime);
            waiting += deathWreckWaits(derelict, derelict->wreckTime, derelict->wreckHideTime) ? 1 : 0;
        }
    }
    deathWrecksAtMost += waiting;
}

void univWrecksRecount()
{
    deathWrecksAtMost = -1;
}

// ---- resources ----

void univResourceRemove(ResourceObject* resource)
{
    if (smOpen) {
        smFocusShipRemove(resource);
    }
    camCmdShipRemove(&camCmdMain, resource);
    deathLeaveBlob(resource);
    pingOwnerDied(resource);
    deathForgetByBullets(resource);
    deathForgetByMissiles(resource);
    deathForgetShipFields(resource);
    cmdResourceTargetRemove(&universe.orders, resource);
    aiplayerResourceRemoved(resource);
    univIdTableRemove(&univResourceIds, resource->resourceId);
    if (resource->objtype == OBJ_NebulaType) {
        nebChunkRemoved(resource);
    } else if (resource->objtype == OBJ_DustType && resource->kindData != nullptr) {
        cloudLookFree(resource->kindData);
        resource->kindData = nullptr;
    }
    deathPrivateStaticsFree(resource);
    deathUnlink(&resource->resourceNode);
    deathUnlink(&resource->impactNode);
    deathObjectFree(resource);
}

void univDyingResourcesPass()
{
    for (ListNode* node = universe.dyingResources.head; node != nullptr; node = node->next) {
        ResourceObject* resource = static_cast<UnivResourceDeathNotice*>(node->object)->resource;
        auto* volume = static_cast<LevelResourceLayout*>(resource->regrowthVolume);
        if (resource->resourceValue <= 0) {
            if (volume != nullptr && volume->currentCount > 0) {
                volume->currentCount--;
            }
        } else if (resource->objtype == OBJ_AsteroidType) {
            harvestAsteroidBreak(resource);
        }
        univResourceRemove(resource);
    }
    listFreeAllObjects(&universe.dyingResources);
}

// ---- derelicts ----

void univFreeDerelictData(Derelict* derelict)
{
    deathBlockFree(&derelict->navLightStatus);
    deathBlockFree(&derelict->salvageStatus);
    attachShipRelease(derelict);
}

// The derelict's death: every module forgets it, its death effect starts
// (kind >= 0), its data are released and it leaves its lists.  1 when an
// effect started (it then frees the derelict later).
static int32_t deathDerelictDie(Derelict* derelict, int32_t explosionKind)
{
    if (derelict->derelictType == DEATH_HYPERSPACE_GATE) {
        hyperspaceGateShipDied(derelict);
    }
    deathLeaveBlob(derelict);
    if (smOpen) {
        smFocusShipRemove(derelict);
    }
    soundEventDerelictStop(derelict);
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if ((ship->flags2 & SHIP2_Salvager) != 0) {
            salCapForgetShipEntry(ship, derelict);
        }
    }
    deathForgetShipFields(derelict);
    pingOwnerDied(derelict);
    camCmdShipRemove(&camCmdMain, derelict);
    deathForgetByBullets(derelict);
    deathForgetByMissiles(derelict);
    cmdDerelictTargetRemove(&universe.orders, derelict);
    univIdTableRemove(&univDerelictIds, derelict->derelictId);
    const EtgEventList* deathEffects = nullptr;
    const int32_t type = derelict->derelictType;
    if (explosionKind >= 0 && explosionKind < ETG_DEATH_CAUSES && type >= 0 && type < ETG_DERELICT_TYPES) {
        deathEffects = etgDerelictDeathEvents[type][explosionKind];
        deathEffectStart(derelict, deathEffects, derelict->statics->collision.collspheresize);
    }
    univFreeDerelictData(derelict);
    deathUnlink(&derelict->derelictNode);
    deathUnlink(&derelict->impactNode);
    univWorldRenderRemove(derelict);
    return deathWreckKept(deathEffects, &derelict->wreckTime, &derelict->wreckHideTime);
}

void univDyingDerelictsPass()
{
    for (ListNode* node = universe.dyingDerelicts.head; node != nullptr; node = node->next) {
        auto* notice = static_cast<UnivDeathNotice*>(node->object);
        auto* derelict = static_cast<Derelict*>(notice->object);
        if (!deathDerelictDie(derelict, notice->explosionKind)) {
            etgForgetOwner(derelict);
            deathObjectFree(derelict);
        }
    }
    listFreeAllObjects(&universe.dyingDerelicts);
}

void univExtractDerelict(Derelict* derelict)
{
    deathLeaveBlob(derelict);
    nisForgetObject(derelict);
    deathUnlink(&derelict->derelictNode);
    deathUnlink(&derelict->impactNode);
    univDrawListUnlink(derelict);
    etgForgetOwner(derelict);
    univWorldRenderRemove(derelict);
    univFreeDerelictData(derelict);
    deathObjectFree(derelict);
}

void univDestroyDerelictNow(Derelict* derelict)
{
    derelict->flags |= SOF_Dead;
    deathDerelictDie(derelict, -1);
    deathObjectFree(derelict);
}

// ---- missiles ----

void univFreeMissileData(Missile* missile)
{
    if (missile->trail != nullptr) {
        trailMissileFree(missile->trail);
        missile->trail = nullptr;
    }
}

// The hit effect of a missile that explodes where it is drawn: its list's
// entry for the level of detail (none beyond the list), unless the
// definition started too often lately.
static void deathMissileHitEffect(Missile* missile)
{
    const auto* list = static_cast<const EtgEventList*>(missile->hitEffect);
    if (!etgHitEffectsEnabled || list == nullptr || missile->lod >= list->count || !univIsDrawListMember(missile)) {
        return;
    }
    EtgEffectDef* definition = list->effects[missile->lod];
    if (definition == nullptr || etgRateLimitHit(definition)) {
        return;
    }
    float damage = missile->damage;
    if (glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
        damage *= etgSoftwareScalarHit;
    }
    const uint32_t parameters[2] = {std::bit_cast<uint32_t>(damage), 0};
    etgStartEffect(definition, nullptr, &missile->position, &missile->velocity, &missile->rotation, 0.0f, 0, 2,
                   parameters);
}

void univDyingMissilesPass()
{
    for (ListNode* node = universe.dyingMissiles.head; node != nullptr; node = node->next) {
        auto* notice = static_cast<UnivDeathNotice*>(node->object);
        auto* missile = static_cast<Missile*>(notice->object);
        if (notice->explosionKind >= 0) {
            deathMissileHitEffect(missile);
        }
        deathLeaveBlob(missile);
        pingOwnerDied(missile);
        deathForgetByBullets(missile);
        deathForgetByMissiles(missile);
        deathForgetShipFields(missile);
        nisReleaseShip(missile);
        cmdMissileTargetRemove(&universe.orders, missile);
        univIdTableRemove(&univMissileIds, missile->missileId);
        deathUnlink(&missile->groupNode);
        missile->group = nullptr;
        deathUnlink(&missile->missileNode);
        deathUnlink(&missile->impactNode);
        univFreeMissileData(missile);
        deathObjectFree(missile);
    }
    listFreeAllObjects(&universe.dyingMissiles);
}

void univDyingListsFree()
{
    listFreeAllObjects(&universe.dyingShips);
    listFreeAllObjects(&universe.dyingResources);
    listFreeAllObjects(&universe.dyingDerelicts);
    listFreeAllObjects(&universe.dyingMissiles);
}

void univBulletRemove(Bullet* bullet)
{
    if ((bullet->flags & DEFENSE_FIGHTER_TARGETED) != 0 ||
        (bullet->bulletType == BULLET_DefenseLaser && bullet->owner != nullptr)) {
        defenseFighterBulletForget(bullet);
    }
    bobRemoveObject(bullet, &universe.blobs);
    bullet->blob = nullptr;
    if (bullet->bulletNode.list != nullptr) {
        listNodeDetach(&bullet->bulletNode);
    }
    if (bullet->allNode.list != nullptr) {
        listNodeDetach(&bullet->allNode);
    }
    univDrawListUnlink(bullet);
    memRelease(bullet);
}
