// Mission 13 inside: what its files share.  The mission init and watch
// (mission13), the fleet intelligence on "DummyTeam" (mission13flow), the
// salvage team and its hyperspace gates (mission13salvage), and the
// defector, the relay and the gun emplacements (mission13guns).
#pragma once
#include <cstdint>

#include "ai/aiteam.h"
#include "orders/sellist.h"
#include "script/qiv.h"

SelectionBuffer* mission13Ships(const char* team);
bool mission13Holds(const SelectionBuffer* ships);

// The machines the mission init starts.
struct Mission13Machine {
    const char* name;
    QivFn init;
    QivFn watch;
};
extern const Mission13Machine mission13MissionFlow;
extern const Mission13Machine mission13Defector;
extern const Mission13Machine mission13JYDTeam;
extern const Mission13Machine mission13JydHq;
extern const Mission13Machine mission13LGuns;
extern const Mission13Machine mission13SGuns;
extern const Mission13Machine mission13Prox;

// The watches of each file, for the mission's watch table.
const AitWatchFn* mission13FlowWatches(int32_t* count);
const AitWatchFn* mission13SalvageWatches(int32_t* count);
const AitWatchFn* mission13GunWatches(int32_t* count);
