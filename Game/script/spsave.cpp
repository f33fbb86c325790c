// The campaign's chunks of a saved game, in this order:
//
//   1. a block chunk of SP_CAMPAIGN_STATE_BYTES: the state record as sp.h
//      lays it out, each word little-endian.  The two list fields are written
//      as words of no meaning (pendingList: 0, 0, count; outList: capacity,
//      0), never as the memory addresses they hold;
//   2. an object-list chunk of the pending list: its ships' indices in the
//      saved object table, in list order;
//   3. a selection chunk of the out list's ships.
//
// The reader checks every word it acts on: the mission number (0 outside a
// campaign, else 1 to 16), the jump's state and sub-step, the cinematic
// numbers, the flags (0 or 1), and that every listed ship is a ship of the
// file with a hyperspace record, listed once.
#include <cstring>

#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/sgtable.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

// The largest list the reader accepts (far above any fleet).
constexpr int32_t SP_SAVED_LIST_MAX = 1 << 16;
// The highest cinematic number of the campaign's table.
constexpr int32_t SP_NIS_HIGHEST = 12;

struct SpBlockWord {
    int32_t at;
    int32_t SpCampaignState::*field;
};
// Every plain i32 word of the block (the list words and the two that live
// elsewhere are written on their own).
constexpr SpBlockWord SP_BLOCK_WORDS[] = {
    {0, &SpCampaignState::missionNumber},      {4, &SpCampaignState::completeNis},
    {8, &SpCampaignState::completeHyperspace}, {12, &SpCampaignState::loadNis},
    {16, &SpCampaignState::hyperspaceState},   {20, &SpCampaignState::savedAutoLaunch},
    {24, &SpCampaignState::reserved},          {28, &SpCampaignState::shipsDocked},
    {32, &SpCampaignState::shipsRemaining},    {36, &SpCampaignState::departStep},
    {56, &SpCampaignState::rusHarvested},      {68, &SpCampaignState::computerManagersOn},
    {72, &SpCampaignState::asteroidsCanMove},  {76, &SpCampaignState::hyperspaceAllowed},
    {80, &SpCampaignState::hyperspaceFails},
};

void spBlockWrite(uint8_t* block)
{
    std::memset(block, 0, SP_CAMPAIGN_STATE_BYTES);
    for (const SpBlockWord& word : SP_BLOCK_WORDS) {
        sgPutU32(block + word.at, uint32_t(spCampaignState.*word.field));
    }
    sgPutF32(block + 40, spCampaignState.stateTime);
    sgPutU32(block + 52, spCampaignState.pendingList.count);
    sgPutU32(block + 60, uint32_t(spCampaignState.outList.capacity));
}

bool spFlag(int32_t value)
{
    return value == 0 || value == 1;
}

// The first fault of a block read back, or null when it is sound.
const char* spBlockFault(const SpCampaignState& s)
{
    if (s.missionNumber < 0 || s.missionNumber > 16) {
        return "the mission number is not 1 to 16";
    }
    if (s.hyperspaceState < 0 || s.hyperspaceState > 8 || s.hyperspaceState == 1) {
        return "the hyperspace jump's state is unknown";
    }
    if (!spFlag(s.departStep)) {
        return "the departure's sub-step is unknown";
    }
    if (s.completeNis < 0 || s.completeNis > SP_NIS_HIGHEST || s.loadNis < 0 || s.loadNis > SP_NIS_HIGHEST) {
        return "a cinematic number is not in the campaign's table";
    }
    if (!spFlag(s.completeHyperspace) || !spFlag(s.hyperspaceAllowed) || !spFlag(s.hyperspaceFails)) {
        return "a flag is neither 0 nor 1";
    }
    return nullptr;
}

void spRefuse(const char* fault)
{
    debugNonFatalPrintf(__FILE__, __LINE__, "the saved campaign state is refused: %s", fault);
    sgReadRefuse();
}

void spPendingNodesFree()
{
    while (ListNode* node = spPendingList.head) {
        listNodeUnlink(node);
        memRelease(node);
    }
}

void spOutListFree()
{
    if (spOutList.list != nullptr) {
        selBufferFree(&spOutList);
    }
}

// A listed ship of the file: a ship with a hyperspace record.
Ship* spListedShip(int32_t index, const char** fault)
{
    Ship* ship = sgIndexToShip(index);
    if (sgReadFailed()) {
        *fault = "a listed ship is not a ship of the saved game";
        return nullptr;
    }
    if (ship != nullptr && ship->hyperspaceRecord == nullptr) {
        *fault = "a listed ship has no hyperspace record";
        return nullptr;
    }
    return ship;
}

// A counted chunk of listed ships: each ship (a -1 entry is skipped) is
// checked, and handed to add unless has already holds it.  False when
// refused.
template <typename Has, typename Add>
bool spShipsRead(int32_t type, const char* damaged, const char* twice, int32_t* count, Has has, Add add)
{
    const uint8_t* values = sgIndexArrayRead(type, SP_SAVED_LIST_MAX, count);
    if (values == nullptr) {
        spRefuse(damaged);
        return false;
    }
    for (int32_t i = 0; i < *count; ++i) {
        const char* fault = nullptr;
        Ship* ship = spListedShip(sgIndexAt(values, i), &fault);
        if (fault == nullptr && ship != nullptr && has(ship)) {
            fault = twice;
        }
        if (fault != nullptr) {
            spRefuse(fault);
            return false;
        }
        if (ship != nullptr) {
            add(ship);
        }
    }
    return true;
}

bool spPendingRead()
{
    int32_t count = 0;
    return spShipsRead(
        SG_OBJECT_LIST, "the pending list's chunk is missing or damaged", "a ship is twice in the pending list", &count,
        [](const Ship* ship) {
            for (const ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
                if (node->object == ship) {
                    return true;
                }
            }
            return false;
        },
        [](Ship* ship) {
            auto* node = static_cast<ListNode*>(memAlloc(sizeof(ListNode), 0));
            listAppend(&spPendingList, node, ship);
        });
}

// The out list gets room for exactly the ships read (it grows again as
// ships leave later).
bool spOutRead()
{
    int32_t count = 0;
    SelectionList* list = nullptr;
    const bool read = spShipsRead(
        SG_SELECTION, "the out list's chunk is missing or damaged", "a ship is twice in the out list", &count,
        [&list](const Ship* ship) {
            for (int32_t j = 0; list != nullptr && j < list->numShips; ++j) {
                if (list->ship[j] == ship) {
                    return true;
                }
            }
            return false;
        },
        [&list, &count](Ship* ship) {
            if (list == nullptr) {
                list = selListAlloc(count);
            }
            list->ship[list->numShips++] = ship;
        });
    if (!read) {
        memRelease(list);
        return false;
    }
    spOutList.capacity = count > 0 ? count : 1;
    spOutList.list = list != nullptr ? list : selListAlloc(spOutList.capacity);
    return true;
}

} // namespace

void spSaveTableAdd()
{
    for (const ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        sgObjTableAddUnique(ship);
        const auto* inside = static_cast<const ShipsInside*>(ship->shipsInside);
        for (const ListNode* in = inside != nullptr ? inside->ships.head : nullptr; in != nullptr; in = in->next) {
            sgObjTableAddUnique(static_cast<UnivObject*>(in->object));
        }
    }
}

void spSaveState()
{
    uint8_t block[SP_CAMPAIGN_STATE_BYTES];
    spBlockWrite(block);
    sgBlockWrite(block, SP_CAMPAIGN_STATE_BYTES);
    sgObjectListWrite(&spPendingList);
    const SelectionList* out = spOutList.list;
    if (out != nullptr) {
        sgSelectionWrite(out);
    } else {
        sgIndexArrayWrite(SG_SELECTION, nullptr, 0);
    }
}

bool spLoadState()
{
    spNextMissionPending = 0;
    uint8_t block[SP_CAMPAIGN_STATE_BYTES];
    if (!sgBlockReadInto(block, SP_CAMPAIGN_STATE_BYTES)) {
        spRefuse("the state block is missing or of another size");
        return false;
    }
    SpCampaignState read = {};
    for (const SpBlockWord& word : SP_BLOCK_WORDS) {
        read.*word.field = int32_t(lebytesU32(block + word.at));
    }
    const uint32_t stateTimeBits = lebytesU32(block + 40);
    std::memcpy(&read.stateTime, &stateTimeBits, sizeof read.stateTime);
    if (const char* fault = spBlockFault(read)) {
        spRefuse(fault);
        return false;
    }
    spPendingNodesFree();
    spOutListFree();
    read.pendingList = {};
    read.outList = {};
    spCampaignState = read;
    if (!spPendingRead() || !spOutRead()) {
        spLoadAbandon();
        return false;
    }
    return true;
}

void spLoadAbandon()
{
    spPendingNodesFree();
    spOutListFree();
}
