// Engine trails: stand-in until the module is built, reduced to statics
// without trail descriptions.
#include "render/trail.h"

#include "core/calllog.h"
#include "core/mem.h"

TrailStatic* trailStaticsLoad(const char*, const char*)
{
    STANDIN(CALL_LOG_QUIET);
    return nullptr;
}

void trailFree(TrailStatic*)
{
    STANDIN(CALL_LOG_QUIET);
}

void trailInit()
{
    STANDIN();
}

void trailClose()
{
    STANDIN();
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
    STANDIN(CALL_LOG_QUIET);
    auto* trail = static_cast<ShipTrail*>(memAlloc(sizeof(ShipTrail), 0));
    *trail = {style, ship, trailType, engine};
    return trail;
}

void trailShipDamageSet(Ship*, int32_t)
{
    STANDIN(CALL_LOG_QUIET);
}

void trailShipFree(ShipTrail* trail)
{
    STANDIN(CALL_LOG_QUIET);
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
    STANDIN(CALL_LOG_QUIET);
    auto* trail = static_cast<MissileTrail*>(memAlloc(sizeof(MissileTrail), 0));
    *trail = {description, missile, {parameters[0], parameters[1]}};
    return trail;
}

void trailMissileFree(MissileTrail* trail)
{
    STANDIN(CALL_LOG_QUIET);
    memRelease(trail);
}

void trailMissileUpdate(MissileTrail*, const Vector3*)
{
    STANDIN();
}

void trailShipUpdate(ShipTrail*)
{
    STANDIN(CALL_LOG_QUIET);
}

void trailEmpty(ShipTrail*)
{
    STANDIN();
}

void trailColorsRecolorShips()
{
    STANDIN();
}

void trailColorsRecolorMissiles()
{
    STANDIN();
}
