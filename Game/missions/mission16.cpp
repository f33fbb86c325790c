// Mission 16's script: the last mission of the campaign, at the Emperor's
// world.  The mission init starts the machines of every team, closes the
// trader and saves; the mission watch sets the computer player's features
// once, keeps the player's mothership and what is near it in view of the
// teams that go for it, and opens the chassis and the guns as the player
// researches the drives.
#include "missions/mission16.h"

#include <initializer_list>

#include "missions/missions.h"
#include "missions/missionwatch.h"
#include "orders/cmd.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivtrade.h"
#include "script/qivvars.h"

namespace {

// Ties team names to machines and gives the team scripts a common set of helpers. The name lists
// become groups, which the init walks to start machines and the helpers walk to test, message or
// select teams. Several helpers act on the current team, so they mean something only while a
// team's script runs. The init fills the "Mothership" selection before it starts the machines, and
// the watch searches again on each run.
const char* const SCRIPT_NAME = "Mission16";
constexpr float MOTHERSHIP_SURROUNDING = 20000.0f;
constexpr float BACK_IN_LEVEL = 5000.0f;
constexpr int32_t DOUBLED = 200;

// The number the autosave is given is not used; its title names the file.
constexpr int32_t AUTOSAVE_NUMBER = 8;
const MissionText saveTitle = {"16 - Veldane", "16 - Veldane", "16 - Veldane", "16 - Veldane", "16 - Veldane"};

const char* const battleGroup1[] = {"BG1HeavyCruiser", "BG1Destroyer1", "BG1Destroyer2",
                                    "BG1Destroyer3",   "BG1Frigates",   "BG1IonFrigates"};
const char* const battleGroup2[] = {"BG2HeavyCruiser", "BG2Frigates", "BG2IonFrigates"};
const char* const assaultGroup[] = {"AssaultCruiser1",         "AssaultTeamDestroyer1", "AssaultTeamIonCannon",
                                    "AssaultTeamFrigs",        "AssaultTeamDestroyer2", "AssaultMissileDestroyer1",
                                    "AssaultMissileDestroyer2"};
// Not started as one group: the init gives the carrier its own machine, the bombers and corvettes
// mission16AssaultStart, and the frigates mission16AssaultGeneral.
const char* const eliteHarrass[] = {"EliteHarrassBombers", "EliteHarrassCorvettes", "EliteHarrassIonFrigs",
                                    "EliteHarrassCarrier"};
const char* const eliteGuard[] = {"EliteGuardMGC", "EliteGuardAB", "EliteGuardCarrier"};
const char* const honourGuard[] = {"HonourGuardHC1", "HonourGuardHC2", "HonourGuardHC3"};
const char* const defectors[] = {"DefectorMissileDestroyers", "DefectorDestroyer", "DefectorFrigates",
                                 "DefectorIonFrigs"};
const char* const strikeReinforcements[] = {"ABReinforce1", "ABReinforce2", "HCReinforce1"};

// N is deduced from the array, so a count cannot drift from its list: battleGroup2 gives 3. The
// group only refers to the array, which must outlive it.
template <size_t N>
constexpr Mission16Group group(const char* const (&teams)[N])
{
    return {teams, int32_t(N)};
}

void startOnName(const Mission16Machine& machine, const char* team)
{
    mission16StartOn(machine, qivTeamByName(team));
}

void startOnGroup(const Mission16Machine& machine, const Mission16Group& teams)
{
    for (int32_t i = 0; i < teams.count; ++i) {
        startOnName(machine, teams.teams[i]);
    }
}

void startOnNames(const Mission16Machine& machine, std::initializer_list<const char*> teams)
{
    for (const char* team : teams) {
        startOnName(machine, team);
    }
}

// The machine on the teams the format names with 1 to last.
void startOnNumbered(const Mission16Machine& machine, const char* format, int32_t last)
{
    // Counts from 1 and includes last, so "Ps%dt" with 8 reaches Ps1t to Ps8t; a last below 1
    // starts nothing.
    for (int32_t n = 1; n <= last; ++n) {
        char name[QIV_NAME_BYTES];
        startOnName(machine, qivTextWithNumber(name, sizeof name, format, n));
    }
}

SelectionBuffer* mothership()
{
    return qivSelectionByName("Mothership");
}

// The research each drive opens, once.
struct TechStep {
    const char* owned;
    const char* allowed;
    const char* done;
};

// The last row builds on the second: MassDrive10Kt opens Chassis2, and MediumGuns wait until the
// player owns that chassis.
const TechStep techSteps[] = {
    {"MassDrive1Kt", "Chassis1", "SetTechOnce1"},
    {"MassDrive10Kt", "Chassis2", "SetTechOnce2"},
    {"MassDrive100Kt", "Chassis3", "SetCapitalChassis"},
    {"Chassis2", "MediumGuns", "SetMediumGuns"},
};

} // namespace

const Mission16Group mission16BattleGroup1 = group(battleGroup1);
const Mission16Group mission16BattleGroup2 = group(battleGroup2);
const Mission16Group mission16AssaultGroup = group(assaultGroup);
const Mission16Group mission16EliteHarrass = group(eliteHarrass);
const Mission16Group mission16EliteGuard = group(eliteGuard);
const Mission16Group mission16HonourGuard = group(honourGuard);
const Mission16Group mission16Defectors = group(defectors);
const Mission16Group mission16StrikeReinforcements = group(strikeReinforcements);

bool mission16Is(const char* team)
{
    return qivIsCurrentTeam(qivTeamByName(team)) != 0;
}

SelectionBuffer* mission16ShipsOf(const char* team)
{
    return qivTeamShipsByName(team);
}

bool mission16HasShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team)) > 0;
}

void mission16Send(const char* team, const char* message)
{
    qivMessageToTeam(qivTeamByName(team), message);
}

bool mission16BackInLevel()
{
    return qivTeamNearPoint(qivCurrentTeamCentre(), BACK_IN_LEVEL) != 0;
}

void mission16DoubleStrength()
{
    qivShipsDamagePercent(missionOwnShips(), DOUBLED);
    qivTeamSetHealthPercent(DOUBLED);
}

bool mission16AttackEnded()
{
    // Tests for the absence of an attack order, so a team that is moving or has not attacked yet
    // also counts as ended.
    return qivShipsOrderKind(missionOwnShips()) != ORDER_ATTACK;
}

void mission16EnterNull()
{
    qivEnterState("NullState", nullptr, nullptr);
}

bool mission16InGroup(const Mission16Group& teams)
{
    for (int32_t i = 0; i < teams.count; ++i) {
        if (mission16Is(teams.teams[i])) {
            return true;
        }
    }
    return false;
}

void mission16SendToGroup(const Mission16Group& teams, const char* message)
{
    // A sender that belongs to the group gets the message too, since no member is left out.
    for (int32_t i = 0; i < teams.count; ++i) {
        mission16Send(teams.teams[i], message);
    }
}

void mission16AddGroupShips(SelectionBuffer* target, const Mission16Group& teams)
{
    // The target is not cleared first; a caller that wants the group's ships alone must empty it
    // beforehand.
    for (int32_t i = 0; i < teams.count; ++i) {
        qivSelectionAdd(target, mission16ShipsOf(teams.teams[i]));
    }
}

int32_t mission16Chain(SelectionBuffer* target, SelectionBuffer* source, const Mission16Filter* filters, int32_t count)
{
    // The first filter to find ships ends the search, so the order of the array is the order of
    // preference.
    for (int32_t i = 0; i < count; ++i) {
        const Mission16Filter& filter = filters[i];
        // A chance of n lets the filter take part once in n times on average: 3 draws 0 to 2 and
        // goes on at 0. With 1 the draw can only be 0, and with 0 or less there is no draw, so
        // both are tried whenever reached.
        if (filter.chance > 0 && qivRandomRange(0, filter.chance - 1) != 0) {
            continue;
        }
        SelectionBuffer* from = filter.source != nullptr ? qivSelectionByName(filter.source) : source;
        const int32_t found =
            filter.isClass ? qivSelectClass(target, from, filter.name) : qivSelectType(target, from, filter.name);
        if (found > 0) {
            return found;
        }
    }
    // Also the result for an empty filter list, or when chance passed over each filter that might
    // have matched.
    return 0;
}

SelectionBuffer* mission16AssaultEnemy()
{
    return qivSelectionByName("AssaultEnemy");
}

SelectionBuffer* mission16Targets()
{
    return qivSelectionByName("Targets");
}

void mission16RandomPick(SelectionBuffer* pick, SelectionBuffer* source)
{
    // Both ends of the range can be drawn, so 5 ships give an index from 0 to 4. The source must
    // hold at least one ship, or the range would be 0 to -1.
    qivSelectIndex(pick, source, qivRandomRange(0, qivSelectionCount(source) - 1));
}

void mission16StartOn(const Mission16Machine& machine, AITeam* team)
{
    // The name helpers hand over the lookup's result unchecked, so this test is what lets a
    // missing team be passed over.
    if (team != nullptr) {
        qivStartTeamMachine(machine.name, machine.init, machine.watch, team);
    }
}

void mission16StartOnCurrent(const Mission16Machine& machine)
{
    mission16StartOn(machine, qivCurrentTeam);
}

void mission16Init()
{
    missionScopeMission(SCRIPT_NAME);
    qivFindEnemyShipsOfType(mothership(), "Mothership");
    qivVarDefineWith("G_Assaults", 0);
    startOnName(mission16Master, "ImperialFlagship");
    startOnName(mission16Events, "Events");
    startOnGroup(mission16AssaultStart, mission16BattleGroup1);
    startOnGroup(mission16AssaultStart, mission16BattleGroup2);
    // These are the four teams of mission16Defectors written out again, so a team added to that
    // group must be added here too to be started.
    startOnNames(mission16AssaultStart,
                 {"DefectorDestroyer", "DefectorFrigates", "DefectorIonFrigs", "DefectorMissileDestroyers"});
    startOnNumbered(mission16ProximityRoving, "Ps%dt", 8);
    startOnName(mission16EliteGuardCarrier, "EliteGuardCarrier");
    startOnNames(mission16EliteGuardMachine, {"EliteGuardMGC", "EliteGuardAB"});
    startOnName(mission16EliteHarrassCarrier, "EliteHarrassCarrier");
    startOnNames(mission16AssaultStart, {"EliteHarrassBombers", "EliteHarrassCorvettes"});
    startOnName(mission16AssaultGeneral, "EliteHarrassIonFrigs");
    startOnGroup(mission16AssaultStart, mission16StrikeReinforcements);
    startOnNames(mission16TakeoutTarget, {"AntiFighterMC1", "AntiFighterMC2", "AntiFighter1GW", "SuicideFighters1",
                                          "SuicideFighters2", "SuicideFighters3", "SuicideFighters4"});
    startOnGroup(mission16AssaultTeam, mission16AssaultGroup);
    startOnGroup(mission16AssaultGeneral, mission16HonourGuard);
    startOnNames(mission16Resource, {"ImperialResourcers1", "ImperialResourcers2"});
    startOnNames(mission16Support, {"HonourGuardSupport1", "HonourGuardSupport2", "HonourGuardSupport3"});
    startOnNumbered(mission16Council, "Council%d", 18);
    qivTraderBlock(1);
    qivAutosave(AUTOSAVE_NUMBER, missionText(saveTitle));
}

void mission16Watch()
{
    missionScopeMission(SCRIPT_NAME);
    // The condition is always true, so the once-number 27 alone limits this block to the first
    // run.
    if (missionOnce(27, [] { return true; })) {
        qivComputerFeaturesClear();
        // The clearing above leaves only these six on. A feature is a bit within a numbered word,
        // which is why 2 can appear twice, in word 0 and in word 2.
        const struct {
            uint32_t bits;
            int32_t word;
        } features[] = {{2, 0}, {4, 0}, {4096, 0}, {256, 1}, {512, 1}, {2, 2}};
        for (const auto& feature : features) {
            qivComputerFeatureOn(feature.bits, feature.word);
        }
    }
    qivFindEnemyShipsOfType(mothership(), "Mothership");
    SelectionBuffer* surrounding = qivSelectionByName("MothershipSurrounding");
    // The search below measures from the ships already in the selection it fills, so the
    // mothership has to go in first; an empty one would find nothing near it.
    qivSelectionAdd(surrounding, mothership());
    qivEnemiesNearSelection(surrounding, MOTHERSHIP_SURROUNDING);
    for (const TechStep& step : techSteps) {
        // The technology stays owned, so the variable is what keeps a step from repeating. With
        // MassDrive10Kt owned and SetTechOnce2 at 0, Chassis2 is allowed and the variable becomes
        // 1; later runs pass the row by.
        if (qivTechOwned(step.owned) != 0 && qivVarRead(step.done) == 0) {
            qivTechAllowResearch(step.allowed);
            qivVarDefineWith(step.done, 1);
        }
    }
}

const AitWatchFn* mission16WatchTable(int32_t* count)
{
    // Static, so the joined table and its count outlast the call. The watches of all seven parts
    // together must fit in the 160 places.
    static AitWatchFn table[160];
    static int32_t tableCount = 0;
    const MissionWatchPart parts[] = {mission16EventsWatches,  mission16MasterWatches, mission16ArrivalWatches,
                                      mission16AssaultWatches, mission16StrikeWatches, mission16TakeoutWatches,
                                      mission16CouncilWatches};
    return missionWatchTableJoin(table, int32_t(sizeof table / sizeof table[0]), &tableCount, parts,
                                 int32_t(sizeof parts / sizeof parts[0]), count);
}
