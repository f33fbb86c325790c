// Order records in the binary network log.
#include "orders/cmdnetlog.h"

#include <cstdio>

#include "orders/sellist.h"
#include "universe/univ.h"
#include "universe/univstats.h"

namespace {

// Little-endian words straight to the log.
void put16(uint32_t value)
{
    // The casts keep the low 16 bits and drop the rest, which lets put32 pass its whole value for
    // the low half.
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    std::fwrite(bytes, 1, sizeof bytes, univSyncLogFile);
}

void put32(uint32_t value)
{
    // Low half first: 0x12345678 goes out as the bytes 78 56 34 12.
    put16(value);
    put16(value >> 16);
}

int32_t listCount(const SelectionList* list)
{
    // A null list or a count below zero gives 0, so the count written and the entries that follow
    // it agree.
    return list != nullptr && list->numShips > 0 ? list->numShips : 0;
}

} // namespace

void cmdNetlogShipIds(int32_t value, const SelectionList* list)
{
    if (univSyncLogFile == nullptr) {
        return;
    }
    const int32_t count = listCount(list);
    put32(uint32_t(value));
    put16(uint32_t(count));
    for (int32_t i = 0; i < count; ++i) {
        put16(list->ship[i]->shipId);
    }
}

void cmdNetlogShipId(const Ship* ship)
{
    if (univSyncLogFile == nullptr) {
        return;
    }
    put16(ship != nullptr ? ship->shipId : 0xFFFFu);
}

void cmdNetlogTargetIds(int32_t value, const SelectionList* list)
{
    if (univSyncLogFile == nullptr) {
        return;
    }
    const int32_t count = listCount(list);
    put32(uint32_t(value));
    put16(uint32_t(count));
    // Pads the header to 8 bytes, so the 32-bit entries start on a multiple of four.
    put16(0);
    for (int32_t i = 0; i < count; ++i) {
        const UnivObject* target = list->ship[i];
        // The mask keeps the kind out of the ID's half: ID 5 of kind 2 becomes 0x00050002.
        put32(univObjectKindId(target, 0) << 16 | (target->objtype & 0xFFFFu));
    }
}
