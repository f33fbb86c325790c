// Fleet production manager of the computer players.
//
// Sources and where their requests go:
//   attack team   -> attackQueue,  attackAwaited,  attackPending,  mainBuilder,   attackSpend
//   defence team  -> defenseQueue, defenseAwaited, defensePending, mainBuilder,   defenseSpend
//   script team   -> scriptQueue,  scriptAwaited,  scriptPending,  scriptBuilder, scriptSpend
//   resource slot -> resourceRequest (no awaited list),            mainBuilder,   resourceSpend
// A resource team's request is ignored.  Pending counts are bytes that stop
// at 255.
#include "ai/aifleetman.h"

#include <cstring>

#include "ai/aiattackman.h"
#include "ai/aidefenseman.h"
#include "ai/aiplayer.h"
#include "ai/airesourceman.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "ingame/rm.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Turns the ship wishes of the teams into build orders and brings the finished ships to the teams
// that asked. A wish becomes two records: a build request, used up as ships are ordered, and an
// awaited record, used up as ships arrive. aifBuildQueuesStep offers the head of each queue to
// aifBudgetBuild, which orders what the resource units allow, and notes the number ordered in the
// pending counts. aifDistributeNewShips later uses those counts to match new ships in the pool to
// a team. The resource slot stands apart: it keeps one standing request.
float aifAttackBuildRatio = 0.3f;
float aifDefenseBuildRatio = 0.3f;
float aifResourceBuildRatio = 0.4f;
uint8_t aifResearchDelay[3] = {2, 1, 0};

namespace {

// Part of each gain in resource units that aifReserveStep puts aside.
constexpr float AIF_SAVING_RATE = 0.08f;
// The lowest share wins the budget, so a value far above any real share puts a source without a
// request last.
constexpr float AIF_NO_REQUEST_SHARE = 1e21f;

// The queue, awaited list, pending counts and builder of a team's type; null
// queue for a resource team.
struct AifSource {
    LinkedList* queue;
    LinkedList* awaited;
    Ship* builder;
};

AifSource aifSourceOf(AIPlayer* aiPlayer, int32_t teamType)
{
    switch (teamType) {
    case ATTACK_TEAM:
        return {&aiPlayer->attackQueue, &aiPlayer->attackAwaited, aiPlayer->mainBuilder};
    case DEFENSE_TEAM:
        return {&aiPlayer->defenseQueue, &aiPlayer->defenseAwaited, aiPlayer->mainBuilder};
    case SCRIPT_TEAM:
        return {&aiPlayer->scriptQueue, &aiPlayer->scriptAwaited, aiPlayer->scriptBuilder};
    default:
        return {nullptr, nullptr, nullptr};
    }
}

void aifPendingAdd(uint8_t* pending, int32_t added)
{
    // Summed in a wider type and then clamped: 250 + 10 stays at 255, where a plain byte would
    // wrap round to 4.
    const int32_t sum = int32_t(*pending) + added;
    *pending = uint8_t(sum > 255 ? 255 : (sum < 0 ? 0 : sum));
}

BuildRequest* aifHead(LinkedList* queue)
{
    return queue->head == nullptr ? nullptr : static_cast<BuildRequest*>(queue->head->object);
}

// Technologies the player still needs for the request's type; labs are put on
// them when assign is set.  True when the request is held back.
bool aifLacksTechs(AIPlayer* aiPlayer, const BuildRequest* request, bool assign)
{
    // An absent or used-up request is not held back, as there is nothing to research for it.
    if (request == nullptr || request->count <= 0) {
        return false;
    }
    const int32_t missing = rmMissingTechCount(aiPlayer->player, request->shipType);
    if (missing <= 0) {
        return false;
    }
    // Adds to a total that aifBuildQueuesStep clears at the start of its step. It grows even when
    // no labs are to be assigned.
    aiPlayer->missingTechs += uint32_t(missing);
    if (assign) {
        rmLabsAssignForShip(aiPlayer->player, request->shipType);
    }
    return true;
}

// A share of the budget split: undefined while nothing has been spent, so
// that the choice below is written out rather than left to comparisons with
// NaN; an undefined share is never greater than another.
struct AifShare {
    bool defined;
    float value;
};

bool aifGreater(AifShare a, AifShare b)
{
    // False as soon as one side is undefined, so a negated result does not mean less or equal. The
    // choice in aifBudgetBuild is built on the negated form.
    return a.defined && b.defined && a.value > b.value;
}

// One source of the split: its request, statics and spend counter.
struct AifOffer {
    // The statics double as the mark of validity: they stay null until aifOfferPrepare has
    // accepted the request, and the request may be read freely only after that.
    BuildRequest* request;
    const ShipStatics* statics;
    int32_t* spend;
    bool countsDown; // the resource slot keeps its count
    int64_t cost;
};

bool aifOfferValid(const AifOffer& offer)
{
    return offer.statics != nullptr;
}

// Validates the request: a type the player's race cannot build, or whose
// statics are not loaded, is marked -1.
void aifOfferPrepare(AifOffer* offer, const PlayerRecord* player)
{
    BuildRequest* request = offer->request;
    offer->statics = nullptr;
    offer->cost = 0;
    // An empty request is left as it is; the mark of -1 is kept for types that can't be built.
    if (request == nullptr || request->count <= 0) {
        return;
    }
    // The player must have a mothership here, which aifBudgetBuild checks before it prepares the
    // offers.
    const int32_t race = univShipStaticsOf(player->mothership)->shiprace;
    // The range test comes first because the type is then used to look up the race mask.
    const bool raceHasType = request->shipType >= 0 && request->shipType < UNIV_SHIP_TYPE_COUNT &&
                             (univShipTypeRaceMask(request->shipType) & (1u << race)) != 0;
    const ShipStatics* statics = raceHasType ? univShipStaticsIfLoaded(request->shipType, race) : nullptr;
    if (statics == nullptr) {
        // A count below one makes aifBuildQueuesStep take the request off its queue, so a type
        // that can't be built does not block those behind it.
        request->count = -1;
        return;
    }
    offer->statics = statics;
    // Widened before multiplying, so a large count of a costly ship can't overflow.
    offer->cost = int64_t(request->count) * statics->buildCost;
}

// Orders a single ship and books its price twice: onto the source's spending and off the caller's
// budget. That budget is a working copy, so the player's resource units are not touched here.
void aifBuildOne(const ShipStatics* statics, PlayerRecord* player, int32_t* spend, int32_t* budget, Ship* builder)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    switch (statics->shiptype) {
    case ResourceCollector:
        aiPlayer->buildingCollectors++;
        break;
    case ResourceController:
        aiPlayer->buildingControllers++;
        break;
    case AdvanceSupportFrigate:
        aiPlayer->buildingSupportFrigates++;
        break;
    case ResearchShip:
        aiPlayer->buildingResearchShips++;
        break;
    default:
        break;
    }
    // A request loses its builder when that ship dies, see aifShipDied; the mothership then takes
    // over.
    Ship* by = builder != nullptr ? builder : player->mothership;
    netcmdBuildShipTimed(&universe.orders, statics->shiptype, univShipStaticsOf(by)->shiprace, player->index, by);
    *spend += statics->buildCost;
    *budget -= statics->buildCost;
}

// Builds up to the request's count, one ship at a time while the budget
// covers one more.
void aifBuildWhileAffordable(const AifOffer& offer, PlayerRecord* player, int32_t* budget)
{
    const int32_t cost = offer.statics->buildCost;
    // Two ways of counting share this loop. A queue request lowers its own count while built stays
    // 0; the resource slot keeps its count, and built ends the loop. With a count of 3, a cost of
    // 100 and a budget of 250, two ships are ordered and a queue request is left at 1.
    for (int32_t built = 0; offer.request->count > 0 && built < offer.request->count && *budget >= cost;) {
        aifBuildOne(offer.statics, player, offer.spend, budget, offer.request->builder);
        if (offer.countsDown) {
            offer.request->count--;
        } else {
            built++;
        }
    }
}

// Tells how far a source is ahead of its ratio: 300 of 1000 spent at a ratio of 0.3 gives 1.0, on
// target, and 150 gives 0.5, so it is behind. Validity is tested first because the request of an
// invalid offer may be null.
AifShare aifShareOf(const AifOffer& offer, int32_t spend, int32_t total, float ratio)
{
    if (!aifOfferValid(offer)) {
        return {true, AIF_NO_REQUEST_SHARE};
    }
    if ((offer.request->flags & AIF_URGENT) != 0) {
        // Real shares are not negative, so an urgent request ranks before them.
        return {true, -1.0f};
    }
    if (total == 0) {
        return {false, 0.0f};
    }
    return {true, (float(spend) / float(total)) / ratio};
}

void aifAwaitedFree(ShipsAwaited* record)
{
    // The list node is part of the record, so it has to leave the list before the memory goes.
    listNodeUnlink(&record->node);
    memRelease(record);
}

// Picks the ships that go to the resource manager when no team awaits them; the others stay in the
// pool.
bool aifIsResourceShip(const Ship* ship)
{
    const int32_t shipClass = univShipStaticsOf(ship)->shipclass;
    return shipClass == CLASS_Resource || shipClass == CLASS_NonCombat || ship->shipType == AdvanceSupportFrigate ||
           ship->shipType == Carrier || ship->shipType == Mothership || ship->shipType == ResourceController;
}

} // namespace

void aifSavingRateReset(AIPlayer* aiPlayer)
{
    aiPlayer->ruSavingRate = AIF_SAVING_RATE;
}

// With raceOnly set, the answer leaves out whether the mothership can build the type now. Race,
// loaded statics and the harvesting rule count either way.
bool aifShipTypeAvailable(int32_t shipType, bool raceOnly)
{
    const PlayerRecord* player = aiCurrentPlayer == nullptr ? nullptr : aiCurrentPlayer->player;
    if (player == nullptr || player->mothership == nullptr || shipType < 0 || shipType >= UNIV_SHIP_TYPE_COUNT) {
        return false;
    }
    const int32_t race = univShipStaticsOf(player->mothership)->shiprace;
    if ((univShipTypeRaceMask(shipType) & (1u << race)) == 0 || univShipStaticsIfLoaded(shipType, race) == nullptr) {
        return false;
    }
    // Outside single player, collectors exist only in games with harvesting switched on.
    if (shipType == ResourceCollector && !singlePlayerGame && (gameDescription.flag & GAME_HARVESTING_ENABLED) == 0) {
        return false;
    }
    return raceOnly || cmShipTypeBuildable(player->mothership, shipType, false);
}

// Bad input is dropped without a sign to the caller: no team, an unknown type, a count below one,
// or a team type without a queue.
void aifRequestShipsForTeam(int32_t shipType, int32_t count, AITeam* team, const char* doneVariable, int32_t flags)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    if (aiPlayer == nullptr || team == nullptr || shipType < 0 || shipType >= UNIV_SHIP_TYPE_COUNT || count < 1) {
        return;
    }
    const AifSource source = aifSourceOf(aiPlayer, team->teamType);
    if (source.queue == nullptr) {
        return;
    }
    auto* request = static_cast<BuildRequest*>(memAlloc(sizeof(BuildRequest), 0));
    // Cleared memory also gives doneVar its end: the copy below writes at most AIF_DONE_VAR_BYTES
    // - 1 characters and adds no terminator to a name that long.
    std::memset(request, 0, sizeof *request);
    request->shipType = shipType;
    request->count = count;
    request->flags = flags;
    request->builder = source.builder;
    auto* awaited = static_cast<ShipsAwaited*>(memAlloc(sizeof(ShipsAwaited), 0));
    std::memset(awaited, 0, sizeof *awaited);
    awaited->shipType = shipType;
    awaited->count = count;
    awaited->team = team;
    if (doneVariable != nullptr) {
        std::strncpy(awaited->doneVar, doneVariable, AIF_DONE_VAR_BYTES - 1);
    }
    // Both records go to the same end of their lists. An urgent request is then built first and
    // its team is also first in line for the ship; among several urgent ones the latest leads.
    if ((flags & AIF_URGENT) != 0) {
        listPrepend(source.queue, &request->node, request);
        listPrepend(source.awaited, &awaited->node, awaited);
    } else {
        listAppend(source.queue, &request->node, request);
        listAppend(source.awaited, &awaited->node, awaited);
    }
}

// Replaces the request in the slot, even one not yet built. Building does not lower its count, so
// it is offered again in later steps until another call changes it.
void aifResourceRequestSet(int32_t shipType, int32_t count, int32_t flags)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    aiPlayer->resourceRequest.shipType = shipType;
    aiPlayer->resourceRequest.count = count;
    aiPlayer->resourceRequest.flags = flags;
    aiPlayer->resourceRequest.builder = aiPlayer->mainBuilder;
}

// Spends the player's units on up to four offers. If all of them fit they are all built; otherwise
// a script offer takes the whole budget, and without one a single source is chosen by its share.
void aifBudgetBuild(BuildRequest* script, BuildRequest* attack, BuildRequest* defense, BuildRequest* resource)
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    PlayerRecord* player = aiPlayer->player;
    if (player->mothership == nullptr) {
        return;
    }
    int32_t budget = player->resourceUnits;
    AifOffer offerScript{script, nullptr, &aiPlayer->scriptSpend, true, 0};
    AifOffer offerAttack{attack, nullptr, &aiPlayer->attackSpend, true, 0};
    AifOffer offerDefense{defense, nullptr, &aiPlayer->defenseSpend, true, 0};
    AifOffer offerResource{resource, nullptr, &aiPlayer->resourceSpend, false, 0};
    // Also the order in which the build commands go out when everything is affordable.
    AifOffer* inOrder[] = {&offerResource, &offerScript, &offerAttack, &offerDefense};
    int64_t total = 0;
    for (AifOffer* offer : inOrder) {
        aifOfferPrepare(offer, player);
        total += offer->cost;
    }
    if (total <= budget) {
        for (AifOffer* offer : inOrder) {
            if (aifOfferValid(*offer)) {
                // Read once, because the count falls inside the loop and would cut it short
                // halfway.
                const int32_t ships = offer->request->count;
                for (int32_t k = 0; k < ships; k++) {
                    aifBuildOne(offer->statics, player, offer->spend, &budget, offer->request->builder);
                    if (offer->countsDown) {
                        offer->request->count--;
                    }
                }
            }
        }
        return;
    }
    // A script request shuts out the others even when not one of its ships is affordable: at a
    // cost of 500 and a budget of 400 nothing is built, and the units stay for a later step.
    if (aifOfferValid(offerScript)) {
        aifBuildWhileAffordable(offerScript, player, &budget);
        return;
    }
    // Script spending is left out, so it does not disturb the balance between the other three.
    const int32_t spent = aiPlayer->resourceSpend + aiPlayer->attackSpend + aiPlayer->defenseSpend;
    const AifShare rAtt = aifShareOf(offerAttack, aiPlayer->attackSpend, spent, aifAttackBuildRatio);
    const AifShare rDef = aifShareOf(offerDefense, aiPlayer->defenseSpend, spent, aifDefenseBuildRatio);
    const AifShare rRes = aifShareOf(offerResource, aiPlayer->resourceSpend, spent, aifResourceBuildRatio);
    const AifOffer* chosen;
    // Takes the lowest share, and a tie goes to attack before defence and to defence before
    // resources. With 1.0 for attack, 0.5 for defence and 1.4 for resources, the first test fails
    // and defence is chosen. The winner alone is built in this step.
    if (!aifGreater(rAtt, rDef)) {
        chosen = !aifGreater(rAtt, rRes) ? &offerAttack : &offerResource;
    } else {
        chosen = !aifGreater(rDef, rRes) ? &offerDefense : &offerResource;
    }
    // The choice can fall on a source without a valid offer, whose statics are null.
    if (aifOfferValid(*chosen)) {
        aifBuildWhileAffordable(*chosen, player, &budget);
    }
}

// One step of the queues: it sorts out requests that still need research, sends the rest to the
// budget and then tidies up the heads. Only the head of a queue is offered, so a head that waits
// for research holds up those behind it.
void aifBuildQueuesStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    // Clamped because the level is an index into the three research delays.
    const int32_t level = aiPlayer->level < AI_BEG ? AI_BEG : (aiPlayer->level > AI_ADV ? AI_ADV : aiPlayer->level);
    bool assign;
    // A delay of 2 gives the pattern assign, pause, assign, after which the countdown starts
    // again.
    if (aiPlayer->researchCountdown != 0) {
        aiPlayer->researchCountdown--;
        assign = aiPlayer->researchCountdown == 0;
    } else {
        aiPlayer->researchCountdown = aifResearchDelay[level];
        assign = true;
    }
    aiPlayer->missingTechs = 0;
    BuildRequest* resource = &aiPlayer->resourceRequest;
    if (aifLacksTechs(aiPlayer, resource, assign)) {
        // Only the local pointer is cleared; the request stays in its slot and is tried again in
        // the next step.
        resource = nullptr;
    }
    struct Head {
        LinkedList* queue;
        uint8_t* pending;
        BuildRequest* request;
        // The count before the budget runs; the difference afterwards tells how many ships were
        // ordered.
        int32_t before;
    };
    Head heads[3] = {{&aiPlayer->attackQueue, aiPlayer->attackPending, nullptr, 0},
                     {&aiPlayer->defenseQueue, aiPlayer->defensePending, nullptr, 0},
                     {&aiPlayer->scriptQueue, aiPlayer->scriptPending, nullptr, 0}};
    for (int32_t h = 0; h < 3; h++) {
        BuildRequest* head = aifHead(heads[h].queue);
        // The script queue's head is offered without the technology test.
        if (h < 2 && aifLacksTechs(aiPlayer, head, assign)) {
            head = nullptr;
        }
        heads[h].request = head;
        heads[h].before = head == nullptr ? 0 : head->count;
    }
    // If a lab is still idle, it goes to the first attack request, beyond the head too, that lacks
    // a technology and can use the lab.
    if (assign && rmIdleLabFind(aiPlayer->player) >= 0) {
        for (ListNode* node = aiPlayer->attackQueue.head; node != nullptr; node = node->next) {
            const auto* request = static_cast<const BuildRequest*>(node->object);
            if (rmMissingTechCount(aiPlayer->player, request->shipType) > 0 &&
                rmLabsAssignForShip(aiPlayer->player, request->shipType)) {
                break;
            }
        }
    }
    aifBudgetBuild(heads[2].request, heads[0].request, heads[1].request, resource);
    for (Head& head : heads) {
        BuildRequest* request = head.request;
        if (request == nullptr) {
            continue;
        }
        // The ships ordered become pending until they reach the pool. If a count falls from 5 to
        // 3, 2 are added for that type.
        if (request->count != head.before && request->shipType >= 0 && request->shipType < UNIV_SHIP_TYPE_COUNT) {
            aifPendingAdd(&head.pending[request->shipType], head.before - request->count);
        }
        if (request->count < 1) {
            listNodeUnlink(&request->node);
            memRelease(request);
        }
    }
}

// Gives the ship to the first record waiting for its type, so list order decides between teams.
bool aifAwaitedTake(LinkedList* awaited, Ship* ship)
{
    for (ListNode* node = awaited->head; node != nullptr; node = node->next) {
        auto* record = static_cast<ShipsAwaited*>(node->object);
        if (record->shipType != ship->shipType) {
            continue;
        }
        record->count--;
        aitInsertShip(record->team, ship);
        if (record->count <= 0) {
            // With the last ship in, the variable named in the request is set to 1, provided that
            // it exists.
            AIVar* done = aivarLookup(record->doneVar);
            if (done != nullptr) {
                aivarWrite(done, 1);
            }
            aifAwaitedFree(record);
        }
        // Leaving at once also matters because the record holding the current node may just have
        // been freed.
        return true;
    }
    return false;
}

void aifInit(AIPlayer* aiPlayer)
{
    aiPlayer->firstStep = 1;
    aiPlayer->reconsiderAlliances = 1;
    aiPlayer->scriptBuilder = aiPlayer->player->mothership;
    aiPlayer->mainBuilder = aiPlayer->player->mothership;
}

// Sorts the pool: ships a team waits for go to that team, other resource ships go to the resource
// manager, and the remaining ships stay, where aidMothershipDefense can draft them.
void aifDistributeNewShips()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    struct Wait {
        uint8_t* pending;
        LinkedList* awaited;
    };
    // Earlier entries win when several sources wait for the same type: script, then attack, then
    // defence.
    const Wait waits[] = {{aiPlayer->scriptPending, &aiPlayer->scriptAwaited},
                          {aiPlayer->attackPending, &aiPlayer->attackAwaited},
                          {aiPlayer->defensePending, &aiPlayer->defenseAwaited}};
    for (int32_t k = 0; aiPlayer->pool.list != nullptr && k < aiPlayer->pool.list->numShips;) {
        Ship* ship = aiPlayer->pool.list->ship[k];
        const int32_t type = ship->shipType;
        bool taken = false;
        for (const Wait& wait : waits) {
            // The type is checked before it is used as an index, and the awaited list is searched
            // only if ships of that type are on order.
            if (type >= 0 && type < UNIV_SHIP_TYPE_COUNT && wait.pending[type] > 0 &&
                aifAwaitedTake(wait.awaited, ship)) {
                wait.pending[type]--;
                taken = true;
                break;
            }
        }
        if (!taken && !aifIsResourceShip(ship)) {
            k++;
            continue;
        }
        selBufferRemoveAt(&aiPlayer->pool, k);
        if (!taken) {
            airShipArrived(ship);
        }
    }
}

void aifTeamDeleted(AIPlayer* aiPlayer, AITeam* team)
{
    // Records still waiting would otherwise hand a new ship to a deleted team. The build requests
    // carry no team pointer and are left alone.
    for (LinkedList* list : {&aiPlayer->attackAwaited, &aiPlayer->defenseAwaited, &aiPlayer->scriptAwaited}) {
        for (ListNode* node = list->head; node != nullptr;) {
            auto* record = static_cast<ShipsAwaited*>(node->object);
            // Moved on before the record is freed, since the node lies inside it.
            node = node->next;
            if (record->team == team) {
                aifAwaitedFree(record);
            }
        }
    }
    switch (team->teamType) {
    case ATTACK_TEAM:
        aiaTeamDeleted(aiPlayer, team);
        break;
    case DEFENSE_TEAM:
        aidTeamDeleted(aiPlayer, team);
        break;
    case RESOURCE_TEAM:
        airTeamDeleted(aiPlayer, team);
        break;
    default:
        break;
    }
}

// Fills the gap with the last team, so order is not kept: removing B from A, B, C, D leaves A, D,
// C. The returned slot lets the caller correct any index it holds.
int32_t aifTeamSlotRemove(AITeam** slots, int32_t* count, const AITeam* team)
{
    for (int32_t slot = 0; slot < *count; slot++) {
        if (slots[slot] == team) {
            (*count)--;
            slots[slot] = slots[*count];
            slots[*count] = nullptr;
            return slot;
        }
    }
    return -1;
}

// Clears every pointer to a builder that is lost. Only the player's own carriers and motherships
// are considered.
void aifShipDied(AIPlayer* aiPlayer, Ship* ship)
{
    if (ship->owner != aiPlayer->player || (ship->shipType != Carrier && ship->shipType != Mothership)) {
        return;
    }
    for (Ship** builder : {&aiPlayer->mainBuilder, &aiPlayer->scriptBuilder, &aiPlayer->resourceRequest.builder}) {
        if (*builder == ship) {
            *builder = nullptr;
        }
    }
    // Requests took a copy of the builder when they were made, so clearing the player's fields
    // alone would leave them with a dead pointer.
    for (LinkedList* queue : {&aiPlayer->attackQueue, &aiPlayer->defenseQueue, &aiPlayer->scriptQueue}) {
        for (ListNode* node = queue->head; node != nullptr; node = node->next) {
            auto* request = static_cast<BuildRequest*>(node->object);
            if (request->builder == ship) {
                request->builder = nullptr;
            }
        }
    }
}

// A negative reserve is a debt, paid from the units before anything is saved. With a reserve of
// -300, 200 units leave 0 units and -100, while 500 units leave 200 and a reserve of 0.
void aifReserveStep()
{
    AIPlayer* aiPlayer = aiCurrentPlayer;
    int32_t& units = aiPlayer->player->resourceUnits;
    if (aiPlayer->ruReserve < 0 && units > 0) {
        if (units < -aiPlayer->ruReserve) {
            aiPlayer->ruReserve += units;
            units = 0;
        } else {
            units += aiPlayer->ruReserve;
            aiPlayer->ruReserve = 0;
        }
    } else if (units > aiPlayer->lastRU) {
        // Only the gain since the last step is taxed: from 1000 to 1500 units, 500 * 0.08 = 40 go
        // to the reserve and 1460 remain. The cast drops fractions, so at this rate a gain of 12
        // saves nothing.
        const int32_t saved = int32_t(float(units - aiPlayer->lastRU) * aiPlayer->ruSavingRate);
        units -= saved;
        aiPlayer->ruReserve += saved;
    }
    // Stored after the deduction, so the next step measures its gain from what the player really
    // has left.
    aiPlayer->lastRU = units;
}
