// The gathering of the fight statistics.
#include "ai/statgather.h"

#include <vector>

#include "ai/stat.h"
#include "ai/statfight.h"
#include "ai/statreport.h"
#include "core/file.h"
#include "universe/levelfile.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univcaps.h"

namespace {

// Share of the winner's full health under which a one-against-one win counts as a draw. With a
// maxhealth of 1000, a winner left with 100 is roughly equal to the loser, while one left with 400
// starts the search for the loser's count.
constexpr float STAT_ROUGHLY_EQUAL_HEALTH = 0.15f;

const ShipStatics* statStaticsOfIndex(int32_t index)
{
    int32_t type = 0;
    int32_t race = 0;
    statIndexDecode(index, &type, &race);
    return univShipStaticsIfLoaded(type, race);
}

// Step 6: both ratios from the counts; a side that costs nothing gives a
// resource-unit ratio of 0 rather than a division by zero.
void statRatiosCompute(StatRecord* r, const ShipStatics* a, const ShipStatics* b)
{
    // Both ratios are side B over side A. One A costing 500 against five B costing 60 gives a
    // ruRatio of 300 / 500 = 0.6 and a killRatio of 5. countA must not be 0 here; statFillRecord
    // sets both counts to at least 1 first.
    const float costA = float(r->countA) * float(a->buildCost);
    const float costB = float(r->countB) * float(b->buildCost);
    r->ruRatio = costA > 0.0f ? costB / costA : 0.0f;
    r->killRatio = float(r->countB) / float(r->countA);
    statLog(" >%d Vs %d RUratio Killratio %3.3f %3.3f\n", int(r->countA), int(r->countB), double(r->ruRatio),
            double(r->killRatio));
}

void statTableSave()
{
    // The image has the full STAT_FILE_BYTES even when few records are computed, because
    // statGatherRaces takes up a saved file only at exactly that size.
    std::vector<uint8_t> image(STAT_FILE_BYTES);
    statTableWrite(image.data(), image.size());
    fileSave(STAT_FILE_NAME, image.data(), image.size());
}

} // namespace

int32_t statSearchLoserCount(int32_t cap, const std::function<bool(int32_t)>& duel)
{
    // The clamp keeps every mid inside the cache, whose last index is STAT_SEARCH_CAP.
    cap = cap < 1 ? 1 : cap > STAT_SEARCH_CAP ? STAT_SEARCH_CAP : cap;
    enum : int8_t { UNKNOWN, NOT_ENOUGH, ENOUGH };
    int8_t cache[STAT_SEARCH_CAP + 1] = {};
    // One loser ship has already lost to the winner in statFillRecord, so a search that gets down
    // to 1 needs no second duel for it.
    cache[1] = NOT_ENOUGH;
    int32_t low = 1;
    int32_t high = cap;
    int32_t found = 0;
    int32_t mid = 1;
    // The halving assumes that if n ships are enough, more are too. With cap 30 and a true answer
    // of 5 it tries 15 (enough), 7 (enough), 3 (not), 5 (enough) and 4 (not), and ends with found
    // = 5 after five duels.
    while (low <= high) {
        mid = (low + high) / 2;
        if (cache[mid] != UNKNOWN) {
            statLog(" Cache hit\n");
        } else {
            cache[mid] = duel(mid) ? ENOUGH : NOT_ENOUGH;
        }
        if (cache[mid] == ENOUGH) {
            found = mid;
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    // When no count was enough, low climbs until the last mid is the cap itself: 15, 23, 27, 29,
    // 30 for a cap of 30. The caller gets 30 then, just as if 30 had been enough.
    return found != 0 ? found : mid;
}

int32_t statSearchCapOf(int32_t shipType, int32_t race)
{
    int32_t cap = shipType >= 0 && shipType < UNIV_SHIP_TYPE_COUNT ? univCapsByType[shipType] : -1;
    if (cap == UNIV_CAPS_NO_LIMIT) {
        const ShipStatics* statics = univShipStaticsIfLoaded(shipType, race);
        const int32_t shipClass = statics == nullptr ? -1 : statics->shipclass;
        // Without loaded statics there is no class to look up, and the -1 becomes the full
        // STAT_SEARCH_CAP below.
        cap = shipClass >= 0 && shipClass < UNIV_CAPS_CLASSES ? univCapsByClass[shipClass] : -1;
    }
    if (cap < 0 || cap > STAT_SEARCH_CAP) {
        return STAT_SEARCH_CAP;
    }
    // A cap of 0 still gives 1, so the search range is never empty.
    return cap < 1 ? 1 : cap;
}

// Duels one against one first. A draw, a stalemate or a narrow win settles the record with counts
// of 1; a clear win starts the search for how many ships of the loser's type it takes to kill the
// single winner.
bool statFillRecord(int32_t i, int32_t j)
{
    const ShipStatics* a = statStaticsOfIndex(i);
    const ShipStatics* b = statStaticsOfIndex(j);
    StatRecord* r = statRecordAt(i, j);
    int32_t typeA = 0, raceA = 0, typeB = 0, raceB = 0;
    statIndexDecode(i, &typeA, &raceA);
    statIndexDecode(j, &typeB, &raceB);
    if (a == nullptr || b == nullptr) {
        statLog("Ships %s %s Vs %s %s not loaded\n", typeRaceName(raceA), typeShipTypeName(typeA),
                typeRaceName(raceB), typeShipTypeName(typeB));
        // Leaving before the record is written keeps its countA at 0, so statComputeRacePair tries
        // the pair again on a later run.
        return false;
    }
    *r = StatRecord{};
    r->typeA = uint8_t(typeA);
    r->raceA = uint8_t(raceA);
    r->typeB = uint8_t(typeB);
    r->raceB = uint8_t(raceB);
    statLog("STATS for %s %s Vs %s %s\n", typeRaceName(raceA), typeShipTypeName(typeA), typeRaceName(raceB),
            typeShipTypeName(typeB));
    r->countA = 1;
    r->countB = 1;
    // A type against itself is even without a duel: the counts stay 1 and 1, the killRatio is 1,
    // and so is the ruRatio unless the type costs nothing.
    if (i == j) {
        statRatiosCompute(r, a, b);
        return true;
    }
    statFightOver(r, nullptr);
    if (r->survivorsA == 0 && r->survivorsB == 0) {
        statLog(" Simultaneous kill\n");
        statRatiosCompute(r, a, b);
        return true;
    }
    // Both sides still have ships, for example after the time-out. The ratios are 0, but the
    // counts stay 1, so the record still counts as computed and is not fought again.
    if (r->survivorsA != 0 && r->survivorsB != 0) {
        statLog(" Stalemate\n");
        r->ruRatio = 0.0f;
        r->killRatio = 0.0f;
        return true;
    }
    const int32_t winner = r->survivorsA != 0 ? 0 : 1;
    const float winnerHealth = winner == 0 ? r->healthA : r->healthB;
    const float winnerMax = winner == 0 ? a->maxhealth : b->maxhealth;
    if (winnerHealth < STAT_ROUGHLY_EQUAL_HEALTH * winnerMax) {
        statLog(" Ships roughly equal %d\n", int(winner));
        statRatiosCompute(r, a, b);
        return true;
    }
    // Only the loser's count varies in the search; the winner's side stays at the one ship set
    // above.
    uint8_t* loserCount = winner == 0 ? &r->countB : &r->countA;
    const int32_t cap = winner == 0 ? statSearchCapOf(typeB, raceB) : statSearchCapOf(typeA, raceA);
    // A count is enough when the winner's side has no survivors, even if the losers all died too.
    // The last duel run need not be the one with the count found (4 after 5 in a search that ends
    // at 5), so the count is written again after the search, while survivors, health and duration
    // stay those of the last duel.
    const int32_t count = statSearchLoserCount(cap, [r, loserCount, winner](int32_t n) {
        *loserCount = uint8_t(n);
        statLog(" Binsearch %d %d\n", int(r->countA), int(r->countB));
        statFightOver(r, nullptr);
        return (winner == 0 ? r->survivorsA : r->survivorsB) == 0;
    });
    *loserCount = uint8_t(count);
    statRatiosCompute(r, a, b);
    return true;
}

void statComputeRacePair(int32_t raceA, int32_t raceB)
{
    for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
        if (statRaceOfIndex(i) != raceA || statTypeMark(i) == 0) {
            continue;
        }
        for (int32_t j = 0; j < STAT_INDEX_COUNT; ++j) {
            // A countA other than 0 marks a computed record. That skips records loaded from the
            // file and, within one race, those already filled as the mirror of an earlier pair, so
            // each two types are fought once.
            if (statRaceOfIndex(j) != raceB || statTypeMark(j) == 0 || statRecordAt(i, j)->countA != 0) {
                continue;
            }
            // The mirror of (i, i) is the record itself, so it is left as it is.
            if (statFillRecord(i, j) && i != j) {
                StatRecord* mirrored = statRecordAt(j, i);
                *mirrored = *statRecordAt(i, j);
                statMirror(mirrored);
            }
        }
    }
}

void statRefreshApply()
{
    for (int32_t raceA = 0; raceA < STAT_RACE_COUNT; ++raceA) {
        for (int32_t raceB = 0; raceB < STAT_RACE_COUNT; ++raceB) {
            const uint8_t pair = statRacePairMark(raceA, raceB);
            if (pair == 0) {
                continue;
            }
            for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
                for (int32_t j = 0; j < STAT_INDEX_COUNT; ++j) {
                    if (statRaceOfIndex(i) != raceA || statRaceOfIndex(j) != raceB) {
                        continue;
                    }
                    // A refresh mark on one type counts only when the other type is enabled. The
                    // test is the same with i and j exchanged, so the mirrored record is caught
                    // when its own race pair comes up.
                    const bool refresh =
                        pair == STAT_REFRESH ||
                        (statTypeMark(i) == STAT_REFRESH && statTypeMark(j) != 0) ||
                        (statTypeMark(j) == STAT_REFRESH && statTypeMark(i) != 0);
                    if (refresh) {
                        *statRecordAt(i, j) = StatRecord{};
                        // The reverse race pair may not carry the refresh mark itself, so its
                        // record is zeroed here; otherwise it would be skipped as already computed
                        // if that pair came first.
                        if (pair == STAT_REFRESH) {
                            *statRecordAt(j, i) = StatRecord{};
                        }
                    }
                }
            }
        }
    }
}

void statGatherMarkNeeded()
{
    for (int32_t index = 0; index < STAT_INDEX_COUNT; ++index) {
        if (statTypeMark(index) != 0) {
            int32_t type = 0;
            int32_t race = 0;
            statIndexDecode(index, &type, &race);
            levelMarkShipTypeNeeded(type, race, true);
        }
    }
}

void statGatherRaces()
{
    // Stays set for the whole run: statFightRun saves and restores the value around each duel, so
    // it is still 1 between duels.
    statsGathering = 1;
    statLogReset();
    // Only a file of the exact size is taken up, and its computed records are then kept, except
    // those that statRefreshApply zeroes. Anything else starts from an empty table.
    if (statForceTotalRefresh() || fileSizeGet(STAT_FILE_NAME, 0) != int32_t(STAT_FILE_BYTES)) {
        statTableClear();
    } else {
        statLoad();
        statRefreshApply();
    }
    // statFightSetup adds ships without clearing the universe first, and statFightCollect clears
    // it only after a duel, so the level's own objects have to go before the first one.
    statFightUniverseReset();
    for (int32_t raceA = 0; raceA < STAT_RACE_COUNT; ++raceA) {
        for (int32_t raceB = 0; raceB < STAT_RACE_COUNT; ++raceB) {
            if (statRacePairMark(raceA, raceB) == 0) {
                continue;
            }
            statLog("GATHERING STATS FOR RACES %s %s\n", typeRaceName(raceA), typeRaceName(raceB));
            statComputeRacePair(raceA, raceB);
            statLog("-------------------------------------\n");
            // Saving after each race pair means that a run stopped midway loses only the pair it
            // was working on.
            statTableSave();
            statSumsCompute();
            statWriteTable();
        }
    }
    statsGathering = 0;
}

void statComputePair(int32_t indexA, int32_t indexB)
{
    // A copy, so the counts and types filled in below do not reach the table.
    StatRecord record = *statRecordAt(indexA, indexB);
    int32_t type = 0;
    int32_t race = 0;
    statIndexDecode(indexA, &type, &race);
    // A record that was never computed holds no types, so they are taken from the indices.
    record.typeA = uint8_t(type);
    record.raceA = uint8_t(race);
    statIndexDecode(indexB, &type, &race);
    record.typeB = uint8_t(type);
    record.raceB = uint8_t(race);
    // Computed counts are kept: a record of 1 against 5 is set up with those numbers.
    record.countA = record.countA == 0 ? 1 : record.countA;
    record.countB = record.countB == 0 ? 1 : record.countB;
    if (univShipStaticsIfLoaded(record.typeA, record.raceA) == nullptr ||
        univShipStaticsIfLoaded(record.typeB, record.raceB) == nullptr) {
        statLog("Ships %s %s Vs %s %s not loaded\n", typeRaceName(record.raceA), typeShipTypeName(record.typeA),
                typeRaceName(record.raceB), typeShipTypeName(record.typeB));
        return;
    }
    // Only the set-up is done; the running game's own ticks play the duel. As statFightCollect is
    // not called, the unit caps stay off and the universe is not reset.
    statFightSetup(&record, nullptr);
}
