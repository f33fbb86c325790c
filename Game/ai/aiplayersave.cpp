// The saved form of a computer player's record.
#include "ai/aiplayersave.h"

#include <cstring>
#include <initializer_list>

#include "ai/aifleetman.h"
#include "ai/aiteam.h"
#include "ai/aiteamsave.h"
#include "ai/aivar.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/sellist.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

namespace {

// The chunk's fields that this code reads or writes by offset.
constexpr size_t OFF_PLAYER = 0, OFF_LEVEL = 4, OFF_FEATURES = 8, OFF_UPDATE_MASK = 20, OFF_STEPS = 24,
                 OFF_ENEMIES = 28, OFF_ENEMY = 32, OFF_POOL = 36, OFF_ENEMY_SHIPS = 44, OFF_PRIMARY_SHIPS = 516,
                 OFF_DOCK = 988, OFF_BUILDING = 992, OFF_SCRIPT_BUILDER = 1008, OFF_MAIN_BUILDER = 1012,
                 OFF_SPEND = 1016, OFF_REQUEST = 1032, OFF_QUEUES = 1064, OFF_PENDING = 1136,
                 OFF_MISSING_TECHS = 1316, OFF_TARGETS = 1320, OFF_FIRST_STEP = 1324, OFF_RECONSIDER = 1328,
                 OFF_RESERVE = 1332, OFF_SAVING_RATE = 1336, OFF_LAST_RU = 1340, OFF_RESOURCE_SHIPS = 1344,
                 OFF_COLLECTORS = 1352, OFF_UNIVERSE_RUS = 1360, OFF_RESOURCE_COUNTS = 1364,
                 OFF_RESOURCE_TEAM_COUNT = 1380, OFF_RESOURCE_TEAMS = 1384, OFF_HARASS = 1432,
                 OFF_RECON_TEAMS = 1436, OFF_RECON_COUNT = 1456, OFF_ATTACK_TEAMS = 1460, OFF_ATTACK_COUNT = 1556,
                 OFF_WAVE_NAME = 1564, OFF_MISSION_PROB = 1612, OFF_ARMADA_COUNT = 1676, OFF_ARMADA_TARGETS = 1680,
                 OFF_ARMADA_OWN = 1684, OFF_ARMADA_SCOUT = 1688, OFF_SWARM_TARGETS = 1692, OFF_NEXT_WAVE = 1696,
                 OFF_MOTHERSHIP_ATTACKERS = 1700, OFF_MANAGER_FLAGS = 1708, OFF_SENSORS_WANTED = 1712,
                 OFF_DEFENSE_LISTS = 1716, OFF_SPHERE = 1732, OFF_DEFENSE_SLOT = 1736, OFF_DEFENSE_COUNT = 1740,
                 OFF_DEFENSE_TEAMS = 1744, OFF_TEAM_CAPACITY = 1796, OFF_TEAM_COUNT = 1800;

// Stores the value as four bytes. The cast to unsigned keeps the bits, so -1, used here for "no
// player", "no ship" and "no team", becomes four 0xFF bytes and comes back from get as -1.
void put(uint8_t* chunk, size_t offset, int32_t value)
{
    lebytesPutU32(chunk + offset, uint32_t(value));
}

// The inverse of put. The cast back to signed restores negative values, which the checks on -1 in
// the decoder rely on.
int32_t get(const uint8_t* chunk, size_t offset)
{
    return int32_t(lebytesU32(chunk + offset));
}

// Player records are saved by index because a pointer would mean nothing in the next run. Null
// becomes -1, which the decoder accepts for the enemy but refuses for the player itself.
int32_t playerIndex(const PlayerRecord* player)
{
    return player == nullptr ? -1 : player->index;
}

// Writes whole slot arrays, used or not. An empty slot goes out as -1, so the chunk keeps its
// fixed layout whatever the team counts are.
void putTeams(uint8_t* chunk, size_t offset, AITeam* const* teams, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        put(chunk, offset + 4 * size_t(i), aiplayerTeamToIndex(teams[i]));
    }
}

// Copies the places out as plain numbers without checking them. They cannot become pointers yet
// because the teams are read after the chunk; fixTeams checks and converts them later.
void getTeams(const uint8_t* chunk, size_t offset, int32_t* places, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        places[i] = get(chunk, offset + 4 * size_t(i));
    }
}

// Turns saved places into team pointers once the player's team list exists. With numTeams at 3,
// places 0 to 2 give teams, -1 gives null, and -2 or 3 stops with false. Slots before the bad one
// are already filled by then, so a false result means the whole record must be given up.
bool fixTeams(const AIPlayer* aiPlayer, const int32_t* places, AITeam** teams, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        if (places[i] < -1 || places[i] >= aiPlayer->numTeams) {
            return false;
        }
        teams[i] = aiplayerIndexToTeam(aiPlayer, places[i]);
    }
    return true;
}

// Writes just the count, into the third word of the list's 12 bytes; the first two words stay
// zero. The decoder does not read this count back: each list's own count and entries follow the
// chunk.
void putList(uint8_t* chunk, size_t offset, const LinkedList& list)
{
    put(chunk, offset + 8, int32_t(list.count));
}

} // namespace

// Flattens the record into a buffer that must hold AIPLAYER_CHUNK_BYTES. Pointers become indices
// (players, ships, teams) or a 0/1 word telling that a list follows. The contents of selection
// buffers, queues, lists and teams are not in the chunk; aiplayerSave writes them after it. A
// field added here needs its counterpart in aiplayerChunkDecode.
void aiplayerChunkEncode(const AIPlayer* aiPlayer, AiplayerShipToIndex shipToIndex, uint8_t* chunk)
{
    // Clears the gaps that no put reaches, such as the second word of each selection buffer and
    // the first two words of each queue, so equal records give equal bytes.
    std::memset(chunk, 0, AIPLAYER_CHUNK_BYTES);
    put(chunk, OFF_PLAYER, playerIndex(aiPlayer->player));
    put(chunk, OFF_LEVEL, aiPlayer->level);
    for (int32_t word = 0; word < 3; word++) {
        put(chunk, OFF_FEATURES + 4 * size_t(word), int32_t(aiPlayer->features[word]));
    }
    put(chunk, OFF_UPDATE_MASK, int32_t(aiPlayer->updateMask));
    put(chunk, OFF_STEPS, aiPlayer->stepCount);
    put(chunk, OFF_ENEMIES, aiPlayer->numEnemies);
    put(chunk, OFF_ENEMY, playerIndex(aiPlayer->enemy));
    put(chunk, OFF_POOL, aiPlayer->pool.capacity);
    // Each selection buffer takes 8 bytes with its capacity in the first word. Type 1 of
    // enemyShips is therefore at 44 + 8 = 52, and 59 types fill 472 bytes, which ends exactly at
    // 516 where primaryEnemyShips begins.
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        put(chunk, OFF_ENEMY_SHIPS + 8 * size_t(type), aiPlayer->enemyShips[type].capacity);
        put(chunk, OFF_PRIMARY_SHIPS + 8 * size_t(type), aiPlayer->primaryEnemyShips[type].capacity);
    }
    put(chunk, OFF_DOCK, aiPlayer->dockCapacity);
    // These two arrays fix the order of the words in the chunk. The decoder reads the same order
    // by hand at +0, +4, +8 and +12, so swapping entries here would swap the counters after a
    // load.
    const int32_t building[4] = {aiPlayer->buildingCollectors, aiPlayer->buildingControllers,
                                 aiPlayer->buildingSupportFrigates, aiPlayer->buildingResearchShips};
    const int32_t spend[4] = {aiPlayer->resourceSpend, aiPlayer->attackSpend, aiPlayer->defenseSpend,
                              aiPlayer->scriptSpend};
    for (size_t i = 0; i < 4; i++) {
        put(chunk, OFF_BUILDING + 4 * i, building[i]);
        put(chunk, OFF_SPEND + 4 * i, spend[i]);
    }
    put(chunk, OFF_SCRIPT_BUILDER, shipToIndex(aiPlayer->scriptBuilder));
    put(chunk, OFF_MAIN_BUILDER, shipToIndex(aiPlayer->mainBuilder));
    // The request's first 16 bytes, the place of its list node, stay zero, since links have no
    // meaning in a file. requestsSave lays out its blocks the same way.
    put(chunk, OFF_REQUEST + 16, aiPlayer->resourceRequest.shipType);
    put(chunk, OFF_REQUEST + 20, aiPlayer->resourceRequest.count);
    put(chunk, OFF_REQUEST + 24, aiPlayer->resourceRequest.flags);
    put(chunk, OFF_REQUEST + 28, shipToIndex(aiPlayer->resourceRequest.builder));
    const LinkedList* lists[6] = {&aiPlayer->attackQueue,   &aiPlayer->defenseQueue,   &aiPlayer->scriptQueue,
                                  &aiPlayer->attackAwaited, &aiPlayer->defenseAwaited, &aiPlayer->scriptAwaited};
    for (size_t i = 0; i < 6; i++) {
        putList(chunk, OFF_QUEUES + 12 * i, *lists[i]);
    }
    // The three arrays lie 59 bytes apart, one byte per ship type, and end at 1136 + 177 = 1313,
    // short of the next field at 1316. A larger ship type count would make them overlap, so the 59
    // and 118 have to change together with UNIV_SHIP_TYPE_COUNT and the later offsets.
    std::memcpy(chunk + OFF_PENDING, aiPlayer->attackPending, UNIV_SHIP_TYPE_COUNT);
    std::memcpy(chunk + OFF_PENDING + 59, aiPlayer->defensePending, UNIV_SHIP_TYPE_COUNT);
    std::memcpy(chunk + OFF_PENDING + 118, aiPlayer->scriptPending, UNIV_SHIP_TYPE_COUNT);
    put(chunk, OFF_MISSING_TECHS, int32_t(aiPlayer->missingTechs));
    // Three single bytes share one word; the fourth stays zero.
    chunk[OFF_TARGETS] = aiPlayer->collectorTarget;
    chunk[OFF_TARGETS + 1] = aiPlayer->researchShipTarget;
    chunk[OFF_TARGETS + 2] = aiPlayer->researchCountdown;
    put(chunk, OFF_FIRST_STEP, aiPlayer->firstStep);
    put(chunk, OFF_RECONSIDER, aiPlayer->reconsiderAlliances);
    put(chunk, OFF_RESERVE, aiPlayer->ruReserve);
    lebytesPutF32(chunk + OFF_SAVING_RATE, aiPlayer->ruSavingRate);
    put(chunk, OFF_LAST_RU, aiPlayer->lastRU);
    put(chunk, OFF_RESOURCE_SHIPS, aiPlayer->resourceShips.capacity);
    put(chunk, OFF_COLLECTORS, aiPlayer->collectors.capacity);
    put(chunk, OFF_UNIVERSE_RUS, aiPlayer->universeRUs);
    const int32_t counts[4] = {aiPlayer->numCollectors, aiPlayer->numControllers, aiPlayer->numSupportFrigates,
                               aiPlayer->numResearchShips};
    for (size_t i = 0; i < 4; i++) {
        put(chunk, OFF_RESOURCE_COUNTS + 4 * i, counts[i]);
    }
    put(chunk, OFF_RESOURCE_TEAM_COUNT, aiPlayer->numResourceTeams);
    putTeams(chunk, OFF_RESOURCE_TEAMS, aiPlayer->resourceTeams, AIPLAYER_RESOURCE_TEAMS);
    put(chunk, OFF_HARASS, aiplayerTeamToIndex(aiPlayer->harassTeam));
    putTeams(chunk, OFF_RECON_TEAMS, aiPlayer->reconTeams, AIPLAYER_RECON_TEAMS);
    put(chunk, OFF_RECON_COUNT, aiPlayer->numReconTeams);
    putTeams(chunk, OFF_ATTACK_TEAMS, aiPlayer->attackTeams, AIPLAYER_ATTACK_TEAMS);
    put(chunk, OFF_ATTACK_COUNT, aiPlayer->numAttackTeams);
    std::memcpy(chunk + OFF_WAVE_NAME, aiPlayer->waveVarName, AIPLAYER_WAVE_NAME_BYTES);
    for (size_t i = 0; i < size_t(AIPLAYER_MISSIONS); i++) {
        put(chunk, OFF_MISSION_PROB + 4 * i, aiPlayer->missionProb[i]);
    }
    chunk[OFF_ARMADA_COUNT] = aiPlayer->numArmadaTeams;
    // Tells only whether the list exists. aiplayerLoad looks at this word to know whether a
    // selection follows, so it must agree with the null test in aiplayerSave.
    put(chunk, OFF_ARMADA_TARGETS, aiPlayer->armadaTargets != nullptr ? 1 : 0);
    put(chunk, OFF_ARMADA_OWN, aiPlayer->armadaHasOwnShips);
    put(chunk, OFF_ARMADA_SCOUT, aiplayerTeamToIndex(aiPlayer->armadaScout));
    put(chunk, OFF_SWARM_TARGETS, aiPlayer->swarmTargets != nullptr ? 1 : 0);
    lebytesPutF32(chunk + OFF_NEXT_WAVE, aiPlayer->nextWaveTime);
    put(chunk, OFF_MOTHERSHIP_ATTACKERS, aiPlayer->mothershipAttackers != nullptr ? 1 : 0);
    put(chunk, OFF_MANAGER_FLAGS, int32_t(aiPlayer->managerFlags));
    put(chunk, OFF_SENSORS_WANTED, aiPlayer->sensorsWanted);
    // The order must match the OFF_DEFENSE_LISTS entries of AIPLAYER_OPTIONAL_LISTS: sensors at
    // +0, attacked ships at +4, invaders at +8, attacked resource ships at +12.
    const SelectionList* defenseLists[4] = {aiPlayer->proximitySensors, aiPlayer->attackedShips, aiPlayer->invaders,
                                            aiPlayer->attackedResourceShips};
    for (size_t i = 0; i < 4; i++) {
        put(chunk, OFF_DEFENSE_LISTS + 4 * i, defenseLists[i] != nullptr ? 1 : 0);
    }
    lebytesPutF32(chunk + OFF_SPHERE, aiPlayer->sphereRadiusSq);
    put(chunk, OFF_DEFENSE_SLOT, aiPlayer->mothershipDefenseSlot);
    put(chunk, OFF_DEFENSE_COUNT, aiPlayer->numDefenseTeams);
    putTeams(chunk, OFF_DEFENSE_TEAMS, aiPlayer->defenseTeams, AIPLAYER_DEFENSE_TEAMS);
    put(chunk, OFF_TEAM_CAPACITY, aiPlayer->teamCapacity);
    put(chunk, OFF_TEAM_COUNT, aiPlayer->numTeams);
}

// Builds a new record from the chunk, or returns null after logging why. The result is incomplete:
// selection buffers and queues are empty, optional lists and team pointers are null, and numTeams
// is still 0. What is needed to finish the teams goes out through the teams argument, for
// aitLoadTeams and aiplayerChunkTeamsFix. The caller owns the record.
AIPlayer* aiplayerChunkDecode(const uint8_t* chunk, size_t size, AiplayerIndexToShip indexToShip,
                              AiplayerChunkTeams* teams)
{
    if (size != AIPLAYER_CHUNK_BYTES) {
        debugPrintf("\nSaved computer player refused: %zu bytes", size);
        return nullptr;
    }
    const int32_t player = get(chunk, OFF_PLAYER);
    const int32_t enemy = get(chunk, OFF_ENEMY);
    const int32_t level = get(chunk, OFF_LEVEL);
    const int32_t capacity = get(chunk, OFF_TEAM_CAPACITY);
    const int32_t numTeams = get(chunk, OFF_TEAM_COUNT);
    const int32_t players = universe.numPlayers;
    // These counts say how many slots of the fixed arrays are in use, so one above the array's
    // length would lead later loops past its end. The team list's capacity must cover its count
    // and stay within 65536, which bounds the allocation a damaged file can ask for. Zero teams
    // with zero capacity is accepted.
    const bool countsFit = get(chunk, OFF_RESOURCE_TEAM_COUNT) >= 0 &&
                           get(chunk, OFF_RESOURCE_TEAM_COUNT) <= AIPLAYER_RESOURCE_TEAMS &&
                           get(chunk, OFF_RECON_COUNT) >= 0 && get(chunk, OFF_RECON_COUNT) <= AIPLAYER_RECON_TEAMS &&
                           get(chunk, OFF_ATTACK_COUNT) >= 0 && get(chunk, OFF_ATTACK_COUNT) <= AIPLAYER_ATTACK_TEAMS &&
                           get(chunk, OFF_DEFENSE_COUNT) >= 0 &&
                           get(chunk, OFF_DEFENSE_COUNT) <= AIPLAYER_DEFENSE_TEAMS && numTeams >= 0 &&
                           capacity >= numTeams && capacity <= (1 << 16);
    // The player must be a real index, while the enemy may be -1 for none. In a game of two
    // players, player 0 or 1 and enemy -1, 0 or 1 pass. This comes before either index is used on
    // universe.players.
    if (player < 0 || player >= players || enemy < -1 || enemy >= players || level < AI_BEG || level > AI_ADV ||
        !countsFit) {
        debugPrintf("\nSaved computer player refused: player %d, enemy %d, level %d, teams %d of %d", player, enemy,
                    level, numTeams, capacity);
        return nullptr;
    }
    // Looked up before the record is allocated, so a refused builder leaves nothing to free. The
    // order is script builder, main builder, then the builder of the resource request, and the
    // assignments below depend on it.
    Ship* builders[3] = {nullptr, nullptr, nullptr};
    const size_t builderAt[3] = {OFF_SCRIPT_BUILDER, OFF_MAIN_BUILDER, OFF_REQUEST + 28};
    for (size_t i = 0; i < 3; i++) {
        if (!indexToShip(get(chunk, builderAt[i]), &builders[i])) {
            debugPrintf("\nSaved computer player refused: builder object %d", get(chunk, builderAt[i]));
            return nullptr;
        }
    }
    auto* aiPlayer = static_cast<AIPlayer*>(memAlloc(sizeof(AIPlayer), 0));
    // The zeroing matters beyond the plain fields: it leaves team slots and optional lists null
    // until a later step fills them, so a record given up halfway holds no wild pointers there.
    std::memset(aiPlayer, 0, sizeof *aiPlayer);
    aiPlayer->player = &universe.players[player];
    aiPlayer->level = level;
    for (int32_t word = 0; word < 3; word++) {
        aiPlayer->features[word] = uint32_t(get(chunk, OFF_FEATURES + 4 * size_t(word)));
    }
    aiPlayer->updateMask = uint32_t(get(chunk, OFF_UPDATE_MASK));
    aiPlayer->stepCount = get(chunk, OFF_STEPS);
    aiPlayer->numEnemies = get(chunk, OFF_ENEMIES);
    aiPlayer->enemy = enemy < 0 ? nullptr : &universe.players[enemy];
    aiPlayer->dockCapacity = get(chunk, OFF_DOCK);
    aiPlayer->buildingCollectors = get(chunk, OFF_BUILDING);
    aiPlayer->buildingControllers = get(chunk, OFF_BUILDING + 4);
    aiPlayer->buildingSupportFrigates = get(chunk, OFF_BUILDING + 8);
    aiPlayer->buildingResearchShips = get(chunk, OFF_BUILDING + 12);
    aiPlayer->scriptBuilder = builders[0];
    aiPlayer->mainBuilder = builders[1];
    aiPlayer->resourceSpend = get(chunk, OFF_SPEND);
    aiPlayer->attackSpend = get(chunk, OFF_SPEND + 4);
    aiPlayer->defenseSpend = get(chunk, OFF_SPEND + 8);
    aiPlayer->scriptSpend = get(chunk, OFF_SPEND + 12);
    aiPlayer->resourceRequest.shipType = get(chunk, OFF_REQUEST + 16);
    aiPlayer->resourceRequest.count = get(chunk, OFF_REQUEST + 20);
    aiPlayer->resourceRequest.flags = get(chunk, OFF_REQUEST + 24);
    aiPlayer->resourceRequest.builder = builders[2];
    // The queues start empty whatever counts the chunk holds; requestsLoad and awaitedLoad append
    // the entries that follow it.
    for (LinkedList* list : {&aiPlayer->attackQueue, &aiPlayer->defenseQueue, &aiPlayer->scriptQueue,
                             &aiPlayer->attackAwaited, &aiPlayer->defenseAwaited, &aiPlayer->scriptAwaited}) {
        listSetEmpty(list);
    }
    std::memcpy(aiPlayer->attackPending, chunk + OFF_PENDING, UNIV_SHIP_TYPE_COUNT);
    std::memcpy(aiPlayer->defensePending, chunk + OFF_PENDING + 59, UNIV_SHIP_TYPE_COUNT);
    std::memcpy(aiPlayer->scriptPending, chunk + OFF_PENDING + 118, UNIV_SHIP_TYPE_COUNT);
    aiPlayer->missingTechs = uint32_t(get(chunk, OFF_MISSING_TECHS));
    aiPlayer->collectorTarget = chunk[OFF_TARGETS];
    aiPlayer->researchShipTarget = chunk[OFF_TARGETS + 1];
    aiPlayer->researchCountdown = chunk[OFF_TARGETS + 2];
    aiPlayer->firstStep = get(chunk, OFF_FIRST_STEP);
    aiPlayer->reconsiderAlliances = get(chunk, OFF_RECONSIDER);
    aiPlayer->ruReserve = get(chunk, OFF_RESERVE);
    aiPlayer->ruSavingRate = lebytesF32(chunk + OFF_SAVING_RATE);
    aiPlayer->lastRU = get(chunk, OFF_LAST_RU);
    aiPlayer->universeRUs = get(chunk, OFF_UNIVERSE_RUS);
    aiPlayer->numCollectors = get(chunk, OFF_RESOURCE_COUNTS);
    aiPlayer->numControllers = get(chunk, OFF_RESOURCE_COUNTS + 4);
    aiPlayer->numSupportFrigates = get(chunk, OFF_RESOURCE_COUNTS + 8);
    aiPlayer->numResearchShips = get(chunk, OFF_RESOURCE_COUNTS + 12);
    aiPlayer->numResourceTeams = get(chunk, OFF_RESOURCE_TEAM_COUNT);
    aiPlayer->numReconTeams = get(chunk, OFF_RECON_COUNT);
    aiPlayer->numAttackTeams = get(chunk, OFF_ATTACK_COUNT);
    std::memcpy(aiPlayer->waveVarName, chunk + OFF_WAVE_NAME, AIPLAYER_WAVE_NAME_BYTES);
    // The saved bytes may lack a terminator. Forcing one keeps later string reads inside the array
    // and costs nothing for names of up to 47 characters.
    aiPlayer->waveVarName[AIPLAYER_WAVE_NAME_BYTES - 1] = '\0';
    for (size_t i = 0; i < size_t(AIPLAYER_MISSIONS); i++) {
        aiPlayer->missionProb[i] = get(chunk, OFF_MISSION_PROB + 4 * i);
    }
    aiPlayer->numArmadaTeams = chunk[OFF_ARMADA_COUNT];
    aiPlayer->armadaHasOwnShips = get(chunk, OFF_ARMADA_OWN);
    aiPlayer->nextWaveTime = lebytesF32(chunk + OFF_NEXT_WAVE);
    aiPlayer->managerFlags = uint32_t(get(chunk, OFF_MANAGER_FLAGS));
    aiPlayer->sensorsWanted = get(chunk, OFF_SENSORS_WANTED);
    aiPlayer->sphereRadiusSq = lebytesF32(chunk + OFF_SPHERE);
    aiPlayer->mothershipDefenseSlot = get(chunk, OFF_DEFENSE_SLOT);
    aiPlayer->numDefenseTeams = get(chunk, OFF_DEFENSE_COUNT);
    // Handed out instead of stored in the record, since the team list they describe does not exist
    // yet.
    teams->capacity = capacity;
    teams->count = numTeams;
    // The saved capacities are not used here. Each buffer begins empty and is filled by
    // sgSelBufferRead in aiplayerLoad.
    selBufferInit(&aiPlayer->pool);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        selBufferInit(&aiPlayer->enemyShips[type]);
        selBufferInit(&aiPlayer->primaryEnemyShips[type]);
    }
    selBufferInit(&aiPlayer->resourceShips);
    selBufferInit(&aiPlayer->collectors);
    // Still unchecked numbers at this point; a place outside the team list is found in
    // aiplayerChunkTeamsFix.
    getTeams(chunk, OFF_RESOURCE_TEAMS, teams->resource, AIPLAYER_RESOURCE_TEAMS);
    teams->harass = get(chunk, OFF_HARASS);
    getTeams(chunk, OFF_RECON_TEAMS, teams->recon, AIPLAYER_RECON_TEAMS);
    getTeams(chunk, OFF_ATTACK_TEAMS, teams->attack, AIPLAYER_ATTACK_TEAMS);
    teams->armadaScout = get(chunk, OFF_ARMADA_SCOUT);
    getTeams(chunk, OFF_DEFENSE_TEAMS, teams->defense, AIPLAYER_DEFENSE_TEAMS);
    return aiPlayer;
}

// Links the manager slots to the loaded teams. It must run after aitLoadTeams: while numTeams is
// 0, fixTeams refuses every place except -1. The single pointers harassTeam and armadaScout are
// treated as arrays of one. The first failure ends the chain, so the remaining slots stay as they
// were.
bool aiplayerChunkTeamsFix(AIPlayer* aiPlayer, const AiplayerChunkTeams& teams)
{
    const bool fixed = fixTeams(aiPlayer, teams.resource, aiPlayer->resourceTeams, AIPLAYER_RESOURCE_TEAMS) &&
                       fixTeams(aiPlayer, &teams.harass, &aiPlayer->harassTeam, 1) &&
                       fixTeams(aiPlayer, teams.recon, aiPlayer->reconTeams, AIPLAYER_RECON_TEAMS) &&
                       fixTeams(aiPlayer, teams.attack, aiPlayer->attackTeams, AIPLAYER_ATTACK_TEAMS) &&
                       fixTeams(aiPlayer, &teams.armadaScout, &aiPlayer->armadaScout, 1) &&
                       fixTeams(aiPlayer, teams.defense, aiPlayer->defenseTeams, AIPLAYER_DEFENSE_TEAMS);
    if (!fixed) {
        debugPrintf("\nSaved computer player refused: a team outside its list of %d", aiPlayer->numTeams);
    }
    return fixed;
}

// ---- the computer players' section of the saved game ------------------------

namespace {

// The type word that aiplayerSave writes and aiplayerLoad asks for. Its top bit is set, so it is
// negative as an int32_t.
constexpr int32_t AIPLAYER_CHUNK = int32_t(0x88000000u);
// The block is 16 zero bytes, then type at 16, count at 20, flags at 24 and the builder's index at
// 28.
constexpr int32_t AIPLAYER_REQUEST_BYTES = 32;
// Most requests a saved queue may hold (far beyond what a game makes).
constexpr int32_t AIPLAYER_SAVED_REQUESTS_MAX = 1 << 16;

// Gives the saved game's object lookup the signature that aiplayerChunkEncode takes as its
// callback.
int32_t shipIndex(const Ship* ship)
{
    return sgObjToIndex(ship);
}

// Separates "no ship" from "ship not found", which both leave a null pointer: -1 is a valid
// answer, while any other index must name a ship or the load is refused.
bool indexShip(int32_t index, Ship** ship)
{
    *ship = sgIndexToShip(index);
    return index == -1 || *ship != nullptr;
}

// Writes the count and then the requests from head to tail, so the count must equal the number of
// linked nodes or the reader loses its place in everything that follows.
void requestsSave(const LinkedList& queue)
{
    sgIntWrite(int32_t(queue.count));
    for (const ListNode* node = queue.head; node != nullptr; node = node->next) {
        const auto* request = static_cast<const BuildRequest*>(node->object);
        // Made anew and zeroed for each request, so the bytes before the type are zero and no
        // pointer reaches the file.
        uint8_t block[AIPLAYER_REQUEST_BYTES] = {};
        put(block, 16, request->shipType);
        put(block, 20, request->count);
        put(block, 24, request->flags);
        put(block, 28, shipIndex(request->builder));
        sgBlockWrite(block, AIPLAYER_REQUEST_BYTES);
    }
}

// Appends the saved requests to an empty queue in their old order. On a refusal the requests
// already read stay on the queue and belong to the player record. A count of 0 leaves the queue
// empty and succeeds.
bool requestsLoad(LinkedList* queue)
{
    const int32_t count = sgIntRead();
    // The limit keeps a damaged count from driving a long run of allocations.
    if (count < 0 || count > AIPLAYER_SAVED_REQUESTS_MAX) {
        debugPrintf("\nSaved computer player refused: %d build requests", count);
        sgReadRefuse();
        return false;
    }
    for (int32_t i = 0; i < count && !sgReadFailed(); i++) {
        uint8_t block[AIPLAYER_REQUEST_BYTES];
        Ship* builder = nullptr;
        // The block is not initialised, so it may be looked at only after a successful read. A
        // failed read gives type -1, which the next test refuses before it reaches the builder's
        // index.
        const int32_t shipType = sgBlockReadInto(block, AIPLAYER_REQUEST_BYTES) ? get(block, 16) : -1;
        if (shipType < 0 || shipType >= UNIV_SHIP_TYPE_COUNT || !indexShip(get(block, 28), &builder)) {
            debugPrintf("\nSaved computer player refused: build request of type %d", shipType);
            sgReadRefuse();
            return false;
        }
        // Allocated after the checks, so a refused request leaves no memory behind.
        auto* request = static_cast<BuildRequest*>(memAlloc(sizeof(BuildRequest), 0));
        std::memset(request, 0, sizeof *request);
        request->shipType = shipType;
        request->count = get(block, 20);
        request->flags = get(block, 24);
        request->builder = builder;
        // The node lies inside the request, and its object pointer leads back to the request;
        // requestsSave finds each request through that pointer.
        listAppend(queue, &request->node, request);
    }
    return !sgReadFailed();
}

// The ships teams await: a count, then 76-byte records (type at 16, count
// at 20, the team's place in its player's list at 24, the done variable's
// name at 28).  The teams are linked once all of the player's teams are read.
constexpr int32_t AIPLAYER_AWAITED_BYTES = 76;

// The name at 28 has 48 bytes up to the end of the block, so AIF_DONE_VAR_BYTES must not exceed
// that. Teams go out as places in their owner's list; a record whose team has no place would be
// written as -1, which awaitedFix refuses on loading.
void awaitedSave(const LinkedList& list)
{
    sgIntWrite(int32_t(list.count));
    for (const ListNode* node = list.head; node != nullptr; node = node->next) {
        const auto* record = static_cast<const ShipsAwaited*>(node->object);
        uint8_t block[AIPLAYER_AWAITED_BYTES] = {};
        put(block, 16, record->shipType);
        put(block, 20, record->count);
        put(block, 24, aiplayerTeamToIndex(record->team));
        std::memcpy(block + 28, record->doneVar, AIF_DONE_VAR_BYTES);
        sgBlockWrite(block, AIPLAYER_AWAITED_BYTES);
    }
}

// The team places of one awaited list as read, in list order.
struct AwaitedPlaces {
    // Allocated by awaitedLoad and released by aiplayerLoad, also when the load is refused.
    int32_t* places = nullptr;
    // Grows with each appended record, so it matches the length of the list even if reading stops
    // early.
    int32_t count = 0;
};

// Reads the records but leaves each team pointer null, because the teams come later in the file;
// the places are kept beside the list for awaitedFix. After a refusal the list and the places read
// so far remain with the caller.
bool awaitedLoad(LinkedList* list, AwaitedPlaces* read)
{
    const int32_t count = sgIntRead();
    if (count < 0 || count > AIPLAYER_SAVED_REQUESTS_MAX) {
        debugPrintf("\nSaved computer player refused: %d awaited requests", count);
        sgReadRefuse();
        return false;
    }
    // At least one element is requested, so an empty list does not ask for zero bytes.
    read->places = static_cast<int32_t*>(memAlloc(sizeof(int32_t) * size_t(count > 0 ? count : 1), 0));
    for (int32_t i = 0; i < count && !sgReadFailed(); i++) {
        uint8_t block[AIPLAYER_AWAITED_BYTES];
        const bool got = sgBlockReadInto(block, AIPLAYER_AWAITED_BYTES);
        const int32_t shipType = got ? get(block, 16) : -1;
        const int32_t left = got ? get(block, 20) : 0;
        // A record must still await at least one ship, and its variable name must end inside its
        // field, otherwise later string reads would run past it. As with the requests, a failed
        // read arrives here as type -1, so the name test does not touch an unfilled block.
        if (shipType < 0 || shipType >= UNIV_SHIP_TYPE_COUNT || left < 1 ||
            std::memchr(block + 28, '\0', AIF_DONE_VAR_BYTES) == nullptr) {
            debugPrintf("\nSaved computer player refused: awaited ships of type %d", shipType);
            sgReadRefuse();
            return false;
        }
        auto* record = static_cast<ShipsAwaited*>(memAlloc(sizeof(ShipsAwaited), 0));
        std::memset(record, 0, sizeof *record);
        record->shipType = shipType;
        record->count = left;
        std::memcpy(record->doneVar, block + 28, AIF_DONE_VAR_BYTES);
        listAppend(list, &record->node, record);
        // Stored in step with the append, so place i belongs to the list's i-th record.
        read->places[read->count++] = get(block, 24);
    }
    return !sgReadFailed();
}

// Links each awaited record to its team; false for a place outside the list.
bool awaitedFix(const AIPlayer* aiPlayer, LinkedList* list, const AwaitedPlaces& read)
{
    // Walks the list and the places together; this holds only while nothing has been added to or
    // removed from the list since awaitedLoad.
    int32_t i = 0;
    for (ListNode* node = list->head; node != nullptr && i < read.count; node = node->next, i++) {
        auto* record = static_cast<ShipsAwaited*>(node->object);
        record->team = aiplayerIndexToTeam(aiPlayer, read.places[i]);
        // Stricter than fixTeams: an awaited record needs a team, so -1 is refused too. With 3
        // teams, places 0 to 2 pass while -1 and 3 fail.
        if (record->team == nullptr) {
            debugPrintf("\nSaved computer player refused: awaited ships for team %d of %d", read.places[i],
                        aiPlayer->numTeams);
            return false;
        }
    }
    return true;
}

// The manager lists a player may have, in their saved order, with the word
// of the chunk that tells whether one follows.
struct OptionalList {
    size_t offset;
    // A pointer to member, so that saving and loading go through the same table and cannot differ
    // in which lists they handle or in what order.
    SelectionList* AIPlayer::*list;
};
// This order is the order of the lists in the file and differs from that of the chunk's words:
// armadaTargets has its word at 1680, before mothershipAttackers at 1700, yet is written after it.
// Reordering the entries would make existing saves load lists into the wrong fields.
constexpr OptionalList AIPLAYER_OPTIONAL_LISTS[] = {
    {OFF_MOTHERSHIP_ATTACKERS, &AIPlayer::mothershipAttackers},
    {OFF_DEFENSE_LISTS, &AIPlayer::proximitySensors},
    {OFF_DEFENSE_LISTS + 4, &AIPlayer::attackedShips},
    {OFF_DEFENSE_LISTS + 8, &AIPlayer::invaders},
    {OFF_DEFENSE_LISTS + 12, &AIPlayer::attackedResourceShips},
    {OFF_ARMADA_TARGETS, &AIPlayer::armadaTargets},
    {OFF_SWARM_TARGETS, &AIPlayer::swarmTargets},
};

// Writes the chunk, then what the chunk can only announce: pool, enemy ships by type, build
// queues, awaited lists, resource buffers, optional lists and last the teams. aiplayerLoad reads
// in exactly this order, so a change to one needs the same change in the other.
void aiplayerSave(AIPlayer* aiPlayer)
{
    aiSaveLoadPlayer = aiPlayer;
    uint8_t chunk[AIPLAYER_CHUNK_BYTES];
    aiplayerChunkEncode(aiPlayer, shipIndex, chunk);
    sgChunkWrite(AIPLAYER_CHUNK, chunk, int32_t(AIPLAYER_CHUNK_BYTES));
    sgSelBufferWrite(&aiPlayer->pool);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        // The two buffers of a type are written as a pair, not one array after the other, and the
        // loader alternates the same way.
        sgSelBufferWrite(&aiPlayer->enemyShips[type]);
        sgSelBufferWrite(&aiPlayer->primaryEnemyShips[type]);
    }
    for (const LinkedList* queue : {&aiPlayer->attackQueue, &aiPlayer->defenseQueue, &aiPlayer->scriptQueue}) {
        requestsSave(*queue);
    }
    for (const LinkedList* list : {&aiPlayer->attackAwaited, &aiPlayer->defenseAwaited, &aiPlayer->scriptAwaited}) {
        awaitedSave(*list);
    }
    sgSelBufferWrite(&aiPlayer->resourceShips);
    sgSelBufferWrite(&aiPlayer->collectors);
    for (const OptionalList& optional : AIPLAYER_OPTIONAL_LISTS) {
        if (aiPlayer->*optional.list != nullptr) {
            sgSelectionWrite(aiPlayer->*optional.list);
        }
    }
    // The places written earlier, in the chunk and the awaited records, refer to this list, which
    // is why the loader has to hold them as numbers until it gets here.
    aitSaveTeams(aiPlayer);
    aiSaveLoadPlayer = nullptr;
}

// The next computer player, given to its player record; false when refused
// (what was read is then held by the record, to go with it).
bool aiplayerLoad()
{
    int32_t size = 0;
    const uint8_t* chunk =
        sgChunkRead(AIPLAYER_CHUNK, int32_t(AIPLAYER_CHUNK_BYTES), int32_t(AIPLAYER_CHUNK_BYTES), &size);
    if (chunk == nullptr) {
        return false;
    }
    // Holds the team places from the chunk until the teams themselves have been read.
    AiplayerChunkTeams teams{};
    AIPlayer* aiPlayer = aiplayerChunkDecode(chunk, size_t(size), indexShip, &teams);
    if (aiPlayer == nullptr) {
        sgReadRefuse();
        return false;
    }
    // Two saved records may not name the same player. The new record is not attached yet, so it is
    // deleted here, while the one loaded first stays with its player.
    if (aiPlayer->player->aiPlayer != nullptr) {
        debugPrintf("\nSaved computer player refused: player %d has one already", aiPlayer->player->index);
        aiplayerDelete(aiPlayer);
        sgReadRefuse();
        return false;
    }
    // Attached before the rest is read. From here on a refusal just returns false, and
    // aiplayerLoadAbandon reaches the half-filled record through its player.
    aiPlayer->player->aiPlayer = aiPlayer;
    aiSaveLoadPlayer = aiPlayer;
    // These calls give no result here; a failed read shows up when sgReadFailed is asked, in
    // requestsLoad and again before the teams.
    sgSelBufferRead(&aiPlayer->pool);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        sgSelBufferRead(&aiPlayer->enemyShips[type]);
        sgSelBufferRead(&aiPlayer->primaryEnemyShips[type]);
    }
    bool loaded = true;
    for (LinkedList* queue : {&aiPlayer->attackQueue, &aiPlayer->defenseQueue, &aiPlayer->scriptQueue}) {
        // The test of loaded comes first, so after one refusal no further list is read from a
        // stream whose position can no longer be relied on.
        loaded = loaded && requestsLoad(queue);
    }
    LinkedList* awaited[3] = {&aiPlayer->attackAwaited, &aiPlayer->defenseAwaited, &aiPlayer->scriptAwaited};
    // Lists that awaitedLoad does not reach keep a null pointer and a count of zero.
    AwaitedPlaces places[3];
    for (int32_t i = 0; i < 3; i++) {
        loaded = loaded && awaitedLoad(awaited[i], &places[i]);
    }
    if (loaded) {
        sgSelBufferRead(&aiPlayer->resourceShips);
        sgSelBufferRead(&aiPlayer->collectors);
    }
    for (const OptionalList& optional : AIPLAYER_OPTIONAL_LISTS) {
        // The chunk's word decides whether a selection follows in the file. Skipping one that was
        // written, or reading one that was not, would shift everything after it.
        if (loaded && get(chunk, optional.offset) != 0) {
            aiPlayer->*optional.list = sgSelectionReadAlloc();
        }
    }
    // The teams are read only if everything before them succeeded; both linking steps below need
    // the finished team list.
    loaded = loaded && !sgReadFailed() && aitLoadTeams(aiPlayer, teams.capacity, teams.count);
    if (loaded && !aiplayerChunkTeamsFix(aiPlayer, teams)) {
        sgReadRefuse();
        loaded = false;
    }
    for (int32_t i = 0; i < 3; i++) {
        if (loaded && !awaitedFix(aiPlayer, awaited[i], places[i])) {
            sgReadRefuse();
            loaded = false;
        }
        // Outside the test on purpose: the places are released for all three lists whether or not
        // the load succeeded.
        memRelease(places[i].places);
    }
    aiSaveLoadPlayer = nullptr;
    return loaded && !sgReadFailed();
}

} // namespace

// Writes the current player's index, the eight targets, the named variables, the number of
// computer players and then each of them in player order. aiplayerLoadAll reads the same sequence.
void aiplayerSaveAll()
{
    sgIntWrite(aiplayerToIndex(aiCurrentPlayer));
    uint8_t targets[AIPLAYER_BIGOTRY_SLOTS];
    // Copies the signed bytes unchanged, so a target of -1 is stored as 255.
    std::memcpy(targets, aiTargets, sizeof targets);
    sgBlockWrite(targets, int32_t(sizeof targets));
    aivarSaveAll();
    // Counted with the same test as the writing loop below, so the number agrees with the records
    // that follow. Both loops cover the whole player array, while the loader refuses more computer
    // players than numPlayers, so entries beyond that number must have none.
    int32_t computers = 0;
    for (const PlayerRecord& player : universe.players) {
        computers += player.aiPlayer != nullptr ? 1 : 0;
    }
    sgIntWrite(computers);
    for (PlayerRecord& player : universe.players) {
        if (player.aiPlayer != nullptr) {
            aiplayerSave(static_cast<AIPlayer*>(player.aiPlayer));
        }
    }
}

// Replaces all computer players with the saved ones. universe.numPlayers and the ships must
// already be in place, since the records are checked against them. A false result leaves what was
// loaded so far attached to its players, for aiplayerLoadAbandon to remove.
bool aiplayerLoadAll()
{
    // Clears the old computer players first; otherwise aiplayerLoad would refuse each player that
    // still has one.
    aiplayerLoadAbandon();
    // Kept as a number, since the record it names is not loaded until the loop below has run.
    const int32_t current = sgIntRead();
    uint8_t targets[AIPLAYER_BIGOTRY_SLOTS];
    sgBlockReadInto(targets, int32_t(sizeof targets));
    bool loaded = !sgReadFailed();
    for (size_t i = 0; loaded && i < sizeof targets; i++) {
        // Back to signed before the range test: byte 255 becomes -1 and passes, 7 passes, and 8 is
        // refused.
        const auto target = int8_t(targets[i]);
        loaded = target >= -1 && target < AIPLAYER_BIGOTRY_SLOTS;
    }
    if (!loaded) {
        debugPrintf("\nSaved computer players refused: a target outside the players");
        sgReadRefuse();
        return false;
    }
    // Copied only after all eight have passed, so a refused set leaves aiTargets as it was.
    std::memcpy(aiTargets, targets, sizeof targets);
    if (!aivarLoadAll()) {
        return false;
    }
    const int32_t computers = sgIntRead();
    // Zero is accepted. The upper limit fits because each record must belong to a different
    // player.
    if (computers < 0 || computers > universe.numPlayers) {
        debugPrintf("\nSaved computer players refused: %d computer players among %d players", computers,
                    universe.numPlayers);
        sgReadRefuse();
        return false;
    }
    for (int32_t i = 0; i < computers; i++) {
        if (!aiplayerLoad()) {
            return false;
        }
    }
    // Now that the records are attached to their players, the index can be turned into a pointer.
    aiCurrentPlayer = aiplayerFromIndex(current);
    // A null result is right only if -1 was saved, meaning there was no current computer player.
    // Any other index must belong to a player that has one.
    if (current != -1 && aiCurrentPlayer == nullptr) {
        debugPrintf("\nSaved computer players refused: the current computer player %d is not one", current);
        sgReadRefuse();
        return false;
    }
    return !sgReadFailed();
}

// Deletes every computer player, complete or half loaded, and also serves as the first step of a
// load. With no computer players it only clears the two pointers.
void aiplayerLoadAbandon()
{
    for (PlayerRecord& player : universe.players) {
        if (player.aiPlayer != nullptr) {
            aiplayerDelete(player.aiPlayer);
            // Cleared at once so that the player record does not keep a pointer to freed memory,
            // and so that a second call finds nothing to delete.
            player.aiPlayer = nullptr;
        }
    }
    // Both may point to a record deleted just above.
    aiCurrentPlayer = nullptr;
    aiSaveLoadPlayer = nullptr;
}
