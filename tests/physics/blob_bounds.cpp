// The box around a blob's members.
#include "blob_bounds.h"

#include <cmath>

#include "universe/bob.h"
#include "universe/statics.h"
#include "universe/univ.h"

// Stretches an axis-aligned box over the members one by one, then returns its middle and half its
// longest side plus the margin.
void blobBoundsOf(const std::vector<UnivObject*>& members, Vector3* centre, float* radius)
{
    // Inverted corners let the first member set both. With no members they stay, and the radius
    // comes out hugely negative.
    Vector3 low = {1e21f, 1e21f, 1e21f};
    Vector3 high = {-1e21f, -1e21f, -1e21f};
    for (const UnivObject* o : members) {
        const float size = (o->flags & SOF_Impactable) != 0 ? o->statics->collision.collspheresize : 0.0f;
        low = {std::fmin(low.x, o->position.x - size), std::fmin(low.y, o->position.y - size),
               std::fmin(low.z, o->position.z - size)};
        high = {std::fmax(high.x, o->position.x + size), std::fmax(high.y, o->position.y + size),
                std::fmax(high.z, o->position.z + size)};
    }
    *centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    // Spans of 120, 40 and 40 give 60 before the margin.
    const float extent = std::fmax(high.x - low.x, std::fmax(high.y - low.y, high.z - low.z));
    *radius = 0.5f * extent + univBobProperties.radiusCombineMargin;
}
