// Sensor pings: the ping list and its task, the departure of followed
// objects, "ping.script", new-ship pings and the labelled pings.
#include "ingame/ping.h"

#include <cstring>

#include "core/calllog.h"
#include "core/main.h"
#include "core/mem.h"
#include "core/task.h"
#include "core/tweak.h"
#include "ingame/pinglocal.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/univ.h"

// Keeps all sensor pings in one list and lets each ping's own callback decide when it ends. A task
// calls pingsEvaluate, which runs the callbacks that are due with event 0; pingOwnerDied runs them
// with event 1 when an object leaves. Pings are created through pingNew, which puts the record and
// its user data in one heap block. Labelled pings use that space for a label and a ship list, and
// are recognised by their callback, pingLabelEvaluate. pingInit has to run first, as it reads the
// looks, starts the task and empties the list.
PingTweaks pingTweaks;

// Per program: the task, from start-up to shutdown.
static TaskHandle pingTaskHandle = -1;
// Per game: every ping, in creation order.
LinkedList pingList = {nullptr, nullptr, 0};

UnivObject* pingDyingObject = nullptr;

// The loop has no end of its own: each pass evaluates the list once and yields, until pingExit
// removes the task.
static void pingTask()
{
    for (;;) {
        pingsEvaluate();
        taskYield();
    }
}

namespace {

// Ties the names in "ping.script" to the fields they fill; the null entry ends the table. Battle
// pings have no size entry because their size is the radius of the fight.
const TweakEntry pingTweakTable[] = {
    tweakEntry("AnomalyColor", tweakReadColor, pingTweaks.anomaly.colour),
    tweakEntry("AnomalySize", tweakReadReal, pingTweaks.anomaly.size),
    tweakEntry("AnomalyMinSize", tweakReadReal, pingTweaks.anomaly.minSize),
    tweakEntry("AnomalyPingDuration", tweakReadReal, pingTweaks.anomaly.duration),
    tweakEntry("AnomalyInterPingPause", tweakReadReal, pingTweaks.anomaly.pause),
    tweakEntry("AnomalyEvaluatePeriod", tweakReadReal, pingTweaks.anomaly.period),
    tweakEntry("AnomalyMinScreenSize", tweakReadReal, pingTweaks.anomaly.minScreenSize),
    tweakEntry("BattleColor", tweakReadColor, pingTweaks.battle.colour),
    tweakEntry("BattleMinSize", tweakReadReal, pingTweaks.battle.minSize),
    tweakEntry("BattlePingDuration", tweakReadReal, pingTweaks.battle.duration),
    tweakEntry("BattleInterPingPause", tweakReadReal, pingTweaks.battle.pause),
    tweakEntry("BattleEvaluatePeriod", tweakReadReal, pingTweaks.battle.period),
    tweakEntry("BattleMinScreenSize", tweakReadReal, pingTweaks.battle.minScreenSize),
    tweakEntry("NewShipColor", tweakReadColor, pingTweaks.newShip.colour),
    tweakEntry("NewShipSize", tweakReadReal, pingTweaks.newShip.size),
    tweakEntry("NewShipMinSize", tweakReadReal, pingTweaks.newShip.minSize),
    tweakEntry("NewShipPingDuration", tweakReadReal, pingTweaks.newShip.duration),
    tweakEntry("NewShipInterPingPause", tweakReadReal, pingTweaks.newShip.pause),
    tweakEntry("NewShipEvaluatePeriod", tweakReadReal, pingTweaks.newShip.period),
    tweakEntry("NewShipMinScreenSize", tweakReadReal, pingTweaks.newShip.minScreenSize),
    tweakEntry("pingBobDensityLow", tweakReadReal, pingBobProperties.densityLow),
    tweakEntry("pingBobDensityHigh", tweakReadReal, pingBobProperties.densityHigh),
    tweakEntry("pingBobStartSphereSize", tweakReadReal, pingBobProperties.startSphereSize),
    tweakEntry("pingBobRadiusCombineMargin", tweakReadReal, pingBobProperties.radiusCombineMargin),
    tweakEntryFields("pingBobOverlapFactor", tweakReadRealAndRoot, pingBobProperties.overlapFactor, 2),
    tweakEntry("bobSmallestRadius", tweakReadReal, pingBobProperties.smallestRadius),
    tweakEntryFields("pingBobBiggestRadius", tweakReadRealDup, pingBobProperties.biggestRadius, 2),
    tweakEntry("pingTOLingerTime", tweakReadReal, pingTweaks.lingerTime),
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

// The label is the first thing in the user data, right behind the record.
char* pingLabelOf(Ping* ping)
{
    return reinterpret_cast<char*>(ping + 1);
}

// The ship list shares the block with the label, PING_SHIPS_AT bytes into the user data. It is
// valid only for pings made by pingLabelledNew, which reserves the room.
SelectionList* pingShipsOf(Ping* ping)
{
    return reinterpret_cast<SelectionList*>(reinterpret_cast<char*>(ping + 1) + PING_SHIPS_AT);
}

// A labelled ping with room for capacity ships, the anomaly settings.
Ping* pingLabelledNew(const char* label, const Vector3* point, UnivObject* owner, int32_t capacity)
{
    const auto length = int32_t(PING_SHIPS_AT + SEL_LIST_BYTES(capacity));
    // The owner is passed a second time as the other value. pingNew zeroes the user data, so the
    // label ends in a null and the ship list starts empty.
    Ping* ping = pingNew(point, owner, pingLabelEvaluate, nullptr, length, owner);
    const char* text = label != nullptr ? label : "";
    // Copies at most 63 characters, which leaves the last of the 64 bytes as the terminator.
    std::memcpy(pingLabelOf(ping), text, strnlen(text, PING_LABEL_CAPACITY - 1));
    pingLookApply(ping, pingTweaks.anomaly, PING_ANOMALY);
    return ping;
}

// Overwrites the defaults set by pingNew, so it has to be called after it. Position, owner,
// callback and times stay as they are.
void pingLookApply(Ping* ping, const PingLook& look, uint32_t kind)
{
    ping->colour = look.colour;
    ping->size = look.size;
    ping->minSize = look.minSize;
    ping->pulseDuration = look.duration;
    ping->pulsePause = look.pause;
    ping->evaluatePeriod = look.period;
    ping->minScreenSize = look.minScreenSize;
    ping->kind = kind;
}

// The node is part of the ping's own record, so callers fetch the next node before this call or
// leave their loop right after it.
void pingEnd(Ping* ping)
{
    listNodeFree(&ping->node);
}

void pingInit()
{
    CALL_TRACE();
    tweakFileLoad(nullptr, "ping.script", pingTweakTable);
    // The script gives the smallest sizes in pixels, drawing wants units of half the screen width:
    // on a screen 1000 wide, 10 pixels become 10 * 2 / 1000 = 0.02. This has to follow the load,
    // which fills in the pixel values.
    const float halfWidths = mainScreenWidth > 0 ? 2.0f / float(mainScreenWidth) : 0.0f;
    pingTweaks.anomaly.minScreenSize *= halfWidths;
    pingTweaks.battle.minScreenSize *= halfWidths;
    pingTweaks.newShip.minScreenSize *= halfWidths;
    pingTaskHandle = taskLaunch(pingTask, 0.5f, 0);
    listSetEmpty(&pingList);
    pingTimesReset();
}

void pingExit()
{
    CALL_TRACE();
    // The task may already be gone, so its record is looked up before removal. Resetting the
    // handle makes a second call do nothing.
    if (pingTaskHandle >= 0 && taskRecordGet(pingTaskHandle) != nullptr) {
        taskRemove(pingTaskHandle);
    }
    pingTaskHandle = -1;
}

Ping* pingNew(const Vector3* point, UnivObject* owner, PingEvaluateFn evaluate, void** outUserData,
              int32_t userDataLength, void* other)
{
    const size_t userBytes = userDataLength > 0 ? size_t(userDataLength) : 0;
    // Record and user data share one block, so they are freed together and the data is found at
    // ping + 1. Clearing it all gives callbacks zeroed data to start from.
    auto* ping = static_cast<Ping*>(memAlloc(sizeof(Ping) + userBytes, 0));
    std::memset(static_cast<void*>(ping), 0, sizeof(Ping) + userBytes);
    ping->colour = 0xFFFFFFFFu;
    ping->size = 1.0f;
    ping->minSize = 0.0f;
    ping->minScreenSize = 10.0f;
    // With an owner the point is not read and may be null, as pingAnomalyAdd relies on.
    ping->position = owner != nullptr ? owner->position : *point;
    ping->owner = owner;
    ping->creationTime = universe.time;
    ping->pulseDuration = 1.0f;
    ping->pulsePause = 0.0f;
    ping->evaluatePeriod = 0.5f;
    // Counting from the creation time makes the first evaluation wait for a full period.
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

// As the callback ends the ping at its first evaluation, the evaluation period of the new-ship
// look is in effect its lifetime.
void pingNewShipAdd(const Vector3* point)
{
    Ping* ping = pingNew(point, nullptr, pingNewShipEvaluate, nullptr, 0, nullptr);
    pingLookApply(ping, pingTweaks.newShip, PING_NEW_SHIP);
}

static void* pingUserData(Ping* ping)
{
    return ping->userDataLength > 0 ? static_cast<void*>(ping + 1) : nullptr;
}

void pingsEvaluate()
{
    for (ListNode* node = pingList.head; node != nullptr;) {
        auto* ping = static_cast<Ping*>(node->object);
        // Taken before the callback runs, because the ping and the node inside it may be gone
        // afterwards.
        node = node->next;
        // With a period of 2 and a last evaluation at time 10, the ping is passed over until time
        // 12, however often the task runs.
        if (universe.time - ping->lastEvaluation < ping->evaluatePeriod) {
            continue;
        }
        ping->lastEvaluation = universe.time;
        if (ping->evaluate(ping, ping->other, pingUserData(ping), 0) != 0) {
            pingEnd(ping);
        }
    }
}

void pingOwnerDied(UnivObject* object)
{
    // Callbacks get no argument naming the leaving object, so it is published here for the length
    // of the walk and cleared at the end.
    pingDyingObject = object;
    for (ListNode* node = pingList.head; node != nullptr;) {
        auto* ping = static_cast<Ping*>(node->object);
        node = node->next;
        // Detaching comes before the callback: pingLabelEvaluate then finds no owner to match, and
        // an anomaly ping stays at the object's last position.
        if (ping->owner == object) {
            ping->position = object->position;
            ping->owner = nullptr;
        }
        // Pings with neither an other value nor user data hold nothing to update. New-ship pings
        // are among them, and their callback would end them at once whichever object left.
        if ((ping->other != nullptr || ping->userDataLength > 0) &&
            ping->evaluate(ping, ping->other, pingUserData(ping), 1) != 0) {
            pingEnd(ping);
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

void pingAllRemove()
{
    listFreeAllObjects(&pingList);
}

// Event 0 moves a ship list's ping to the ships' centre and does not end it; any other event
// checks what the leaving object means for the ping.
int32_t pingLabelEvaluate(Ping* ping, void*, void*, int32_t event)
{
    SelectionList* ships = pingShipsOf(ping);
    if (event == 0) {
        if (ships->numShips > 0) {
            float radius = 0.0f;
            selCentreCompute(&ping->position, ships, &radius);
        }
        return 0;
    }
    if (ping->owner != nullptr && ping->owner == pingDyingObject) {
        return 1;
    }
    // Anomaly and point pings have an empty list. Without this return they would reach the count
    // below with 0 kept and end whenever any object left.
    if (ships->numShips == 0) {
        return 0;
    }
    // Closes the gap in place and keeps the order: with ships A, B, C and B leaving, the list
    // becomes A, C with a count of 2. The ping ends when nothing is kept.
    int32_t kept = 0;
    for (int32_t i = 0; i < ships->numShips; ++i) {
        if (static_cast<UnivObject*>(ships->ship[i]) != pingDyingObject) {
            ships->ship[kept++] = ships->ship[i];
        }
    }
    ships->numShips = kept;
    return kept == 0 ? 1 : 0;
}

Ping* pingAnomalyAdd(const char* label, UnivObject* object)
{
    return object != nullptr ? pingLabelledNew(label, nullptr, object, 0) : nullptr;
}

Ping* pingPointAdd(const char* label, const Vector3* point)
{
    return point != nullptr ? pingLabelledNew(label, point, nullptr, 0) : nullptr;
}

// The ping gets its own copy of the list, with room for exactly the ships given, so later changes
// to the caller's list do not reach it.
Ping* pingShipsAdd(const char* label, const SelectionList* ships)
{
    if (ships == nullptr || ships->numShips <= 0) {
        return nullptr;
    }
    Vector3 centre;
    float radius = 0.0f;
    selCentreCompute(&centre, ships, &radius);
    Ping* ping = pingLabelledNew(label, &centre, nullptr, ships->numShips);
    // Copies the count together with the ships; the size matches the capacity just reserved.
    std::memcpy(static_cast<void*>(pingShipsOf(ping)), ships, SEL_LIST_BYTES(ships->numShips));
    return ping;
}

const char* pingLabel(const Ping* ping)
{
    // The callback is what marks a labelled ping. Other pings may hold different user data, or
    // none, at this place.
    return ping->evaluate == pingLabelEvaluate ? pingLabelOf(const_cast<Ping*>(ping)) : nullptr;
}

const SelectionList* pingShips(const Ping* ping)
{
    return ping->evaluate == pingLabelEvaluate ? pingShipsOf(const_cast<Ping*>(ping)) : nullptr;
}

// Goes through the whole list, since several pings may share a label; a null label removes those
// whose label is empty.
int32_t pingRemoveByLabel(const char* label)
{
    const char* text = label != nullptr ? label : "";
    int32_t removed = 0;
    for (ListNode* node = pingList.head; node != nullptr;) {
        auto* ping = static_cast<Ping*>(node->object);
        node = node->next;
        if (ping->evaluate == pingLabelEvaluate && std::strcmp(pingLabelOf(ping), text) == 0) {
            pingEnd(ping);
            ++removed;
        }
    }
    return removed;
}

bool pingRemoveByObject(const UnivObject* object)
{
    for (ListNode* node = pingList.head; node != nullptr; node = node->next) {
        auto* ping = static_cast<Ping*>(node->object);
        // The null test keeps a null object from matching the pings without an owner. Returning
        // right after the removal means the freed node is not read again.
        if (object != nullptr && ping->owner == object) {
            pingEnd(ping);
            return true;
        }
    }
    return false;
}

// The list is in creation order, so the oldest ping with the callback is returned.
Ping* pingFindByCallback(PingEvaluateFn evaluate)
{
    for (ListNode* node = pingList.head; node != nullptr; node = node->next) {
        auto* ping = static_cast<Ping*>(node->object);
        if (ping->evaluate == evaluate) {
            return ping;
        }
    }
    return nullptr;
}
