// Mission 16's scenery and the computer's economy.  "Council" keeps the
// Council's eighteen ships out of the level until the closing scene calls
// them in, the two the camera follows first; "Resource" sends the two
// collector teams to one field and replaces a team once when it has been
// wiped out; "Support" keeps each support team on its heavy cruiser, and on
// the flagship when the cruiser is gone.
#include "missions/mission16.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr float FIELD_REACHED = 10000.0f;
constexpr int32_t COLLECTORS_TO_HARVEST = 2;

// --- Council -----------------------------------------------------------------------

void councilOutWatch();
void setDelaysWatch();

void councilOutInit()
{
    missionScopeState();
    qivTeamHyperspaceOut();
}

bool firstCouncilShips()
{
    return mission16Is("Council3") || mission16Is("Council9");
}

void setDelaysInit()
{
    missionScopeState();
    int32_t delay = 0;
    if (mission16Is("Council3")) {
        delay = 1;
    } else if (mission16Is("Council9")) {
        delay = 13;
    } else {
        delay = qivRandomRange(16, 19);
    }
    qivTimerAddAndRun("Delay", delay);
}

void councilInInit()
{
    missionScopeState();
    if (!firstCouncilShips()) {
        qivHyperspaceArrivalHold(1);
    }
    qivTeamHyperspaceIn(qivCurrentTeamCentre());
}

void councilOutWatch()
{
    missionScopeState();
    if (qivTeamGotMessage("CouncilComeOnIn") != 0) {
        qivEnterState("SetDelays", setDelaysInit, setDelaysWatch);
    }
}

void setDelaysWatch()
{
    missionScopeState();
    if (qivTimerDoneRemove("Delay") != 0) {
        qivEnterState("HyperspaceIn", councilInInit, nullptr);
    }
}

void councilInit()
{
    missionScopeMachine();
    qivTeamFlagsAssign(MISSION16_OUTSIDE_FLAGS);
    qivEnterState("HyperspaceOut", councilOutInit, councilOutWatch);
}

void councilWatch()
{
    missionScopeMachine();
    mission16StopWhenGone<7>();
}

// --- Resource ----------------------------------------------------------------------

void moveToFieldWatch();
void replenishWatch();

// The field both collector teams use: 1 the one at "ImpPortRes", 2 the one
// at "ImpSBRes".
const char* fieldPoint()
{
    return qivVarRead("G_ResourcePoint") == 1 ? "ImpPortRes" : "ImpSBRes";
}

void moveToFieldInit()
{
    missionScopeState();
    if (qivVarRead("G_ResourcePoint") == 0) {
        qivVarDefineWith("G_ResourcePoint", qivRandomRange(1, 2));
    }
    qivTeamGoToPoint(qivPointByName(fieldPoint()));
}

void harvestInit()
{
    missionScopeState();
    qivTeamBeAggressive();
    qivTeamHarvest();
}

void enterHarvest()
{
    qivEnterState("Resource", harvestInit, nullptr);
}

void moveToFieldWatch()
{
    missionScopeState();
    const int32_t field = qivVarRead("G_ResourcePoint");
    if ((field == 1 && qivTeamNearPoint(qivPointByName("ImpPortRes"), FIELD_REACHED) != 0) ||
        (field == 2 && qivTeamNearPoint(qivPointByName("ImpSBRes"), FIELD_REACHED) != 0)) {
        enterHarvest();
    }
}

void replenishInit()
{
    missionScopeState();
    qivTeamReplenish(100);
}

void replenishWatch()
{
    missionScopeState();
    if (qivTeamShipCount() == COLLECTORS_TO_HARVEST) {
        enterHarvest();
    }
}

void resourceInit()
{
    missionScopeMachine();
    qivEnterState("MoveToResourcePoint", moveToFieldInit, moveToFieldWatch);
}

void resourceWatch()
{
    missionScopeMachine();
    if (missionOnce(8, [] { return qivTeamShipCount() == 0; })) {
        qivEnterState("Replenish", replenishInit, replenishWatch);
    }
}

// --- Support -----------------------------------------------------------------------

void supportCruiserWatch();

// The heavy cruiser of the current support team.
const char* cruiserTeam()
{
    if (mission16Is("HonourGuardSupport1")) {
        return "HonourGuardHC1";
    }
    if (mission16Is("HonourGuardSupport2")) {
        return "HonourGuardHC2";
    }
    return "HonourGuardHC3";
}

void supportCruiserInit()
{
    missionScopeState();
    qivTeamSpecialTarget(mission16ShipsOf(cruiserTeam()));
}

void supportFlagshipInit()
{
    missionScopeState();
    qivTeamSpecialTarget(mission16ShipsOf("ImperialFlagship"));
}

void supportCruiserWatch()
{
    missionScopeState();
    if (!mission16HasShips(cruiserTeam())) {
        qivEnterState("SupportMothership", supportFlagshipInit, nullptr);
    }
}

void supportInit()
{
    missionScopeMachine();
    qivEnterState("SupportHCs", supportCruiserInit, supportCruiserWatch);
}

void supportWatch()
{
    missionScopeMachine();
    mission16StopWhenGone<9>();
}

const AitWatchFn councilWatches[] = {
    councilWatch,     councilOutWatch, setDelaysWatch, resourceWatch,
    moveToFieldWatch, replenishWatch,  supportWatch,   supportCruiserWatch,
};

} // namespace

const Mission16Machine mission16Council = {"Council", councilInit, councilWatch};
const Mission16Machine mission16Resource = {"Resource", resourceInit, resourceWatch};
const Mission16Machine mission16Support = {"Support", supportInit, supportWatch};

const AitWatchFn* mission16CouncilWatches(int32_t* count)
{
    *count = int32_t(sizeof councilWatches / sizeof councilWatches[0]);
    return councilWatches;
}
