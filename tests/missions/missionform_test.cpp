// The compiled mission form's helpers: scopes, IF ONCE flags that skip their
// condition once spent, texts by language, and the mission start by number.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/fatal_exit.h"
#include "../support/test_universe.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/lang.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivvars.h"
#include "script/timer.h"
#include "universe/univ.h"

namespace {

class MissionForm : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        aivarInitAll();
        computer = static_cast<AIPlayer*>(aiplayerNew(&universe.players[1], AI_ADV));
        universe.players[1].aiPlayer = computer;
        aiCurrentPlayer = computer;
    }
    void TearDown() override
    {
        qivMissionCleanup();
        aivarFreeAll();
        aiplayerDelete(computer);
        universe.players[1].aiPlayer = nullptr;
        aiCurrentPlayer = nullptr;
        qivCurrentTeam = nullptr;
        langLanguage = 0;
        TestUniverseFixture::TearDown();
    }
    static AITeam* scriptTeam(const char* name)
    {
        AITeam* team = aitNewTeam(SCRIPT_TEAM);
        std::snprintf(team->teamName, sizeof team->teamName, "%s", name);
        return team;
    }
    AIPlayer* computer = nullptr;
};

TEST_F(MissionForm, ScopesNameTheMissionOrTheCurrentTeam)
{
    missionScopeMission("Mission01");
    EXPECT_EQ(QIV_SCOPE_LEVEL, qivScope);
    EXPECT_STREQ("Mission01", qivScopeName);
    qivCurrentTeam = scriptTeam("FleetIntel");
    missionScopeTeam(QIV_SCOPE_STATE);
    EXPECT_EQ(QIV_SCOPE_STATE, qivScope);
    EXPECT_STREQ("FleetIntel", qivScopeName);
}

TEST_F(MissionForm, ASpentFlagSkipsItsConditionAndEachScopeHasItsOwnFlag)
{
    universe.time = 10.0f;
    missionScopeMission("Mission01");
    qivTimerAddAndRun("Clock", 1);
    universe.time = 12.0f;
    int evaluated = 0;
    const auto clockRanOut = [&] {
        ++evaluated;
        return qivTimerDoneRemove("Clock") != 0;
    };
    EXPECT_TRUE(missionOnce(15, clockRanOut));
    EXPECT_EQ(1, aivarRead(aivarLookup("_VIFONCE015")));
    // The timer started again is no longer tested, nor deleted, by the block.
    qivTimerAddAndRun("Clock", 1);
    universe.time = 14.0f;
    EXPECT_FALSE(missionOnce(15, clockRanOut));
    EXPECT_EQ(1, evaluated);
    EXPECT_EQ(1, qivTimerDone("Clock"));
    EXPECT_TRUE(missionOnceSpent(15));

    // The same number in a team's function is that team's flag.
    qivCurrentTeam = scriptTeam("FleetIntel");
    missionScopeTeam(QIV_SCOPE_STATE);
    EXPECT_FALSE(missionOnceSpent(15));
    EXPECT_FALSE(missionOnce(15, [] { return false; }));
    EXPECT_TRUE(missionOnce(15, [] { return true; }));
    EXPECT_NE(nullptr, aivarLookup("FleetIntel._VIFONCE015"));
}

TEST_F(MissionForm, TextsFollowTheLanguageAndAnEmptySlotShowsTheFirst)
{
    const MissionText text = {"Harvest", "Recolter", "", nullptr, "Raccogliere"};
    const struct {
        int32_t language;
        const char* shown;
    } rows[] = {{0, "Harvest"}, {1, "Recolter"}, {2, "Harvest"}, {3, "Harvest"}, {4, "Raccogliere"}, {7, "Harvest"}};
    for (const auto& row : rows) {
        langLanguage = row.language;
        EXPECT_STREQ(row.shown, missionText(text)) << row.language;
    }
}

TEST_F(MissionForm, OnlyTheSixteenCampaignMissionsStart)
{
    for (int32_t number : {0, 17, -1}) {
        EXPECT_EXIT(qivMissionStart(number), testFatalExit(), "Unsupported mission #" + std::to_string(number));
    }
}

} // namespace
