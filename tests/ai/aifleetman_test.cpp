// The fleet production manager on the test universe with the real order
// layer: the budget split between the four sources (read back from the timed
// build orders it leaves), urgent ties and the all-zero spend history, types
// that cannot be built, the hand-over of new ships to waiting teams, the
// reserve arithmetic, dying builders and deleted teams.
#include <gtest/gtest.h>

#include <vector>

#include "../support/computer_player.h"
#include "ai/aifleetman.h"
#include "ai/aiplayer.h"
#include "ai/airesourceman.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/list.h"
#include "ingame/rm.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Runs the fleet manager against player 1's real order list. Tests either hand requests straight
// to aifBudgetBuild, or ask through a team with aifRequestShipsForTeam and then run
// aifBuildQueuesStep. Both leave build orders, which built() reads back, and counters on the
// computer player.
class AiFleet : public ComputerPlayerFixture {
protected:
    void SetUp() override
    {
        ComputerPlayerFixture::SetUp();
        // The pool starts empty, so the exact number the hand-over test expects to stay behind
        // covers just the ships it appended itself.
        selBufferClear(&computer->pool);
    }
    // The ship types of player 1's timed build orders, in order.
    static std::vector<int32_t> built()
    {
        // Orders stay in the list from call to call, so the result grows over a test. A caller
        // that wants the orders of one step has to note the size before it and look past that
        // point.
        std::vector<int32_t> types;
        for (const ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
            const auto* order = static_cast<const GroupOrder*>(node->object);
            // The type is tested first, so buildPlayer and buildType are read from build orders
            // alone. One order stands for one ship: a request for two gives two entries.
            if (order->type == ORDER_BUILD && order->buildPlayer == 1) {
                types.push_back(order->buildType);
            }
        }
        return types;
    }
    // Budgets are worked out from the loaded statics of R2, so no price is written into the tests.
    static int32_t cost(int32_t type) { return univShipStatics(type, R2)->buildCost; }
    static BuildRequest request(int32_t type, int32_t count, int32_t flags = 0)
    {
        BuildRequest r{};
        r.shipType = type;
        r.count = count;
        r.flags = flags;
        return r;
    }
    // Sets the balance outright rather than adding to it, so a test can call it again between
    // steps.
    void units(int32_t amount) { universe.players[1].resourceUnits = amount; }
};

TEST_F(AiFleet, WithEnoughUnitsAllFourBuildInTheirOrder)
{
    // Ample money takes affordability out of the test and leaves the order in which the sources
    // are served.
    units(100000);
    BuildRequest script = request(LightInterceptor, 1);
    BuildRequest attack = request(HeavyCorvette, 2);
    BuildRequest defense = request(MultiGunCorvette, 1);
    BuildRequest resource = request(ResourceCollector, 1);
    aifBudgetBuild(&script, &attack, &defense, &resource);
    // The collector comes out first although its request is the last argument. Then follow the
    // script, the attack with its two ships, and the defence.
    const std::vector<int32_t> expected = {ResourceCollector, LightInterceptor, HeavyCorvette, HeavyCorvette,
                                           MultiGunCorvette};
    EXPECT_EQ(expected, built());
    EXPECT_EQ(0, script.count);
    EXPECT_EQ(0, attack.count);
    EXPECT_EQ(0, defense.count);
    EXPECT_EQ(1, resource.count) << "the resource slot keeps its count";
    // Spend is booked per source at build cost, here for two corvettes. These running totals are
    // what the split between sources compares.
    EXPECT_EQ(2 * cost(HeavyCorvette), computer->attackSpend);
    EXPECT_EQ(cost(ResourceCollector), computer->resourceSpend);
    EXPECT_EQ(1, computer->buildingCollectors);
}

TEST_F(AiFleet, AScriptRequestBlocksTheOthersEvenWhenUnaffordable)
{
    // The money would pay for the attack's light interceptor but not for the script's frigate. The
    // attack still gets nothing, because a waiting script request holds the units back.
    units(cost(LightInterceptor) + 10);
    BuildRequest script = request(StandardFrigate, 1);
    BuildRequest attack = request(LightInterceptor, 1);
    aifBudgetBuild(&script, &attack, nullptr, nullptr);
    EXPECT_TRUE(built().empty());
    EXPECT_EQ(1, attack.count);
    // 3 x cost + 10 pays for three of the five ships. The 10 left over buy no fourth, and the
    // count drops from 5 to 2.
    units(3 * cost(LightInterceptor) + 10);
    BuildRequest many = request(LightInterceptor, 5);
    aifBudgetBuild(&many, &attack, nullptr, nullptr);
    EXPECT_EQ(3u, built().size()) << "script ships while the units cover one more";
    EXPECT_EQ(2, many.count);
}

TEST_F(AiFleet, TheSplitChoosesOneSource)
{
    struct Case {
        const char* what;
        // Zero is a request without the urgent mark, which is not the same as no request at all.
        int32_t attackFlags, defenseFlags, resourceFlags; // -1: no request
        int32_t attackSpend, defenseSpend, resourceSpend;
        int32_t chosen; // ship type built, -1 none
    };
    // Past spends count as shares of their sum. In the last row 100, 200 and 400 of 700 are about
    // 14, 29 and 57 percent, and the attack is chosen. With 300, 300 and 0 the first two hold half
    // each, and the resource side is served.
    const Case cases[] = {
        {"urgent attack over defence whatever was spent", AIF_URGENT, 0, -1, 9000, 0, 0, HeavyCorvette},
        {"two urgent: attack over defence", AIF_URGENT, AIF_URGENT, -1, 0, 0, 0, HeavyCorvette},
        {"two urgent: defence over resource", -1, AIF_URGENT, AIF_URGENT, 0, 0, 0, MultiGunCorvette},
        {"nothing spent: attack when present", 0, 0, 0, 0, 0, 0, HeavyCorvette},
        {"nothing spent: a lone defence waits", -1, 0, -1, 0, 0, 0, -1},
        {"nothing spent: a lone resource request waits", -1, -1, 0, 0, 0, 0, -1},
        {"attack spent most: defence", 0, 0, 0, 300, 0, 0, MultiGunCorvette},
        {"attack and defence spent: resource", 0, 0, 0, 300, 300, 0, ResourceCollector},
        {"below their shares: attack", 0, 0, 0, 100, 200, 400, HeavyCorvette},
    };
    for (const Case& c : cases) {
        // Orders of earlier rows are still in the list, so this size marks where the row's own
        // orders begin.
        const size_t before = built().size();
        // Each build books its cost on these totals, so they are set afresh for each row and a row
        // does not depend on the one before.
        computer->attackSpend = c.attackSpend;
        computer->defenseSpend = c.defenseSpend;
        computer->resourceSpend = c.resourceSpend;
        // One of each corvette is affordable, so price does not decide between attack and defence.
        units(cost(MultiGunCorvette) + cost(HeavyCorvette));
        BuildRequest attack = request(HeavyCorvette, 3, c.attackFlags);
        BuildRequest defense = request(MultiGunCorvette, 3, c.defenseFlags);
        BuildRequest resource = request(ResourceCollector, 3, c.resourceFlags);
        // A flag of -1 also went into the request above, but that request is then replaced by a
        // null pointer and does not reach the manager.
        aifBudgetBuild(nullptr, c.attackFlags < 0 ? nullptr : &attack, c.defenseFlags < 0 ? nullptr : &defense,
                       c.resourceFlags < 0 ? nullptr : &resource);
        const std::vector<int32_t> all = built();
        const std::vector<int32_t> now(all.begin() + std::ptrdiff_t(before), all.end());
        if (c.chosen < 0) {
            EXPECT_TRUE(now.empty()) << c.what;
        } else {
            // Without this check an empty result would pass, since the loop below would have
            // nothing to compare.
            ASSERT_FALSE(now.empty()) << c.what;
            // Three ships were asked for, so more than one order may come out. They must all
            // belong to the chosen source.
            for (int32_t type : now) {
                EXPECT_EQ(c.chosen, type) << c.what;
            }
        }
    }
}

TEST_F(AiFleet, ATypeTheRaceCannotBuildIsMarkedAndFreed)
{
    // With this much money, an empty build list can be put down to the type and not to the budget.
    units(100000);
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    aifRequestShipsForTeam(P1Fighter, 2, team, "", 0);
    aifBuildQueuesStep();
    // The request leaves the queue so that it cannot block later ones. With two ships asked for,
    // the pending count then reads 3, while the team's entry in the awaited list stays.
    EXPECT_EQ(0u, computer->attackQueue.count);
    EXPECT_EQ(3, computer->attackPending[P1Fighter]) << "the old count plus one";
    EXPECT_EQ(1u, computer->attackAwaited.count) << "the team still waits";
    EXPECT_TRUE(built().empty());
}

// Player 1 (R2) asks, with and without the script teams' race-only flag:
// the build table of its mothership is the one of a mothership that builds
// big ships, or of one that does not.
TEST_F(AiFleet, AvailableTypesAreTheRacesLoadedOnesAndThoseTheBuildTableLists)
{
    // These statics and the two globals below are shared with other tests, so the old values are
    // kept and put back at the end. The checks in between are EXPECTs, so a failing one still
    // reaches the restore; an ASSERT would return before it.
    ShipStatics* mothership = univShipStatics(Mothership, R2);
    const uint8_t keptBig = mothership->canBuildBigShips;
    const int32_t keptSingle = singlePlayerGame;
    const uint16_t keptFlag = gameDescription.flag;
    struct Case {
        const char* what;
        int32_t shipType;
        uint8_t bigShips;   // the mothership's statics
        uint16_t gameFlag;  // in a multiplayer game
        bool available, availableRaceOnly;
    };
    // The two result columns differ where a type is missing from the mothership's table: the
    // race-only question skips that table. It still refuses another race's type, one without
    // loaded statics, and collectors while harvesting is off.
    const Case cases[] = {
        {"a listed type", HeavyInterceptor, 1, GAME_HARVESTING_ENABLED, true, true},
        {"a destroyer at a mothership that builds big ships", MissileDestroyer, 1, 0, true, true},
        {"a destroyer missing from the small table", MissileDestroyer, 0, 0, false, true},
        {"a type no table lists", Mothership, 1, 0, false, true},
        {"another race's type", P1Fighter, 1, 0, false, false},
        {"a listed type whose statics are not loaded", SensorArray, 1, 0, false, false},
        {"collectors with harvesting allowed", ResourceCollector, 1, GAME_HARVESTING_ENABLED, true, true},
        {"collectors without", ResourceCollector, 1, 0, false, false},
        {"outside the types", -1, 1, 0, false, false},
    };
    singlePlayerGame = 0;
    for (const Case& c : cases) {
        mothership->canBuildBigShips = c.bigShips;
        gameDescription.flag = c.gameFlag;
        EXPECT_EQ(c.available, aifShipTypeAvailable(c.shipType, false)) << c.what;
        EXPECT_EQ(c.availableRaceOnly, aifShipTypeAvailable(c.shipType, true)) << c.what << " (race only)";
    }
    mothership->canBuildBigShips = 1;
    Ship* own = universe.players[1].mothership;
    // The race-only question skips the build table but still needs a mothership to exist.
    universe.players[1].mothership = nullptr;
    EXPECT_FALSE(aifShipTypeAvailable(HeavyInterceptor, true)) << "no mothership";
    universe.players[1].mothership = own;
    mothership->canBuildBigShips = keptBig;
    singlePlayerGame = keptSingle;
    gameDescription.flag = keptFlag;
}

TEST_F(AiFleet, AMissingTechnologyHoldsTheRequestAndStartsALab)
{
    PlayerRecord& player = universe.players[1];
    // This is a plain copy of the struct, so the check that no topic is listed comes before the
    // list is emptied below.
    const PlayerResearch kept = player.research;
    ASSERT_EQ(nullptr, kept.topics.head);
    int32_t table[RM_TABLE_ENTRIES] = {};
    constexpr int32_t TECH = 5;
    // Each table entry is a bit mask of needed technologies: 1 << 5 = 32 makes the corvette depend
    // on technology 5 alone.
    table[HeavyCorvette] = 1 << TECH;
    player.research.depTable = table;
    player.research.researched = 0;
    listSetEmpty(&player.research.topics);
    for (ResearchLab& lab : player.research.labs) {
        lab = {};
    }
    // With all labs wiped and one added, "no idle lab" further down means that this one lab has
    // been put to work.
    rmLabAdd(&player);
    units(100000);
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    aifRequestShipsForTeam(HeavyCorvette, 1, team, "", 0);
    aifBuildQueuesStep();
    EXPECT_TRUE(built().empty()) << "not built while the technology is missing";
    EXPECT_EQ(1u, computer->missingTechs);
    EXPECT_EQ(-1, rmIdleLabFind(&player)) << "the lab researches it";
    EXPECT_NE(nullptr, rmTopicFind(&player, TECH));
    rmTechGrant(&player, 1u << TECH);
    // No second request is made: the one held back in the first step is still queued and is built
    // now.
    aifBuildQueuesStep();
    const std::vector<int32_t> expected = {HeavyCorvette};
    EXPECT_EQ(expected, built()) << "built once researched";
    rmPlayerInit(&player, kept.flag, 1); // frees the topics
    // depTable points at an array local to this test, so the kept pointer has to be back before
    // the function returns.
    player.research.depTable = kept.depTable;
    player.research.researched = kept.researched;
    for (int32_t k = 0; k < RESEARCH_LABS; k++) {
        player.research.labs[k] = kept.labs[k];
    }
}

TEST_F(AiFleet, PendingCountsStopAt255)
{
    units(1000000);
    AITeam* team = aitNewTeam(DEFENSE_TEAM);
    // 250 + 9 is 259, past the limit. The count stops at 255 instead of wrapping round to 3, and
    // all nine ships are still ordered.
    computer->defensePending[LightInterceptor] = 250;
    aifRequestShipsForTeam(LightInterceptor, 9, team, "", 0);
    aifBuildQueuesStep();
    EXPECT_EQ(9u, built().size());
    EXPECT_EQ(255, computer->defensePending[LightInterceptor]);
}

TEST_F(AiFleet, NewShipsGoToTheWaitingTeamsFirstScriptTeams)
{
    AITeam* script = aitNewTeam(SCRIPT_TEAM);
    AITeam* attack = aitNewTeam(ATTACK_TEAM);
    AIVar* done = aivarNew("Script.done");
    // The attack team asks first and the script team second, so the script team's win below cannot
    // come from the order of asking.
    aifRequestShipsForTeam(LightInterceptor, 1, attack, "", 0);
    aifRequestShipsForTeam(LightInterceptor, 1, script, "Script.done", 0);
    // No build step runs here, so the pending counts that the hand-over takes down again are set
    // by hand.
    computer->scriptPending[LightInterceptor] = 1;
    computer->attackPending[LightInterceptor] = 1;
    const Vector3 at = ship(9)->position;
    Ship* first = univNewShipLinked(LightInterceptor, R2, &at, 1, 2);
    Ship* second = univNewShipLinked(LightInterceptor, R2, &at, 1, 2);
    Ship* probe = univNewShipLinked(Probe, R2, &at, 1, 2);
    Ship* spare = univNewShipLinked(LightInterceptor, R2, &at, 1, 2);
    // The probe sits between the fighters, so the hand-over has to go on past a ship that no team
    // waits for.
    for (Ship* s : {first, probe, second, spare}) {
        selBufferAppend(&computer->pool, s);
    }
    aifDistributeNewShips();
    ASSERT_EQ(1, script->shipList.list->numShips);
    EXPECT_EQ(first, script->shipList.list->ship[0]);
    EXPECT_EQ(1, aivarRead(done));
    EXPECT_EQ(0u, computer->scriptAwaited.count);
    ASSERT_EQ(1, attack->shipList.list->numShips);
    const Ship* toAttack = attack->shipList.list->ship[0];
    // Either remaining interceptor will do. Which one the attack team gets is left open, and the
    // check on the pool below follows from it.
    EXPECT_TRUE(toAttack == second || toAttack == spare);
    EXPECT_EQ(0, computer->scriptPending[LightInterceptor]);
    EXPECT_EQ(0, computer->attackPending[LightInterceptor]);
    ASSERT_EQ(1, computer->pool.list->numShips) << "a light interceptor nobody waits for stays";
    EXPECT_EQ(toAttack == second ? spare : second, computer->pool.list->ship[0]);
    ASSERT_NE(nullptr, computer->resourceShips.list);
    // The resource ships may hold others already, so the probe is looked for at the end of the
    // list.
    EXPECT_EQ(probe, computer->resourceShips.list->ship[computer->resourceShips.list->numShips - 1])
        << "a non-combat ship goes to the resource manager";
}

TEST_F(AiFleet, TheReserveSavesAShareAndPaysItsDebt)
{
    // The share is taken from the gain since the last step: 2000 - 1000 = 1000, of which 8 percent
    // is 80. The balance left, 1920, becomes the next step's starting point.
    computer->ruSavingRate = 0.08f;
    computer->lastRU = 1000;
    units(2000);
    aifReserveStep();
    EXPECT_EQ(80, computer->ruReserve);
    EXPECT_EQ(1920, universe.players[1].resourceUnits);
    EXPECT_EQ(1920, computer->lastRU);
    // A negative reserve is a debt, paid before anything else. All 200 units go towards 300 and
    // leave -100; of the next 500, 100 clear it and 400 remain. The reserve then ends at exactly
    // 0, so that step saves no share.
    computer->ruReserve = -300;
    units(200);
    aifReserveStep();
    EXPECT_EQ(0, universe.players[1].resourceUnits);
    EXPECT_EQ(-100, computer->ruReserve);
    units(500);
    aifReserveStep();
    EXPECT_EQ(400, universe.players[1].resourceUnits);
    EXPECT_EQ(0, computer->ruReserve);
}

TEST_F(AiFleet, ADeadBuilderAndADeletedTeamAreForgotten)
{
    AITeam* team = aitNewTeam(ATTACK_TEAM);
    AITeam* other = aitNewTeam(ATTACK_TEAM);
    computer->attackTeams[0] = team;
    computer->attackTeams[1] = other;
    computer->numAttackTeams = 2;
    computer->mainBuilder = ship(9);
    aifRequestShipsForTeam(LightInterceptor, 2, team, "", AIF_URGENT);
    aifRequestShipsForTeam(HeavyCorvette, 2, other, "", 0);
    // The death is only reported; the ship itself still exists. Both holders of the builder, the
    // computer player and the queued request, must let go of it.
    aifShipDied(computer, ship(9));
    EXPECT_EQ(nullptr, computer->mainBuilder);
    EXPECT_EQ(nullptr, static_cast<BuildRequest*>(computer->attackQueue.head->object)->builder);
    aitDeleteTeam(computer, team, true);
    ASSERT_EQ(1u, computer->attackAwaited.count);
    EXPECT_EQ(other, static_cast<ShipsAwaited*>(computer->attackAwaited.head->object)->team);
    // The array closes its gap: the second team moves from slot 1 to slot 0 when the first is
    // deleted.
    EXPECT_EQ(1, computer->numAttackTeams);
    EXPECT_EQ(other, computer->attackTeams[0]);
}

} // namespace
