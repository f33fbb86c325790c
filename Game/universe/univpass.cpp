// Per-tick object passes: stand-in that logs its calls.
#include "universe/univpass.h"

#include "core/calllog.h"

void univPassMinorAsteroids()
{
    callLogAdd("univPassMinorAsteroids");
}

void univPassBullets()
{
    callLogAdd("univPassBullets");
}

void univPassMissiles()
{
    callLogAdd("univPassMissiles");
}

void univPassShipsPaused()
{
    callLogAdd("univPassShipsPaused");
}

void univPassDerelicts()
{
    callLogAdd("univPassDerelicts");
}

void univPassResources()
{
    callLogAdd("univPassResources");
}

void univPassShips()
{
    callLogAdd("univPassShips");
}

void univPassEffects()
{
    callLogAdd("univPassEffects");
}

void univShipsFirstTick()
{
    callLogAdd("univShipsFirstTick");
}

void univRegrowResources()
{
    callLogAdd("univRegrowResources");
}
