// A scenario list of one entry for the test's lifetime: the player counts
// that the lobby's rules read from the current scenario.
#pragma once
#include <cstdint>

#include "ui/cs.h"

struct OneScenario {
    explicit OneScenario(uint32_t maxPlayers)
    {
        entry.maxPlayers = maxPlayers;
        scenarioList = &entry;
        scenarioCount = 1;
        spCurrentSelected = 0;
    }
    ~OneScenario()
    {
        scenarioList = keptList;
        scenarioCount = keptCount;
        spCurrentSelected = keptSelected;
    }
    OneScenario(const OneScenario&) = delete;
    OneScenario& operator=(const OneScenario&) = delete;

    ScenarioEntry entry = {};
    ScenarioEntry* keptList = scenarioList;
    int32_t keptCount = scenarioCount;
    int32_t keptSelected = spCurrentSelected;
};
