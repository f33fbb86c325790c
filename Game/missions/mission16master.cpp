// Mission 16's flagship command ("Master" on the Emperor's flagship).  It
// releases the assault group after 40 s and the two battle groups on long
// timers, looks at six volumes of the level for the player's ships and sends
// the groups there into the fight, forms each group up and sends it at the
// player's mothership, keeps count of the assault group's deaths and
// replacements, calls the suicide squadrons as the flagship is hurt, and
// tells "Events" when the flagship is gone.  "Decreeing" watches every tick;
// an analysis or form-up is a state whose entry does the work and goes back
// to "Decreeing" at once, so at most one runs per tick.
#include <initializer_list>

#include "missions/mission16.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr float ENGAGE_DISTANCE = 20000.0f;
constexpr float PLAYER_FORCE_NEAR = 15000.0f;
constexpr float REAR_NEAR = 15000.0f;
constexpr int32_t ASSAULT_TEAMS = 7;

void newDelay(const char* delay)
{
    qivVarDefineWith(delay, qivRandomRange(6, 10));
}

void decreeingWatch();

void enterDecreeing()
{
    qivEnterState("Decreeing", nullptr, decreeingWatch);
}

void sendTakeout()
{
    for (const char* team : {"AntiFighterMC1", "AntiFighterMC2", "AntiFighter1GW"}) {
        mission16Send(team, "Takeout");
    }
}

// More than 10 fighters or, failing that, more than 5 corvettes among the
// enemies, filtered into "AntiFighterTarget".
bool strikeCraftSwarm(SelectionBuffer* enemies)
{
    SelectionBuffer* target = qivSelectionByName("AntiFighterTarget");
    return qivSelectClass(target, enemies, "CLASS_Fighter") > 10 ||
           qivSelectClass(target, enemies, "CLASS_Corvette") > 5;
}

// A battle group's volume: told to engage once, when the player's ships
// found there are close to its heavy cruiser.
void analyseBattleGroup(const char* delay, const char* engaged, const char* baddies, const char* cruiser,
                        const Mission16Group& teams)
{
    missionScopeState();
    newDelay(delay);
    if (qivVarRead(engaged) == 0 &&
        qivPointsDistance(qivSelectionCentre(baddies), qivTeamCentre(cruiser)) < int32_t(ENGAGE_DISTANCE)) {
        mission16SendToGroup(teams, "Engage");
        qivVarDefineWith(engaged, 1);
    }
    enterDecreeing();
}

void analyseBG1Init()
{
    analyseBattleGroup("BG1Delay", "BattleGroup1Engaged", "BG1Baddies", "BG1HeavyCruiser", mission16BattleGroup1);
}

void analyseBG2Init()
{
    analyseBattleGroup("BG2Delay", "BattleGroup2Engaged", "BG2Baddies", "BG2HeavyCruiser", mission16BattleGroup2);
}

void analyseAssaultInit()
{
    missionScopeState();
    newDelay("AssaultDelay");
    SelectionBuffer* baddies = qivSelectionByName("AssaultBaddies");
    SelectionBuffer* playerForce = qivSelectionByName("PlayerForce");
    const Mission16Filter capitals[] = {
        {"Carrier", false, 0}, {"HeavyCruiser", false, 0}, {"CLASS_Destroyer", true, 0}};
    if (mission16Chain(playerForce, baddies, capitals) > 0) {
        qivEnemiesNearSelection(playerForce, PLAYER_FORCE_NEAR);
        if (qivVarRead("AssaultReplenished") > 2) {
            qivVarDefineWith("AssaultReplenished", 0);
            mission16SendToGroup(mission16AssaultGroup, "PlayerFleetOnTheWay");
        }
    }
    if (strikeCraftSwarm(baddies) ||
        (qivRandomRange(0, 2) == 0 &&
         qivSelectType(qivSelectionByName("AntiFighterTarget"), baddies, "SalCapCorvette") > 2)) {
        sendTakeout();
    }
    enterDecreeing();
}

// The honour guard is told to engage when the flagship is attacked, the
// player's ships are near it, or by chance for heavy ships at the rear.
bool honourGuardCalled(SelectionBuffer* rear, SelectionBuffer* honour)
{
    return qivAttackersOfCurrentTeam(honour) > 0 || qivSelectionCount(honour) > 0 ||
           (qivRandomRange(0, 2) == 0 && qivSelectType(honour, rear, "Carrier") > 0) ||
           (qivRandomRange(0, 2) == 0 && qivSelectType(honour, rear, "HeavyCruiser") > 0) ||
           (qivRandomRange(0, 2) == 0 && qivSelectClass(honour, rear, "CLASS_Destroyer") > 2) ||
           (qivRandomRange(0, 1) == 0 && qivSelectClass(honour, rear, "CLASS_Frigate") > 4);
}

void defendFlagship()
{
    qivVarDefineWith("AssaultBusy", 1);
    mission16SendToGroup(mission16AssaultGroup, "DefendFlagship");
}

void analyseRearInit()
{
    missionScopeState();
    newDelay("RearDelay");
    SelectionBuffer* rear = qivSelectionByName("RearBaddies");
    if (strikeCraftSwarm(rear)) {
        sendTakeout();
    }
    SelectionBuffer* nearRear = qivSelectionByName("NearRearBaddies");
    qivSelectNearPoint(nearRear, rear, qivTeamCentre("ImperialFlagship"), REAR_NEAR);
    SelectionBuffer* honour = qivSelectionByName("HonourBaddies");
    qivSelectionClear(honour);
    qivSelectionAdd(honour, nearRear);
    if (honourGuardCalled(rear, honour)) {
        mission16SendToGroup(mission16HonourGuard, "Engage");
    }
    if (qivVarRead("AssaultReplenished") != 0) {
        const int32_t honourDead = qivVarRead("HonourDead");
        if (honourDead >= 2 && (qivSelectionCount(nearRear) > 0 || qivAttackersOfCurrentTeam(nearRear) > 0)) {
            defendFlagship();
        } else if (honourDead != 0 && qivAttackersOfCurrentTeam(nearRear) > 0) {
            defendFlagship();
        } else if (qivVarRead("AssaultBusy") != 0) {
            qivVarDefineWith("AssaultBusy", 0);
        }
    }
    enterDecreeing();
}

void analyseSBDustInit()
{
    missionScopeState();
    newDelay("SBDustDelay");
    enterDecreeing();
}

void analysePortDustInit()
{
    missionScopeState();
    newDelay("PortDustDelay");
    enterDecreeing();
}

// A group formed up and sent at the player's mothership; the teams already
// on their way give themselves no move of their own.
void formUp(const char* formationName, const Mission16Group& teams, const char* counter, int32_t alreadyMoving)
{
    missionScopeState();
    SelectionBuffer* formation = qivSelectionByName(formationName);
    mission16AddGroupShips(formation, teams);
    qivShipsFormCustom(formation);
    qivVarDefineWith(counter, 0);
    qivVarDefineWith("G_AlreadyMoving", alreadyMoving);
    mission16SendToGroup(teams, "Attack");
    qivShipsGoToPoint(formation, qivSelectionCentre("Mothership"));
    enterDecreeing();
}

void formUpBG1Init()
{
    formUp("BG1Formation", mission16BattleGroup1, "FormBG1", 6);
}

void formUpBG2Init()
{
    formUp("BG2Formation", mission16BattleGroup2, "FormBG2", 3);
}

void formUpAssaultInit()
{
    formUp("AssaultFormation", mission16AssaultGroup, "FormAssault", ASSAULT_TEAMS);
}

struct Lookout {
    const char* delay;
    const char* released; // null: looked at from the start
    const char* volume;
    const char* baddies;
    const char* state;
    QivFn init;
    bool rear;
};

const Lookout lookouts[] = {
    {"BG1Delay", "BattleGroup1Attacking", "BattleFleet1Checker", "BG1Baddies", "AnalyseBG1Baddies", analyseBG1Init,
     false},
    {"BG2Delay", "BattleGroup2Attacking", "BattleFleet2Checker", "BG2Baddies", "AnalyseBG2Baddies", analyseBG2Init,
     false},
    {"AssaultDelay", nullptr, "AssaultFleetChecker", "AssaultBaddies", "AnalyseAssaultBaddies", analyseAssaultInit,
     false},
    {"RearDelay", nullptr, "RearFleetChecker", "RearBaddies", "AnalyseRearBaddies", analyseRearInit, true},
    {"SBDustDelay", nullptr, "SBDustChecker", "SBDustBaddies", "AnalyseSBDustBaddies", analyseSBDustInit, false},
    {"PortDustDelay", nullptr, "PortDustChecker", "PortDustBaddies", "AnalysePortDustBaddies", analysePortDustInit,
     false},
};

bool enemiesIn(const Lookout& lookout)
{
    return qivEnemiesInVolume(qivVolumeByName(lookout.volume), qivSelectionByName(lookout.baddies)) != 0;
}

// The rear also counts while a defector on the player's side has been there.
bool rearCalls(const Lookout& lookout)
{
    if (!enemiesIn(lookout) && qivVarRead("G_DefectorInRearVol") == 0) {
        return false;
    }
    if (qivVarRead("G_DefectorInRearVol") != 0) {
        SelectionBuffer* rear = qivSelectionByName("RearBaddies");
        qivSelectionAdd(rear, mission16ShipsOf("DefectorDestroyer"));
        qivSelectionAdd(rear, mission16ShipsOf("DefectorIonFrigs"));
    }
    return true;
}

bool lookoutCalls(const Lookout& lookout)
{
    if (qivVarRead(lookout.delay) != 0) {
        return false;
    }
    if (lookout.released != nullptr && qivVarRead(lookout.released) == 0) {
        return false;
    }
    return lookout.rear ? rearCalls(lookout) : enemiesIn(lookout);
}

struct FormUp {
    const char* message;
    const char* counter;
    const char* state;
    QivFn init;
    int32_t reports; // 0: one from each assault team still alive
};

const FormUp formUps[] = {
    {"BG1InPosition", "FormBG1", "FormUpBG1", formUpBG1Init, 6},
    {"BG2InPosition", "FormBG2", "FormUpBG2", formUpBG2Init, 4},
    {"AssaultInPosition", "FormAssault", "FormUpAssault", formUpAssaultInit, 0},
};

// The count of in-position reports that forms the group up.
int32_t formUpCount(const FormUp& form)
{
    return form.reports != 0 ? form.reports : ASSAULT_TEAMS - qivVarRead("AssaultDead");
}

void decreeingWatch()
{
    missionScopeState();
    for (const Lookout& lookout : lookouts) {
        if (lookoutCalls(lookout)) {
            qivEnterState(lookout.state, lookout.init, nullptr);
            return;
        }
    }
    for (const FormUp& form : formUps) {
        if (qivTeamGotMessage(form.message) != 0) {
            qivVarIncrement(form.counter);
            if (qivVarRead(form.counter) == formUpCount(form)) {
                qivEnterState(form.state, form.init, nullptr);
                return;
            }
        }
    }
    for (const Lookout& lookout : lookouts) {
        if (qivVarRead(lookout.delay) != 0) {
            qivVarDecrement(lookout.delay);
        }
    }
    if (qivVarRead("AssaultReplenished") == ASSAULT_TEAMS && qivVarRead("AssaultBusy") == 0) {
        qivVarDefineWith("AssaultReplenished", 0);
        qivTimerAddAndRun("TimerAssaultGroup", 5);
    }
}

void masterInit()
{
    missionScopeMachine();
    for (const char* counter :
         {"BG1Delay", "BG2Delay", "AssaultDelay", "AssaultReplenished", "RearDelay", "SBDustDelay", "PortDustDelay",
          "FormAssault", "FormBG1", "FormBG2", "AssaultDead", "HonourDead"}) {
        qivVarDefineWith(counter, 0);
    }
    qivTimerAddAndRun("TimerBattleGroup1", qivRandomRange(500, 600));
    qivTimerAddAndRun("TimerAssaultGroup", 40);
    qivTimerAddAndRun("TimerBattleGroup2", qivRandomRange(900, 1000));
    enterDecreeing();
}

// The suicide squadrons, called one by one as the flagship's worst ship
// falls below each health.
const struct {
    int32_t flag;
    int32_t health;
    const char* team;
} suicideCalls[] = {
    {22, 95, "SuicideFighters1"},
    {23, 75, "SuicideFighters2"},
    {24, 50, "SuicideFighters3"},
    {25, 35, "SuicideFighters4"},
};

void masterWatch()
{
    missionScopeMachine();
    if (qivTimerDoneRemove("TimerBattleGroup1") != 0) {
        mission16SendToGroup(mission16BattleGroup1, "ReleaseBattleGroup1");
        mission16Send("Events", "BigWave");
        qivVarDefineWith("BattleGroup1Attacking", 1);
        qivSelectionAdd(qivSelectionByName("Reinforcements"), mission16ShipsOf("BG1HeavyCruiser"));
    }
    if (qivTimerDoneRemove("TimerBattleGroup2") != 0) {
        mission16SendToGroup(mission16BattleGroup2, "ReleaseBattleGroup2");
        mission16Send("Events", "BigWave");
        qivVarDefineWith("BattleGroup2Attacking", 1);
        SelectionBuffer* reinforcements = qivSelectionByName("Reinforcements");
        qivSelectionClear(reinforcements);
        qivSelectionAdd(reinforcements, mission16ShipsOf("BG2IonFrigates"));
    }
    if (qivTimerDoneRemove("TimerAssaultGroup") != 0) {
        qivVarDefineWith("G_FormPoint", qivRandomRange(1, 5));
        qivMessageToAll("ReleaseAssaultGroup");
    }
    if (qivTeamGotMessage("AssaultDead") != 0) {
        qivVarIncrement("AssaultDead");
        mission16StartOn(mission16AssaultTeam, qivTeamByName("MsgSender"));
    }
    if (qivVarRead("AssaultDead") == ASSAULT_TEAMS) {
        qivVarDefineWith("AssaultDead", 0);
        mission16Send("Events", "AllAssaultDied");
    }
    if (qivTeamGotMessage("HonourDead") != 0) {
        qivVarIncrement("HonourDead");
    }
    if (qivTeamGotMessage("AssaultReplenished") != 0) {
        qivVarIncrement("AssaultReplenished");
    }
    for (const auto& call : suicideCalls) {
        if (missionOnce(call.flag, [&call] { return qivTeamWorstHealth() < call.health; })) {
            mission16Send(call.team, "Takeout");
        }
    }
    if (missionOnce(26, [] { return qivTeamShipCount() == 0; })) {
        mission16Send("Events", "EmperorDead");
        mission16EnterNull();
    }
}

const AitWatchFn masterWatches[] = {masterWatch, decreeingWatch};

} // namespace

const Mission16Machine mission16Master = {"Master", masterInit, masterWatch};

const AitWatchFn* mission16MasterWatches(int32_t* count)
{
    *count = int32_t(sizeof masterWatches / sizeof masterWatches[0]);
    return masterWatches;
}
