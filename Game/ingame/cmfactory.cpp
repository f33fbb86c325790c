// Factories: every ship that can build has one build row per ship type.  The
// screen edits the local player's rows; outside a network game they build
// the ships themselves, in a network game they show the progress of the
// jobs their edits sent.  Also the carrier list and the local carrier slots.
#include <cstring>

#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "ingame/ping.h"
#include "ingame/sv.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univtick.h"

// Per game: factories and carriers appear and vanish with their ships.
LinkedList cmFactories = {};
CarrierEntry* cmCarriers = nullptr;
int32_t cmCarrierCount = 0;
Ship* cmCarrierSlots[CM_CARRIER_SLOTS] = {};
int32_t cmCarrierSlotCount = 0;
BuildFactory* cmCurrentFactory = nullptr;
ShipListEntry* cmShipList = nullptr;
int32_t cmPendingBuilt[CM_SHIP_TYPES] = {};
int32_t cmBuildFrozen = 0;
int32_t cmResourcesWarnArmed = 1;

// Balance at which the out-of-resources warning is armed again.
static constexpr int32_t CM_WARN_REARM_UNITS = 300;

static bool cmNetworkGame()
{
    return netMultiplayerGame != 0;
}

static void cmLocalSpeech(uint32_t event, int32_t variation)
{
    speechEventRequest(nullptr, event, variation, -1, universe.curPlayerIndex, 0, 0.0f, 0);
}

void cmCarrierSlotsRefresh()
{
    for (Ship*& slot : cmCarrierSlots) {
        slot = nullptr;
    }
    cmCarrierSlotCount = 0;
    for (int32_t i = 0; i < cmCarrierCount && cmCarrierSlotCount < CM_CARRIER_SLOTS; ++i) {
        if (cmCarriers[i].owner == universe.curPlayer) {
            cmCarrierSlots[cmCarrierSlotCount++] = cmCarriers[i].carrier;
        }
    }
}

static void cmCarrierAppend(Ship* carrier, PlayerRecord* owner)
{
    auto* grown = static_cast<CarrierEntry*>(memAlloc(sizeof(CarrierEntry) * size_t(cmCarrierCount + 1), 0));
    if (cmCarrierCount > 0) {
        std::memcpy(grown, cmCarriers, sizeof(CarrierEntry) * size_t(cmCarrierCount));
    }
    memRelease(cmCarriers);
    cmCarriers = grown;
    cmCarriers[cmCarrierCount++] = {carrier, owner};
}

BuildFactory* cmFactoryAdd(Ship* ship, int32_t bigShips)
{
    auto* factory = static_cast<BuildFactory*>(memAlloc(sizeof(BuildFactory), 0));
    std::memset(static_cast<void*>(factory), 0, sizeof *factory);
    factory->ship = ship;
    factory->bigShips = bigShips;
    listAppend(&cmFactories, &factory->node, factory);
    if (ship->shipType == Carrier) {
        cmCarrierAppend(ship, ship->owner);
    }
    cmScreenDirty();
    cmCarrierSlotsRefresh();
    return factory;
}

void cmFactoriesFree()
{
    if (cmFactories.head != nullptr) {
        listFreeAllObjects(&cmFactories);
    }
    listSetEmpty(&cmFactories);
    memRelease(cmCarriers);
    cmCarriers = nullptr;
    cmCarrierCount = 0;
    cmCurrentFactory = nullptr;
}

void cmFactoriesClear()
{
    if (spBetweenMissions != 0) {
        return; // the fleet and its factories go on into the next mission
    }
    cmFactoriesFree();
    cmCarrierSlotsRefresh();
}

BuildFactory* cmFactoryFind(const Ship* ship)
{
    for (ListNode* node = cmFactories.head; node != nullptr; node = node->next) {
        auto* factory = static_cast<BuildFactory*>(node->object);
        if (factory->ship == ship) {
            return factory;
        }
    }
    return nullptr;
}

BuildRow* cmFactoryRowGet(int32_t shipType)
{
    if (cmCurrentFactory == nullptr || shipType < 0 || shipType >= CM_BUILDABLE_TYPES) {
        return nullptr;
    }
    return &cmCurrentFactory->rows[shipType];
}

void cmShipDied(Ship* ship)
{
    BuildFactory* factory = cmFactoryFind(ship);
    if (factory != nullptr) {
        if (factory == cmCurrentFactory) {
            cmCloseIfOpen();
            cmCurrentFactory = nullptr;
        }
        listNodeFree(&factory->node);
    }
    ListNode* node = cmJobs.head;
    while (node != nullptr) {
        ListNode* next = node->next;
        if (static_cast<BuildJob*>(node->object)->creator == ship) {
            listNodeFree(node);
        }
        node = next;
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < cmCarrierCount; ++i) {
        if (cmCarriers[i].carrier != ship) {
            cmCarriers[kept++] = cmCarriers[i];
        }
    }
    cmCarrierCount = kept;
    if (cmCarrierCount == 0) {
        memRelease(cmCarriers);
        cmCarriers = nullptr;
    }
    cmScreenDirty();
    cmCarrierSlotsRefresh();
}

// A build command of the local player for a row of the factory (network games).
static void cmRowCommandSend(const BuildFactory* factory, int32_t operation, uint32_t countWord, int32_t shipType)
{
    if (!cmNetworkGame()) {
        return;
    }
    const PlayerRecord* local = universe.curPlayer;
    netcmdConstructionJob(operation, &universe.orders, int32_t(countWord), shipType, local->race,
                          universe.curPlayerIndex, factory->ship);
}

static int32_t cmBuildTimeOf(const ShipStatics* statics)
{
    return statics->buildTime > 0 ? statics->buildTime : 1;
}

void cmFactoryRowOrder(BuildFactory* factory, ShipStatics* statics, int32_t n)
{
    const int32_t shipType = statics->shiptype;
    if (shipType < 0 || shipType >= CM_BUILDABLE_TYPES || n <= 0) {
        return;
    }
    BuildRow& row = factory->rows[shipType];
    const bool fresh = row.count == 0;
    if (fresh) {
        row.buildTicks = row.ticksLeft = cmBuildTimeOf(statics);
        row.fraction = 0;
        row.paused = 0;
        row.spent = 0;
    }
    row.statics = statics;
    row.total += n;
    row.count += n;
    // The job runs this command some ticks from now, and how many depends on
    // where the lockstep stream stands, so the job's count then is unknown
    // here: only the n ships of this order are sent.  A batch that starts
    // with nothing outstanding sets the count (the job is new); a top-up, or
    // a batch started while ships of the type still wait for their job, adds
    // to the job that is still running.
    const uint32_t number = uint32_t(n) & 0x3FFFu;
    const bool outstanding = cmPendingBuilt[shipType] != 0;
    cmRowCommandSend(factory, CM_JOB_ADD, fresh && !outstanding ? CM_COUNT_SET | number : number, shipType);
}

// The counts of a ship list as the unit caps read them.
static void cmCapsRequestsOf(const ShipListEntry* list, UnivCapsRequest* requests, int32_t capacity)
{
    int32_t used = 0;
    for (const ShipListEntry* entry = list; entry != nullptr && entry->pending != -1 && used + 1 < capacity;
         ++entry) {
        if (entry->kind == 1 && entry->pending != 0) {
            requests[used++] = {entry->pending, 0, entry->value, 0};
        }
    }
    requests[used] = {-1, 0, 0, 0};
}

bool cmFactoryRowIncrement(BuildFactory* factory, ShipListEntry* entry)
{
    const int32_t shipType = entry->value;
    if (shipType < 0 || shipType >= CM_BUILDABLE_TYPES) {
        return false;
    }
    UnivCapsRequest requests[CM_SHIP_TYPES + 1];
    cmCapsRequestsOf(cmShipList, requests, CM_SHIP_TYPES + 1);
    if (univCapsCanBuild(shipType, factory->ship, requests) == 0) {
        cmEntryFlash(entry);
        return false;
    }
    BuildRow& row = factory->rows[shipType];
    if (row.total < 1) {
        entry->pending += 1;
    } else {
        row.total += 1;
        row.count += 1;
        cmRowCommandSend(factory, CM_JOB_ADD, 1, shipType);
    }
    svShipTypeSet(shipType);
    return true;
}

void cmFactoryRowDecrement(BuildFactory* factory, ShipListEntry* entry)
{
    const int32_t shipType = entry->value;
    if (shipType < 0 || shipType >= CM_BUILDABLE_TYPES) {
        return;
    }
    BuildRow& row = factory->rows[shipType];
    if (entry->pending > 0) {
        entry->pending -= 1;
    } else if (row.count > 1) {
        row.total -= 1;
        row.count -= 1;
        debugPrintf("\n!! removed a job, jobs %d total %d !!", int(row.count), int(row.total));
        cmRowCommandSend(factory, CM_JOB_ADD, CM_COUNT_LOWER | 1, shipType);
    }
    svShipTypeSet(shipType);
}

// Takes whole units for a row in a single-player game; the warning speech
// when the balance runs out.
static void cmRowCharge(PlayerRecord* local, int32_t whole, uint32_t warning)
{
    if (!cmNetworkGame()) {
        local->resourceUnits -= whole;
    }
    if (local->resourceUnits <= 0) {
        if (cmResourcesWarnArmed != 0) {
            cmLocalSpeech(warning, 0);
            cmResourcesWarnArmed = 0;
        }
        if (!cmNetworkGame()) {
            local->resourceUnits = 0;
        }
    }
}

static void cmRowFinish(BuildFactory* factory, BuildRow& row, PlayerRecord* local)
{
    const ShipStatics* statics = row.statics;
    const int32_t shipType = statics->shiptype;
    if (row.fraction > 0x7FFF && !cmNetworkGame()) {
        cmRowCharge(local, 1, CM_SPEECH_RESOURCES_OUT_FINISHING);
    }
    if (!cmNetworkGame()) {
        netcmdBuildShip(&universe.orders, shipType, local->race, universe.curPlayerIndex, factory->ship);
    } else if (shipType >= 0 && shipType < CM_SHIP_TYPES) {
        cmPendingBuilt[shipType] += 1;
    }
    row.count -= 1;
    row.spent -= statics->buildCost;
    if (row.count > 0) {
        if (statics->shipclass != CLASS_Corvette && statics->shipclass != CLASS_Fighter) {
            cmLocalSpeech(CM_SPEECH_SHIP_BUILT, shipType);
        }
        row.fraction = 0;
        row.buildTicks = row.ticksLeft = cmBuildTimeOf(statics);
    } else {
        row.total = 0;
        pingNewShipAdd(&factory->ship->position);
        cmLocalSpeech(CM_SPEECH_SHIP_BUILT, shipType);
    }
}

// One tick of a running row.
static void cmRowTick(BuildFactory* factory, BuildRow& row, PlayerRecord* local)
{
    const int64_t rate = int64_t(row.statics->buildCost) * 65536 / (row.buildTicks > 0 ? row.buildTicks : 1);
    const int64_t v = rate + row.fraction;
    row.fraction = int32_t(v & 0xFFFF);
    const int32_t whole = int32_t(v >> 16);
    if (univPaused == 0) {
        row.spent += whole;
        cmRowCharge(local, whole, CM_SPEECH_RESOURCES_OUT);
        row.ticksLeft -= 1;
    }
    if (row.ticksLeft <= 0) {
        cmRowFinish(factory, row, local);
    }
}

void cmFactoriesUpdate()
{
    CALL_TRACE();
    if (mainGameRunning == 0 || cmBuildFrozen != 0 || netPlayback != 0) {
        return;
    }
    PlayerRecord* local = universe.curPlayer;
    if (local == nullptr) {
        return;
    }
    if (local->resourceUnits >= CM_WARN_REARM_UNITS) {
        cmResourcesWarnArmed = 1;
    }
    for (ListNode* node = cmFactories.head; node != nullptr; node = node->next) {
        auto* factory = static_cast<BuildFactory*>(node->object);
        if (factory->ship == nullptr || factory->ship->owner != local) {
            continue;
        }
        for (int32_t type = 0; type < CM_BUILDABLE_TYPES && local->resourceUnits > 0; ++type) {
            BuildRow& row = factory->rows[type];
            if (row.paused == 0 && row.count > 0 && row.statics != nullptr) {
                cmRowTick(factory, row, local);
            }
        }
    }
}

void cmBuildFreeze()
{
    cmBuildFrozen = 1;
}

void cmBuildUnfreeze()
{
    cmBuildFrozen = 0;
}

void cmMothershipRowClear(int32_t shipType)
{
    const PlayerRecord* local = universe.curPlayer;
    if (local == nullptr || local->mothership == nullptr || shipType < 0 || shipType >= CM_BUILDABLE_TYPES) {
        return;
    }
    BuildFactory* factory = cmFactoryFind(local->mothership);
    if (factory == nullptr) {
        return;
    }
    cmCurrentFactory = factory;
    factory->rows[shipType].ticksLeft = 0;
}
