// The hull ladder of the mission watches.
#include "missions/missionladder.h"

#include "missions/missions.h"
#include "script/qivgame.h"
#include "script/qivvars.h"

// Polls the owned hull technologies on each call and opens the research that follows, with a flag
// per step.
void missionHullLadder(int32_t massDriveOnce, int32_t chassisOnce)
{
    if (missionOnce(massDriveOnce, [] { return qivTechOwned("MassDrive10Kt") != 0; })) {
        qivTechAllowResearch("Chassis2");
    }
    // Ownership is tested first, so the flag is set only in the call that opens MediumGuns.
    if (qivTechOwned("Chassis2") != 0 && qivVarRead("SetMediumGuns") == 0) {
        qivTechAllowResearch("MediumGuns");
        qivVarDefineWith("SetMediumGuns", 1);
    }
    if (missionOnce(chassisOnce, [] { return qivTechOwned("Chassis1") != 0; })) {
        qivTechAllowResearch("MassDrive10Kt");
    }
}
