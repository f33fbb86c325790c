// Mission 16 begun on its level for its tests, with the fleet the campaign
// brings; the helpers drive the teams from outside every scope.
#pragma once
#include "../support/mission_level.h"
#include "ai/aiteam.h"
#include "audio/subtitle.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivvars.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace mission16test {

// The fleet the campaign brings: the mothership, a collector and a frigate.
inline const MissionFleetShip FLEET[] = {
    {Mothership, {0.0f, 0.0f, 0.0f}},
    {ResourceCollector, {1500.0f, 0.0f, 0.0f}},
    {StandardFrigate, {0.0f, 1500.0f, 0.0f}},
};
inline const MissionLevel LEVEL = {16, "SinglePlayer\\Mission16\\", "Mission16.mission", FLEET, mission16WatchTable};

class Mission16Game : public MissionLevelGame<LEVEL> {
protected:
    // A team's own timer run out, from outside every script scope.
    static void timerRunsOut(const char* stored)
    {
        qivScope = QIV_SCOPE_LEVEL;
        qivTimerAddAndRun(stored, 0);
    }
    static void lineEnds() { subtitleRegion1Idle = 1; }
    static void lineSkipped() { subtitleRegion1Idle = 2; }
    // Runs the call with the team as the current team.
    template <typename Call>
    static void asTeam(const char* team, Call call)
    {
        AITeam* saved = qivCurrentTeam;
        qivCurrentTeam = qivTeamByName(team);
        call();
        qivCurrentTeam = saved;
    }
    // A ship of the human player's.
    static Ship* playerShip(int32_t type, float x, float y, float z)
    {
        const Vector3 at = {x, y, z};
        return univNewShipLinked(type, R1, &at, 0, 0);
    }
    // A new ship of the computer player's joins the team at the flagship, as
    // a replacement arrives: the count the team was made with stays.
    static void computerShipInto(const char* team, int32_t type)
    {
        const Ship* at = qivTeamShipsByName("ImperialFlagship")->list->ship[0];
        aitInsertShip(qivTeamByName(team), univNewShipLinked(type, R2, &at->position, 1, 0));
    }
};

} // namespace mission16test
