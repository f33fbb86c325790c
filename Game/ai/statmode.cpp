// The statistics start-up modes.
#include "ai/statmode.h"

#include "ai/statfancy.h"
#include "ai/statgather.h"

StatStartUp statStartUp = {};

void statStartUpReset()
{
    statStartUp = StatStartUp{};
}

void statStartUpBeforeLevel()
{
    // gatherRaces wins when both modes are set. statStartUpReplacesGame tests them in the same
    // order, so the types marked here are those of the mode that runs.
    if (statStartUp.gatherRaces != 0) {
        statGatherMarkNeeded();
    } else if (statStartUp.fancyFights != 0) {
        statScriptLoad(statStartUp.fancyFileName);
    }
}

bool statStartUpReplacesGame()
{
    if (statStartUp.gatherRaces != 0) {
        statGatherRaces();
        return true;
    }
    if (statStartUp.fancyFights != 0) {
        statGatherFancyFights(statStartUp.fancyFileName);
        return true;
    }
    return false;
}

void statStartUpAfterLevel()
{
    // Independent of the two modes above, and acts only after the level's objects exist.
    if (statStartUp.computePair != 0) {
        statComputePair(statStartUp.pairIndices[0], statStartUp.pairIndices[1]);
    }
}
