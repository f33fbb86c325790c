// A script team's health read and set from a test.
#include "mission_team_health.h"

#include "ai/aiteam.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivquery.h"

// Both functions borrow qivCurrentTeam, because the qiv calls take no team and work on that
// global. The earlier team is put back afterwards, so the surrounding script scope is unchanged.
int32_t missionTeamHealth(const char* teamName)
{
    AITeam* saved = qivCurrentTeam;
    qivCurrentTeam = qivTeamByName(teamName);
    const int32_t health = qivTeamMeanHealth();
    qivCurrentTeam = saved;
    return health;
}

void missionTeamHealthSet(const char* teamName, int32_t percent)
{
    AITeam* saved = qivCurrentTeam;
    qivCurrentTeam = qivTeamByName(teamName);
    qivTeamSetHealthPercent(percent);
    qivCurrentTeam = saved;
}
