// The script runtime core: scoped names, look-ups, the tables, the level and
// team machines and the order of the script tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "qiv_fixture.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/timer.h"

namespace {

using Runtime = QivFixture;

// Exercises the script runtime from name handling up to whole ticks. Names pass through the
// current scope before they reach a variable, while teams, selections and labels are looked up
// without regard to case in tables that grow on demand. The machine tests use small hand-written
// init and watch functions that append to the shared list "ran", so the order of calls can be
// compared line by line. A mission must be begun with a level watch before a tick does anything.
// Scope, current team and focus are globals, which the fixture resets around each test.
TEST_F(Runtime, ScopedNamesFollowTheirScope)
{
    struct Case {
        int32_t scope;
        const char* scopeName;
        const char* name;
        const char* stored;
    };
    // A "G_" in either case is cut off and the rest is kept bare. Other names keep their form at
    // level scope and get the scope name and a dot in front at machine and state scope. Names
    // shorter than two characters become empty everywhere, while "Gx" has no underscore and is an
    // ordinary name.
    const Case cases[] = {
        {QIV_SCOPE_LEVEL, "mission01", "Count", "Count"},
        {QIV_SCOPE_MACHINE, "Scouts", "G_Count", "Count"},
        {QIV_SCOPE_STATE, "Scouts", "g_xy", "xy"},
        {QIV_SCOPE_STATE, "Defenders", "Timer1", "Defenders.Timer1"},
        {QIV_SCOPE_MACHINE, "Scouts", "xy", "Scouts.xy"},
        {QIV_SCOPE_LEVEL, "mission01", "G_", ""},
        {QIV_SCOPE_STATE, "Scouts", "x", ""},
        {QIV_SCOPE_LEVEL, "mission01", "x", ""},
        {QIV_SCOPE_LEVEL, "mission01", "", ""},
        {QIV_SCOPE_STATE, "Scouts", "Gx", "Scouts.Gx"},
    };
    for (const Case& c : cases) {
        inScope(c.scope, c.scopeName);
        char out[QIV_SCOPED_BYTES];
        qivScopedName(out, c.name);
        EXPECT_STREQ(c.stored, out) << c.name << " in " << c.scopeName;
    }
    // Filled beforehand so the check shows that a null name still writes an empty string and does
    // not leave the buffer alone.
    char out[QIV_SCOPED_BYTES] = "left";
    qivScopedName(out, nullptr);
    EXPECT_STREQ("", out);
}

TEST_F(Runtime, OneCharacterNamesShareOneVariableAtEveryScope)
{
    inScope(QIV_SCOPE_LEVEL, "mission01");
    qivVarDefineWith("a", 5);
    inScope(QIV_SCOPE_STATE, "Scouts");
    // Both "a" and "b" are stored under the empty name, so reading one gives the value of the
    // other, even from a different scope.
    EXPECT_EQ(5, qivVarRead("b"));
    qivVarDefineWith("xy", 7);
    qivVarDefineWith("g_xy", 9);
    inScope(QIV_SCOPE_LEVEL, "mission01");
    // From state scope "g_xy" went to plain "xy" and "xy" to "Scouts.xy", so the two values live
    // side by side and the level can read both.
    EXPECT_EQ(9, qivVarRead("xy"));
    EXPECT_EQ(7, qivVarRead("Scouts.xy"));
}

TEST_F(Runtime, TeamsAreFoundWithoutCaseAndTheSenderAliasComesLast)
{
    AITeam* alpha = scriptTeam("ALPHA");
    AITeam* beta = scriptTeam("Beta");
    EXPECT_EQ(alpha, qivTeamByName("alpha"));
    EXPECT_EQ(&beta->shipList, qivTeamShipsByName("BETA"));
    EXPECT_EQ(nullptr, qivTeamByName("Gamma"));

    // The sender of the last message the current team took.
    qivCurrentTeam = alpha;
    // The alias has nothing to name until the current team has taken a message.
    EXPECT_EQ(nullptr, qivTeamByName("MsgSender"));
    EXPECT_EQ(nullptr, qivTeamShipsByName("msgsender"));
    // Alpha is current here and so is the sender of "Go"; beta is made current before "Hold" is
    // sent. The sender is read from qivCurrentTeam, not passed in.
    qivMessageToTeam(alpha, "Go");
    qivCurrentTeam = beta;
    qivMessageToTeam(alpha, "Hold");
    qivCurrentTeam = alpha;
    // A message is found by its text even with "Go" sent earlier, and taking it makes its sender,
    // beta, the alias's team.
    EXPECT_EQ(1, qivTeamGotMessage("Hold"));
    EXPECT_EQ(beta, qivTeamByName("msgSENDER"));
    // Taking a message uses it up, so the second question gives 0.
    EXPECT_EQ(0, qivTeamGotMessage("Hold"));
    EXPECT_EQ(nullptr, qivTeamByName("MsgSenderX"));

    AITeam* named = scriptTeam("MsgSender");
    // A real team of that name wins over the alias, which is tried only when the ordinary search
    // fails.
    EXPECT_EQ(named, qivTeamByName("MsgSender"));

    // Only script teams are found.
    alpha->teamType = ATTACK_TEAM;
    EXPECT_EQ(nullptr, qivTeamByName("Alpha"));
    char text[QIV_NAME_BYTES];
    EXPECT_STREQ("Beta", qivTeamNameText(beta, text));
    // A null team gives the text "NULL", so messages can print a team without checking it first.
    EXPECT_STREQ("NULL", qivTeamNameText(nullptr, text));
}

TEST_F(Runtime, SelectionsAreMadeOnFirstUseAndLongNamesAreFoundAgain)
{
    SelectionBuffer* first = qivSelectionByName("Escorts");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, first->list->numShips);
    EXPECT_EQ(first, qivSelectionByName("ESCORTS"));
    EXPECT_EQ(first, qivSelectionLookup("escorts"));
    // Lookup only searches, which is why the count stays at 1; qivSelectionByName makes an entry
    // for the same misspelt name just below.
    EXPECT_EQ(nullptr, qivSelectionLookup("Escrots"));
    EXPECT_EQ(1, qivTableCount(QIV_SELECTIONS));
    EXPECT_NE(first, qivSelectionByName("Escrots"));
    EXPECT_EQ(2, qivTableCount(QIV_SELECTIONS));

    // Cut to 46 characters and compared over what is kept.
    const std::string longName(50, 'L');
    SelectionBuffer* cut = qivSelectionByName(longName.c_str());
    EXPECT_STREQ(std::string(46, 'L').c_str(), qivSelectionAt(2)->name);
    EXPECT_EQ(cut, qivSelectionByName(longName.c_str()));
    EXPECT_EQ(cut, qivSelectionLookup(std::string(46, 'l').c_str()));
    EXPECT_EQ(3, qivTableCount(QIV_SELECTIONS));

    selBufferAppend(first, contents.ships[0]);
    selBufferAppend(first, contents.ships[1]);
    // A dying ship is taken out of the named selections and the rest close up, so ship 1 moves to
    // slot 0 and no freed ship stays in a list.
    qivForgetDeadShip(contents.ships[0]);
    ASSERT_EQ(1, first->list->numShips);
    EXPECT_EQ(contents.ships[1], first->list->ship[0]);
    qivSelectionEmptyList(first);
    EXPECT_EQ(0, first->list->numShips);
    qivSelectionEmptyList(nullptr);
}

TEST_F(Runtime, TablesGrowSixteenSlotsAtATime)
{
    struct Case {
        int32_t entries;
        int32_t capacity;
    };
    // Capacity is the count rounded up to a multiple of 16: the 16th entry still fits, and the
    // 17th brings it to 32.
    for (const Case& c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{32, 32}, Case{33, 48}}) {
        while (qivTableCount(QIV_POINTS) < c.entries) {
            // The names must differ, because asking for a selection by a name already in the table
            // returns the old entry and the table would not grow.
            const std::string name = "P" + std::to_string(qivTableCount(QIV_POINTS));
            qivRegisterPoint(name.c_str(), 1.0f, 2.0f, 3.0f, 4.0f);
            qivSelectionByName(name.c_str());
        }
        EXPECT_EQ(c.capacity, qivTableCapacity(QIV_POINTS)) << c.entries;
        EXPECT_EQ(c.capacity, qivTableCapacity(QIV_SELECTIONS)) << c.entries;
    }
}

TEST_F(Runtime, LabelsOfTheLevelAreFoundByName)
{
    const float* point = qivRegisterPoint("Gate", 10.0f, 20.0f, 30.0f, 2.0f);
    // Registering does not look for duplicates, so both points are stored and the search stops at
    // the first.
    qivRegisterPoint("gate", 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(point, qivPointByName("GATE")) << "duplicates: the first is found";
    EXPECT_EQ(point, qivPointLookup("gate"));
    EXPECT_FLOAT_EQ(2.0f, point[3]);
    EXPECT_EQ(nullptr, qivPointByName("Gat"));

    AIPath* path = qivRegisterPath("Patrol", 3, 1);
    EXPECT_EQ(3, path->count);
    EXPECT_EQ(path, qivPathLookup("PATROL"));
    EXPECT_EQ(path, qivPathByName("patrol"));
    EXPECT_EQ(nullptr, qivPathLookup("Patrols"));

    LevelVolume* sphere = qivRegisterVolume("Arena");
    volSphereSet(sphere, {100.0f, 0.0f, 0.0f}, 50.0f);
    LevelVolume* box = qivRegisterVolume("Yard");
    volBoxSet(box, {0.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 30.0f});
    EXPECT_EQ(sphere, qivVolumeByName("arena"));
    const float* centre = qivVolumeCentre("YARD");
    ASSERT_NE(nullptr, centre);
    // The box is described by its centre and a size, so the centre is the first vector as given,
    // not a point half way along the second.
    EXPECT_FLOAT_EQ(0.0f, centre[0]);
    EXPECT_FLOAT_EQ(1.0f, centre[3]);
    EXPECT_FLOAT_EQ(100.0f, qivVolumeCentre("Arena")[0]);
    // An unknown volume gives null, unlike selections, which fall back to a zero point.
    EXPECT_EQ(nullptr, qivVolumeCentre("Nowhere"));

    qivLabelsReset();
    EXPECT_EQ(0, qivTableCount(QIV_POINTS));
    EXPECT_EQ(0, qivTableCount(QIV_PATHS));
    EXPECT_EQ(0, qivTableCount(QIV_VOLUMES));
    EXPECT_EQ(nullptr, qivPointLookup("Gate"));
}

TEST_F(Runtime, AMissingPathIsFatal)
{
    // The death check runs the call in a child process, so the abort does not end the test
    // program. Code that can cope with a missing path uses qivPathLookup, which returns null.
    EXPECT_DEATH(qivPathByName("Nowhere"), "unresolved reference to path Nowhere");
}

TEST_F(Runtime, CentresOfSelectionsAndTeamsAndTheirZeroPoint)
{
    // An unknown name gets a pointer to a shared constant point 0, 0, 0, 1, so callers need not
    // test for null but cannot tell it from a real centre at the origin by value.
    const float* none = qivSelectionCentre("Nobody");
    EXPECT_FLOAT_EQ(0.0f, none[0]);
    EXPECT_FLOAT_EQ(1.0f, none[3]);
    qivSelectionByName("Empty");
    EXPECT_EQ(none, qivSelectionCentre("Empty")) << "an empty selection gives the constant";

    SelectionBuffer* pair = qivSelectionByName("Pair");
    selBufferAppend(pair, contents.ships[0]);
    selBufferAppend(pair, contents.ships[1]);
    const Vector3 a = contents.ships[0]->position, b = contents.ships[1]->position;
    const float* centre = qivSelectionCentre("Pair");
    EXPECT_NE(none, centre);
    // For two ships the centre is half way between the smaller and larger x, whichever ship comes
    // first.
    EXPECT_FLOAT_EQ(((a.x < b.x ? a.x : b.x) + (a.x < b.x ? b.x : a.x)) / 2.0f, centre[0]);
    EXPECT_FLOAT_EQ(1.0f, centre[3]);

    AITeam* team = scriptTeam("Wing");
    aitInsertShip(team, contents.ships[2]);
    qivCurrentTeam = team;
    const Vector3 c = contents.ships[2]->position;
    EXPECT_FLOAT_EQ(c.y, qivTeamCentre("wing")[1]);
    EXPECT_FLOAT_EQ(c.z, qivCurrentTeamCentre()[2]);
    qivCurrentTeam = nullptr;
    // With no current team the zero point is given and no null team is followed.
    EXPECT_FLOAT_EQ(0.0f, qivCurrentTeamCentre()[2]);
}

TEST_F(Runtime, ShipsAddedByNameMakeTheirTeamWithoutCountingAsNew)
{
    // The first call finds no such team and makes one; the second finds it in spite of the
    // different case.
    qivTeamAddShipByName(contents.ships[0], "Cinematic");
    qivTeamAddShipByName(contents.ships[1], "CINEMATIC");
    AITeam* team = qivTeamByName("cinematic");
    ASSERT_NE(nullptr, team);
    EXPECT_EQ(SCRIPT_TEAM, team->teamType);
    EXPECT_EQ(2, team->origShipCount);
    EXPECT_EQ(2, team->shipList.list->numShips);
    // The ships count towards the team's original strength but not as new arrivals, so a script
    // watching for reinforcements is not set off by them.
    EXPECT_EQ(0, team->newShips);
    EXPECT_EQ(contents.ships[1]->shipType, team->scriptShipType);
}

// --- machines and the tick -------------------------------------------------

std::vector<std::string> ran;

void levelInit()
{
    qivScope = QIV_SCOPE_LEVEL;
    ran.push_back("level init");
}
void levelWatch()
{
    ran.push_back("level watch");
}
void stateTwoInit()
{
    ran.push_back(std::string("state two init ") + qivCurrentTeam->teamName);
}
void stateTwoWatch()
{
    ran.push_back(std::string("state two watch ") + qivCurrentTeam->teamName);
}
void stateOneInit()
{
    ran.push_back(std::string("state one init ") + qivCurrentTeam->teamName);
}
void stateOneWatch()
{
    ran.push_back(std::string("state one watch ") + qivCurrentTeam->teamName);
}
// Enters state two from the machine watch once the variable "Go" is set.
void machineWatch()
{
    // The watch sets its own scope and name, since the previous function to run may have belonged
    // to another team. The "G_" in the variable name below then makes one "Go" serve every team.
    qivScope = QIV_SCOPE_MACHINE;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", qivCurrentTeam->teamName);
    ran.push_back(std::string("machine watch ") + qivCurrentTeam->teamName);
    // The test on the state name keeps the change to a single time. With only the variable
    // checked, state two would be entered again on every tick.
    if (qivVarRead("G_Go") != 0 && std::strcmp(qivCurrentTeam->stateName, "One") == 0) {
        qivEnterState("Two", stateTwoInit, stateTwoWatch);
    }
}
void machineInit()
{
    // Only the scope kind is set here; the scope name in the log has already been filled in by
    // qivStartTeamMachine.
    qivScope = QIV_SCOPE_MACHINE;
    ran.push_back(std::string("machine init ") + qivScopeName);
    qivEnterState("One", stateOneInit, stateOneWatch);
}
// The level watch that makes a reinforcement team during the tick.
void spawningWatch()
{
    ran.push_back("level watch");
    // The level watch runs on each tick, so the search for "Late" keeps it from making another
    // team every time.
    if (qivTeamByName("Late") == nullptr) {
        AITeam* late = aitNewTeam(SCRIPT_TEAM);
        std::snprintf(late->teamName, sizeof late->teamName, "Late");
        qivStartTeamMachine("Machine", machineInit, machineWatch, late);
    }
}

TEST_F(Runtime, TheTickBeforeAnyMissionDoesNothing)
{
    ran.clear();
    AITeam* team = scriptTeam("Alpha");
    // The watch is set directly, without starting a machine, so a tick that ran teams would leave
    // a line in the log.
    team->fsmWatch = machineWatch;
    qivTick();
    EXPECT_TRUE(ran.empty());
    qivBeginMission("mission01", nullptr, nullptr);
    qivTick();
    EXPECT_TRUE(ran.empty()) << "no level watch: no tick";
}

TEST_F(Runtime, MachinesStartInTheirInitAndAStateEnteredByAWatchRunsInTheSameTick)
{
    ran.clear();
    AITeam* alpha = scriptTeam("Alpha");
    AITeam* other = aitNewTeam(ATTACK_TEAM);
    other->fsmWatch = machineWatch; // not a script team: never run
    qivBeginMission("mission01", levelInit, levelWatch);
    EXPECT_STREQ("mission01", qivLevelName);
    // A known scope is set first so the checks after the start can show that it, the scope name
    // and the empty current team all came back.
    inScope(QIV_SCOPE_LEVEL, "mission01");
    qivStartTeamMachine("Machine", machineInit, machineWatch, alpha);
    EXPECT_EQ(QIV_SCOPE_LEVEL, qivScope) << "scope restored";
    EXPECT_STREQ("mission01", qivScopeName);
    EXPECT_EQ(nullptr, qivCurrentTeam);
    EXPECT_STREQ("Machine", alpha->fsmName);
    EXPECT_STREQ("One", alpha->stateName);
    EXPECT_EQ(7, alpha->formation);
    EXPECT_EQ(1, alpha->tactics);

    qivTick();
    // The tick has left the scope at the machine's, so without "G_" this would be stored as
    // "Alpha.Go" and the watch would not see it.
    qivVarDefineWith("G_Go", 1);
    qivTick();
    // In the second tick the machine watch enters state two, whose init runs at once. The state
    // watch is picked up only after the machine watch returns, so state two's watch runs and state
    // one's does not.
    const std::vector<std::string> expected = {
        "level init",
        "machine init Alpha",
        "state one init Alpha",
        "level watch",
        "machine watch Alpha",
        "state one watch Alpha",
        "level watch",
        "machine watch Alpha",
        "state two init Alpha",
        "state two watch Alpha",
    };
    EXPECT_EQ(expected, ran);
    EXPECT_EQ(other, qivCurrentTeam) << "the last team visited stays current, script team or not";
}

TEST_F(Runtime, ATeamMadeDuringTheTickIsVisitedInTheSameTick)
{
    ran.clear();
    // The level watch runs before the teams are visited, so a team it adds to the list is reached
    // by the same pass.
    qivBeginMission("mission01", nullptr, spawningWatch);
    qivTick();
    const std::vector<std::string> expected = {
        "level watch",
        "machine init Late",
        "state one init Late",
        "machine watch Late",
        "state one watch Late",
    };
    EXPECT_EQ(expected, ran);
}

TEST_F(Runtime, AFocusSkipsTheLevelWatchAndOtherTeams)
{
    ran.clear();
    AITeam* alpha = scriptTeam("Alpha");
    AITeam* beta = scriptTeam("Beta");
    qivBeginMission("mission01", nullptr, levelWatch);
    qivStartTeamMachine("Machine", machineInit, machineWatch, alpha);
    qivStartTeamMachine("Machine", machineInit, machineWatch, beta);
    // Starting the machines has already logged their inits, so the list is cleared to hold only
    // the tick's calls.
    ran.clear();
    qivFocusTeam = beta;
    qivTick();
    const std::vector<std::string> expected = {"machine watch Beta", "state one watch Beta"};
    EXPECT_EQ(expected, ran);
    ran.clear();
    beta->teamType = ATTACK_TEAM;
    qivTick();
    EXPECT_TRUE(ran.empty()) << "a focus that is no script team runs nothing";
    // The focus team becomes current before its type is checked, so the current team changes even
    // when nothing runs.
    EXPECT_EQ(beta, qivCurrentTeam);
}

TEST_F(Runtime, DeletingTheCurrentTeamForgetsIt)
{
    AITeam* alpha = scriptTeam("Alpha");
    qivCurrentTeam = alpha;
    qivFocusTeam = alpha;
    // This flag is global and goes back to 0 straight after the delete, so the tests that follow
    // are not affected.
    singlePlayerGame = 1;
    aitDeleteTeam(computer, alpha, false);
    singlePlayerGame = 0;
    // The team's memory is gone by now, so the runtime must drop its pointers; a later tick would
    // otherwise read a freed team.
    EXPECT_EQ(nullptr, qivCurrentTeam);
    EXPECT_EQ(nullptr, qivFocusTeam) << "no focus on a freed team";
}

TEST_F(Runtime, TheEndOfALevelFreesTablesVariablesAndTimers)
{
    qivBeginMission("mission01", nullptr, levelWatch);
    qivCurrentTeam = scriptTeam("Alpha");
    qivSelectionByName("Escorts");
    qivRegisterPoint("Gate", 0, 0, 0, 0);
    qivRegisterPath("Patrol", 2, 0);
    qivRegisterVolume("Arena");
    qivVarDefineWith("Count", 3);
    // One entry of each kind is made before the cleanup, so the zero counts below are not true
    // merely because nothing was there.
    qivTimerAddAndRun("Clock", 10);
    qivMissionCleanup();
    EXPECT_EQ(nullptr, qivCurrentTeam);
    for (int32_t table = 0; table < QIV_TABLES; ++table) {
        EXPECT_EQ(0, qivTableCount(table));
        // Capacity drops to 0 as well, which shows the storage is released and not just marked
        // empty; the next mission grows it again from nothing.
        EXPECT_EQ(0, qivTableCapacity(table));
    }
    EXPECT_EQ(nullptr, aivarLookup("Count"));
    EXPECT_EQ(0, timerCount());
    EXPECT_STREQ("mission01", qivLevelName) << "the level name stays";
    // The watch outlives the cleanup too, which is why the fixture's reset clears it and the level
    // name by hand.
    EXPECT_EQ(levelWatch, qivLevelWatch);
}

} // namespace
