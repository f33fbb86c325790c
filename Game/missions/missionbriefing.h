// Fleet intelligence's briefings, as the missions play them: a briefing
// pauses the universe under the letterbox bars with the sensors manager open
// and the tutorial's pointers on what it shows; its close undoes that.  A
// fleet intelligence that waits in a hub "Done" between its lines goes back
// there straight or through "AlmostDone", which closes a briefing first.
#pragma once
#include <cstdint>

#include "missions/missions.h"
#include "script/qiv.h"

// Fleet intelligence's wait on its line, kept as the current scope's variable
// "IntelEvent": MISSION_BRIEFING_SKIPPED the player skipped, another nonzero
// value the line ended, 0 it runs.
constexpr int32_t MISSION_BRIEFING_SKIPPED = 2;
int32_t missionBriefingIntelEvent();

// The close of a briefing: the pointers go, the universe runs again (with
// focusAllTeams the camera follows every team again) and the sensors manager
// closes.
void missionBriefingClose(bool focusAllTeams);

// --- the hub -----------------------------------------------------------------
//
// DoneInit and DoneWatch are the hub's; "AlmostDone" has no watch.

template <QivFn DoneInit, QivFn DoneWatch>
void missionBriefingHub()
{
    qivEnterState("Done", DoneInit, DoneWatch);
}

template <QivFn DoneInit, QivFn DoneWatch>
void missionBriefingHubBackInit()
{
    missionScopeState();
    missionBriefingClose(false);
    missionBriefingHub<DoneInit, DoneWatch>();
}

template <QivFn DoneInit, QivFn DoneWatch>
void missionBriefingHubBack()
{
    qivEnterState("AlmostDone", missionBriefingHubBackInit<DoneInit, DoneWatch>, nullptr);
}
