// Saved-game chunks of construction.
//
// Factories (cmFactoriesSave):
//   integer   number of factories
//   per factory a chunk of type 0x80000600, 1284 bytes:
//     0-15    list node (zeros)
//     16      the factory ship's object index (-1 none)
//     20      bigShips
//     24 + 36 * t, for the 35 rows t: count, total, buildTicks, ticksLeft,
//             fraction, selected, paused, spent, statics (race * 65536 +
//             ship type, -1 none)
//   integer   number of carriers
//   when above 0, a block (0x80000000) of 8 bytes per carrier: the carrier's
//             object index, its owner's player index (-1 none)
// Jobs (cmJobsSave), only when there are any:
//   integer   0xB11DB11D
//   integer   number of jobs
//   per job a block of 60 bytes: 0-15 list node (zeros), 16 count, 20
//             shipType, 24 race, 28 cost, 32 costPerTick (f32), 36 spent
//             (f32), 40 buildTime, 44 ticksLeft, 48 player, 52 creator's
//             object index, 56 paused
// All words little-endian 32-bit.
#include <cstring>

#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "ingame/cm.h"
#include "universe/sgtable.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

static constexpr int32_t CM_FACTORY_CHUNK = int32_t(0x80000600u);
static constexpr int32_t CM_FACTORY_BYTES = 1284;
static constexpr int32_t CM_ROW_AT = 24;
static constexpr int32_t CM_ROW_BYTES = 36;
static_assert(CM_ROW_AT + CM_BUILDABLE_TYPES * CM_ROW_BYTES == CM_FACTORY_BYTES);
static constexpr int32_t CM_JOBS_MARKER = int32_t(0xB11DB11Du);
static constexpr int32_t CM_JOB_BYTES = 60;

// A row's statics as race * 65536 + ship type, -1 for none.
static int32_t cmStaticsRef(const ShipStatics* statics)
{
    return statics != nullptr ? statics->shiprace * 65536 + statics->shiptype : -1;
}

static void cmFactoryImagePut(const BuildFactory& factory, uint8_t* image)
{
    std::memset(image, 0, CM_FACTORY_BYTES);
    sgPutU32(image + 16, uint32_t(sgObjToIndex(factory.ship)));
    sgPutU32(image + 20, uint32_t(factory.bigShips));
    for (int32_t t = 0; t < CM_BUILDABLE_TYPES; ++t) {
        const BuildRow& row = factory.rows[t];
        uint8_t* at = image + CM_ROW_AT + CM_ROW_BYTES * t;
        const int32_t words[9] = {row.count,    row.total,  row.buildTicks, row.ticksLeft,
                                  row.fraction, row.selected, row.paused,   row.spent,
                                  cmStaticsRef(row.statics)};
        for (int32_t k = 0; k < 9; ++k) {
            sgPutU32(at + 4 * k, uint32_t(words[k]));
        }
    }
}

void cmFactoriesSave()
{
    sgIntWrite(int32_t(cmFactories.count));
    for (const ListNode* node = cmFactories.head; node != nullptr; node = node->next) {
        uint8_t image[CM_FACTORY_BYTES];
        cmFactoryImagePut(*static_cast<const BuildFactory*>(node->object), image);
        sgChunkWrite(CM_FACTORY_CHUNK, image, CM_FACTORY_BYTES);
    }
    sgIntWrite(cmCarrierCount);
    if (cmCarrierCount > 0) {
        auto* block = static_cast<uint8_t*>(memAlloc(size_t(cmCarrierCount) * 8, 0));
        for (int32_t i = 0; i < cmCarrierCount; ++i) {
            sgPutU32(block + 8 * i, uint32_t(sgObjToIndex(cmCarriers[i].carrier)));
            sgPutU32(block + 8 * i + 4, uint32_t(sgPlayerToIndex(cmCarriers[i].owner)));
        }
        sgBlockWrite(block, cmCarrierCount * 8);
        memRelease(block);
    }
}

// A count read from the file: refused when negative or above the number of
// saved objects (every factory, carrier and job names one).
static int32_t cmCountRead(const char* what)
{
    const int32_t count = sgIntRead();
    if (!sgReadFailed() && (count < 0 || count > sgObjTableCount())) {
        debugPrintf("\nsaved game: %s count %d refused", what, int(count));
        sgReadRefuse();
    }
    return sgReadFailed() ? 0 : count;
}

static void cmLoadRefuse(const char* what, int32_t value)
{
    debugPrintf("\nsaved game: construction %s %d refused", what, int(value));
    sgReadRefuse();
}

// A row's statics from its reference; false for one that names no loaded
// statics of a buildable type.
static bool cmStaticsFromRef(int32_t ref, ShipStatics** statics)
{
    *statics = nullptr;
    if (ref == -1) {
        return true;
    }
    const int32_t race = ref >> 16;
    const int32_t shipType = ref & 0xFFFF;
    if (ref < 0 || shipType >= CM_BUILDABLE_TYPES) {
        return false;
    }
    *statics = univShipStaticsIfLoaded(shipType, race);
    return *statics != nullptr;
}

static BuildFactory* cmFactoryImageGet(const uint8_t* image)
{
    auto* factory = static_cast<BuildFactory*>(memAlloc(sizeof(BuildFactory), 0));
    std::memset(static_cast<void*>(factory), 0, sizeof *factory);
    factory->ship = sgIndexToShip(int32_t(lebytesU32(image + 16)));
    factory->bigShips = int32_t(lebytesU32(image + 20));
    for (int32_t t = 0; t < CM_BUILDABLE_TYPES && !sgReadFailed(); ++t) {
        const uint8_t* at = image + CM_ROW_AT + CM_ROW_BYTES * t;
        BuildRow& row = factory->rows[t];
        row.count = int32_t(lebytesU32(at));
        row.total = int32_t(lebytesU32(at + 4));
        row.buildTicks = int32_t(lebytesU32(at + 8));
        row.ticksLeft = int32_t(lebytesU32(at + 12));
        row.fraction = int32_t(lebytesU32(at + 16));
        row.selected = int32_t(lebytesU32(at + 20));
        row.paused = int32_t(lebytesU32(at + 24));
        row.spent = int32_t(lebytesU32(at + 28));
        const int32_t ref = int32_t(lebytesU32(at + 32));
        if (row.fraction < 0 || row.fraction > 0xFFFF) {
            cmLoadRefuse("row fraction", row.fraction);
        } else if (!cmStaticsFromRef(ref, &row.statics) ||
                   (row.statics != nullptr && row.statics->shiptype != t)) {
            cmLoadRefuse("row statics", ref);
        }
    }
    return factory;
}

// The carrier block: every entry a carrier and a player of the records.
static void cmCarriersRead(int32_t count)
{
    const uint8_t* block = sgChunkRead(SG_BLOCK, count * 8, count * 8, nullptr);
    if (block == nullptr) {
        return;
    }
    cmCarriers = static_cast<CarrierEntry*>(memAlloc(sizeof(CarrierEntry) * size_t(count), 0));
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        Ship* carrier = sgIndexToShip(int32_t(lebytesU32(block + 8 * i)));
        PlayerRecord* owner = sgIndexToPlayer(int32_t(lebytesU32(block + 8 * i + 4)));
        if (carrier == nullptr || carrier->shipType != Carrier) {
            cmLoadRefuse("carrier", int32_t(lebytesU32(block + 8 * i)));
            break;
        }
        cmCarriers[cmCarrierCount++] = {carrier, owner};
    }
}

bool cmFactoriesLoad()
{
    cmFactoriesFree();
    const int32_t count = cmCountRead("factory");
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        const uint8_t* image = sgChunkRead(CM_FACTORY_CHUNK, CM_FACTORY_BYTES, CM_FACTORY_BYTES, nullptr);
        if (image == nullptr) {
            break;
        }
        BuildFactory* factory = cmFactoryImageGet(image);
        listAppend(&cmFactories, &factory->node, factory);
    }
    const int32_t carriers = cmCountRead("carrier");
    if (carriers > 0) {
        cmCarriersRead(carriers);
    }
    if (sgReadFailed()) {
        cmFactoriesFree();
        return false;
    }
    cmCarrierSlotsRefresh();
    return true;
}

void cmJobsSave()
{
    if (cmJobs.head == nullptr) {
        return;
    }
    sgIntWrite(CM_JOBS_MARKER);
    sgIntWrite(int32_t(cmJobs.count));
    for (const ListNode* node = cmJobs.head; node != nullptr; node = node->next) {
        const auto* job = static_cast<const BuildJob*>(node->object);
        uint8_t image[CM_JOB_BYTES] = {};
        const int32_t words[] = {job->count, job->shipType, job->race, job->cost};
        for (int32_t k = 0; k < 4; ++k) {
            sgPutU32(image + 16 + 4 * k, uint32_t(words[k]));
        }
        sgPutF32(image + 32, job->costPerTick);
        sgPutF32(image + 36, job->spent);
        sgPutU32(image + 40, uint32_t(job->buildTime));
        sgPutU32(image + 44, uint32_t(job->ticksLeft));
        sgPutU32(image + 48, uint32_t(job->player));
        sgPutU32(image + 52, uint32_t(sgObjToIndex(job->creator)));
        sgPutU32(image + 56, uint32_t(job->paused));
        sgBlockWrite(image, CM_JOB_BYTES);
    }
}

// A job image; null (and the file refused) for a ship type or a player
// outside their ranges or a build time below 1.
static BuildJob* cmJobImageGet(const uint8_t* image)
{
    auto* job = static_cast<BuildJob*>(memAlloc(sizeof(BuildJob), 0));
    std::memset(static_cast<void*>(job), 0, sizeof *job);
    job->count = int32_t(lebytesU32(image + 16));
    job->shipType = int32_t(lebytesU32(image + 20));
    job->race = int32_t(lebytesU32(image + 24));
    job->cost = int32_t(lebytesU32(image + 28));
    job->costPerTick = lebytesF32(image + 32);
    job->spent = lebytesF32(image + 36);
    job->buildTime = int32_t(lebytesU32(image + 40));
    job->ticksLeft = int32_t(lebytesU32(image + 44));
    job->player = int32_t(lebytesU32(image + 48));
    job->creator = sgIndexToShip(int32_t(lebytesU32(image + 52)));
    job->paused = int32_t(lebytesU32(image + 56));
    if (job->shipType < 0 || job->shipType >= CM_BUILDABLE_TYPES) {
        cmLoadRefuse("job ship type", job->shipType);
    } else if (job->player < 0 || job->player >= UNIV_PLAYER_RECORDS) {
        cmLoadRefuse("job player", job->player);
    } else if (job->buildTime < 1) {
        cmLoadRefuse("job build time", job->buildTime);
    }
    if (sgReadFailed()) {
        memRelease(job);
        return nullptr;
    }
    return job;
}

bool cmJobsLoad()
{
    cmJobsClear();
    // Any other integer there means no jobs; another chunk is not this section's.
    int32_t type;
    int32_t size;
    int32_t marker;
    if (!sgChunkPeek(&type, &size) || type != SG_INTEGER || !sgIntReadChecked(&marker) ||
        marker != CM_JOBS_MARKER) {
        return !sgReadFailed();
    }
    const int32_t count = cmCountRead("job");
    for (int32_t i = 0; i < count && !sgReadFailed(); ++i) {
        const uint8_t* image = sgChunkRead(SG_BLOCK, CM_JOB_BYTES, CM_JOB_BYTES, nullptr);
        BuildJob* job = image != nullptr ? cmJobImageGet(image) : nullptr;
        if (job == nullptr) {
            break;
        }
        listAppend(&cmJobs, &job->node, job);
    }
    if (sgReadFailed()) {
        cmJobsClear();
        return false;
    }
    return true;
}
