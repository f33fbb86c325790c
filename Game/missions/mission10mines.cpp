// Mission 10's mine layers.  Each of the three teams tours its own mine
// points, switching its ships' mine laying at each one; it waits two minutes
// at every point but the last, and at the last until fifteen minutes have
// passed since it left the first, then tours again.  The first team's second
// drop tells the fleet intelligence, through "G_MinesAreLaid", that mines
// are down.
#include "missions/mission10.h"
#include "missions/missions.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"

namespace {

constexpr int32_t LAYING_SECONDS = 120;
constexpr int32_t EXPIRY_SECONDS = 900;
constexpr int32_t MINES_LAID_SECONDS = 10;
constexpr float AT_POINT = 500.0f;

struct Tour {
    int32_t firstPoint; // the number of its first mine point
    int32_t points;
    const char* expiry;
};

constexpr Tour tours[3] = {{1, 3, "1MineExpiryTimer"}, {4, 3, "2MineExpiryTimer"}, {7, 4, "3MineExpiryTimer"}};

// Mine point, state names of point number 1 to 10.
const char* const minePoints[] = {"MinePoint1", "MinePoint2", "MinePoint3", "MinePoint4", "MinePoint5",
                                  "MinePoint6", "MinePoint7", "MinePoint8", "MinePoint9", "MinePoint10"};
const char* const moveStates[] = {"Move1", "Move2", "Move3", "Move4", "Move5",
                                  "Move6", "Move7", "Move8", "Move9", "Move10"};
const char* const layingStates[] = {"Laying1", "Laying2", "Laying3", "Laying4", "Laying5",
                                    "Laying6", "Laying7", "Laying8", "Laying9", "Laying10"};

template <int32_t T, int32_t I>
const char* pointOf()
{
    return minePoints[tours[T].firstPoint - 1 + I];
}

template <int32_t T, int32_t I>
void moveWatch();
template <int32_t T, int32_t I>
void layingWatch();

template <int32_t T, int32_t I>
void enterMove()
{
    qivEnterState(
        moveStates[tours[T].firstPoint - 1 + I],
        [] {
            missionScopeState();
            qivTeamGoToPoint(qivPointByName(pointOf<T, I>()));
        },
        moveWatch<T, I>);
}

template <int32_t T, int32_t I>
void layingInit()
{
    missionScopeState();
    qivTeamSpecialToggle();
    if constexpr (I + 1 < tours[T].points) {
        if constexpr (T == 0 && I == 1) {
            qivTimerAddAndRun("G_MinesAreLaid", MINES_LAID_SECONDS);
        }
        qivTimerAddAndRun("MineTimer", LAYING_SECONDS);
    }
}

template <int32_t T, int32_t I>
void moveWatch()
{
    missionScopeState();
    if (qivTeamNearPoint(qivPointByName(pointOf<T, I>()), AT_POINT) != 0) {
        qivEnterState(layingStates[tours[T].firstPoint - 1 + I], layingInit<T, I>, layingWatch<T, I>);
    }
}

// Leaving the first point starts the tour's expiry; the last point waits
// for it.
template <int32_t T, int32_t I>
void layingWatch()
{
    missionScopeState();
    if constexpr (I + 1 < tours[T].points) {
        if (qivTimerDoneRemove("MineTimer") != 0) {
            if constexpr (I == 0) {
                qivTimerAddAndRun(tours[T].expiry, EXPIRY_SECONDS);
            }
            enterMove<T, I + 1>();
        }
    } else if (qivTimerDoneRemove(tours[T].expiry) != 0) {
        enterMove<T, 0>();
    }
}

template <int32_t T>
void tourInit()
{
    missionScopeMachine();
    enterMove<T, 0>();
}

const AitWatchFn mineWatches[] = {
    moveWatch<0, 0>,   layingWatch<0, 0>, moveWatch<0, 1>,   layingWatch<0, 1>, moveWatch<0, 2>,
    layingWatch<0, 2>, moveWatch<1, 0>,   layingWatch<1, 0>, moveWatch<1, 1>,   layingWatch<1, 1>,
    moveWatch<1, 2>,   layingWatch<1, 2>, moveWatch<2, 0>,   layingWatch<2, 0>, moveWatch<2, 1>,
    layingWatch<2, 1>, moveWatch<2, 2>,   layingWatch<2, 2>, moveWatch<2, 3>,   layingWatch<2, 3>,
};

} // namespace

const Mission10Machine mission10MineLayingTeam[3] = {
    {"MineLayingTeam1", tourInit<0>, nullptr},
    {"MineLayingTeam2", tourInit<1>, nullptr},
    {"MineLayingTeam3", tourInit<2>, nullptr},
};

const AitWatchFn* mission10MineWatches(int32_t* count)
{
    *count = int32_t(sizeof mineWatches / sizeof mineWatches[0]);
    return mineWatches;
}
