// Level object placement: stand-in until the module is built.  It holds the
// resource layout record that the universe keeps in its regrowth list and the
// placement calls that regrowth makes; placing is only logged.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"

// Weights of up to ten subtypes in two columns (0 initial placement, 1
// regrowth), their running sums and the column totals.
struct LevelDistribution {
    uint16_t weights[10][2];
    uint16_t sums[10][2];
    uint16_t totals[2];
};
static_assert(sizeof(LevelDistribution) == 84);

// Layout kinds.
enum : int32_t { LEVEL_LAYOUT_SPHERE, LEVEL_LAYOUT_CYLINDER, LEVEL_LAYOUT_RECTANGLE };

// One Resources line's layout; a layout kept for regrowth is owned by the
// universe's regrowth list.
struct LevelResourceLayout {
    ListNode node;
    int32_t kind;
    Vector3 centre;
    float firstSize;
    int32_t totalCount;
    int32_t currentCount;
    int32_t attributeFlags;
    int16_t attributeValue; // regrowth rate index 0-7
    int32_t objectType;     // OBJ_AsteroidType, OBJ_GasType or OBJ_DustType
    LevelDistribution distribution;
    float secondSize;
    float thirdSize;
    float angle; // radians
};

// Places one resource of the layout with the distribution column; 0 when the
// chosen position is refused.  Stand-ins: logged; they refuse as many
// placements as levelPlaceRefusals holds (counting it down), then place
// nothing and report success.
int32_t levelSpherePlace(LevelResourceLayout* layout, int32_t column);
int32_t levelCylinderPlace(LevelResourceLayout* layout, int32_t column);
int32_t levelRectanglePlace(LevelResourceLayout* layout, int32_t column);
extern int32_t levelPlaceRefusals;
