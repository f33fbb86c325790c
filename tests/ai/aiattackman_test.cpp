// The attack manager of the advanced computer player on the test universe:
// the personality against a replayed stream 6 (each draw stored under the
// kind it names; the capture redraw of a capture-victory game), slot filling
// that gives up after 100 failed tests, a capture probability above 255, the
// forced wave and the beginner's wave variable, recon slots that stay
// compacted, the take-out target, the armada and the swarm step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../support/computer_player.h"
#include "ai/aiattackman.h"
#include "ai/aidefenseman.h"
#include "ai/aimove.h"
#include "ai/aiorders.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutilfleet.h"
#include "ai/aivar.h"
#include "ai/stat.h"
#include "core/mem.h"
#include "core/rng.h"
#include "net/net.h"
#include "net/netglue.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/coll.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

struct StreamState {
    uint32_t x, y, z, borrow, lcg;
    static StreamState now()
    {
        StreamState s{};
        rngStateGet(RNG_COMPUTER_PLAYER_STREAM, &s.x, &s.y, &s.z, &s.borrow, &s.lcg);
        return s;
    }
    void restore() const { rngStateSet(RNG_COMPUTER_PLAYER_STREAM, x, y, z, borrow, lcg); }
    bool operator==(const StreamState& o) const
    {
        return x == o.x && y == o.y && z == o.z && borrow == o.borrow && lcg == o.lcg;
    }
};

// The draws of a new personality, replayed: exactly count are taken.
std::vector<uint32_t> personalityDraws(AIPlayer* computer, size_t count)
{
    // The player drew a personality of its own when it was made, from
    // wherever the stream stood then; the kamikaze bit that draw may have
    // set goes, so that only the draws replayed here decide it.
    computer->features[1] &= ~0x80000u;
    const StreamState start = StreamState::now();
    aiaInit(computer);
    const StreamState after = StreamState::now();
    start.restore();
    std::vector<uint32_t> draws(count);
    for (uint32_t& draw : draws) {
        draw = rngNext(RNG_COMPUTER_PLAYER_STREAM);
    }
    EXPECT_TRUE(after == StreamState::now()) << count << " draws";
    return draws;
}

class AiAttack : public ComputerPlayerFixture {
protected:
    static Ship* make(int32_t type, int32_t player, Vector3 at)
    {
        return univNewShipLinked(type, universe.players[player].race, &at, player, 2);
    }
    void knownEnemy(Ship* ship) { selBufferAppendUnique(&computer->primaryEnemyShips[ship->shipType], ship); }
    static bool holds(const AITeam* team, const Ship* ship)
    {
        return team->shipList.list != nullptr && selListHasShip(team->shipList.list, ship) != 0;
    }
    // A ship of the test universe dressed as another type, marked or not,
    // and put into the pool; undressed at the end.
    struct Dress {
        Ship* ship;
        int32_t type;
        bool marked;
    };
    void dress(const Dress& d)
    {
        dressed.push_back({d.ship, d.ship->shipType, false});
        d.ship->shipType = d.type;
        d.ship->special = uint16_t(d.marked ? d.ship->special | 0x8000 : d.ship->special & ~0x8000);
        selBufferAppend(&computer->pool, d.ship);
    }
    void TearDown() override
    {
        for (const Dress& d : dressed) {
            d.ship->shipType = d.type;
            d.ship->special = uint16_t(d.ship->special & ~0x8000);
        }
        universe.time = 0.0f;
        ComputerPlayerFixture::TearDown();
    }
    std::vector<Dress> dressed;
};

// The types the attack manager's missions ask for: the race's loaded ones,
// and collectors only in single player or with harvesting on.
TEST_F(AiAttack, AvailableTypesAreTheRacesLoadedOnes)
{
    const int32_t keptSingle = singlePlayerGame;
    const uint16_t keptFlag = gameDescription.flag;
    struct Case {
        const char* what;
        int32_t shipType;
        int32_t single;
        uint16_t gameFlag;
        bool available;
    };
    const Case cases[] = {
        {"a loaded type of the race", HeavyInterceptor, 0, 0, true},
        {"another race's type", P1Fighter, 0, 0, false},
        {"a type whose statics are not loaded", SensorArray, 0, 0, false},
        {"collectors with harvesting on", ResourceCollector, 0, GAME_HARVESTING_ENABLED, true},
        {"collectors without", ResourceCollector, 0, 0, false},
        {"collectors in single player", ResourceCollector, 1, 0, true},
    };
    for (const Case& c : cases) {
        singlePlayerGame = c.single;
        gameDescription.flag = c.gameFlag;
        EXPECT_EQ(c.available, aiaShipTypeAvailable(c.shipType, computer)) << c.what;
    }
    singlePlayerGame = keptSingle;
    gameDescription.flag = keptFlag;
}

TEST_F(AiAttack, ThePersonalityStoresEachDrawUnderTheKindItNames)
{
    const std::vector<uint32_t> draws = personalityDraws(computer, 19);
    EXPECT_EQ(int32_t(draws[0] % 3) + 2, aivarRead(aivarLookup(computer->waveVarName)));
    EXPECT_FLOAT_EQ(2900.0f + 500.0f * float(double(draws[1]) / 4294967296.0), computer->nextWaveTime);
    // Rows in draw order with their PROB and RANGE at AI_ADV, and the kind
    // each is stored under.
    struct Row {
        int32_t kind;
        uint32_t prob, range;
    };
    const Row rows[15] = {{AIA_FLEET_FAST, 130, 50},       {AIA_FLEET_GUARD, 120, 50},    {AIA_FLEET_BIG, 100, 50},
                          {AIA_FLEET_HUGE, 70, 40},        {AIA_TAKEOUT, 100, 50},        {AIA_FANCY_TAKEOUT, 50, 40},
                          {AIA_FIGHTER_STRIKE, 15, 15},    {AIA_CORVETTE_STRIKE, 100, 60}, {AIA_FRIGATE_STRIKE, 115, 70},
                          {AIA_HARASS_BIG, 60, 30},        {AIA_HARASS_SMALL, 0, 0},      {AIA_CAPTURE, 80, 40},
                          {AIA_MINE, 55, 45},              {AIA_CLOAKGEN, 55, 35},        {AIA_GRAVWELL, 55, 35}};
    for (int32_t i = 0; i < 15; i++) {
        const Row& row = rows[i];
        const uint32_t expected = row.prob - row.range + draws[2 + i] % (2 * row.range + 1);
        EXPECT_EQ(int32_t(expected), computer->missionProb[row.kind]) << "row " << i;
    }
    const bool kamikaze = draws[17] % 101 < 25 - 20 + draws[18] % 41;
    EXPECT_EQ(kamikaze, (computer->features[1] & 0x80000u) != 0);
}

// A game won by capturing capital ships redraws the capture probability
// between 275 and 325 (one more draw before the kamikaze pair) and gives
// every level the capture mission.
TEST_F(AiAttack, ACaptureVictoryGameRedrawsTheCaptureProbability)
{
    const uint16_t keptFlag = gameDescription.flag;
    const int32_t keptSingle = singlePlayerGame;
    singlePlayerGame = 0;
    gameDescription.flag = uint16_t(keptFlag | 0x4);
    const std::vector<uint32_t> draws = personalityDraws(computer, 20);
    EXPECT_EQ(int32_t(draws[17] % 51) + 155 + 120, computer->missionProb[AIA_CAPTURE]);
    EXPECT_EQ(int32_t(60 - 30 + draws[11] % 61), computer->missionProb[AIA_HARASS_BIG]) << "the others as drawn";
    const bool kamikaze = draws[18] % 101 < 25 - 20 + draws[19] % 41;
    EXPECT_EQ(kamikaze, (computer->features[1] & 0x80000u) != 0);
    for (int32_t level : {AI_BEG, AI_INT}) {
        auto* player = static_cast<AIPlayer*>(aiplayerNew(&universe.players[0], level));
        EXPECT_NE(0u, player->features[1] & 0x20000u) << "level " << level;
        EXPECT_GE(player->missionProb[AIA_CAPTURE], 275);
        EXPECT_LE(player->missionProb[AIA_CAPTURE], 325);
        aiplayerDelete(player);
        aiCurrentPlayer = computer;
    }
    gameDescription.flag = uint16_t(keptFlag & ~0x4);
    auto* plain = static_cast<AIPlayer*>(aiplayerNew(&universe.players[0], AI_BEG));
    EXPECT_EQ(0u, plain->features[1] & 0x20000u) << "a beginner without the capture victory";
    EXPECT_LE(plain->missionProb[AIA_CAPTURE], 120);
    aiplayerDelete(plain);
    aiCurrentPlayer = computer;
    gameDescription.flag = keptFlag;
    singlePlayerGame = keptSingle;
}

// The candidates of the take-out by class and type, then the strongest of
// them by the statistics, passed over once a team attacks it: two take-out
// missions go after two targets.
TEST_F(AiAttack, TakeOutsGoForTheStrongestUntargetedCapitalShips)
{
    AITeam* first = aitNewTeam(ATTACK_TEAM);
    EXPECT_EQ(nullptr, aiaTakeOutTarget()) << "no enemy known";
    EXPECT_FALSE(aiaGiveMission(first, AIA_TAKEOUT, false));
    EXPECT_EQ(0u, first->moves.count);
    Ship* destroyer = make(MissileDestroyer, 0, {-9000.0f, 2000.0f, 0.0f});
    Ship* support = make(AdvanceSupportFrigate, 0, {-9000.0f, -2000.0f, 0.0f});
    struct Case {
        const char* what;
        Ship* ship;
        bool candidate;
    };
    const Case cases[] = {
        {"the enemy mothership", ship(0), false},     {"a collector", ship(1), false},
        {"an interceptor", ship(3), false},           {"a standard frigate", ship(8), true},
        {"a support frigate", support, false},        {"a missile destroyer", destroyer, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.candidate, aiaIsTakeOutCandidate(c.ship)) << c.what;
        knownEnemy(c.ship);
    }
    // The destroyer rated stronger than the frigate.
    StatRecord* record = statRecordAt(statIndexOf(MissileDestroyer, R1), statIndexOf(LightInterceptor, R2));
    record->countA = record->countB = 1;
    record->killRatio = 3.0f;
    record->ruRatio = 1.0f;
    statSumsCompute();
    EXPECT_EQ(destroyer, aiaTakeOutTarget());
    ASSERT_TRUE(aiaGiveMission(first, AIA_TAKEOUT, false));
    EXPECT_TRUE(aitShipTargeted(computer, destroyer)) << "the mission attacks it";
    EXPECT_EQ(ship(8), aiaTakeOutTarget()) << "the next strongest";
    AITeam* second = aitNewTeam(ATTACK_TEAM);
    ASSERT_TRUE(aiaGiveMission(second, AIA_FANCY_TAKEOUT, false));
    EXPECT_TRUE(aitShipTargeted(computer, ship(8)));
    EXPECT_EQ(nullptr, aiaTakeOutTarget()) << "both attacked";
    AITeam* third = aitNewTeam(ATTACK_TEAM);
    EXPECT_FALSE(aiaGiveMission(third, AIA_FANCY_TAKEOUT, false));
    computer->features[1] &= ~0x300u;
    for (AITeam* team : {second, first}) {
        aitDeleteTeam(computer, team, true);
    }
    EXPECT_FALSE(aiaGiveMission(third, AIA_TAKEOUT, false)) << "a target but not the feature";
    statTableClear();
}

// The armada waits for more waiting teams than its size, then takes the
// enemy fleet and sends the recon team nearest to it when no own ship sees
// it; a scout already out is not sent again.
TEST_F(AiAttack, TheArmadaTakesAFleetOnceEnoughTeamsWaitAndScoutsIt)
{
    testUniverseSampleBlobsSet();
    collBlobsRebuild();
    computer->enemy = &universe.players[0];
    AITeam* near = aitNewTeam(ATTACK_TEAM);
    AITeam* far = aitNewTeam(ATTACK_TEAM);
    computer->reconTeams[computer->numReconTeams++] = far;
    computer->reconTeams[computer->numReconTeams++] = near;
    ship(12)->position = {-2000.0f, 0.0f, 0.0f};
    aitInsertShip(near, ship(12));
    aitInsertShip(far, ship(13));
    std::vector<AITeam*> waiting;
    const auto wait = [&] {
        AITeam* team = aitNewTeam(ATTACK_TEAM);
        team->teamStatus |= AIA_ARMADA_WAITING;
        waiting.push_back(team);
    };
    aiuFleetsBegin(&universe.players[1]);
    computer->numArmadaTeams = 2;
    wait();
    wait();
    aiaArmadaStep();
    EXPECT_EQ(nullptr, computer->armadaTargets) << "two waiting teams are not more than two";
    wait();
    aiaArmadaStep();
    ASSERT_NE(nullptr, computer->armadaTargets);
    EXPECT_EQ(0, computer->armadaHasOwnShips);
    EXPECT_TRUE(selListHasShip(computer->armadaTargets, ship(0))) << "player 0's home fleet";
    EXPECT_FALSE(selListHasShip(computer->armadaTargets, ship(12)));
    EXPECT_EQ(near, computer->armadaScout);
    ASSERT_NE(nullptr, near->curMove);
    EXPECT_EQ(MOVE_SHIPRECON, near->curMove->moveType);
    EXPECT_EQ(nullptr, far->curMove);
    const uint32_t moves = near->moves.count;
    aiaArmadaStep();
    EXPECT_EQ(moves, near->moves.count) << "the scout is out";
    aiuFleetsEnd();
    // A beginner's armada starts with one waiting team.
    memRelease(computer->armadaTargets);
    computer->armadaTargets = nullptr;
    computer->armadaScout = nullptr;
    for (AITeam* team : waiting) {
        aitDeleteTeam(computer, team, true);
    }
    waiting.clear();
    aiuFleetsBegin(&universe.players[1]);
    computer->numArmadaTeams = 0;
    aiaArmadaStep();
    EXPECT_EQ(nullptr, computer->armadaTargets);
    wait();
    aiaArmadaStep();
    EXPECT_NE(nullptr, computer->armadaTargets);
    aiuFleetsEnd();
}

// The swarm step on player 1's ships dressed as the swarm race's: two
// marked swarmers make two groups that share the pods and swarmers; the
// frigate and the first mothership get teams of their own; a group whose
// attackers and refuellers are empty gives its pods back.
TEST_F(AiAttack, TheSwarmStepFormsAGroupPerMarkedShip)
{
    std::vector<Ship*> extra;
    for (int i = 0; i < 4; i++) {
        extra.push_back(make(LightInterceptor, 1, {12000.0f, 3000.0f + 300.0f * float(i), 0.0f}));
    }
    const Dress dresses[] = {
        {ship(10), P2FuelPod, false},          {ship(11), P2FuelPod, false},       {ship(15), P2FuelPod, false},
        {ship(12), P2Swarmer, true},           {extra[0], P2AdvanceSwarmer, true}, {ship(13), P2AdvanceSwarmer, false},
        {ship(14), P2Swarmer, false},          {ship(16), P2Swarmer, false},       {extra[1], P2Swarmer, false},
        {ship(17), P2MultiBeamFrigate, false}, {ship(9), P2Mothership, false},     {extra[2], P2Mothership, false},
    };
    for (const Dress& d : dresses) {
        dress(d);
    }
    selBufferAppend(&computer->pool, extra[3]);
    computer->managerFlags |= 0x100;
    aiaSwarmStep();
    EXPECT_EQ(0u, computer->managerFlags & 0x100);
    ASSERT_EQ(4, computer->numAttackTeams);
    ASSERT_EQ(2, computer->numDefenseTeams);
    ASSERT_EQ(2, computer->numResourceTeams);
    const std::vector<std::vector<Ship*>> pods = {{ship(10), ship(11)}, {ship(15)}};
    const std::vector<std::vector<Ship*>> refuellers = {{ship(12), ship(13), ship(14), ship(16)},
                                                        {extra[0], extra[1]}};
    for (int g = 0; g < 2; g++) {
        AITeam* a = computer->attackTeams[g];
        AITeam* d = computer->defenseTeams[g];
        AITeam* r = computer->resourceTeams[g];
        EXPECT_EQ(d, a->supportTeam) << g;
        EXPECT_EQ(a, d->supportTeam) << g;
        EXPECT_EQ(a, r->supportTeam) << g;
        EXPECT_NE(0u, a->teamStatus & 0x400000u) << "new swarm targets";
        EXPECT_TRUE(a->shipList.list == nullptr || a->shipList.list->numShips == 0) << "the attackers start empty";
        EXPECT_EQ(int32_t(pods[size_t(g)].size()), r->shipList.list->numShips) << g;
        for (Ship* pod : pods[size_t(g)]) {
            EXPECT_TRUE(holds(r, pod)) << g;
        }
        EXPECT_EQ(int32_t(refuellers[size_t(g)].size()), d->shipList.list->numShips) << g;
        for (Ship* refueller : refuellers[size_t(g)]) {
            EXPECT_TRUE(holds(d, refueller)) << g;
        }
        ASSERT_NE(nullptr, d->moves.head);
        const auto* guard = static_cast<const AITeamMove*>(d->moves.head->object);
        EXPECT_EQ(MOVE_SWARMDEFEND, guard->moveType);
        ASSERT_NE(nullptr, guard->data.swarmDefend.pods);
        EXPECT_EQ(int32_t(pods[size_t(g)].size()), guard->data.swarmDefend.pods->numShips) << "the group's pods";
    }
    EXPECT_TRUE(holds(computer->attackTeams[2], ship(17))) << "the frigate";
    EXPECT_TRUE(holds(computer->attackTeams[3], ship(9))) << "the first mothership";
    ASSERT_EQ(1, computer->pool.list->numShips) << "the second mothership left the pool with the rest";
    EXPECT_EQ(extra[3], computer->pool.list->ship[0]);
    EXPECT_EQ(4 + 2 + 2, computer->numTeams);

    // The first group's refuellers gone: its pods come back and, the pool
    // holding pods, make a new group; the second group stays.
    AITeam* second = computer->resourceTeams[1];
    for (Ship* refueller : refuellers[0]) {
        aitDropShip(computer->defenseTeams[0], refueller);
    }
    aiaSwarmStep();
    ASSERT_EQ(2, computer->numResourceTeams);
    EXPECT_EQ(second, computer->resourceTeams[0]);
    EXPECT_TRUE(holds(computer->resourceTeams[1], ship(10)));
    EXPECT_TRUE(holds(computer->resourceTeams[1], ship(11)));
    EXPECT_EQ(4, computer->numAttackTeams);
    EXPECT_EQ(4 + 2 + 2, computer->numTeams);
}

// Ships stay in the pool when there are fewer pods than marked ships, and
// when the group's slots are full (the frigate, needing an attack slot only,
// still gets its team).
TEST_F(AiAttack, TheSwarmStepLeavesShipsInThePoolWithoutPodsOrSlots)
{
    for (const Dress& d : {Dress{ship(10), P2FuelPod, false}, Dress{ship(12), P2Swarmer, true},
                           Dress{ship(13), P2Swarmer, true}, Dress{ship(17), P2MultiBeamFrigate, false}}) {
        dress(d);
    }
    aiaSwarmStep();
    EXPECT_EQ(4, computer->pool.list->numShips) << "one pod for two groups";
    EXPECT_EQ(0, computer->numTeams);
    ship(12)->special = uint16_t(ship(12)->special & ~0x8000);
    ship(13)->special = uint16_t(ship(13)->special & ~0x8000);
    while (computer->numDefenseTeams < AIPLAYER_DEFENSE_TEAMS) {
        aidNewTeam(computer);
    }
    aiaSwarmStep();
    EXPECT_EQ(0, computer->numResourceTeams);
    ASSERT_EQ(1, computer->numAttackTeams);
    EXPECT_TRUE(holds(computer->attackTeams[0], ship(17)));
    EXPECT_EQ(3, computer->pool.list->numShips) << "the group's ships stay";
    EXPECT_TRUE(selListHasShip(computer->pool.list, ship(10)));
}

TEST_F(AiAttack, SlotFillingStopsAfterAHundredFailedTests)
{
    for (int32_t& p : computer->missionProb) {
        p = 0;
    }
    const StreamState start = StreamState::now();
    aiaFillSlot(0);
    const StreamState after = StreamState::now();
    start.restore();
    for (int i = 0; i < 2 * AIA_FILL_TRIES; i++) {
        rngNext(RNG_COMPUTER_PLAYER_STREAM);
    }
    EXPECT_TRUE(after == StreamState::now()) << "a kind and a test per try";
    ASSERT_EQ(1, computer->numAttackTeams);
    EXPECT_EQ(0u, computer->attackTeams[0]->moves.count) << "no mission: the team stays without moves";
}

TEST_F(AiAttack, ACaptureProbabilityAbove255AlwaysPasses)
{
    for (int32_t& p : computer->missionProb) {
        p = 0;
    }
    computer->missionProb[AIA_CAPTURE] = 300;
    computer->features[1] |= 0x20000u;
    universe.time = 601.0f;
    aiaFillSlot(0);
    ASSERT_EQ(1, computer->numAttackTeams);
    EXPECT_GT(computer->attackTeams[0]->moves.count, 0u) << "the capture mission";
    universe.time = 100.0f;
    aiaFillSlot(1);
    ASSERT_EQ(2, computer->numAttackTeams);
    EXPECT_EQ(0u, computer->attackTeams[1]->moves.count) << "no capture before 600 s, and the others fail";
}

TEST_F(AiAttack, TheFirstWaveIsForcedAndABeginnerNeverHolds)
{
    AIVar* wave = aivarLookup(computer->waveVarName);
    ASSERT_NE(nullptr, wave);
    ASSERT_GE(computer->nextWaveTime, 2900.0f);
    ASSERT_LT(computer->nextWaveTime, 3400.0f);
    computer->universeRUs = 5000;
    universe.time = 2000.0f;
    const int32_t held = aivarRead(wave);
    aiaWaveStep();
    EXPECT_EQ(held, aivarRead(wave)) << "teams wait";
    const float first = computer->nextWaveTime;
    universe.time = first + 1.0f;
    aiaWaveStep();
    EXPECT_EQ(-1, aivarRead(wave));
    EXPECT_GE(computer->nextWaveTime, first + 3400.0f);
    EXPECT_LT(computer->nextWaveTime, first + 3800.0f);
    aivarWrite(wave, 3);
    computer->level = AI_BEG;
    universe.time = 10.0f;
    aiaWaveStep();
    EXPECT_EQ(-1, aivarRead(wave));
}

TEST_F(AiAttack, ReconSlotsStayCompacted)
{
    AITeam* teams[3];
    for (AITeam*& team : teams) {
        team = aitNewTeam(ATTACK_TEAM);
        computer->reconTeams[computer->numReconTeams++] = team;
    }
    computer->harassTeam = teams[1];
    aitDeleteTeam(computer, teams[0], true);
    ASSERT_EQ(2, computer->numReconTeams);
    EXPECT_EQ(teams[2], computer->reconTeams[0]);
    EXPECT_EQ(teams[1], computer->reconTeams[1]);
    EXPECT_EQ(nullptr, computer->reconTeams[2]);
    aitDeleteTeam(computer, teams[1], true);
    EXPECT_EQ(nullptr, computer->harassTeam);
    ASSERT_EQ(1, computer->numReconTeams);
    EXPECT_EQ(teams[2], computer->reconTeams[0]);
}

TEST_F(AiAttack, MachinesStartingTheSameNetworkGameDrawTheSamePersonality)
{
    struct Start {
        int8_t target;
        int32_t missions[AIA_MISSION_KINDS];
        float nextWave;
        uint32_t attackFeatures;
    };
    // A machine: its stream from the start, stirred by the shared game (the
    // clock plays no part in a network game), then the computer player.
    const auto start = [] {
        rngStreamReset(RNG_COMPUTER_PLAYER_STREAM);
        aiplayerBeginGame(2, 1, 1);
        auto* player = static_cast<AIPlayer*>(aiplayerNew(&universe.players[0], AI_ADV));
        Start s{};
        s.target = aiTargets[1];
        std::copy(player->missionProb, player->missionProb + AIA_MISSION_KINDS, s.missions);
        s.nextWave = player->nextWaveTime;
        s.attackFeatures = player->features[1];
        aiplayerDelete(player);
        aiplayerEndGame();
        return s;
    };
    netMultiplayerGame = 1;
    const Start one = start();
    const Start two = start();
    netMultiplayerGame = 0;
    EXPECT_EQ(one.target, two.target);
    for (int32_t kind = 0; kind < AIA_MISSION_KINDS; kind++) {
        EXPECT_EQ(one.missions[kind], two.missions[kind]) << kind;
    }
    EXPECT_EQ(one.nextWave, two.nextWave);
    EXPECT_EQ(one.attackFeatures, two.attackFeatures);
    aivarInitAll();
}

} // namespace
