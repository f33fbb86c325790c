// Research: the step and its lab speeds, shared topics, completions, labs
// lost, grants and the build-permission queries, and the dependency lines of
// "ResearchDepend.script".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "audio/speech.h"
#include "ingame/rm.h"
#include "tests/support/test_universe.h"
#include "universe/univ.h"

namespace {

// A technology's number serves both as its bit in the researched and prerequisite masks and as its
// offset behind RM_PREREQ_AT and RM_TIME_AT. The parser test below ties 16 to the script word
// IonWeapons.
constexpr int32_t PLASMA = 5;
constexpr int32_t ION = 16;

// Runs each test on player 0 alone, with a dependency table of its own in place of the script's.
// Tests write table entries first, then add labs, assign them and step the research.
class Research : public ::testing::Test {
protected:
    // One flat array holds three kinds of entry: masks of needed technologies by ship type at the
    // start, prerequisite masks at RM_PREREQ_AT + technology, and research times at RM_TIME_AT +
    // technology. A zero means no needs or no time.
    int32_t table[RM_TABLE_ENTRIES] = {};
    PlayerRecord* player = &universe.players[0];
    uint16_t savedPlayers = 0;

    void SetUp() override
    {
        // The universe is global and outlives the test, so TearDown puts this count back.
        savedPlayers = universe.numPlayers;
        universe.numPlayers = 1;
        std::memset(static_cast<void*>(player), 0, sizeof *player);
        rmPlayerInit(player, 1, 0);
        // Set after rmPlayerInit, here and wherever a test initialises the player again, so that
        // the entries written by the test are the ones that count.
        player->research.depTable = table;
        // Requests pile up in a global list; without this speechOf would also count those of
        // earlier tests.
        speechRequestsClear();
    }
    void TearDown() override
    {
        rmPlayerInit(player, 1, 0);
        universe.numPlayers = savedPlayers;
    }
    // On a freshly initialised player the new labs take the numbers 0 to n - 1, which the tests
    // then pass to rmLabAssign.
    void labs(int32_t n)
    {
        for (int32_t k = 0; k < n; ++k) {
            rmLabAdd(player);
        }
    }
    // Research steps until the technology is researched; 0 when it never is
    // within limit steps.
    int32_t stepsUntil(int32_t technology, int32_t limit = 1000)
    {
        // Counting from 1 makes the result the number of updates run, the finishing one included,
        // and leaves 0 free to mean never.
        for (int32_t step = 1; step <= limit; ++step) {
            rmResearchUpdate();
            if ((player->research.researched & (1u << technology)) != 0) {
                return step;
            }
        }
        return 0;
    }
    size_t speechOf(uint32_t event)
    {
        size_t count = 0;
        for (size_t i = 0; i < speechRequestCount(); ++i) {
            count += speechRequestGet(i)->event == event ? 1 : 0;
        }
        return count;
    }
};

TEST_F(Research, ATopicFinishesWhenItsTimeFallsBelowZeroAtTheSpeedOfItsLabs)
{
    // One lab takes 1 off per step: after 100 steps the time is exactly 0, which is not yet below
    // zero, so step 101 finishes. Two labs take 1.6: 62 steps leave 0.8 and the 63rd goes below.
    // For six labs, 28 steps put the speed between about 3.57 and 3.70, far less than six times
    // one lab's.
    const struct {
        int32_t labs;
        int32_t steps;
    } cases[] = {{1, 101}, {2, 63}, {6, 28}};
    for (const auto& c : cases) {
        // Each case needs a fresh player: a PLASMA bit left over from the case before would make
        // stepsUntil return 1 at once.
        rmPlayerInit(player, 1, 0);
        player->research.depTable = table;
        table[RM_TIME_AT + PLASMA] = 100;
        labs(c.labs);
        for (int32_t k = 0; k < c.labs; ++k) {
            rmLabAssign(player, k, PLASMA);
        }
        ASSERT_EQ(1u, player->research.topics.count) << "one topic per technology";
        EXPECT_EQ(c.steps, stepsUntil(PLASMA)) << c.labs << " labs";
        EXPECT_EQ(0u, player->research.topics.count);
        for (int32_t k = 0; k < c.labs; ++k) {
            EXPECT_EQ(LAB_IDLE, player->research.labs[k].state);
            // The finished topic is freed, so a lab still pointing at it would hold a dangling
            // pointer.
            EXPECT_EQ(nullptr, player->research.labs[k].topic);
        }
    }
}

TEST_F(Research, LabsShareATopicThatOutlivesAllButItsLastLab)
{
    table[RM_TIME_AT + PLASMA] = 100;
    labs(2);
    rmLabAssign(player, 0, PLASMA);
    rmLabAssign(player, 1, PLASMA);
    // The pointer is kept across the step and the first rmLabClear to show that the same topic
    // lives on. It must not be read after the second clear, which frees the topic.
    ResearchTopic* topic = rmTopicFind(player, PLASMA);
    ASSERT_NE(nullptr, topic);
    EXPECT_EQ(2, topic->labs);
    rmResearchUpdate();
    EXPECT_FLOAT_EQ(100.0f - 1.6f, topic->timeLeft);
    rmLabClear(player, 0);
    EXPECT_EQ(LAB_IDLE, player->research.labs[0].state);
    ASSERT_EQ(topic, rmTopicFind(player, PLASMA)) << "the other lab keeps it";
    EXPECT_EQ(1, topic->labs);
    EXPECT_FLOAT_EQ(100.0f - 1.6f, topic->timeLeft) << "and its progress";
    rmLabClear(player, 1);
    EXPECT_EQ(nullptr, rmTopicFind(player, PLASMA));
    EXPECT_FALSE(rmResearchActive(player));
    rmLabClear(player, 1);
    EXPECT_EQ(LAB_IDLE, player->research.labs[1].state) << "clearing an idle lab does nothing";
}

TEST_F(Research, TwoTopicsFinishingInOneStepAreBothGrantedAndAnnounced)
{
    // With one lab each, three steps bring both times to exactly 0 and the fourth takes both below
    // it, so the two completions fall in the same update.
    table[RM_TIME_AT + PLASMA] = 3;
    table[RM_TIME_AT + ION] = 3;
    table[AttackBomber] = int32_t(1u << PLASMA);
    // The completion speech is chosen by race; race 1 must give the R2 event.
    player->race = 1;
    labs(2);
    rmLabAssign(player, 0, PLASMA);
    rmLabAssign(player, 1, ION);
    EXPECT_FALSE(rmShipTypeResearched(player, AttackBomber));
    for (int32_t step = 0; step < 3; ++step) {
        rmResearchUpdate();
    }
    EXPECT_EQ(0u, player->research.researched);
    // Both topics leave the list during this one update, so removing the first must not make the
    // walk skip the second.
    rmResearchUpdate();
    EXPECT_EQ((1u << PLASMA) | (1u << ION), player->research.researched);
    EXPECT_EQ(2u, speechOf(RM_SPEECH_DONE_R2)) << "one completion each, in the player's race";
    ASSERT_EQ(1u, speechOf(RM_SPEECH_SHIP_AVAILABLE));
    for (size_t i = 0; i < speechRequestCount(); ++i) {
        if (speechRequestGet(i)->event == RM_SPEECH_SHIP_AVAILABLE) {
            // The variation of the request carries the ship type that has become available.
            EXPECT_EQ(AttackBomber, speechRequestGet(i)->variation);
        }
    }
    EXPECT_TRUE(rmShipTypeResearched(player, AttackBomber));
}

TEST_F(Research, AnEntryNeverSetFinishesOnTheFirstStep)
{
    labs(1);
    rmLabAssign(player, 0, ION);
    // A time of 0 drops below zero with the first step's work.
    EXPECT_EQ(1, stepsUntil(ION));
}

TEST_F(Research, AForbiddenShipTypeIsNeverResearched)
{
    table[HeavyCruiser] = int32_t(RM_FORBIDDEN | (1u << ION));
    // ION is granted along with the rest, so the forbidden bit alone is what still refuses the
    // cruiser.
    rmTechGrant(player, RM_ALL_TECHNOLOGIES);
    EXPECT_FALSE(rmShipTypeResearched(player, HeavyCruiser));
    EXPECT_TRUE(rmShipTypeResearched(player, LightInterceptor)) << "needs nothing";
}

TEST_F(Research, ALostLabIsAnIdleOneElseTheOneWhoseTopicHasMostTimeLeft)
{
    table[RM_TIME_AT + PLASMA] = 50;
    table[RM_TIME_AT + ION] = 80;
    labs(3);
    rmLabAssign(player, 1, PLASMA);
    rmLabAssign(player, 2, ION);
    rmLabLose(player);
    EXPECT_EQ(LAB_NONE, player->research.labs[0].state) << "the idle lab goes first";
    EXPECT_EQ(2u, player->research.topics.count);
    // No lab is idle now, so the time left decides: ION has 80 against 50 for PLASMA, and lab 2
    // goes.
    rmLabLose(player);
    EXPECT_EQ(LAB_NONE, player->research.labs[2].state);
    EXPECT_EQ(nullptr, rmTopicFind(player, ION)) << "its only lab: the topic is freed";
    EXPECT_EQ(LAB_RESEARCHING, player->research.labs[1].state);
    rmLabLose(player);
    // The fourth loss finds no lab left among the three and must change nothing.
    rmLabLose(player);
    EXPECT_EQ(0u, player->research.topics.count);
    for (const ResearchLab& lab : player->research.labs) {
        EXPECT_EQ(LAB_NONE, lab.state);
    }
}

TEST_F(Research, ALabAskedToStartHereIsLostAsTheIdleLabEveryOtherMachineSees)
{
    table[RM_TIME_AT + PLASMA] = 50;
    labs(2);
    rmLabAssign(player, 0, PLASMA);
    // The request is known on this machine only; the others still see the lab as idle. If the loss
    // took lab 0 here instead, the machines would no longer agree on the player's labs.
    player->research.labs[1].state = LAB_START_REQUESTED;
    rmLabLose(player);
    EXPECT_EQ(LAB_NONE, player->research.labs[1].state);
    EXPECT_EQ(LAB_RESEARCHING, player->research.labs[0].state);
    rmLabAssign(player, 1, ION);
    EXPECT_EQ(LAB_NONE, player->research.labs[1].state) << "the late start command finds no lab";
    EXPECT_EQ(nullptr, rmTopicFind(player, ION));
}

TEST_F(Research, AssigningAResearchingLabReleasesItsOldTopic)
{
    table[RM_TIME_AT + PLASMA] = 50;
    labs(2);
    rmLabAssign(player, 0, PLASMA);
    rmLabAssign(player, 1, PLASMA);
    // Moving a lab takes it off the old topic's count, 2 to 1. The move of lab 0 below takes the
    // last one away, and the topic goes with it.
    rmLabAssign(player, 1, ION);
    EXPECT_EQ(1, rmTopicFind(player, PLASMA)->labs);
    rmLabAssign(player, 0, ION);
    EXPECT_EQ(nullptr, rmTopicFind(player, PLASMA));
    EXPECT_EQ(2, rmTopicFind(player, ION)->labs);
    // RM_TECHNOLOGIES is one past the last technology; 6 and -1 lie on either side of the lab
    // numbers 0 to 5.
    rmLabAssign(player, 0, RM_TECHNOLOGIES);
    rmLabAssign(player, 6, PLASMA);
    rmLabAssign(player, -1, PLASMA);
    EXPECT_EQ(1u, player->research.topics.count) << "technologies and labs out of range are ignored";
}

TEST_F(Research, GrantingWithPrerequisitesTellsTechnologyZeroFromNone)
{
    table[RM_PREREQ_AT + ION] = int32_t((1u << 0) | (1u << 2));
    EXPECT_EQ(2, rmTechNextMissing(player, ION));
    // None is -1 because 0 is a real technology. A grant loop that stopped at 0 would leave
    // technology 0 out.
    EXPECT_EQ(-1, rmTechNextMissing(player, PLASMA));
    rmTechGrantAll(player, ION);
    EXPECT_EQ((1u << 0) | (1u << 2) | (1u << ION), player->research.researched) << "technology 0 included";
    // The forbidden mark shares the mask with the technologies, so the search for missing
    // prerequisites has to pass over it.
    table[RM_PREREQ_AT + PLASMA] = int32_t(RM_FORBIDDEN);
    rmTechGrantAll(player, PLASMA);
    EXPECT_NE(0u, player->research.researched & (1u << PLASMA)) << "bit 31 is no technology";
}

TEST_F(Research, PrerequisitesAndWhatAShipTypeStillNeeds)
{
    table[RM_PREREQ_AT + 0] = int32_t((1u << 0) | (1u << 6)); // technology 0 names itself
    table[RM_PREREQ_AT + ION] = int32_t(1u << 0);
    // The mask follows prerequisites of prerequisites: ION names 0, and 0 brings in 6. ION itself
    // is not part of its own mask.
    EXPECT_EQ((1u << 0) | (1u << 6), rmTechPrereqMask(player, ION)) << "technology 0's prerequisites join in";
    EXPECT_EQ((1u << 0) | (1u << 6), rmTechPrereqMask(player, 0)) << "and its cycle ends";
    table[IonCannonFrigate] = int32_t(1u << ION);
    EXPECT_EQ((1u << ION) | (1u << 0) | (1u << 6), rmShipTechsMissing(player, IonCannonFrigate));
    // The three are ION, 0 and 6; granting 6 leaves two.
    EXPECT_EQ(3, rmMissingTechCount(player, IonCannonFrigate));
    rmTechGrant(player, 1u << 6);
    EXPECT_EQ(2, rmMissingTechCount(player, IonCannonFrigate));
}

TEST_F(Research, TheComputerPlayerPutsIdleLabsOnWhatItCanStart)
{
    // The frigate needs ION and 2, but ION itself waits for 2, so 2 is the one topic that can
    // start and all three labs share it.
    table[IonCannonFrigate] = int32_t((1u << ION) | (1u << 2));
    table[RM_PREREQ_AT + ION] = int32_t(1u << 2);
    labs(3);
    EXPECT_TRUE(rmLabsAssignForShip(player, IonCannonFrigate));
    ASSERT_NE(nullptr, rmTopicFind(player, 2));
    EXPECT_EQ(3, rmTopicFind(player, 2)->labs) << "ion weapons cannot start yet: all on technology 2";
    EXPECT_EQ(-1, rmIdleLabFind(player));
    EXPECT_FALSE(rmLabsAssignForShip(player, LightInterceptor)) << "needs nothing";
}

// A ShipDepend or TechDepend value parsed into a zeroed table.
std::string parsedInto(void (*parser)(const char*, char*, void*, size_t), const char* line, int32_t* entries)
{
    std::memset(entries, 0, sizeof(int32_t) * RM_TABLE_ENTRIES);
    // The parser takes its value as a writable char*, so it gets a copy and not the literal.
    std::string text = line;
    parser("", text.data(), entries, sizeof(int32_t) * RM_TABLE_ENTRIES);
    return text;
}

TEST(ResearchScript, DependencyLinesSetTheEntryOfTheirFirstWord)
{
    int32_t entries[RM_TABLE_ENTRIES];
    // Words may be parted by blanks, commas or tabs. The first picks the entry and the others add
    // bits: IonWeapons bit 16, Chassis2 bit 10.
    parsedInto(rmShipDependRead, "IonCannonFrigate IonWeapons, Chassis2", entries);
    EXPECT_EQ(int32_t((1u << ION) | (1u << 10)), entries[IonCannonFrigate]);
    // Known words still count beside an unknown one: Chassis3 sets bit 18 and NoSuchTech adds the
    // forbidden bit.
    parsedInto(rmShipDependRead, "HeavyCruiser Chassis3 NoSuchTech", entries);
    EXPECT_EQ(int32_t(RM_FORBIDDEN | (1u << 18)), entries[HeavyCruiser]) << "an unknown word forbids the type";
    // For a technology line the entry lies behind RM_PREREQ_AT: HeavyGuns is 23 and MediumGuns is
    // bit 8.
    parsedInto(rmTechDependRead, "HeavyGuns\tMediumGuns", entries);
    EXPECT_EQ(int32_t(1u << 8), entries[RM_PREREQ_AT + 23]);

    const char* const ignored[] = {
        "IonCannonFrigate",             // nothing after the first word
        "IonCannonFrigate   ",          //
        "NoSuchShip IonWeapons",        // names no ship type
        "ResearchStationTower Chassis1", // a ship type beyond the table's
        "",
    };
    for (const char* line : ignored) {
        parsedInto(rmShipDependRead, line, entries);
        for (int32_t e = 0; e < RM_TABLE_ENTRIES; ++e) {
            ASSERT_EQ(0, entries[e]) << '"' << line << "\" set entry " << e;
        }
    }
    parsedInto(rmTechDependRead, "NoSuchTech Chassis1", entries);
    for (int32_t e = 0; e < RM_TABLE_ENTRIES; ++e) {
        ASSERT_EQ(0, entries[e]) << e;
    }
    // The overlong word is treated like any unknown one, while Chassis1 before it keeps its bit 6.
    const std::string longWord(80, 'A');
    parsedInto(rmShipDependRead, ("Carrier Chassis1 " + longWord).c_str(), entries);
    EXPECT_EQ(int32_t(RM_FORBIDDEN | (1u << 6)), entries[Carrier]) << "a word of 80 characters names nothing";
}

TEST(ResearchScript, ResettingTheDependenciesUndoesTheGamesPermissions)
{
    testUniverseStart();
    // This test works on the global tables filled from the sample script, not on the fixture's
    // own, so it needs the test universe started first and stopped at the end.
    rmDependenciesReset();
    EXPECT_NE(0, rmDepTables[RM_MPR1][HeavyCruiser]) << "the sample script gives it needs";
    EXPECT_EQ(0u, uint32_t(rmDepTables[RM_MPR1][LightInterceptor]) & RM_FORBIDDEN);
    EXPECT_EQ(120, rmDepTables[RM_MPR2][RM_TIME_AT + 8]) << "a second-level technology";
    rmShipTypeAllowSet(R1, LightInterceptor, false);
    // This call and the next must not disturb the permissions checked below; the interceptor stays
    // allowed in RM_MPR2.
    rmShipTypeAllowSet(R1, 35, false);
    rmShipTypeAllowSet(2, LightInterceptor, false);
    // One call for a race has to reach each of these tables, whichever of them a game uses.
    for (int32_t t : {RM_SPR1, RM_MPR1, RM_MPCR1}) {
        EXPECT_NE(0u, uint32_t(rmDepTables[t][LightInterceptor]) & RM_FORBIDDEN);
    }
    EXPECT_EQ(0u, uint32_t(rmDepTables[RM_MPR2][LightInterceptor]) & RM_FORBIDDEN) << "the other race";
    rmDependenciesReset();
    EXPECT_EQ(0u, uint32_t(rmDepTables[RM_MPR1][LightInterceptor]) & RM_FORBIDDEN);
    testUniverseStop();
}

} // namespace
