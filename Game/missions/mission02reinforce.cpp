// Mission 2's reinforcement bookkeeping, shared by the second act's fighter
// teams and the third act's attack teams: a team remembers its starting
// strength, asks the computer player's production for every ship it lost
// and not yet asked for, counts what arrives, and reports its losses in a
// global counter of the mission.  A team whose ships have all died waits for
// replacements in a state of its own.
#include <initializer_list>

#include "missions/mission02.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

void mission02ReinforceStart(const Mission02Reinforcements& team)
{
    const int32_t ships = qivTeamShipCount();
    // The level's ships are the starting strength, not arrivals: taken here,
    // they would be counted against the requests.
    qivTeamNewShipsTaken();
    qivVarDefineWith("SHIPSOriginal", ships);
    for (const char* name : {"SHIPSRequested", "SHIPSNeeded", "SHIPSNewships", "SHIPSKilled"}) {
        qivVarDefineWith(name, 0);
    }
    qivVarDefineWith(team.originalCounter, qivVarRead(team.originalCounter) + ships);
}

bool mission02ReinforceStep(const Mission02Reinforcements& team, QivFn allDeadWatch)
{
    const int32_t ships = qivTeamShipCount();
    if (ships == 0 && qivVarRead("WaitingForShips") == 0) {
        qivEnterState("AllDeadWaitForShips", mission02AllDeadInit, allDeadWatch);
        return true;
    }
    const int32_t requested = qivVarRead("SHIPSRequested");
    const bool mayAsk = !team.onlyUntilFlight || qivVarRead("G_P1MothershipGettinOut") == 0;
    if (ships + requested < qivVarRead("SHIPSOriginal") && mayAsk) {
        const int32_t needed = qivVarRead("SHIPSOriginal") - ships - requested;
        qivVarDefineWith("SHIPSNeeded", needed);
        qivTeamRequestShips(team.shipType, needed);
        qivVarDefineWith("SHIPSKilled", qivVarRead("SHIPSKilled") + needed);
        qivVarDefineWith(team.killedCounter, qivVarRead("SHIPSKilled"));
        qivVarDefineWith("SHIPSRequested", requested + needed);
    }
    qivVarDefineWith("SHIPSNewships", qivTeamNewShipsTaken());
    if (qivVarRead("SHIPSNewships") != 0) {
        qivVarDefineWith("SHIPSRequested", qivVarRead("SHIPSRequested") - qivVarRead("SHIPSNewships"));
    }
    return false;
}

void mission02AllDeadInit()
{
    missionScopeState();
    qivVarDefineWith("WaitingForShips", 1);
}

bool mission02AllDeadShipsBack()
{
    if (qivTeamShipCount() < 1) {
        return false;
    }
    qivVarRemove("WaitingForShips");
    return true;
}
