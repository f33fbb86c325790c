// Shared inside the pings: the list and the labelled pings' user data.  Not
// for other modules.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/list.h"
#include "ingame/ping.h"

struct SelectionList;
struct UnivObject;
struct Vector3;

// Per game: every ping, in creation order.
extern LinkedList pingList;
// "ping.script": the split of a blob into battle groups.
struct BobProperties;
extern BobProperties pingBobProperties;

// A labelled ping's user data: the label (PING_LABEL_CAPACITY bytes, ended
// by a zero), then the ship list with its room.
constexpr size_t PING_SHIPS_AT = size_t(PING_LABEL_CAPACITY);
char* pingLabelOf(Ping* ping);
SelectionList* pingShipsOf(Ping* ping);
// A labelled ping at the point (or attached to the owner, also its other
// value) with room for capacity ships and the anomaly settings.
Ping* pingLabelledNew(const char* label, const Vector3* point, UnivObject* owner, int32_t capacity);
// The tactical overlay's legend inside the rectangle (pinglegend): the
// kinds of ping present now or within the linger time, then the classes
// the tactical icons marked.
struct PrimRect;
void pingLegendDraw(const PrimRect* rect, uint32_t kindsPresent);
// Gives the ping the look and evaluation period of its kind.
void pingLookApply(Ping* ping, const PingLook& look, uint32_t kind);
// Unlinks and frees the ping.
void pingEnd(Ping* ping);
