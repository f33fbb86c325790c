// The spawn template and its functions.
#include "effects/etgspawn.h"

#include "universe/univ.h"

// Keeps one global template that effect code fills in before effects are started. The setters
// convert their arguments, write only their own fields and return 0, so calls can be combined in
// any order unless two of them write the same field. The setter for defaults is the exception: it
// wipes what the earlier calls stored, so it has to come first.
EtgSpawnTemplate etgSpawnTemplate = {};

void etgSpawnTemplateClear()
{
    etgSpawnTemplate = {};
}

namespace {

float f(const EtgArg* args, int32_t index)
{
    return etgArgFloat(args[index]);
}

} // namespace

uint32_t etgSetEffOffsetLOF(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.offsetLOF = f(a, 0);
    return 0;
}

uint32_t etgSetEffChangeLOF(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.changeLOF[0] = f(a, 0);
    etgSpawnTemplate.changeLOF[1] = f(a, 1);
    return 0;
}

uint32_t etgSetEffOffsetR(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.offsetR = f(a, 0);
    etgSpawnTemplate.offsetAngle = f(a, 1);
    return 0;
}

uint32_t etgSetEffOffsetXYZ(Effect*, const EtgArg* a)
{
    // Takes three arguments in a row, so args must hold at least three entries.
    for (int32_t i = 0; i < 3; ++i) {
        etgSpawnTemplate.offsetXYZ[i] = f(a, i);
    }
    return 0;
}

uint32_t etgSetEffOffsetVelLOF(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.velocityLOF = f(a, 0);
    return 0;
}

uint32_t etgSetEffOffsetSpin(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.spinOffset = f(a, 0);
    return 0;
}

uint32_t etgSetEffOffsetTime(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.timeOffset = f(a, 0);
    return 0;
}

uint32_t etgSetEffOffsetDrag(Effect* effect, const EtgArg* a)
{
    etgSpawnTemplate.drag = 1.0f + (effect != nullptr ? effect->drag : 1.0f) - f(a, 0);
    return 0;
}

uint32_t etgSetEffDrag(Effect*, const EtgArg* a)
{
    // The argument is the share taken away: 0.25 is stored as 0.75.
    etgSpawnTemplate.drag = 1.0f - f(a, 0);
    return 0;
}

uint32_t etgSetEffDefaults(Effect*, const EtgArg*)
{
    etgSpawnTemplateClear();
    return 0;
}

uint32_t etgSetEffAttachParent(Effect*, const EtgArg* a)
{
    // Any non-zero word counts as true and is stored as exactly 1.
    etgSpawnTemplate.attachParent = etgArgWord(a[0]) != 0 ? 1 : 0;
    return 0;
}

// Spin and its change have int parameters: a real comes in a float variable,
// whose word arrives unchanged.
uint32_t etgSetEffSpin(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.spin = f(a, 0);
    return 0;
}

uint32_t etgSetEffDeltaSpin(Effect*, const EtgArg* a)
{
    etgSpawnTemplate.spinChange = f(a, 0);
    return 0;
}
