// The table of compiled mission scripts.
#include "missions/missions.h"

namespace {

const MissionScript missionBuilt[MISSION_SCRIPT_COUNT] = {
    {"mission01", mission01Init, mission01Watch, nullptr, 0},
    {"mission02", mission02Init, mission02Watch, nullptr, 0},
    {"mission03", mission03Init, mission03Watch, nullptr, 0},
    {"mission04", mission04Init, mission04Watch, nullptr, 0},
    {"mission05", mission05Init, mission05Watch, nullptr, 0},
    {"mission06", mission06Init, mission06Watch, nullptr, 0},
    {"mission07", mission07Init, mission07Watch, nullptr, 0},
    {"mission08", mission08Init, mission08Watch, nullptr, 0},
    {"mission09", mission09Init, mission09Watch, nullptr, 0},
    {"mission10", mission10Init, mission10Watch, nullptr, 0},
    {"mission11", mission11Init, mission11Watch, nullptr, 0},
    {"mission12", mission12Init, mission12Watch, nullptr, 0},
    {"mission13", mission13Init, mission13Watch, nullptr, 0},
    {"mission14", mission14Init, mission14Watch, nullptr, 0},
    {"mission15", mission15Init, mission15Watch, nullptr, 0},
    {"mission16", mission16Init, mission16Watch, nullptr, 0},
    {"tutorial1", tutorial1Init, tutorial1Watch, nullptr, 0},
};

const MissionScript* missionSlots[MISSION_SCRIPT_COUNT] = {};

} // namespace

const MissionScript* missionScriptAt(int32_t index)
{
    if (index < 0 || index >= MISSION_SCRIPT_COUNT) {
        return nullptr;
    }
    return missionSlots[index] != nullptr ? missionSlots[index] : &missionBuilt[index];
}

void missionScriptSlotSet(int32_t index, const MissionScript* script)
{
    if (index >= 0 && index < MISSION_SCRIPT_COUNT) {
        missionSlots[index] = script;
    }
}
