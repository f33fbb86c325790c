// Engine trails, reduced to statics without trail descriptions until trails
// are drawn.
#include "render/trail.h"

#include "core/calllog.h"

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
