// Fleet intelligence's briefings, as the missions play them.
#include "missions/missionbriefing.h"

#include "script/qivgame.h"
#include "script/qivtut.h"
#include "script/qivvars.h"

void missionBriefingClose(bool focusAllTeams)
{
    qivTutRemoveAllPointers();
    qivUniverseResume();
    if (focusAllTeams) {
        qivFocusAllTeams();
    }
    qivSensorsClose();
}
