// The traders' answer to a player who fires on them.
#include "missions/missiontraders.h"

#include <initializer_list>

#include "script/qivquery.h"
#include "script/qivteam.h"

namespace {

// Speaks the traders' three warnings and picks the targets of their strike. Only the cease-fire
// warning starts a timer, which its watch in the header waits for. The last warning's watch sets
// "G_TradersObliteratePlayer", and on reading 1 there the traders' own machine goes over to the
// strike.
constexpr uint32_t SPEECH_FIRST_WARNING = 0x100021EEu;
constexpr uint32_t SPEECH_CEASE_FIRE = 0x100011EFu;
constexpr uint32_t SPEECH_FINAL_WARNING = 0x100021F0u;
constexpr int32_t ORDER_ATTACK = 2;

} // namespace

void missionTradersWarningInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_FIRST_WARNING, 0);
}

void missionTradersCeaseFireInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_CEASE_FIRE, 0);
    qivTimerAddAndRun("G_GivePlayerTimeToWithdrawAttack", 12);
}

void missionTradersFinalWarningInit()
{
    missionScopeState();
    qivSpeechEvent(SPEECH_FINAL_WARNING, 0);
}

void missionTradersFinalWarningWatch()
{
    missionScopeState();
    if (qivIntelEventEnded() != 0) {
        qivVarDefineWith("G_TradersObliteratePlayer", 1);
    }
}

void missionTradersStrike()
{
    SelectionBuffer* fleet = qivSelectionByName("PlayerFleet");
    SelectionBuffer* targets = qivSelectionByName("TraderTargets");
    qivEnemiesInVolume(qivVolumeByName("MothershipSphere"), fleet);
    bool found = false;
    for (const char* shipClass : {"CLASS_Destroyer", "CLASS_Frigate", "CLASS_Mothership"}) {
        // The first class with a match ends the loop: with a frigate and the mothership in the
        // volume, only the frigate becomes a target.
        found = qivSelectClass(targets, fleet, shipClass) != 0;
        if (found) {
            break;
        }
    }
    if (!found) {
        qivSelectionAdd(targets, fleet);
    }
    // Without targets no order is given; missionTradersStriking then returns false, and the strike
    // watch enters its state again to look anew.
    if (qivSelectionCount(targets) != 0) {
        qivTeamAttack(targets);
    }
}

bool missionTradersStriking()
{
    return qivSelectionCount(qivSelectionByName("TraderTargets")) != 0 &&
           qivShipsOrderKind(qivTeamShipsByName("Traders")) == ORDER_ATTACK;
}
