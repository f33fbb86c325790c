// The compiled mission form's helpers: scopes, IF ONCE flags that skip their
// condition once spent, texts by language, and the mission start by number.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../script/nis_fixture.h"
#include "../support/fatal_exit.h"
#include "../support/test_universe.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "core/lang.h"
#include "missions/missions.h"
#include "orders/sellist.h"
#include "script/nis.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/timer.h"
#include "universe/univ.h"
#include "universe/univtick.h"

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

// A cinematic whose record of a ship type is fitted onto the first ship of
// the scripts' selection "NisCentreShip", which the start empties; a
// derelict type that is not in the universe centres it on nothing.
class CinematicCentre : public MissionForm {
protected:
    void TearDown() override
    {
        nisCurrentStop();
        spGameInputUnlock();
        MissionForm::TearDown();
    }
    // A scene of one frigate, 100 units along its file's x axis.
    static std::vector<uint8_t> frigateScene()
    {
        niswrite::Scene scene;
        scene.length = 5;
        scene.objects.push_back(nisObject(0, "StandardFrigate", {nisKey(0, 100), nisKey(5, 100)}));
        scene.cameras.push_back({nisKey(0), nisKey(5, 10)});
        return niswrite::write(scene);
    }
    // Where the cinematic puts a point of its own frame.
    static Vector3 placed(Vector3 local)
    {
        Vector3 turned;
        mat3TransformVec(&turned, &nisCurrentPlaying->orientation, &local);
        return {turned.x + nisCurrentPlaying->origin.x, turned.y + nisCurrentPlaying->origin.y,
                turned.z + nisCurrentPlaying->origin.z};
    }
};

TEST_F(CinematicCentre, TheFirstShipOfNisCentreShipCarriesTheCinematic)
{
    TempFolderScene scene(frigateScene());
    Ship* frigate = contents.ships[TEST_SHIPS_PER_PLAYER - 1];
    ASSERT_EQ(StandardFrigate, frigate->shipType);
    frigate->position = {5000.0f, -3000.0f, 200.0f};
    SelectionBuffer* centre = qivSelectionByName("NisCentreShip");
    selBufferAppend(centre, frigate);
    const float start[4] = {0.0f, 0.0f, 0.0f, 90.0f};
    scene.write("nis/test.script", "");
    spNisPlay(scene.name(), "nis\\test.script", 0, start);
    ASSERT_NE(nullptr, nisCurrentPlaying);
    EXPECT_EQ(0, qivSelectionCount(centre)) << "the start empties the selection";
    // The record's place in the file's axes is {-z, x, y} = {0, 100, 0}.
    const Vector3 record = placed({0.0f, 100.0f, 0.0f});
    EXPECT_NEAR(frigate->position.x, record.x, 0.05f);
    EXPECT_NEAR(frigate->position.y, record.y, 0.05f);
    EXPECT_NEAR(frigate->position.z, record.z, 0.05f);
}

TEST_F(CinematicCentre, ADerelictTypeNotInTheUniverseLeavesItAtTheStartPoint)
{
    TempFolderScene scene(frigateScene());
    aivarWrite(aivarNew("NisCentreDerelict"), TEST_SHIPWRECK + 1);
    const float start[4] = {700.0f, 800.0f, 900.0f, 0.0f};
    // Even with the mothership flag: the derelict named no object.
    scene.write("nis/test.script", "");
    spNisPlay(scene.name(), "nis\\test.script", 1, start);
    ASSERT_NE(nullptr, nisCurrentPlaying);
    EXPECT_FLOAT_EQ(700.0f, nisCurrentPlaying->origin.x);
    EXPECT_FLOAT_EQ(800.0f, nisCurrentPlaying->origin.y);
    EXPECT_FLOAT_EQ(900.0f, nisCurrentPlaying->origin.z);
    EXPECT_FLOAT_EQ(1.0f, nisCurrentPlaying->orientation.m11);
}

} // namespace
