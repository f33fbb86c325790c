/*
 * Supplies the mission's tests with one shared level description and a few helpers that reach into
 * the running game. The helpers find teams by their script names or through the current computer
 * player, so a level must have been begun before they are called.
 */
#include "tests/missions/mission12_game.h"

#include <string>

#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "audio/speech.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "tests/support/mission_level.h"
#include "universe/levelfile.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

const MissionFleetShip FLEET[] = {
    {Mothership, {0.0f, 0.0f, 0.0f}},
    {ResourceCollector, {1500.0f, 0.0f, 0.0f}},
};
} // namespace

// The header's extern declaration gives this const external linkage, so that the fixture there can
// take it as a template argument.
const MissionLevel MISSION12_LEVEL = {12, "SinglePlayer\\Mission12\\", "Mission12.mission", FLEET,
                                      mission12WatchTable};

void mission12GameOpen()
{
    missionLevelGameBegin(MISSION12_LEVEL);
}

void mission12HealthSet(const char* team, float fraction)
{
    const SelectionBuffer* ships = qivTeamShipsByName(team);
    for (int32_t i = 0; i < ships->list->numShips; ++i) {
        Ship* ship = ships->list->ship[i];
        // Scaled from maxhealth, not from the present health, so setting 0.1 twice still leaves a
        // tenth.
        ship->health = univShipStaticsOf(ship)->maxhealth * fraction;
    }
}

int mission12RequestsOf(const char* team)
{
    // For "GuardCarrierCorv" this seeks "RGuardCarrierCorv"; several teams may bear that name, so
    // the loop counts on past the first match.
    const std::string name = std::string("R") + team;
    int count = 0;
    for (int32_t i = 0; i < aiCurrentPlayer->numTeams; ++i) {
        if (name == aiCurrentPlayer->teams[i]->teamName) {
            ++count;
        }
    }
    return count;
}

Ship* mission12TeamShip(const char* team, int32_t shipType, float x, float y)
{
    const Vector3 at = {x, y, 0.0f};
    Ship* ship = univNewShipLinked(shipType, R2, &at, 1, 0);
    qivTeamAddShipByName(ship, team);
    return ship;
}
