// Ship attachment: riders follow their host ship at a fixed relative pose.
#include "universe/attach.h"

#include "core/debug.h"
#include "core/mem.h"
#include "universe/coll.h"
#include "universe/phys.h"
#include "universe/univ.h"

// The attach field of the kinds that can ride: ships and derelicts.
static void** attachField(UnivObject* rider)
{
    if (rider->objtype == OBJ_ShipType) {
        return &static_cast<Ship*>(rider)->attach;
    }
    if (rider->objtype == OBJ_DerelictType) {
        return &static_cast<Derelict*>(rider)->attach;
    }
    return nullptr;
}

ShipAttachment* attachRecord(const UnivObject* rider)
{
    // The cast only lets the shared lookup take a const rider; nothing is written through the
    // returned field here.
    void** field = attachField(const_cast<UnivObject*>(rider));
    return field != nullptr ? static_cast<ShipAttachment*>(*field) : nullptr;
}

void attachShipTo(UnivObject* rider, Ship* host)
{
    void** field = attachField(rider);
    if (field == nullptr) {
        debugFatalExitf(__FILE__, __LINE__, "attachShipTo: object kind %u cannot ride a ship", rider->objtype);
    }
    // Overwriting a field that is still set would leak the old record, so it is released before
    // the new one is allocated.
    if (*field != nullptr) {
        debugWarningPrint(__FILE__, __LINE__, "attachShipTo: rider already attached; released first");
        attachShipRelease(rider);
    }
    auto* record = static_cast<ShipAttachment*>(memAlloc(sizeof(ShipAttachment), MEM_FROM_TOP));
    record->host = host;
    const Vector3 offset = vecSub(rider->position, host->position);
    // A rotation's transpose is its inverse, so this turns the world offset into the host's frame.
    // With an unrotated host at (10,0,0) and a rider at (10,0,5), relPosition is (0,0,5); once the
    // host reaches (20,0,0), attachShipFollow puts the rider at (20,0,5).
    mat3TransposeTransformVec(&record->relPosition, &offset, &host->rotation);
    Matrix3 hostTransposed;
    mat3TransposeCopy(&host->rotation, &hostTransposed);
    // Host transpose times rider rotation, in that order, so that host rotation times relRotation
    // gives the rider's rotation back in attachShipFollow.
    mat3Multiply(&record->relRotation, &hostTransposed, &rider->rotation);
    *field = record;
    rider->flags |= SOF_Attached;
}

void attachShipRelease(UnivObject* rider)
{
    void** field = attachField(rider);
    if (field == nullptr || *field == nullptr) {
        return;
    }
    memRelease(*field);
    *field = nullptr;
    rider->flags &= ~uint32_t(SOF_Attached);
}

void attachShipFollow(UnivObject* rider)
{
    const ShipAttachment* record = attachRecord(rider);
    if (record == nullptr) {
        return;
    }
    const float step = universe.step;
    // Physics must run before the pose is set: the other way round, integration would carry the
    // rider off its place beside the host.
    if (rider->objtype == OBJ_ShipType) {
        physIntegrateShip(static_cast<Ship*>(rider), step);
    } else if (rider->objtype == OBJ_DerelictType) {
        physIntegrateDerelict(static_cast<Derelict*>(rider), step);
    } else {
        physIntegrateResource(static_cast<ResourceObject*>(rider), step);
    }
    const Ship* host = record->host;
    Vector3 offset;
    mat3TransformVec(&offset, &host->rotation, &record->relPosition);
    rider->position = vecAdd(host->position, offset);
    mat3Multiply(&rider->rotation, &host->rotation, &record->relRotation);
    rider->velocity = host->velocity;
    // Comes last so that the bounds are taken from the final pose, not the one physics left.
    collUpdateWorldBounds(rider);
}
