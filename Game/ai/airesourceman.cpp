// Resource manager of the computer players.
//
// Cash below is the player's resource units plus what the attack, defence and
// script sources have spent (the manager's own spending is not counted).
// Requests go into the fleet manager's single resource slot, so within one
// step the last request made wins.
#include "ai/airesourceman.h"

#include "ai/aidefenseman.h"
#include "ai/aifleetman.h"
#include "ai/aiorders.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "ai/aiutiltarget.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/netglue.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univpass.h"

// Used as a mask on stepCount, not as a divisor: with 3 the resources are recounted when the low
// two bits are zero, so at steps 0, 4, 8. Only a value of the form 2^n - 1 gives an even interval.
uint32_t airUpdateRUCountRate = 3;
// With f collectors present or in build, cash must exceed 400 + (f - 1) * 200 for another: more
// than 400 at f = 1, 600 at f = 2, 800 at f = 3.
int32_t airCollectorCashBase = 400;
int32_t airCollectorCashInc = 200;
// Works together with airMaxCollectorsToBuild, the lower limit winning: a dock capacity of 1 stops
// at 3 collectors, a capacity of 2 would give 6 but stops at 5.
int32_t airCollectorsPerDockPoint = 3;
int32_t airMaxCollectorsToBuild = 5;
int32_t airMinWorthwhileRUs = 400;
int32_t airRUsPerCollector = 1000;
// Multiplied by the number of players before the comparison: with 4 players the universe must hold
// more than 12000.
int32_t airMinWorthwhileRUsController = 3000;
int32_t airMinCollectorsForController = 4;
int32_t airControllerCashBase = 1500;
float airSupportFrigatePosition = 0.4f;
int32_t airSupportFrigateCashBase = 2000;

namespace {

// Feature word 0 bits of this manager.
enum : uint32_t {
    AIR_CARRIER_TEAMS = 0x1,
    AIR_COLLECTOR_TEAMS = 0x2,
    AIR_CONTROLLER_TEAMS = 0x4,
    AIR_SUPPORT_TEAMS = 0x8,
    AIR_REPORT_ATTACKED = 0x10,
    // Chooses airResearchByDemand; without it airResearchByTarget runs.
    AIR_RESEARCH_BY_DEMAND = 0x100,
    // Chooses the limits on docks, universe resources and cash for collectors; without it a target
    // drawn once is filled.
    AIR_COLLECTORS_BY_RESOURCES = 0x200,
    AIR_CONTROLLER_ALLOWED = 0x400,
    AIR_SUPPORT_ALLOWED = 0x800,
    AIR_AGGRESSIVE = 0x1000,
};
// Game option: fuel is burnt.
constexpr uint32_t AIR_FUEL_BURN_OPTION = 0x400;
// Kinds of the resource-support orders.
enum : int32_t { AIR_SUPPORT_FRIGATE_KIND, AIR_CONTROLLER_KIND, AIR_CARRIER_KIND };

bool airFeature(const AIPlayer* aiPlayer, uint32_t bit)
{
    return (aiPlayer->features[0] & bit) != 0;
}

int32_t airCash(const AIPlayer* aiPlayer)
{
    return aiPlayer->player->resourceUnits + aiPlayer->scriptSpend + aiPlayer->defenseSpend + aiPlayer->attackSpend;
}

// A team whose list was never allocated counts as empty, so a non-zero result also means that
// shipList.list can be read.
int32_t airTeamShips(const AITeam* team)
{
    return team->shipList.list == nullptr ? 0 : team->shipList.list->numShips;
}

// Stops at zero, so a ship that arrives without a pending request cannot make the count negative
// and distort the sums of present and building ships.
void airCountDown(int32_t* building)
{
    if (*building > 0) {
        (*building)--;
    }
}


// Orders a lone collector to harvest the resource nearest to it.
void airHarvestNearest(const SelectionList* ships, const Ship* ship)
{
    ResourceObject* resource = univNearestResource(ship, 0.0f, nullptr);
    if (resource != nullptr) {
        aiuIssueCollect(ships, resource);
    }
}

// Expects the ship to be in resourceShips already, which airShipArrived sees to. Raising
// numCollectors and lowering buildingCollectors together keeps their sum steady: 2 present and 1
// in build become 3 and 0, still 3 for airCollectorsStep.
void airCollectorArrived(AIPlayer* aiPlayer, Ship* ship)
{
    selBufferAppend(&aiPlayer->collectors, ship);
    aiPlayer->numCollectors++;
    airCountDown(&aiPlayer->buildingCollectors);
    const bool aggressive = airFeature(aiPlayer, AIR_AGGRESSIVE);
    // The list of one is only a carrier for the orders and is released here, after the last order
    // that uses it.
    const auto harvestAlone = [ship, aggressive] {
        SelectionList* alone = selListOfOne(ship);
        if (aggressive) {
            aiuIssueTactics(alone, Aggressive);
        }
        airHarvestNearest(alone, ship);
        memRelease(alone);
    };
    if (!airFeature(aiPlayer, AIR_COLLECTOR_TEAMS)) {
        harvestAlone();
        return;
    }
    AITeam* team = nullptr;
    for (int32_t t = 0; t < aiPlayer->numTeams; t++) {
        AITeam* candidate = aiPlayer->teams[t];
        // Support teams are of type RESOURCE_TEAM too, so the status bit is what keeps a collector
        // from joining one of them.
        if (candidate->teamType == RESOURCE_TEAM && (candidate->teamStatus & AIR_COLLECTOR_TEAM) != 0 &&
            airTeamShips(candidate) < AIR_COLLECTORS_PER_TEAM) {
            team = candidate;
            break;
        }
    }
    if (team == nullptr) {
        team = airNewTeam(aiPlayer);
        if (team == nullptr) {
            // The resource team slots are full: the collector works alone.
            harvestAlone();
            return;
        }
        // Without this bit the search above would never find the team again, and each later
        // collector would open another one until the slots run out.
        team->teamStatus |= AIR_COLLECTOR_TEAM;
        aitInsertShip(team, ship);
        aioHarvest(team);
    } else {
        // A ship joining an existing team gets no harvest order here; aioHarvest is given only
        // once, when the team is made.
        aitInsertShip(team, ship);
    }
    if (aggressive) {
        // Goes to the whole team, so ships that joined earlier receive the tactics again.
        aiuIssueTactics(team->shipList.list, Aggressive);
    }
}

// A new resource team for the ship with the standing orders of its kind.
void airSupportTeamFor(AIPlayer* aiPlayer, Ship* ship, int32_t kind)
{
    AITeam* team = airNewTeam(aiPlayer);
    // Without a free slot the ship gets no order here, but it remains in resourceShips and its
    // caller still counts it.
    if (team == nullptr) {
        return;
    }
    aitInsertShip(team, ship);
    aioResourceSupport(team, nullptr, kind);
}

// Research ships by the player's missing technologies.  True when the
// request was urgent (the step ends).
bool airResearchByDemand(AIPlayer* aiPlayer, bool* requested)
{
    if (aiPlayer->missingTechs == 0) {
        return false;
    }
    const int32_t have = aiPlayer->numResearchShips + aiPlayer->buildingResearchShips;
    // Compared as floats so that an odd number rounds up: with 3 missing the bar is 1.5, so one
    // research ship is too few and two are enough. Reaching the bar clears the demand, and nothing
    // more is requested until missingTechs is set again.
    if (float(have) >= float(aiPlayer->missingTechs) / 2.0f) {
        aiPlayer->missingTechs = 0;
        return false;
    }
    if (!aifShipTypeAvailable(ResearchShip, false)) {
        return false;
    }
    // Only the very first research ship is urgent; later ones leave the rest of the step running.
    aifResourceRequestSet(ResearchShip, 1, have == 0 ? AIF_URGENT : 0);
    *requested = true;
    return have == 0;
}

// Research ships up to a drawn target.
bool airResearchByTarget(AIPlayer* aiPlayer, bool* requested)
{
    // Zero means not drawn yet. The draw gives 1 to 3 and uses up this call; requests start with
    // the next one.
    if (aiPlayer->researchShipTarget == 0) {
        aiPlayer->researchShipTarget = uint8_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % 3 + 1);
        return false;
    }
    const int32_t have = aiPlayer->numResearchShips + aiPlayer->buildingResearchShips;
    if (have >= aiPlayer->researchShipTarget || !aifShipTypeAvailable(ResearchShip, false)) {
        return false;
    }
    aifResourceRequestSet(ResearchShip, 1, have == 0 ? AIF_URGENT : 0);
    *requested = true;
    return have == 0;
}

// Collectors and the controller.  True when the step ends; collector set
// when a collector was asked for without ending it.
bool airCollectorsStep(AIPlayer* aiPlayer, int32_t cash, bool researchRequested, bool* collector)
{
    // Ships in build are included, otherwise the same need would be requested again at each step
    // until delivery.
    const int32_t f = aiPlayer->numCollectors + aiPlayer->buildingCollectors;
    if (airFeature(aiPlayer, AIR_COLLECTORS_BY_RESOURCES)) {
        if (f < airMaxCollectorsToBuild && f < airCollectorsPerDockPoint * aiPlayer->dockCapacity) {
            const bool available = aifShipTypeAvailable(ResourceCollector, false);
            if (f == 0 && available) {
                aifResourceRequestSet(ResourceCollector, 1, AIF_URGENT);
                return true;
            }
            // Example with f = 2: the universe must hold more than 3000 and cash must exceed 600.
            // The request does not end the step, so a controller request further down can still
            // replace it in the single slot.
            if (aiPlayer->universeRUs > (f + 1) * airRUsPerCollector &&
                cash > (f - 1) * airCollectorCashInc + airCollectorCashBase && available) {
                aifResourceRequestSet(ResourceCollector, 1, 0);
                *collector = true;
            }
        }
    } else if (aiPlayer->collectorTarget == 0) {
        const uint32_t draw = rngNext(RNG_COMPUTER_PLAYER_STREAM);
        // Level 0 gives a target of 2 to 4, level 2 one of 4 to 6. It is never zero, so the draw
        // is not repeated.
        aiPlayer->collectorTarget = uint8_t(draw % 3 + uint32_t(aiPlayer->level) + 2);
    } else if (f < aiPlayer->collectorTarget && aifShipTypeAvailable(ResourceCollector, false)) {
        // Asks for the whole shortfall at once: a target of 5 with 3 present or in build requests
        // 2.
        aifResourceRequestSet(ResourceCollector, aiPlayer->collectorTarget - f, AIF_URGENT);
        return true;
    }
    // One controller at a time, and only once enough collectors exist to use it. A pending
    // research request blocks it, because this request would take over the slot.
    if (airFeature(aiPlayer, AIR_CONTROLLER_ALLOWED) && f >= airMinCollectorsForController &&
        aiPlayer->numControllers + aiPlayer->buildingControllers == 0 && !researchRequested &&
        aiPlayer->universeRUs > int32_t(universe.numPlayers) * airMinWorthwhileRUsController &&
        cash > airControllerCashBase && aifShipTypeAvailable(ResourceController, false)) {
        aifResourceRequestSet(ResourceController, 1, 0);
        return true;
    }
    return false;
}

void airSupportFrigateStep(AIPlayer* aiPlayer, int32_t cash)
{
    // These tests come before the random draw, so the stream advances only in steps where a
    // frigate is really considered.
    if (!airFeature(aiPlayer, AIR_SUPPORT_ALLOWED) || singlePlayerGame ||
        (gameDescription.flag & AIR_FUEL_BURN_OPTION) == 0 || cash <= airSupportFrigateCashBase ||
        aiPlayer->numSupportFrigates + aiPlayer->buildingSupportFrigates != 0) {
        return;
    }
    // A fresh threshold of 10 to 15 craft at each call, so the same number of craft away may pass
    // in one step and not in another.
    const int32_t n = int32_t(rngNext(RNG_COMPUTER_PLAYER_STREAM) % 6) + 10;
    if (aitAwayStrikeCraftExceeds(n) && aifShipTypeAvailable(AdvanceSupportFrigate, false) &&
        aiuBuildableCount(aiPlayer, AdvanceSupportFrigate, 1) > 0) {
        aifResourceRequestSet(AdvanceSupportFrigate, 1, 0);
    }
}

} // namespace

// A new resource team in the next slot; null when the slots are full (the
// caller keeps the ship in resourceShips only).
AITeam* airNewTeam(AIPlayer* aiPlayer)
{
    // Checked before the team is created, so no team is made that could not be entered in a slot.
    if (aiPlayer->numResourceTeams >= AIPLAYER_RESOURCE_TEAMS) {
        return nullptr;
    }
    AITeam* team = aitNewTeam(RESOURCE_TEAM);
    if (team != nullptr) {
        aiPlayer->resourceTeams[aiPlayer->numResourceTeams++] = team;
    }
    return team;
}

// Adds up what is left in every resource of the universe, whoever is near it. The cast relies on
// the resources list holding nothing but ResourceObject.
int32_t airUniverseRUs()
{
    int32_t sum = 0;
    for (const ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
        sum += static_cast<const ResourceObject*>(node->object)->resourceValue;
    }
    return sum;
}

bool airSupportFrigatePoint(Vector3* out)
{
    const PlayerRecord* player = aiCurrentPlayer->player;
    const Ship* facing = aiuPlayerMothership(player);
    if (player->mothership == nullptr || facing == nullptr) {
        return false;
    }
    // A point on the line from the player's own mothership to the other one: with 0 and 1000 on an
    // axis and a position of 0.4 it lies at 400. On failure out is left unwritten, so callers must
    // test the result.
    const Vector3 own = player->mothership->position;
    *out = {own.x + (facing->position.x - own.x) * airSupportFrigatePosition,
            own.y + (facing->position.y - own.y) * airSupportFrigatePosition,
            own.z + (facing->position.z - own.z) * airSupportFrigatePosition};
    return true;
}

void airInit(AIPlayer* aiPlayer)
{
    selBufferInit(&aiPlayer->resourceShips);
    selBufferInit(&aiPlayer->collectors);
    // No real total is negative, so -1 makes the first airStep count at once, whatever stepCount
    // is.
    aiPlayer->universeRUs = -1;
}

// Counterpart of airInit for the two buffers; teams and counts are not touched.
void airClose(AIPlayer* aiPlayer)
{
    selBufferFree(&aiPlayer->resourceShips);
    selBufferFree(&aiPlayer->collectors);
}

// The ability to receive resources is tested first, so even a Carrier or Mothership yields 0
// without it.
int32_t airDockValue(const Ship* ship)
{
    if (!univShipStaticsOf(ship)->canReceiveResources) {
        return 0;
    }
    return ship->shipType == Carrier || ship->shipType == Mothership ? 2 : 1;
}

// Acts on aiCurrentPlayer, which must be the ship's owner at the time of the call, while
// airShipDied is given its player. Each counter raised here is lowered there, so a new counted
// type needs a case in both.
void airShipArrived(Ship* ship)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    selBufferAppend(&aiPlayer->resourceShips, ship);
    switch (ship->shipType) {
    case ResourceCollector:
        airCollectorArrived(aiPlayer, ship);
        break;
    case ResourceController:
        if (airFeature(aiPlayer, AIR_CONTROLLER_TEAMS)) {
            airSupportTeamFor(aiPlayer, ship, AIR_CONTROLLER_KIND);
        } else {
            Vector3 centre;
            // The centre is filled only on success; without a blob the controller stays where it
            // is but is still counted.
            if (aiuBestResourceBlob(&centre)) {
                SelectionList* alone = selListOfOne(ship);
                aiuIssueMove(alone, &centre);
                memRelease(alone);
            }
        }
        aiPlayer->numControllers++;
        airCountDown(&aiPlayer->buildingControllers);
        break;
    case AdvanceSupportFrigate:
        if (airFeature(aiPlayer, AIR_SUPPORT_TEAMS)) {
            airSupportTeamFor(aiPlayer, ship, AIR_SUPPORT_FRIGATE_KIND);
        } else {
            Vector3 point;
            if (airSupportFrigatePoint(&point)) {
                SelectionList* alone = selListOfOne(ship);
                aiuIssueMove(alone, &point);
                memRelease(alone);
            }
        }
        aiPlayer->numSupportFrigates++;
        airCountDown(&aiPlayer->buildingSupportFrigates);
        break;
    case Carrier:
    case Mothership:
        if (airFeature(aiPlayer, AIR_CARRIER_TEAMS)) {
            airSupportTeamFor(aiPlayer, ship, AIR_CARRIER_KIND);
        }
        break;
    case ProximitySensor:
        // The list is allocated at the first sensor with a fixed room. Sensors beyond it are left
        // out of this list but stay in resourceShips.
        if (aiPlayer->proximitySensors == nullptr) {
            aiPlayer->proximitySensors = selListAlloc(AIR_SENSOR_LIST_ROOM);
        }
        if (aiPlayer->proximitySensors->numShips < AIR_SENSOR_LIST_ROOM) {
            aiPlayer->proximitySensors->ship[aiPlayer->proximitySensors->numShips++] = ship;
        }
        break;
    case ResearchShip:
        aiPlayer->numResearchShips++;
        airCountDown(&aiPlayer->buildingResearchShips);
        break;
    default:
        break;
    }
}

bool airShipDied(AIPlayer* aiPlayer, Ship* ship)
{
    const SelectionList* ships = aiPlayer->resourceShips.list;
    bool held = false;
    // Membership decides whether anything changes: a ship that never arrived here must not lower a
    // counter. False tells the caller that this manager did not hold it.
    for (int32_t k = 0; ships != nullptr && k < ships->numShips && !held; k++) {
        held = ships->ship[k] == ship;
    }
    if (!held) {
        return false;
    }
    selBufferRemove(&aiPlayer->resourceShips, ship);
    switch (ship->shipType) {
    case ResourceCollector:
        selBufferRemove(&aiPlayer->collectors, ship);
        aiPlayer->numCollectors--;
        break;
    case ResourceController:
        aiPlayer->numControllers--;
        break;
    case AdvanceSupportFrigate:
        aiPlayer->numSupportFrigates--;
        break;
    case ResearchShip:
        aiPlayer->numResearchShips--;
        // Drops the outstanding demand, so airResearchByDemand requests nothing until missingTechs
        // is set anew.
        aiPlayer->missingTechs = 0;
        break;
    default:
        break;
    }
    return true;
}

// Only takes the team out of the slots, which frees room for airNewTeam.
void airTeamDeleted(AIPlayer* aiPlayer, AITeam* team)
{
    aifTeamSlotRemove(aiPlayer->resourceTeams, &aiPlayer->numResourceTeams, team);
}

void airSupportAssign()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // Cheap way out before looking through the slots when no team wants support.
    if (aitNextTeamWithStatus(nullptr, AIR_WANTS_SUPPORT) == nullptr) {
        return;
    }
    const AITeam* wanting = nullptr;
    for (int32_t slot = 0; slot < aiPlayer->numResourceTeams; slot++) {
        AITeam* team = aiPlayer->resourceTeams[slot];
        // The first ship stands for the whole team. The empty test has to come first, since there
        // may be no list to read.
        if (airTeamShips(team) == 0 || team->shipList.list->ship[0]->shipType != AdvanceSupportFrigate) {
            continue;
        }
        // Continues from the previous wanting team, so teams are paired in order: with three
        // frigate teams and two wanting ones, the first two are assigned and the third keeps its
        // targets.
        wanting = aitNextTeamWithStatus(wanting, AIR_WANTS_SUPPORT);
        if (wanting == nullptr) {
            return;
        }
        aitSetSupportTargets(team, wanting->shipList.list);
    }
}

void airReportAttacked()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    const SelectionList* ships = aiPlayer->resourceShips.list;
    if (ships == nullptr) {
        return;
    }
    // Room for every resource ship, so the loop cannot overrun the list even if all are under
    // attack.
    SelectionList* attacked = selListAlloc(ships->numShips);
    for (int32_t k = 0; k < ships->numShips; k++) {
        if (ships->ship[k]->recentAttacker != nullptr) {
            attacked->ship[attacked->numShips++] = ships->ship[k];
        }
    }
    if (attacked->numShips > 0) {
        aidReportAttackedResource(attacked);
    }
    // Released straight after the report, so the receiver must not keep this pointer.
    memRelease(attacked);
}

// Runs for aiCurrentPlayer in order of priority: research, collectors and controller, then support
// frigates. A return after an important request protects the single slot from later ones, and it
// also skips the support assignment and the attack report for that step.
void airStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    if (aiPlayer->universeRUs == -1 || (uint32_t(aiPlayer->stepCount) & airUpdateRUCountRate) == 0) {
        aiPlayer->universeRUs = airUniverseRUs();
    }
    const int32_t cash = airCash(aiPlayer);
    bool researchRequested = false;
    if (singlePlayerGame || (gameDescription.flag & GAME_RESEARCH_ENABLED) != 0) {
        const bool urgent = airFeature(aiPlayer, AIR_RESEARCH_BY_DEMAND)
                                ? airResearchByDemand(aiPlayer, &researchRequested)
                                : airResearchByTarget(aiPlayer, &researchRequested);
        if (urgent) {
            return;
        }
    }
    bool collectorRequested = false;
    // The resource total is tested before airCollectorsStep is called, so in a nearly exhausted
    // universe no collector target is drawn and no controller is considered.
    if ((singlePlayerGame || (gameDescription.flag & GAME_HARVESTING_ENABLED) != 0) &&
        aiPlayer->universeRUs > airMinWorthwhileRUs &&
        airCollectorsStep(aiPlayer, cash, researchRequested, &collectorRequested)) {
        return;
    }
    // A collector request that did not end the step still occupies the slot, and a frigate request
    // would overwrite it.
    if (!collectorRequested) {
        airSupportFrigateStep(aiPlayer, cash);
    }
    if (aiPlayer->numResourceTeams > 0) {
        airSupportAssign();
    }
    if (airFeature(aiPlayer, AIR_REPORT_ATTACKED)) {
        airReportAttacked();
    }
}
