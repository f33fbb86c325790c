// The traders' answer to a player who fires on them.
#include "missions/missiontraders.h"

#include <initializer_list>

#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"

namespace {

constexpr int32_t ORDER_ATTACK = 2;

} // namespace

void missionTradersStrike()
{
    SelectionBuffer* fleet = qivSelectionByName("PlayerFleet");
    SelectionBuffer* targets = qivSelectionByName("TraderTargets");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    bool found = false;
    for (const char* shipClass : {"CLASS_Destroyer", "CLASS_Frigate", "CLASS_Mothership"}) {
        found = qivSelectClass(targets, fleet, shipClass) != 0;
        if (found) {
            break;
        }
    }
    if (!found) {
        qivSelectionAdd(targets, fleet);
    }
    if (qivSelectionCount(targets) != 0) {
        qivTeamAttack(targets);
    }
}

bool missionTradersStriking()
{
    return qivSelectionCount(qivSelectionByName("TraderTargets")) != 0 &&
           qivShipsOrderKind(qivTeamShipsByName("Traders")) == ORDER_ATTACK;
}
