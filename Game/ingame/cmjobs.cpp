// Build jobs: the lockstep model of building.  Every machine executes the
// same build commands in the same order and so holds the same jobs; each
// tick they charge their owners and create the finished ships.
#include <cmath>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "orders/cmdentry.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Per game: emptied at game start.
LinkedList cmJobs = {};

// Frees the jobs along with their nodes, then resets the list head so that new jobs can be
// appended at once.
void cmJobsClear()
{
    if (cmJobs.head != nullptr) {
        listFreeAllObjects(&cmJobs);
    }
    listSetEmpty(&cmJobs);
}

void cmJobsFree()
{
    cmJobsClear();
}

// Indexes the player table without a check, so the job's player must already be in range;
// cmBuildCommandRun turns away larger indexes before a job is made.
static PlayerRecord* cmJobOwner(const BuildJob* job)
{
    return &universe.players[job->player];
}

// A negative amount takes units and a positive one gives them, as the refund in cmJobCancel does.
void cmPlayerResourcesCharge(const BuildJob* job, int32_t amount)
{
    PlayerRecord* owner = cmJobOwner(job);
    const int32_t before = owner->resourceUnits;
    owner->resourceUnits = int32_t(int64_t(before) + amount);
    // Spent grows by what actually changed hands: a charge beyond the
    // balance counts only the balance.
    int64_t moved = amount < 0 ? -int64_t(amount) : int64_t(amount);
    // With a balance of 10 and an amount of -25, moved drops from 25 to 10, so the statistic grows
    // by 10 and the balance ends at 0.
    if (amount < 0 && moved > before) {
        moved = before > 0 ? before : 0;
    }
    universe.stats[job->player].ruSpent += int32_t(moved);
    if (owner->resourceUnits < 0) {
        owner->resourceUnits = 0;
    }
}

// These four fields together are the key of a job. cmJobAdd searches by them before it creates
// one, so later commands reach the same job.
static bool cmJobMatches(const BuildJob* job, int32_t shipType, int32_t race, int32_t player, const Ship* creator)
{
    return job->shipType == shipType && job->race == race && job->player == player && job->creator == creator;
}

static BuildJob* cmJobFind(int32_t shipType, int32_t race, int32_t player, const Ship* creator)
{
    for (ListNode* node = cmJobs.head; node != nullptr; node = node->next) {
        auto* job = static_cast<BuildJob*>(node->object);
        if (cmJobMatches(job, shipType, race, player, creator)) {
            return job;
        }
    }
    return nullptr;
}

static bool cmJobAllowed(int32_t shipType, int32_t race, int32_t player)
{
    return shipType >= 0 && shipType < CM_BUILDABLE_TYPES && race == universe.players[player].race;
}

static void cmJobAdd(uint32_t countWord, int32_t shipType, int32_t race, int32_t player, Ship* creator)
{
    BuildJob* job = cmJobFind(shipType, race, player, creator);
    if (job == nullptr) {
        // Lowering needs an existing job, so without one it is dropped. The type and race test
        // guards creation only; commands for a job already in the list skip it.
        if ((countWord & CM_COUNT_LOWER) != 0 || !cmJobAllowed(shipType, race, player)) {
            return;
        }
        const ShipStatics* statics = univShipStaticsIfLoaded(shipType, race);
        if (statics == nullptr) {
            return;
        }
        job = static_cast<BuildJob*>(memAlloc(sizeof(BuildJob), 0));
        // The lower flag is known to be clear here, so removing the set flag leaves the plain
        // number: 0x8003 gives 3. A job made with 0 is freed by the next unpaused cmJobsUpdate
        // before it charges anything.
        job->count = int32_t(countWord & ~CM_COUNT_SET);
        job->shipType = shipType;
        job->race = race;
        job->player = player;
        job->creator = creator;
        job->cost = statics->buildCost;
        job->buildTime = statics->buildTime > 0 ? statics->buildTime : 1;
        job->costPerTick = float(job->cost) / float(job->buildTime);
        job->ticksLeft = job->buildTime;
        job->spent = 0.0f;
        job->paused = 0;
        listAppend(&cmJobs, &job->node, job);
        return;
    }
    // Replaces the number of ships but keeps ticksLeft and spent, so the ship in progress carries
    // on where it was.
    if ((countWord & CM_COUNT_SET) != 0) {
        job->count = int32_t(countWord & ~CM_COUNT_SET);
        if (job->count <= 0) {
            listNodeFree(&job->node);
        }
    } else if ((countWord & CM_COUNT_LOWER) != 0) {
        // The last ship cannot be lowered away: 0x4001 turns a count of 3 into 2, but leaves a
        // count of 1 alone. Ending the job takes a cancel.
        if (job->count > 1) {
            job->count -= int32_t(countWord & ~CM_COUNT_LOWER);
        }
    } else {
        job->count += int32_t(countWord);
    }
}

static void cmJobsPausedSet(int32_t paused, int32_t shipType, int32_t race, int32_t player, const Ship* creator)
{
    for (ListNode* node = cmJobs.head; node != nullptr; node = node->next) {
        auto* job = static_cast<BuildJob*>(node->object);
        if (cmJobMatches(job, shipType, race, player, creator)) {
            job->paused = paused;
        }
    }
}

// Only the ship in progress is refunded, since spent restarts at 0 after each finished ship. With
// a ratio of 0.5 and 75 spent, 37 units go back. The refund comes first because it reads the job
// that is then freed.
static void cmJobCancel(int32_t shipType, int32_t race, int32_t player, const Ship* creator)
{
    BuildJob* job = cmJobFind(shipType, race, player, creator);
    if (job == nullptr) {
        return;
    }
    cmPlayerResourcesCharge(job, int32_t(std::trunc(cmFloatRefundRatio * job->spent)));
    listNodeFree(&job->node);
}

void cmBuildCommandRun(int32_t operation, int32_t countWord, int32_t shipType, int32_t race, int32_t playerIndex,
                       Ship* creator)
{
    const uint32_t word = uint32_t(countWord) & 0xFFFFu;
    const int32_t player = int32_t(uint32_t(playerIndex) & 0xFFFFu);
    // The mask has already made the index non-negative, so this one comparison is enough: -1
    // arrives as 65535.
    if (player >= UNIV_PLAYER_RECORDS) {
        return;
    }
    switch (operation) {
    case CM_JOB_ADD: cmJobAdd(word, shipType, race, player, creator); break;
    case CM_JOB_PAUSE: cmJobsPausedSet(1, shipType, race, player, creator); break;
    case CM_JOB_RESUME: cmJobsPausedSet(0, shipType, race, player, creator); break;
    case CM_JOB_CANCEL: cmJobCancel(shipType, race, player, creator); break;
    default: debugPrintf("\nunknown dbuild command: %u", unsigned(operation)); break;
    }
}

// One tick of a job that may progress; true when it was removed.
static bool cmJobTick(BuildJob* job)
{
    PlayerRecord* owner = cmJobOwner(job);
    // An empty balance stalls the job without losing progress. Any balance above 0 buys a full
    // tick, even if the charge is larger, because the charge stops at 0.
    if (owner->resourceUnits == 0) {
        return false;
    }
    // Charges whole units as the difference of two truncated running totals, so fractions carry
    // over. At 2.5 per tick the first tick takes 2 and the second 3. It must run before spent is
    // advanced.
    const int32_t charge = int32_t(std::trunc(job->spent + job->costPerTick)) - int32_t(std::trunc(job->spent));
    if (charge != 0) {
        cmPlayerResourcesCharge(job, -charge);
    }
    job->spent += job->costPerTick;
    job->ticksLeft -= 1;
    if (job->ticksLeft > 0) {
        return false;
    }
    cmdBuiltShipCreate(&universe.orders, job->shipType, job->race, job->player, job->creator);
    if (owner->resourceUnits > 0) {
        cmPlayerResourcesCharge(job, -1);
    }
    job->count -= 1;
    job->spent = 0.0f;
    // The job must not be touched after it is freed, hence the return before ticksLeft is
    // restarted for the next ship.
    if (job->count == 0) {
        listNodeFree(&job->node);
        return true;
    }
    job->ticksLeft = job->buildTime;
    return false;
}

void cmJobsUpdate()
{
    CALL_TRACE();
    if (univPaused != 0) {
        return;
    }
    ListNode* node = cmJobs.head;
    while (node != nullptr) {
        // Read before the tick, which may free this node.
        ListNode* next = node->next;
        auto* job = static_cast<BuildJob*>(node->object);
        // Tested ahead of the pause flag, so a paused job also goes when its owner's state is
        // nonzero or no ships are left.
        if (cmJobOwner(job)->state != 0 || job->count <= 0) {
            listNodeFree(&job->node);
        } else if (job->paused == 0) {
            cmJobTick(job);
        }
        node = next;
    }
}
