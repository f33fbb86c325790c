// Engine trails, reduced to statics without trail descriptions until trails
// are drawn.
#include "render/trail.h"

#include "core/calllog.h"
#include "core/mem.h"

TrailStatic* trailStaticsLoad(const char*, const char*)
{
    return nullptr;
}

void trailFree(TrailStatic*)
{
}

void trailInit()
{
    callLogAdd("trailInit");
}

void trailClose()
{
    callLogAdd("trailClose");
}

// Until trails are drawn a ship trail holds only what it was made with.
struct ShipTrail {
    uint32_t style;
    Ship* ship;
    int32_t trailType;
    int32_t engine;
};

ShipTrail* trailShipCreate(uint32_t style, Ship* ship, int32_t trailType, int32_t engine)
{
    auto* trail = static_cast<ShipTrail*>(memAlloc(sizeof(ShipTrail), 0));
    *trail = {style, ship, trailType, engine};
    return trail;
}

void trailShipFree(ShipTrail* trail)
{
    memRelease(trail);
}

// Until trails are drawn a missile trail holds only what it was made with.
struct MissileTrail {
    TrailStatic* description;
    Missile* missile;
    float parameters[2];
};

MissileTrail* trailMissileCreate(TrailStatic* description, Missile* missile, const float parameters[2])
{
    auto* trail = static_cast<MissileTrail*>(memAlloc(sizeof(MissileTrail), 0));
    *trail = {description, missile, {parameters[0], parameters[1]}};
    return trail;
}

void trailMissileFree(MissileTrail* trail)
{
    memRelease(trail);
}

void trailMissileUpdate(MissileTrail*, const Vector3*)
{
    callLogAdd("trailMissileUpdate");
}

void trailShipUpdate(ShipTrail*) {}
