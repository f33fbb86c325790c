// Order records in the binary network log: ship IDs, one ship ID and target
// IDs, each written only while the network layer has the log open.  They are
// tracing aids for finding where two machines' orders part.
#pragma once
#include <cstdint>

struct Ship;
struct SelectionList;

// {s32 value; u16 count; u16 shipId[count]}.
void cmdNetlogShipIds(int32_t value, const SelectionList* list);
// u16 ship ID, 0xFFFF for none.
void cmdNetlogShipId(const Ship* ship);
// {s32 value; u16 count; u16 0; u32 entry[count]}, each entry the object's ID
// (by its kind: ship, resource, derelict or missile; 0 for any other kind)
// shifted left 16, or'ed with its kind.
void cmdNetlogTargetIds(int32_t value, const SelectionList* list);
