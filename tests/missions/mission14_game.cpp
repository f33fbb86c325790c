// Mission 14's game for its tests.
#include "mission14_game.h"

#include "../support/mission_game.h"
#include "../support/mission_level.h"
#include "audio/speech.h"
#include "core/vecmath.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/tutpointer.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/type.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univelim.h"

namespace {

// The campaign fleet these tests bring along is a single mothership at the origin; a test places
// its other ships itself.
const MissionFleetShip FLEET[] = {{Mothership, {0.0f, 0.0f, 0.0f}}};

// The sample data's gates are built weaker than the mission's gates, whose
// first waves wait for a gate damaged below 39000.
void gatesWhole()
{
    // The qiv calls by name take no scope argument, so the level scope is set right before them.
    qivScope = QIV_SCOPE_LEVEL;
    for (const char* gate : {"GATE1", "GATE2", "GATE3"}) {
        // At 60000 a gate stands 21000 above the wave threshold, so it stays quiet until a test
        // lowers it.
        qivVarWrite(gate, MISSION14_WHOLE_GATE);
    }
}

} // namespace

const MissionLevel MISSION14_LEVEL = {14, "SinglePlayer\\Mission14\\", "Mission14.mission", FLEET, mission14WatchTable,
                                      gatesWhole};

Ship* mission14PlayerShip(int32_t shipType, float x, float y, float z)
{
    const Vector3 at = {x, y, z};
    return univNewShipLinked(shipType, R1, &at, 0, 0);
}

bool Mission14Game::timerDone(const char* name)
{
    qivScope = QIV_SCOPE_LEVEL;
    return qivTimerDone(name) != 0;
}

void Mission14Game::timerRunsOut(const char* name)
{
    qivScope = QIV_SCOPE_LEVEL;
    // Started with no time to run, the timer is over without ticking the mission up to it.
    qivTimerAddAndRun(name, 0);
}

int32_t mission14VolumePointers()
{
    int32_t count = 0;
    for (const TutorialPointer& pointer : tutPointers) {
        count += pointer.kind == TUT_POINTER_VOLUME ? 1 : 0;
    }
    return count;
}

void mission14PlayerShips(int32_t shipType, int32_t count, float x, float y, float z)
{
    for (int32_t i = 0; i < count; ++i) {
        // With x = 34000, 38 ships reach from 34000 to 45100; a count of 0 places none.
        mission14PlayerShip(shipType, x + 300.0f * float(i), y, z);
    }
}

void mission14TeamHealth(const char* team, float percent)
{
    const SelectionBuffer* ships = qivTeamShipsByName(team);
    for (int32_t i = 0; i < qivSelectionCount(ships); ++i) {
        Ship* ship = ships->list->ship[i];
        // The percent is on a 0 to 100 scale and sets the health outright: 30 leaves a ship of
        // 1000 at 300, whatever it had before.
        ship->health = univShipStaticsOf(ship)->maxhealth * percent / 100.0f;
    }
}

void mission14PlayerAttacks(Ship* ship, const char* team)
{
    SelectionList* attacker = selListAlloc(1);
    attacker->numShips = 1;
    attacker->ship[0] = ship;
    // The order gets a duplicate, not the list that belongs to the team's selection.
    cmdAttackShips(&universe.orders, attacker, selListDuplicate(qivTeamShipsByName(team)->list, "targets", 0));
}

void mission14DestroySelection(const char* selection)
{
    const SelectionBuffer* ships = qivSelectionByName(selection);
    // The loop takes the first ship each time and reads the list anew, so it ends only because
    // destroying a ship also drops it from the selection. An index counting up would skip ships as
    // the list shrinks.
    while (ships->list != nullptr && ships->list->numShips > 0) {
        // As the dying ships' pass does: a player's mothership is given up.
        univMothershipLost(ships->list->ship[0]);
        univDestroyShipNow(ships->list->ship[0]);
    }
}

void Mission14Briefed::briefed()
{
    qivScope = QIV_SCOPE_LEVEL;
    for (const char* flag : {"FleetIntel._VIFONCE001", "FleetIntel._VIFONCE003"}) {
        // A flag at 1 marks its IF ONCE block as already run. A restart needs the flags set again.
        qivVarDefineWith(flag, 1);
    }
}

void mission14TeamFuel(const char* team, float percent)
{
    const SelectionBuffer* ships = qivTeamShipsByName(team);
    for (int32_t i = 0; i < qivSelectionCount(ships); ++i) {
        Ship* ship = ships->list->ship[i];
        ship->fuel = univShipStaticsOf(ship)->maxfuel * percent / 100.0f;
    }
}
