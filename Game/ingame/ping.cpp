// Sensor pings: in part a stand-in until the module is built; the ping list,
// its task and the departure of followed objects are real.
#include "ingame/ping.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"
#include "core/task.h"
#include "universe/univ.h"

// Per program: the task, from start-up to shutdown.
static TaskHandle pingTaskHandle = -1;
// Per game: every ping, in creation order.
static LinkedList pingList = {nullptr, nullptr, 0};

UnivObject* pingDyingObject = nullptr;

static void pingTask()
{
    for (;;) {
        pingsEvaluate();
        taskYield();
    }
}

void pingInit()
{
    CALL_TRACE();
    listSetEmpty(&pingList);
    pingTaskHandle = taskLaunch(pingTask, 0.5f, 0);
}

void pingExit()
{
    CALL_TRACE();
    if (pingTaskHandle >= 0 && taskRecordGet(pingTaskHandle) != nullptr) {
        taskRemove(pingTaskHandle);
    }
    pingTaskHandle = -1;
}

Ping* pingNew(const Vector3* point, UnivObject* owner, PingEvaluateFn evaluate, void** outUserData,
              int32_t userDataLength, void* other)
{
    const size_t userBytes = userDataLength > 0 ? size_t(userDataLength) : 0;
    auto* ping = static_cast<Ping*>(memAlloc(sizeof(Ping) + userBytes, 0));
    std::memset(static_cast<void*>(ping), 0, sizeof(Ping) + userBytes);
    ping->colour = 0xFFFFFFFFu;
    ping->size = 1.0f;
    ping->minSize = 0.0f;
    ping->minScreenSize = 10.0f;
    ping->position = owner != nullptr ? owner->position : *point;
    ping->owner = owner;
    ping->creationTime = universe.time;
    ping->pulseDuration = 1.0f;
    ping->pulsePause = 0.0f;
    ping->evaluatePeriod = 0.5f;
    ping->lastEvaluation = universe.time;
    ping->evaluate = evaluate;
    ping->userDataLength = int32_t(userBytes);
    ping->other = other;
    listAppend(&pingList, &ping->node, ping);
    if (outUserData != nullptr) {
        *outUserData = userBytes > 0 ? static_cast<void*>(ping + 1) : nullptr;
    }
    return ping;
}

// A new-ship ping ends at its first evaluation.
static int32_t pingNewShipEvaluate(Ping*, void*, void*, int32_t)
{
    return 1;
}

void pingNewShipAdd(const Vector3* point)
{
    Ping* ping = pingNew(point, nullptr, pingNewShipEvaluate, nullptr, 0, nullptr);
    ping->colour = 0xFF0000FFu;
    ping->size = 1000.0f;
    ping->minSize = 100.0f;
    ping->pulseDuration = 0.5f;
    ping->pulsePause = 0.15f;
    ping->evaluatePeriod = 2.0f;
    ping->minScreenSize = 0.0f;
    ping->kind = PING_NEW_SHIP;
}

static void* pingUserData(Ping* ping)
{
    return ping->userDataLength > 0 ? static_cast<void*>(ping + 1) : nullptr;
}

void pingsEvaluate()
{
    for (ListNode* node = pingList.head; node != nullptr;) {
        auto* ping = static_cast<Ping*>(node->object);
        node = node->next;
        if (universe.time - ping->lastEvaluation < ping->evaluatePeriod) {
            continue;
        }
        ping->lastEvaluation = universe.time;
        if (ping->evaluate(ping, ping->other, pingUserData(ping), 0) != 0) {
            listNodeFree(&ping->node);
        }
    }
}

void pingOwnerDied(UnivObject* object)
{
    pingDyingObject = object;
    for (ListNode* node = pingList.head; node != nullptr;) {
        auto* ping = static_cast<Ping*>(node->object);
        node = node->next;
        if (ping->owner == object) {
            ping->position = object->position;
            ping->owner = nullptr;
        }
        if ((ping->other != nullptr || ping->userDataLength > 0) &&
            ping->evaluate(ping, ping->other, pingUserData(ping), 1) != 0) {
            listNodeFree(&ping->node);
        }
    }
    pingDyingObject = nullptr;
}

Ping* pingFirst()
{
    return pingList.head != nullptr ? static_cast<Ping*>(pingList.head->object) : nullptr;
}

Ping* pingNext(const Ping* ping)
{
    return ping->node.next != nullptr ? static_cast<Ping*>(ping->node.next->object) : nullptr;
}

void pingBattleScan()
{
    STANDIN();
}

void pingAllRemove()
{
    listFreeAllObjects(&pingList);
}

void pingAnomalyAdd(const char*, UnivObject*)
{
    STANDIN();
}

void pingPointAdd(const char*, const Vector3*)
{
    STANDIN();
}

void pingShipsAdd(const char*, const SelectionList*)
{
    STANDIN();
}

int32_t pingRemoveByLabel(const char*)
{
    STANDIN();
    return 0;
}

void pingTimesReset()
{
    STANDIN();
}
