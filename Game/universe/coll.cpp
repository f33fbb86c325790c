// Collision detection: world collision sphere; logged passes.
#include "universe/coll.h"

#include "core/calllog.h"
#include "core/vecmath.h"
#include "universe/statics.h"
#include "universe/univ.h"

uint32_t collNavigations = 0;
uint32_t collNavCandidates = 0;
uint32_t collNavTests = 0;

void collUpdateWorldBounds(UnivObject* object)
{
    if ((object->flags & SOF_Impactable) == 0 || object->statics == nullptr) {
        return;
    }
    mat3TransformVec(&object->worldSphereOffset, &object->rotation, &object->statics->collision.sphereCentre);
    object->worldCollCentre = {object->position.x + object->worldSphereOffset.x,
                               object->position.y + object->worldSphereOffset.y,
                               object->position.z + object->worldSphereOffset.z};
}

void collBlobsRebuild()
{
    callLogAdd("collBlobsRebuild");
}

void collBlobsSortMembers()
{
    callLogAdd("collBlobsSortMembers");
}

void collWeaponPass()
{
    callLogAdd("collWeaponPass");
}

void collShipPass()
{
    callLogAdd("collShipPass");
}

float collSurfaceDist(const Ship*, const UnivObject* target, float distance)
{
    const float surface = distance - target->statics->collision.approxRadius;
    return surface > 0.0f ? surface : 0.0f;
}

float collSurfaceDistVec(const Ship* ship, const UnivObject* target, const Vector3* vector)
{
    const float squared = vector->x * vector->x + vector->y * vector->y + vector->z * vector->z;
    return collSurfaceDist(ship, target, float(mathFastSqrt(squared)));
}
