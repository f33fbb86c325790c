// The universe digest: it sees a change of every kind of record the tick
// keeps and names the field that changed, it leaves effects out, and every
// digest scenario gives the same digests tick by tick when run twice with
// the game heap laid out differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "core/list.h"
#include "core/mem.h"
#include "core/rng.h"
#include "ingame/cm.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "shiptypes/carrier.h"
#include "tests/support/computer_player.h"
#include "tests/support/digest_scenarios.h"
#include "tests/support/test_universe.h"
#include "tests/support/universe_digest.h"
#include "universe/gun.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// Gives the digest tests the sample universe. They change its records in place and compare digests
// taken before and after, so each expectation depends on the state that the earlier steps of the
// same test left behind.
class UniverseDigest : public TestUniverseFixture {
protected:
    // Index 8 is the sample ship the gun case needs. That case writes guns[1], so the ship picked
    // here must carry at least two guns.
    Ship* frigate() const { return contents.ships[8]; }
};

} // namespace

// Applies one small change after another and checks two things each time: the hash moves, and the
// text difference names the changed field. No change is undone, so each case is measured against
// the state left by the case before it.
TEST_F(UniverseDigest, EveryKindOfRecordIsSeenAndTheChangedFieldIsNamed)
{
    // The move order has to exist before the first digest, because two of the cases below edit it.
    // Its ships are 3 and 4, so ship 4 is entry 1 of the list, the entry the ship-list case
    // replaces with ship 6.
    SelectionList* movers = selListAlloc(2);
    movers->ship[movers->numShips++] = contents.ships[3];
    movers->ship[movers->numShips++] = contents.ships[4];
    cmdMoveShips(&universe.orders, movers, contents.ships[3]->position, {1000.0f, 0.0f, 0.0f});
    // The order is still read and edited through its own ship list after this release, so the list
    // built here is needed only for the call.
    memRelease(movers);
    // These two checks stop the test instead of letting it go on, since the cases below
    // dereference both the order and the gun set.
    ASSERT_NE(nullptr, cmdOrderFirst(&universe.orders));
    ASSERT_NE(nullptr, frigate()->guns) << "the sample frigate has guns";

    // One change and its expected trace. The first text labels a failure, and the function edits
    // the live universe when it is called, not when the table is built.
    struct Case {
        const char* change;
        const char* named; // a part of the difference text
        std::function<void()> apply;
    };
    // The expected parts give the record, a colon and the field, and leave out the values. Array
    // fields carry their index: raising capByType[LightInterceptor] is expected as capByType[16],
    // and an edit of guns[1] as gun[1]. A case that reaches an order looks it up again when it
    // runs.
    const Case cases[] = {
        {"the universe record", "universe 0: nextShipId", [] { universe.nextShipId++; }},
        {"a draw from stream 10", "universe 0: rng[10] x", [] { rngNext(10); }},
        {"a draw from stream 6", "universe 0: rng[6] x", [] { rngNext(6); }},
        {"a player's resource units", "player 1: resourceUnits", [] { universe.players[1].resourceUnits += 5; }},
        {"a player's unit-cap count", "player 0: capByType[16] count",
         [] { universe.players[0].capByType[LightInterceptor]++; }},
        {"a ship's position", "ship: position.y", [this] { contents.ships[2]->position.y += 1.0f; }},
        {"a ship's formation slot", "ship: formationOffset.z", [this] { contents.ships[5]->formationOffset.z = 3.0f; }},
        {"a gun's turret angle", "ship: gun[1] angle",
         [this] { static_cast<ShipGunSet*>(frigate()->guns)->guns[1].angle = 0.25f; }},
        {"a ship's hyperspace arrival", "ship: hyperspace[0] arriving",
         [this] { spShipHyperspaceRecord(contents.ships[4])->arriving = 1; }},
        {"a ship's hyperspace window", "ship: hyperspace[0] windowProgress",
         [this] { spShipHyperspaceRecord(contents.ships[4])->windowProgress = 0.5f; }},
        {"an order's destination", "order 0: destination.x",
         [] { cmdOrderFirst(&universe.orders)->destination.x += 10.0f; }},
        {"an order's ship list", "order 0: ships #",
         [this] { cmdOrderFirst(&universe.orders)->ships->ship[1] = contents.ships[6]; }},
        {"a hot-key group", "selection 0: hotkey[3] ships.count",
         [this] { selListInsertAt(contents.ships[7], selHotkeyGroups[3], 0); }},
        {"the current selection", "selection 0: selected.count",
         [this] { selListInsertAt(contents.ships[7], selCurrent, 0); }},
    };
    for (const Case& c : cases) {
        // Text and hash are both taken before the change, because the two are checked separately:
        // a field could be written to the text and still be missed by the hash, or the other way
        // round.
        const std::string before = universeDigest();
        const uint64_t hashBefore = universeDigestHash();
        c.apply();
        const std::string after = universeDigest();
        EXPECT_NE(hashBefore, universeDigestHash()) << c.change;
        const std::string difference = universeDigestDifference(before, after);
        // Searches for a part, not for equality, so the values and any ship or player details
        // around the field name may vary without breaking the case.
        EXPECT_NE(std::string::npos, difference.find(c.named)) << c.change << ": " << difference;
    }
    // The ship-list case took ship 4 out of the order's list but left its
    // pointer to the order: the order's end clears only the ships it lists,
    // and the release of ship 4 would follow the pointer to the freed order.
    cmdShipOrderClear(contents.ships[4]);
}

// Covers two pieces of state outside the table above: the count of collect orders on a resource,
// and the build freeze, which is switched by calls and not by writing a field.
TEST_F(UniverseDigest, AResourcesCollectOrdersAndTheBuildFreezeAreSeen)
{
    std::string before = universeDigest();
    contents.asteroids[0]->collectOrders++;
    EXPECT_NE(std::string::npos, universeDigestDifference(before, universeDigest()).find("asteroid: collectOrders"));
    // Taken afresh so that the raised collectOrders is on both sides. Otherwise the exact
    // comparison at the end would have two changes to report instead of one.
    before = universeDigest();
    cmBuildFreeze();
    // The text is captured while the freeze is on, and the freeze is lifted straight away. The
    // comparison then works on saved strings and nothing stays frozen after the test.
    const std::string frozen = universeDigest();
    cmBuildUnfreeze();
    // Compared as a whole, which also fixes the form of such a value: eight digits with leading
    // zeros, 00000000 before and 00000001 after.
    EXPECT_EQ("build freeze 0: frozen 00000000 against 00000001", universeDigestDifference(before, frozen));
}

namespace {

// Adds nothing to the computer player fixture but gives these tests a suite name of their own.
class ComputerPlayerDigest : public ComputerPlayerFixture {};

} // namespace

// Same method as the table of the first test, applied to the state of a computer player and its
// teams. The order of the cases matters: the message must be posted before it can be taken.
TEST_F(ComputerPlayerDigest, TheAttackManagerAndTheTeamsMessagesAreSeen)
{
    // Both teams are made before the first digest, so their creation is not part of any measured
    // change. The order of creation shows in the expected texts: the attack team is team 0 and the
    // support team is team 1.
    AITeam* attack = aitNewTeam(ATTACK_TEAM);
    AITeam* support = aitNewTeam(DEFENSE_TEAM);
    ASSERT_NE(nullptr, attack);
    ASSERT_NE(nullptr, support);
    struct Case {
        const char* change;
        const char* named;
        std::function<void()> apply;
    };
    // Posting goes from the support team to the attack team, and the attack team then takes the
    // message. A posted message adds a field that was not there before, so its name is expected on
    // the second side, after the word against. The team pointers are captured by value.
    const Case cases[] = {
        {"a mission's probability", "computer player 1: attackManager[0] missionProb", [this] { computer->missionProb[4] += 3; }},
        {"a new attack team", "attackTeam",
         [this, attack] { computer->attackTeams[computer->numAttackTeams++] = attack; }},
        {"the next wave", "computer player 1: attackManager[0] nextWaveTime", [this] { computer->nextWaveTime += 30.0f; }},
        {"the harass team", "computer player 1: attackManager[0] harassTeam", [this, attack] { computer->harassTeam = attack; }},
        {"the armada's targets", "computer player 1: attackManager[0] armadaTargets.count",
         [this] { computer->armadaTargets = selListOfOne(contents.ships[2]); }},
        {"a message posted", "against messages[0]", [attack, support] { aitPostMessage(support, attack, "Help"); }},
        {"the message taken", "team 0: msgSender.player", [attack] { aitTakeMessage(attack, "Help"); }},
        {"what a supporter does when its charge is lost", "team 1: supportLost",
         [support] { support->supportLostCB = aitDropSupportTeam; }},
    };
    for (const Case& c : cases) {
        const std::string before = universeDigest();
        const uint64_t hashBefore = universeDigestHash();
        c.apply();
        // The hash is computed again here, after the change, and must differ from the one saved
        // before it.
        EXPECT_NE(hashBefore, universeDigestHash()) << c.change;
        const std::string difference = universeDigestDifference(before, universeDigest());
        EXPECT_NE(std::string::npos, difference.find(c.named)) << c.change << ": " << difference;
    }
    // The list was allocated by the armada case and belongs to this test. Clearing the pointer
    // after the release keeps the teardown from meeting a freed list.
    memRelease(computer->armadaTargets);
    computer->armadaTargets = nullptr;
}

// Puts an effect into the object list, expects text and hash to stay the same, and then points a
// ship at it. A reference to an object outside the digest must still leave a mark, since the
// pointer itself cannot be written: its value depends on the heap.
TEST_F(UniverseDigest, EffectsStayOutAndAPointerToNoListedObjectShowsAsGone)
{
    const std::string before = universeDigest();
    const uint64_t hashBefore = universeDigestHash();
    Effect effect;
    // The effect lives on the stack and would otherwise hold whatever was there. After this, the
    // type and the list node are the only parts that get a value.
    std::memset(static_cast<void*>(&effect), 0, sizeof effect);
    effect.objtype = OBJ_EffectType;
    // Goes in at the head, in front of the ships. A digest that counted the effect when numbering
    // objects would shift the records behind it, and the comparison of the whole text would show
    // that.
    listPrepend(&universe.allObjects, &effect.allNode, &effect);
    EXPECT_EQ(before, universeDigest()) << "an effect is not part of the digest";
    EXPECT_EQ(hashBefore, universeDigestHash());
    contents.ships[3]->target = &effect;
    EXPECT_NE(std::string::npos, universeDigest().find(" target=gone"));
    // The target is cleared and the node unlinked before the function returns, because the
    // universe outlives the local effect and would keep pointers into a dead stack frame. The last
    // check proves that both were put back.
    contents.ships[3]->target = nullptr;
    listNodeUnlink(&effect.allNode);
    EXPECT_EQ(before, universeDigest());
}

// Works on handwritten digests, so it needs no universe. A record is one line: a name and number,
// a colon, then fields written as name=value. A word without an equals sign, such as g[2], is a
// prefix to the field after it.
TEST(UniverseDigestDifference, NamesTheRecordAndFieldOrTheRecordLeftOver)
{
    struct Case {
        const char* first;
        const char* second;
        const char* expected;
    };
    // In order: equal texts give an empty result; a changed value gives both values; a prefix is
    // kept, so y=2 against y=5 behind g[2] reads g[2] y 2 against 5; a record missing from the
    // second text is named; and a record that ends early is reported with the field the other one
    // still has.
    const Case cases[] = {
        {"a 0: x=1 y=2\nb 1: z=3\n", "a 0: x=1 y=2\nb 1: z=3\n", ""},
        {"a 0: x=1 y=2\n", "a 0: x=1 y=5\n", "a 0: y 2 against 5"},
        {"a 0: x=1 g[2] y=2\n", "a 0: x=1 g[2] y=5\n", "a 0: g[2] y 2 against 5"},
        {"a 0: x=1\nb 1: z=3\n", "a 0: x=1\n", "b 1: against (no more records)"},
        {"a 0: x=1\n", "a 0: x=1 y=2\n", "a 0: (end of record) against y=2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, universeDigestDifference(c.first, c.second)) << c.first << "|" << c.second;
    }
}

// Runs each scenario twice and compares the hashes tick by tick. Anything in the game that depends
// on addresses, such as an order taken from pointer values, would make the two runs part.
TEST(DigestScenarios, EveryScenarioAgreesAcrossHeapLayoutsOnEveryTick)
{
    // This list is the one input that differs between the runs; the first run passes an empty one.
    const std::vector<size_t> otherLayout = {40, 3000, 96, 17, 250000, 600, 33, 4096, 72, 12, 1500};
    for (const DigestScenario& scenario : digestScenarios()) {
        const std::vector<uint64_t> first = digestScenarioHashes(scenario, {});
        const std::vector<uint64_t> second = digestScenarioHashes(scenario, otherLayout);
        // Stops on a run of ten ticks or fewer. Without it an empty result would make front and
        // back undefined, and two empty runs would agree without proving anything.
        ASSERT_LT(10u, first.size()) << scenario.name;
        // Guards against a digest that never changes, which would agree across layouts on every
        // tick.
        EXPECT_NE(first.front(), first.back()) << scenario.name << ": the digest follows the game";
        size_t tick = 0;
        // Counts the ticks on which both runs agree and stops at the first mismatch or at the end
        // of the shorter run.
        while (tick < first.size() && tick < second.size() && first[tick] == second[tick]) {
            ++tick;
        }
        // If both runs have 300 equal hashes, tick ends at 300 and neither part holds. If the
        // hashes at index 41 differ, or one run stops there, the report is about tick 42, since
        // ticks count from 1 and the index from 0.
        if (tick < first.size() || tick < second.size()) {
            // A hash can't tell which field moved, so both runs are played again up to the tick in
            // question to get their texts. This costs time only when a scenario has failed.
            const std::string a = digestScenarioTextAt(scenario, {}, int(tick + 1));
            const std::string b = digestScenarioTextAt(scenario, otherLayout, int(tick + 1));
            ADD_FAILURE() << scenario.name << ": the runs part at tick " << tick + 1 << ": "
                          << universeDigestDifference(a, b);
        }
    }
}

// Shows that the battle scenario really reaches the behaviour its digests are meant to cover. Each
// flag is set once its event is seen on some tick and then stays set, because most of these states
// are gone again by the end.
TEST(DigestScenarios, TheBattleFightsInPairsEvadesGuardsRetreatsAndKills)
{
    const DigestScenario* battle = digestScenarioFind("battle");
    ASSERT_NE(nullptr, battle);
    bool paired = false;
    bool manoeuvred = false;
    bool guardsTurned = false;
    bool passive = false;
    bool retreated = false;
    // Minus one means no tick has been counted yet; the first call replaces it with the number of
    // ships at the start.
    int firstShips = -1;
    bool shipDied = false;
    digestScenarioRun(*battle, {}, [&](int) {
        int ships = 0;
        for (const ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
            const auto* object = static_cast<const UnivObject*>(node->object);
            // The list also holds resources and derelicts, so the type must be checked before the
            // cast to Ship.
            if (object->objtype != OBJ_ShipType) {
                continue;
            }
            const auto* ship = static_cast<const Ship*>(object);
            ++ships;
            paired = paired || ship->wingman != nullptr;
            manoeuvred = manoeuvred || ship->manoeuvreKind != 0;
            const GroupOrder* order = ship->order;
            guardsTurned = guardsTurned ||
                           (order != nullptr && order->type == ORDER_ATTACK && (order->flags & ORDERFLAG_PROTECT) != 0);
            passive = passive || (order != nullptr && (order->flags & ORDERFLAG_PASSIVEATTACK) != 0);
        }
        // Either record counts as a sign of a retreat. The two lists belong to the universe, so
        // they are read once per tick, outside the ship loop.
        retreated = retreated || universe.retreats.count != 0 || universe.attackMemory.count != 0;
        firstShips = firstShips < 0 ? ships : firstShips;
        shipDied = shipDied || ships < firstShips;
        return true;
    });
    EXPECT_TRUE(paired);
    EXPECT_TRUE(manoeuvred) << "fighters react with manoeuvres";
    EXPECT_TRUE(guardsTurned) << "the guards turn on an attacker of their charge";
    EXPECT_TRUE(passive);
    EXPECT_TRUE(retreated);
    EXPECT_TRUE(shipDied);
}

// Follows harvesting and docking over a whole run. It keeps the first value, the highest value and
// the last value of its counts, since the end state alone could not tell a fighter that docked and
// left from one that never docked.
TEST(DigestScenarios, CollectorsDeliverAndFightersDockLatchAndLaunch)
{
    const DigestScenario* scenario = digestScenarioFind("docking-and-harvest");
    ASSERT_NE(nullptr, scenario);
    // Minus one marks a value not yet taken. The first call stores the starting amounts, and later
    // calls compare with them.
    int32_t firstUnits[2] = {-1, -1};
    int32_t firstField = -1;
    bool delivered[2] = {false, false};
    bool latched = false;
    int32_t mostInside[2] = {0, 0};
    int32_t insideAtEnd[2] = {0, 0};
    int32_t fieldAtEnd = 0;
    digestScenarioRun(*scenario, {}, [&](int) {
        int32_t field = 0;
        for (const ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
            field += static_cast<const ResourceObject*>(node->object)->resourceValue;
        }
        firstField = firstField < 0 ? field : firstField;
        fieldAtEnd = field;
        // Counted from zero on each tick, so that the last tick's count can be compared with the
        // highest one.
        int32_t inside[2] = {0, 0};
        for (const ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
            const auto* object = static_cast<const UnivObject*>(node->object);
            if (object->objtype != OBJ_ShipType) {
                continue;
            }
            const auto* ship = static_cast<const Ship*>(object);
            // This pointer may be null, and the loop below then starts at null and does nothing.
            const auto* held = static_cast<const ShipsInside*>(ship->shipsInside);
            for (const ListNode* in = held != nullptr ? held->ships.head : nullptr; in != nullptr; in = in->next) {
                // Adds one for a light interceptor and nothing for other types. The count goes to
                // the owner of the host ship, whose index must be 0 or 1 to fit the array.
                inside[ship->owner->index] += static_cast<const Ship*>(in->object)->shipType == LightInterceptor;
            }
            latched = latched || (ship->dockHost != nullptr && ship->dockHost->shipType == AdvanceSupportFrigate &&
                                  ship->dockState != 0);
        }
        for (int p = 0; p < 2; ++p) {
            const int32_t units = universe.players[p].resourceUnits;
            firstUnits[p] = firstUnits[p] < 0 ? units : firstUnits[p];
            // One tick above the starting amount is enough, so units spent later do not undo a
            // delivery.
            delivered[p] = delivered[p] || units > firstUnits[p];
            mostInside[p] = std::max(mostInside[p], inside[p]);
            insideAtEnd[p] = inside[p];
        }
        return true;
    });
    EXPECT_LT(fieldAtEnd, firstField) << "the asteroids are harvested";
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(delivered[p]) << "player " << p << "'s collectors deliver";
        // Gives the next check its meaning: an empty hold at the end shows a launch only if
        // something was inside before.
        EXPECT_GT(mostInside[p], 0) << "player " << p << "'s fighters dock inside";
        EXPECT_EQ(0, insideAtEnd[p]) << "player " << p << "'s fighters are launched again";
    }
    EXPECT_TRUE(latched) << "fighters latch on to the support frigate";
}

// Follows the two prizes of the salvage scenario: a captured frigate brought to player 0's
// mothership, and a shipwreck that needs a number of corvettes latched on to it.
TEST(DigestScenarios, SalvageCorvettesDeliverAFrigateAndLatchOnToTheShipwreck)
{
    const DigestScenario* scenario = digestScenarioFind("salvage");
    ASSERT_NE(nullptr, scenario);
    bool retrofitting = false;
    // Starts at minus one, so a run that never calls the function below can't pass the check for
    // zero.
    int32_t wreckNeedsAtEnd = -1;
    const int ticks = digestScenarioRun(*scenario, {}, [&](int) {
        // Reads the head of the derelict list directly, so the scenario has to keep the shipwreck
        // there on every call.
        const auto* wreck = static_cast<const Derelict*>(universe.derelicts.head->object);
        wreckNeedsAtEnd = static_cast<const SalvageStatus*>(wreck->salvageStatus)->numNeededForSalvage;
        for (const ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
            auto* object = static_cast<UnivObject*>(node->object);
            auto* ship = object->objtype == OBJ_ShipType ? static_cast<Ship*>(object) : nullptr;
            if (ship != nullptr && ship->shipType == Mothership && ship->owner == &universe.players[0]) {
                // Remembered over the run, because the queue may be empty again on the last tick.
                retrofitting = retrofitting || hostPrizesOf(ship)->retrofitCount > 0;
            }
        }
        return true;
    });
    EXPECT_TRUE(retrofitting) << "the captured frigate waits in the mothership's retrofit queue";
    EXPECT_EQ(0, wreckNeedsAtEnd) << "both corvettes latched on to the shipwreck";
    EXPECT_LT(ticks, 2400) << "the run ends once both prizes are taken";
}

// Lets two computer players play a whole game and judges it by the statistics each has gathered at
// the end.
TEST(DigestScenarios, TheSkirmishsComputerPlayersBuildHarvestAndFight)
{
    const DigestScenario* scenario = digestScenarioFind("skirmish");
    ASSERT_NE(nullptr, scenario);
    GameStatsPlayer last[2] = {};
    const int ticks = digestScenarioRun(*scenario, {}, [&](int) {
        // Copied on each tick, so the checks after the run read these copies and not the universe.
        last[0] = universe.stats[0];
        last[1] = universe.stats[1];
        return true;
    });
    // 16 times 330 is 5280 ticks. A smaller number would mean that the run stopped early.
    EXPECT_EQ(16 * 330, ticks) << "the game runs to the end of the scenario";
    for (int p = 0; p < 2; ++p) {
        EXPECT_GT(last[p].shipsAcquired, 0) << "player " << p << " builds";
        EXPECT_GT(last[p].ruCollected, 0) << "player " << p << "'s collectors deliver";
    }
    // Summed over both players, because it does not matter which of them makes the kill.
    EXPECT_GT(last[0].kills + last[1].kills, 0) << "ships die in the fighting";
}
