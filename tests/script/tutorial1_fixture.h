// The tutorial's script begun on the test universe: the lesson team "Dummy"
// (and whatever teams a test adds first), a camera the lessons read, the
// lesson points recorded instead of saved, and helpers that act as the player.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cstring>

#include "ai/aiteam.h"
#include "missions/missions.h"
#include "missions/tutorial1.h"
#include "orders/sellist.h"
#include "qiv_fixture.h"
#include "render/camera.h"
#include "script/qivvars.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "script/tutpointer.h"
#include "script/volume.h"
#include "tests/support/sample_fonts.h"
#include "ui/uic.h"
#include "universe/type.h"
#include "universe/univnew.h"

inline std::vector<std::string> tutorialLessonSaves;

inline int32_t tutorialRecordSave(const char* file)
{
    tutorialLessonSaves.emplace_back(file);
    return 1;
}

class TutorialScript : public QivFixture {
protected:
    SampleFonts fonts;
    Camera camera = {};
    Camera* keptCamera = nullptr;
    AITeam* dummy = nullptr;
    std::vector<std::string>& lessonSaves = tutorialLessonSaves;
    // The teams of the level, made before the script begins.
    virtual void makeTeams() { dummy = scriptTeam("Dummy"); }
    void SetUp() override
    {
        QivFixture::SetUp();
        tutorialGame = 1;
        tutFinished = 0;
        lessonSaves.clear();
        tutShellHooksSet({tutorialRecordSave, nullptr, nullptr, nullptr, nullptr});
        keptCamera = camCurrent;
        camCurrent = &camera;
        camera.distance = 5000.0f;
        makeTeams();
        const MissionScript* script = missionScriptAt(MISSION_TUTORIAL_INDEX);
        qivBeginMission(script->levelName, script->init, script->watch);
    }
    void TearDown() override
    {
        tutClose();
        tutShellHooksSet({});
        camCurrent = keptCamera;
        tutorialGame = 0;
        tutFinished = 0;
        tutGameMessagesClear();
        QivFixture::TearDown();
    }
    std::string state() const { return dummy->stateName; }
    // A saved game finds the state's watch again only through the script's table.
    static bool watchSaved(const AITeam* team)
    {
        for (int32_t i = 0; i < tutorial1WatchCount; i++) {
            if (tutorial1Watches[i] == team->stateWatch) {
                return true;
            }
        }
        return false;
    }
    bool watchSaved() const { return watchSaved(dummy); }
    static void next() { tutNextButtonCallback(nullptr, nullptr, UIC_ACTIVATE, 0); }
    // Whole degrees as the camera questions read them.
    static float radians(int32_t degrees) { return (float(degrees) + (degrees < 0 ? -0.5f : 0.5f)) / 57.29578f; }
    void azimuth(int32_t degrees) { camera.angle = radians(degrees); }
    void elevation(int32_t degrees) { camera.declination = radians(degrees); }
    int32_t var(const char* name, const char* team = "Dummy")
    {
        inScope(QIV_SCOPE_STATE, team);
        return qivVarRead(name);
    }
    // The lesson machine set to start the lesson of that dispatcher value,
    // with the lessons before it counted.
    void startLesson(int32_t mainCnt, int32_t lessonCnt)
    {
        inScope(QIV_SCOPE_STATE, "Dummy");
        qivVarWrite("MainCnt", mainCnt);
        qivVarWrite("LessonCnt", lessonCnt);
    }
    // The lesson team put straight into a step, as its watch would.
    void enterStep(const char* name)
    {
        qivCurrentTeam = dummy;
        inScope(QIV_SCOPE_STATE, "Dummy");
        tutorialEnterStep(name);
    }
    // The pointer shown under the name, or null.
    static const TutorialPointer* pointer(const char* name)
    {
        for (const TutorialPointer& slot : tutPointers) {
            if (slot.kind != TUT_POINTER_FREE && std::strcmp(slot.name, name) == 0) {
                return &slot;
            }
        }
        return nullptr;
    }
    // Universe time goes on (the script's timers read it).
    static void wait(float seconds) { universe.time += seconds; }
    // Ticks until the lesson's state is the one named (at most a few).
    void tickTo(const char* name)
    {
        for (int i = 0; i < 4 && state() != name; i++) {
            qivTick();
        }
        ASSERT_EQ(name, state());
    }
};

// The training level's teams and volumes: the first enemy group of ten
// fighters and one ship in each wave team, all of the computer player, and
// the harvestable field and the dust.
class TutorialWithEnemies : public TutorialScript {
protected:
    std::vector<Ship*> helpless;
    static constexpr const char* WAVES[6] = {"ActiveFighters",  "WimpyCorvettes",  "ActiveFighters2",
                                             "WimpyCorvettes2", "ActiveFighters3", "WimpyCorvettes3"};
    void makeTeams() override
    {
        TutorialScript::makeTeams();
        for (int i = 0; i < 10; i++) {
            const Vector3 at = {9000.0f, 300.0f * float(i), 0.0f};
            helpless.push_back(univNewShipLinked(LightInterceptor, R2, &at, 1, 0));
            qivTeamAddShipByName(helpless.back(), "HelplessFighters");
        }
        for (int i = 0; i < 6; i++) {
            qivTeamAddShipByName(ship(TEST_SHIPS_PER_PLAYER + 1 + i), WAVES[i]);
        }
        volSphereSet(qivRegisterVolume("HarvestHere"), {-6000.0f, 3000.0f, 0.0f}, 2500.0f);
        volSphereSet(qivRegisterVolume("CantHarvestHere"), {-6000.0f, -3000.0f, 0.0f}, 2500.0f);
    }
    static AITeam* team(const char* name) { return qivTeamByName(name); }
    // The ship dies: the computer player's teams forget it.
    void kill(Ship* dead) { aitForgetDeadShip(computer, dead); }
    void killTeam(const char* name)
    {
        const SelectionList* ships = team(name)->shipList.list;
        const std::vector<Ship*> dead(ships->ship, ships->ship + ships->numShips);
        for (Ship* ship : dead) {
            kill(ship);
        }
    }
    static bool hidden(const Ship* ship) { return (ship->flags & SOF_Hidden) != 0; }
};
