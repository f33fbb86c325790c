// Motherships: stand-in until the ship type is built.
#include "shiptypes/mothership.h"

#include "core/calllog.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

static MothershipData* mothershipData(const Ship* host)
{
    if (host->typeData == nullptr || host->typeDataSize < int32_t(sizeof(MothershipData))) {
        return nullptr;
    }
    return reinterpret_cast<MothershipData*>(host->typeData);
}

void mothershipDockPointCompute(const Ship* host, const Ship*, Vector3* point, Vector3 frame[3], Vector3* heading,
                                Vector3* up)
{
    STANDIN(CALL_LOG_QUIET);
    const Matrix3& r = host->rotation;
    const Vector3 hostUp = {r.m11, r.m21, r.m31};
    const Vector3 hostRight = {r.m12, r.m22, r.m32};
    const Vector3 hostHeading = {r.m13, r.m23, r.m33};
    *point = vecAdd(host->position, vecScaled(hostUp, -univShipStaticsOf(host)->collision.collspheresize));
    frame[0] = hostHeading;
    frame[1] = hostRight;
    frame[2] = vecScaled(hostUp, -1.0f);
    *heading = hostHeading;
    *up = hostUp;
}

void mothershipDoorUserSet(Ship* host, Ship* ship)
{
    STANDIN();
    if (MothershipData* data = mothershipData(host)) {
        data->doorUser = ship;
    }
}

void mothershipDoorUserClear(Ship* host)
{
    STANDIN();
    if (MothershipData* data = mothershipData(host)) {
        data->doorUser = nullptr;
    }
}

Ship* mothershipDoorUser(const Ship* host)
{
    const MothershipData* data = mothershipData(host);
    return data != nullptr ? data->doorUser : nullptr;
}

Ship* mothershipDoorUpdate(Ship* host)
{
    STANDIN(CALL_LOG_QUIET);
    return mothershipDoorUser(host);
}
