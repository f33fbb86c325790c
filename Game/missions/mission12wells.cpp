// Mission 12's gravity wells and the teams around them.  Each well
// ("GravWells"), once released, chases the player's fighters and corvettes
// within reach and holds its field on while any it has seen still lives; the
// guards ("GuardGravWells") attack the player's ships around the mothership,
// the first guard strike craft first, the others capital ships first; the
// support teams ("GravWellSupport") service their well, then the carrier,
// then the cruiser; and three teams ("AIShips") go to the computer player.
#include <cstdio>

#include "missions/mission12.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr float WELL_REACH = 16000.0f;

// --- GravWells ------------------------------------------------------------------

// The well the current team is, 1 to 3, 0 for none.
int32_t wellNumber()
{
    for (int32_t n = 1; n <= 3; ++n) {
        char team[QIV_NAME_BYTES];
        std::snprintf(team, sizeof team, "GravwellTeam%d", n);
        if (mission12IsTeam(team)) {
            return n;
        }
    }
    return 0;
}

SelectionBuffer* wellSel(int32_t well, const char* part)
{
    char name[QIV_NAME_BYTES];
    std::snprintf(name, sizeof name, "GravWell%d%s", well, part);
    return qivSelectionByName(name);
}

// The player's fighters and corvettes near the well join its strike craft,
// which keep every ship until it dies.  Null for a team that is no well.
SelectionBuffer* wellScan()
{
    const int32_t well = wellNumber();
    if (well == 0) {
        return nullptr;
    }
    SelectionBuffer* everyone = wellSel(well, "EVERYONE");
    SelectionBuffer* fighters = wellSel(well, "Fighters");
    SelectionBuffer* corvettes = wellSel(well, "Corvettes");
    SelectionBuffer* strikeCraft = wellSel(well, "StrikeCraft");
    qivEnemiesNearTeam(everyone, WELL_REACH);
    qivSelectClass(fighters, everyone, "CLASS_Fighter");
    qivSelectClass(corvettes, everyone, "CLASS_Corvette");
    qivSelectionAdd(strikeCraft, fighters);
    qivSelectionAdd(strikeCraft, corvettes);
    return strikeCraft;
}

void gravityOnWatch();
void gravityOffWatch();

void fieldToggleInit()
{
    missionScopeState();
    qivTeamSpecialToggle();
}

// Strike craft found: the well moves to them and its field comes on.
void chaseWhenFound()
{
    SelectionBuffer* strikeCraft = wellScan();
    if (strikeCraft != nullptr && qivSelectionCount(strikeCraft) >= 1) {
        char name[QIV_NAME_BYTES];
        std::snprintf(name, sizeof name, "GravWell%dStrikeCraft", wellNumber());
        qivTeamGoToPoint(qivSelectionCentre(name));
        qivEnterState("GravityOn", fieldToggleInit, gravityOnWatch);
    }
}

void wait2Watch()
{
    missionScopeState();
    chaseWhenFound();
}

void gravityOnWatch()
{
    missionScopeState();
    SelectionBuffer* strikeCraft = wellScan();
    if (strikeCraft != nullptr && qivSelectionCount(strikeCraft) == 0) {
        qivEnterState("GravityOff", fieldToggleInit, gravityOffWatch);
    }
}

void gravityOffWatch()
{
    missionScopeState();
    chaseWhenFound();
}

void waitWatch()
{
    missionScopeState();
    if (qivVarRead("G_GoGravWells") == 1) {
        qivEnterState("Wait2", nullptr, wait2Watch);
    }
}

void gravWellsInit()
{
    missionScopeMachine();
    qivEnterState("Wait", nullptr, waitWatch);
}

// --- GuardGravWells ---------------------------------------------------------------

// The selections a guard works from: the first guard its own, the other two
// one shared set.
struct GuardLists {
    const char* entireFleet;
    const char* fighters;
    const char* corvettes;
    const char* strikeCraft;
    const char* frigates;
    const char* destroyers;
    const char* capital;
};
const GuardLists guardLists[2] = {
    {"GW1EntireFleet", "GW1Fighters", "GW1Corvettes", "GW1StrikeCraft", "GW1Frigates", "GW1Destroyers", "GW1Capital"},
    {"GW2EntireFleet", "GW2Fighters", "GW2Corvettes", "GW2StrikeCraft", "GW2Frigates", "GW2Destroyers", "GW2Capital"},
};

bool firstGuard()
{
    return mission12IsTeam("GuardGWTeam1");
}

const GuardLists& guardOwnLists()
{
    return guardLists[firstGuard() ? 0 : 1];
}

void guardAttackFleetWatch();
void guardAttackMothershipWatch();

void guardAttackMothershipInit()
{
    missionScopeState();
    SelectionBuffer* fleet = qivSelectionByName("EntireFleet");
    SelectionBuffer* mothership = qivSelectionByName("PlayerMothership");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    qivSelectClass(mothership, fleet, "CLASS_Mothership");
    qivTeamMoveAttack(mothership);
}

// Attacks the list when it holds a ship, marking which list it is on.
bool attackList(const char* list, const char* mark)
{
    SelectionBuffer* targets = qivSelectionByName(list);
    if (qivSelectionCount(targets) < 1) {
        return false;
    }
    qivTeamAttack(targets);
    qivVarDefineWith(mark, 1);
    return true;
}

void guardAttackFleetInit()
{
    missionScopeState();
    const GuardLists& lists = guardOwnLists();
    SelectionBuffer* fleet = qivSelectionByName(lists.entireFleet);
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    mission12DropMotherships(fleet);
    qivSelectClass(qivSelectionByName(lists.fighters), fleet, "CLASS_Fighter");
    qivSelectClass(qivSelectionByName(lists.corvettes), fleet, "CLASS_Corvette");
    qivSelectionAdd(qivSelectionByName(lists.strikeCraft), qivSelectionByName(lists.fighters));
    qivSelectionAdd(qivSelectionByName(lists.strikeCraft), qivSelectionByName(lists.corvettes));
    qivSelectClass(qivSelectionByName(lists.frigates), fleet, "CLASS_Frigate");
    qivSelectClass(qivSelectionByName(lists.destroyers), fleet, "CLASS_Destroyer");
    qivSelectionAdd(qivSelectionByName(lists.capital), qivSelectionByName(lists.frigates));
    qivSelectionAdd(qivSelectionByName(lists.capital), qivSelectionByName(lists.destroyers));
    const bool attacking =
        firstGuard() ? attackList(lists.strikeCraft, "AttackingStrikeCraft") || attackList(lists.capital, "AttackingCapital")
                     : attackList(lists.capital, "AttackingCapital") || attackList(lists.strikeCraft, "AttackingStrikeCraft");
    if (!attacking) {
        qivEnterState("AttackMothership", guardAttackMothershipInit, guardAttackMothershipWatch);
    }
}

void enterGuardAttackFleet()
{
    qivEnterState("AttackFleet", guardAttackFleetInit, guardAttackFleetWatch);
}

void guardMoveWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (firstGuard() || mission12IsTeam("GuardGWTeam2") || mission12IsTeam("GuardGWTeam3")) {
        enterGuardAttackFleet();
    }
}

// A list attacked to its end: the guard chooses again.
void guardAttackFleetWatch()
{
    missionScopeState();
    const GuardLists& lists = guardOwnLists();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
    } else if (qivVarRead("AttackingStrikeCraft") == 1) {
        if (qivSelectionCount(qivSelectionByName(lists.strikeCraft)) == 0) {
            qivVarRemove("AttackingStrikeCraft");
            enterGuardAttackFleet();
        }
    } else if (qivVarRead("AttackingCapital") == 1 && qivSelectionCount(qivSelectionByName(lists.capital)) == 0) {
        qivVarRemove("AttackingCapital");
        enterGuardAttackFleet();
    }
}

// On the way to the mothership: back to the fleet as soon as a capital ship
// (not the mothership, not a collector) or a strike craft is in the zone.
void guardAttackMothershipWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == 0) {
        mission12EnterNullState();
        return;
    }
    SelectionBuffer* fleet = qivSelectionByName("EntireFleet");
    SelectionBuffer* capital = qivSelectionByName("Capital");
    SelectionBuffer* strikeCraft = qivSelectionByName("StrikeCraft");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    mission12DropMotherships(fleet);
    qivSelectCapital(capital, fleet);
    qivSelectClass(qivSelectionByName("GWFighters"), fleet, "CLASS_Fighter");
    qivSelectClass(qivSelectionByName("GWCorvettes"), fleet, "CLASS_Corvette");
    qivSelectionAdd(strikeCraft, qivSelectionByName("GWFighters"));
    qivSelectionAdd(strikeCraft, qivSelectionByName("GWCorvettes"));
    qivSelectClass(qivSelectionByName("PlayerMothership"), capital, "CLASS_Mothership");
    qivSelectionRemove(capital, qivSelectionByName("PlayerMothership"));
    qivSelectClass(qivSelectionByName("Resource"), capital, "CLASS_Resource");
    qivSelectionRemove(capital, qivSelectionByName("Resource"));
    if (qivSelectionCount(capital) >= 1 || qivSelectionCount(strikeCraft) >= 1) {
        enterGuardAttackFleet();
    }
}

void guardGravWellsInit()
{
    missionScopeMachine();
    qivEnterState("Move", nullptr, guardMoveWatch);
}

// --- GravWellSupport ----------------------------------------------------------------

// The well the current support team looks after ("GW1Support" the first).
void supportWell(char* team)
{
    for (int32_t n = 1; n <= 3; ++n) {
        char support[QIV_NAME_BYTES];
        std::snprintf(support, sizeof support, "GW%dSupport", n);
        if (mission12IsTeam(support)) {
            std::snprintf(team, QIV_NAME_BYTES, "GravWellTeam%d", n);
            return;
        }
    }
    team[0] = '\0';
}

void chooseInit();

void enterChoose()
{
    qivEnterState("Choose", chooseInit, nullptr);
}

// A support state serving one team's ships until they are gone.
void serviceInit(const char* team)
{
    missionScopeState();
    if (mission12TeamHasShips(team)) {
        qivTeamSpecialTarget(mission12Ships(team));
    } else {
        enterChoose();
    }
}

void serviceWatch(const char* team)
{
    missionScopeState();
    if (!mission12TeamHasShips(team)) {
        enterChoose();
    }
}

void serviceWellInit()
{
    char well[QIV_NAME_BYTES];
    supportWell(well);
    serviceInit(well);
}

void serviceWellWatch()
{
    char well[QIV_NAME_BYTES];
    supportWell(well);
    serviceWatch(well);
}

void serviceCarrierInit()
{
    serviceInit("Carrier");
}

void serviceCarrierWatch()
{
    serviceWatch("Carrier");
}

void serviceCruiserInit()
{
    serviceInit("Cruiser");
}

void serviceCruiserWatch()
{
    serviceWatch("Cruiser");
}

void giveToAIInit()
{
    missionScopeState();
    qivTeamGiveToComputer();
}

void chooseInit()
{
    missionScopeState();
    char well[QIV_NAME_BYTES];
    supportWell(well);
    if (mission12TeamHasShips(well)) {
        qivEnterState("ServiceGravWell", serviceWellInit, serviceWellWatch);
    } else if (mission12TeamHasShips("Carrier")) {
        qivEnterState("ServiceCarrier", serviceCarrierInit, serviceCarrierWatch);
    } else if (mission12TeamHasShips("Cruiser")) {
        qivEnterState("ServiceCruiser", serviceCruiserInit, serviceCruiserWatch);
    } else {
        qivEnterState("GiveToAI", giveToAIInit, nullptr);
    }
}

void gravWellSupportInit()
{
    missionScopeMachine();
    enterChoose();
}

void aiShipsInit()
{
    missionScopeMachine();
    qivEnterState("GiveToAI", giveToAIInit, nullptr);
}

const AitWatchFn wellWatches[] = {
    waitWatch,           wait2Watch,           gravityOnWatch,      gravityOffWatch,     guardMoveWatch,
    guardAttackFleetWatch, guardAttackMothershipWatch, serviceWellWatch, serviceCarrierWatch, serviceCruiserWatch,
};

} // namespace

const Mission12Machine mission12GravWells = {"GravWells", gravWellsInit, nullptr};
const Mission12Machine mission12GuardGravWells = {"GuardGravWells", guardGravWellsInit, nullptr};
const Mission12Machine mission12GravWellSupport = {"GravWellSupport", gravWellSupportInit, nullptr};
const Mission12Machine mission12AIShips = {"AIShips", aiShipsInit, nullptr};

const AitWatchFn* mission12WellWatches(int32_t* count)
{
    *count = int32_t(sizeof wellWatches / sizeof wellWatches[0]);
    return wellWatches;
}
