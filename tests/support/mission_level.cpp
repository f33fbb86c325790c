// A campaign mission begun on its level for its tests.
#include "tests/support/mission_level.h"

#include "audio/speech.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "tests/support/mission_play.h"
#include "universe/levelfile.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univnew.h"

// Clears the speech requests and arms the autosave recorder after missionGameBegin, and before any
// script runs, so what the tests read comes from this mission alone.
void missionLevelGameBegin(const MissionLevel& level)
{
    missionGameBegin(level.mission, level.directory, level.file);
    spGameInputLocked = 1;
    speechRequestsClear();
    missionAutosaveRecord();
}

void missionLevelStart(const MissionLevel& level)
{
    missionGameComputerPlayer();
    levelReadObjectsPass(level.directory, level.file);
    for (const MissionFleetShip& ship : level.fleet) {
        Ship* placed = univNewShipLinked(ship.type, R1, &ship.at, 0, 0);
        if (ship.type == Mothership) {
            universe.players[0].mothership = placed;
        }
    }
    // The script starts last, when the computer player, the level's objects and the fleet are in
    // place for it to find.
    qivMissionStart(level.mission);
    if (level.started != nullptr) {
        level.started();
    }
}

void missionLevelWrite(const char* name, int32_t value)
{
    // The scope is set on each call because running scripts move it; it stays at level scope
    // afterwards.
    qivScope = QIV_SCOPE_LEVEL;
    qivVarDefineWith(name, value);
}

int32_t missionLevelRead(const char* name)
{
    qivScope = QIV_SCOPE_LEVEL;
    return qivVarRead(name);
}

bool missionTeamHidden(const char* team)
{
    const SelectionBuffer* ships = qivTeamShipsByName(team);
    // The count is tested first, so ship[0] is read only when the selection holds a ship.
    return qivSelectionCount(ships) > 0 && (ships->list->ship[0]->flags & SOF_Hidden) != 0;
}

void missionLevelGameEnd()
{
    // Cleared here because missionTestEnd does not reset this flag and the next test would inherit
    // it.
    spCampaignEnded = 0;
    missionTestEnd();
}
