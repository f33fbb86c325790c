// Fleet intelligence's briefings, as the missions play them.
#include "missions/missionbriefing.h"

#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

// Shared steps of the mission briefings: polling the wait on a spoken line, and opening or closing
// the sensors manager together with the universe's pause.
int32_t missionBriefingIntelEvent()
{
    qivVarRemove("IntelEvent");
    qivVarDefineWith("IntelEvent", qivIntelEventEnded());
    return qivVarRead("IntelEvent");
}

void missionBriefingClose(bool focusAllTeams)
{
    qivTutRemoveAllPointers();
    qivUniverseResume();
    if (focusAllTeams) {
        qivFocusAllTeams();
    }
    qivSensorsClose();
}

void missionBriefingSensorsOpen()
{
    qivSensorsOpen(1);
    qivUniversePause();
}

bool missionBriefingSensorsDue()
{
    if (!qivTimerDoneRemove(MISSION_BRIEFING_SENSORS_TIMER)) {
        return false;
    }
    // The timer is already gone here, so one expiry opens the sensors a single time.
    missionBriefingSensorsOpen();
    return true;
}
