// Level object placement: stand-in until the module is built, for the placement calls.
#include "universe/level.h"

#include "core/calllog.h"

int32_t levelPlaceRefusals = 0;

static int32_t levelPlaceResult()
{
    if (levelPlaceRefusals > 0) {
        --levelPlaceRefusals;
        return 0;
    }
    return 1;
}

int32_t levelSpherePlace(LevelResourceLayout*, int32_t)
{
    STANDIN();
    return levelPlaceResult();
}

int32_t levelCylinderPlace(LevelResourceLayout*, int32_t)
{
    STANDIN();
    return levelPlaceResult();
}

int32_t levelRectanglePlace(LevelResourceLayout*, int32_t)
{
    STANDIN();
    return levelPlaceResult();
}
