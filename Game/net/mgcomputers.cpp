// The number of computer players on the set-up pages and its two spin
// arrows: pressing an arrow changes the count at once, holding it repeats
// the change every 0.25 s of game time, releasing it stops.
#include "core/task.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/cs.h"
#include "ui/fe.h"
#include "ui/region.h"

namespace {

constexpr float MG_SPIN_REPEAT = 0.25f;
constexpr uint32_t MG_SPIN_CHANGED = 0xff0000c8u;  // 200,0,0
constexpr uint32_t MG_SPIN_DISABLED = 0xff646464u; // 100,100,100
constexpr uint32_t MG_SPIN_IDLE = 0xff000000u;
constexpr uint32_t MG_SPIN_OUTLINE = 0xff00c8c8u;  // 200,200,0
constexpr uint32_t MG_SPIN_EVENTS = RPE_LEFT_DOWN | RPE_LEFT_HELD | RPE_LEFT_UP;

// Per set-up page: the arrow held (+1 add, -1 remove, 0 none), when its next
// change is due, and the arrow that changed last (drawn red once).
struct {
    int32_t held;
    float due;
    int32_t changed;
} mgSpin;

// The scenario's largest and smallest player counts.
int32_t mgScenarioMost()
{
    return spCurrentSelected >= 0 && spCurrentSelected < scenarioCount
               ? int32_t(scenarioList[spCurrentSelected].maxPlayers)
               : NETGLUE_MAX_ROWS;
}

int32_t mgComputersLeast()
{
    return mgOnline || mgLanMode ? 0 : 1;
}

void mgComputersChange(int32_t direction)
{
    GameDescription& d = gameDescription;
    if (direction > 0 && d.numPlayers + d.numComputers < mgScenarioMost()) {
        d.numComputers = uint8_t(d.numComputers + 1);
    } else if (direction < 0 && d.numComputers > mgComputersLeast()) {
        d.numComputers = uint8_t(d.numComputers - 1);
    } else {
        return;
    }
    mgSpin.changed = direction;
    if (feStackTop > 0 && feScreenStack[feStackTop].base != nullptr) {
        regionTreeDirty(feScreenStack[feStackTop].base);
    }
}

template <int Direction>
uint32_t mgSpinProcess(Region*, uintptr_t, uint32_t event, uint32_t)
{
    if (event & RPE_LEFT_DOWN) {
        mgSpin.held = Direction;
        mgSpin.due = taskGameTime + MG_SPIN_REPEAT;
        mgComputersChange(Direction);
    } else if ((event & RPE_LEFT_HELD) && mgSpin.held == Direction && taskGameTime >= mgSpin.due) {
        mgSpin.due = taskGameTime + MG_SPIN_REPEAT;
        mgComputersChange(Direction);
    } else if (event & RPE_LEFT_UP) {
        mgSpin.held = 0;
    }
    return 0;
}

// A triangle pointing left (remove) or right (add) in the region.
template <int Direction>
void mgSpinDraw(FibAtom* atom, Region* region)
{
    const bool disabled = (atom->flags & FAF_DISABLED) != 0;
    if (!disabled && region->process != mgSpinProcess<Direction>) {
        regionProcessFnSet(region, mgSpinProcess<Direction>);
        regionFilterSet(region, MG_SPIN_EVENTS);
    }
    const int32_t midY = (region->y0 + region->y1) / 2;
    const PrimTriangle triangle = Direction > 0 ? PrimTriangle{region->x0, region->y0, region->x1, midY, region->x0, region->y1}
                                                : PrimTriangle{region->x1, region->y0, region->x0, midY, region->x1, region->y1};
    uint32_t fill = MG_SPIN_IDLE;
    if (disabled) {
        fill = MG_SPIN_DISABLED;
    } else if (mgSpin.changed == Direction) {
        fill = MG_SPIN_CHANGED;
        mgSpin.changed = 0;
    }
    primTriangleFill2D(&triangle, fill);
    primTriangleFrame2D(&triangle, 1, MG_SPIN_OUTLINE);
}

} // namespace

void MG_NumberOfComputers(FibAtom*, Region* region)
{
    const PrimRect rect{region->x0, region->y0, region->x1, region->y1};
    primRectFill2D(&rect, MG_SPIN_IDLE);
    const MgFontSelection font(MG_FONT_OPTIONS);
    glfontPrintF(region->x0 + 2, region->y0 + 2, 0xffffffffu, "%d", int(gameDescription.numComputers));
}

void MG_AddCPUOpponent(FibAtom* atom, Region* region)
{
    mgSpinDraw<1>(atom, region);
}

void MG_RemoveCPUOpponent(FibAtom* atom, Region* region)
{
    mgSpinDraw<-1>(atom, region);
}
