// Saved-game chunks of the universe record and its lists.
//
// The universe chunk (12448 bytes) holds the record's own fields through the
// table below (list heads blank, the star field 0), then the nine player
// records (each its mothership's object index and its own fields), then the
// three far-projection objects and the current player's index.  After it,
// in this order:
//
//   orders           integer count; per order its record chunk, then for
//                    each of ships, targets, custom formation, guard list,
//                    special targets and parade that its record marks as
//                    present: a selection chunk (the formation a self-sized
//                    block; the parade its record and one chunk per slot
//                    list); targets are stored once
//   camera commands  the main camera's context and stack (their own module's)
//   object lists     drawList, nearMinorList, allObjects, minorObjects,
//                    ships, bullets, resources, derelicts, impactable,
//                    missiles: one object list each
//   mine formations  integer count; per formation its record, then its mines
//   retreats         integer count; per record its image (ship, order position)
//   attack memory    integer count; per record its image, then its attackers
//   regrowth volumes integer count; per volume its 152-byte image
//   research topics  per player of the game: integer count; per topic its
//                    28-byte image (technology, labs, time left)
//
// A player's image holds its research record at bytes 308-379 (researched
// mask, flag, then per lab its state and its topic's list position).
// The readers rebuild every list through the nodes of its members; the
// dying lists and the effects list start empty.
#include "universe/sguniv.h"

#include <cstring>

#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/cmd.h"
#include "orders/parade.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/minelayer.h"
#include "universe/bob.h"
#include "universe/level.h"
#include "universe/sgimage.h"
#include "universe/sgobject.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

// Copies the statistics as 916 / 4 = 229 separate 32-bit words without looking at what each one
// means, so integers and floats go the same way. The assertion on the size matters: a field of
// another width would be split or joined wrongly by the word-wise copy.
template <> struct SgCodec<GameStatsPlayer> {
    static constexpr uint16_t bytes = 916, align = 4;
    static_assert(sizeof(GameStatsPlayer) == 916, "every field is 32 bits");
    static void put(const GameStatsPlayer& v, uint8_t* o)
    {
        for (size_t k = 0; k < bytes; k += 4) {
            uint32_t word;
            std::memcpy(&word, reinterpret_cast<const uint8_t*>(&v) + k, 4);
            sgPutU32(o + k, word);
        }
    }
    static void get(GameStatsPlayer& v, const uint8_t* i)
    {
        for (size_t k = 0; k < bytes; k += 4) {
            const uint32_t word = lebytesU32(i + k);
            std::memcpy(reinterpret_cast<uint8_t*>(&v) + k, &word, 4);
        }
    }
};

// The two tables of ten pairs take 10 * 2 * 2 = 40 bytes each, so weights start at 0, sums at 40
// and the two totals at 80, which ends the record at 84. Both directions have to use the same
// three offsets.
template <> struct SgCodec<LevelDistribution> {
    static constexpr uint16_t bytes = 84, align = 2;
    static void put(const LevelDistribution& v, uint8_t* o)
    {
        SgCodec<uint16_t[10][2]>::put(v.weights, o);
        SgCodec<uint16_t[10][2]>::put(v.sums, o + 40);
        SgCodec<uint16_t[2]>::put(v.totals, o + 80);
    }
    static void get(LevelDistribution& v, const uint8_t* i)
    {
        SgCodec<uint16_t[10][2]>::get(v.weights, i);
        SgCodec<uint16_t[10][2]>::get(v.sums, i + 40);
        SgCodec<uint16_t[2]>::get(v.totals, i + 80);
    }
};

namespace {

// ---- positions in lists -------------------------------------------------------

// The member's position in the list; -1 for null or a member not in it.
int32_t sgListIndexOf(const LinkedList& list, const void* member)
{
    if (member == nullptr) {
        return -1;
    }
    int32_t at = 0;
    // Walks the list from the head, so each lookup costs time in proportion to the list. The
    // result holds only until the list changes, which is why a save must not alter the lists
    // between writing a position and writing the list itself.
    for (const ListNode* node = list.head; node != nullptr; node = node->next, ++at) {
        if (node->object == member) {
            return at;
        }
    }
    return -1;
}

// The members of a list read back, by position (per load).
struct Members {
    // An array taken from a finished list, so that positions read from the file can be turned into
    // pointers without walking the list each time. It holds borrowed pointers: releasing it frees
    // the array and not the members.
    void** at = nullptr;
    int32_t count = 0;

    void fill(const LinkedList& list)
    {
        memRelease(at);
        // One extra slot keeps the requested size above zero when the list is empty.
        at = static_cast<void**>(memAlloc(sizeof(void*) * (size_t(list.count) + 1), 0));
        count = 0;
        for (const ListNode* node = list.head; node != nullptr; node = node->next) {
            at[count++] = node->object;
        }
    }
    void* of(int32_t index) const
    {
        if (index == -1) {
            return nullptr;
        }
        // Before fill has run, count is 0, so every index except -1 is refused. A reader that uses
        // positions therefore has to come after the fill of the list they refer to.
        if (index < 0 || index >= count) {
            sgReadRefuse();
            return nullptr;
        }
        return at[index];
    }
    void release()
    {
        memRelease(at);
        at = nullptr;
        count = 0;
    }
};
// Filled by sgUnivStateRead as soon as each of the three lists is complete, and kept afterwards so
// that sgIndexToOrder, sgIndexToRegrowthVolume and sgIndexToMineFormation keep working until
// sgUnivTablesFree.
Members orders, volumes, formations;

// ---- tables ---------------------------------------------------------------------

constexpr auto univFields = std::to_array<SgField<UnivState>>({
    sgValue<UnivState, &UnivState::orders>(),
    sgValue<UnivState, &UnivState::drawList>(),
    sgValue<UnivState, &UnivState::nearMinorList>(),
    sgValue<UnivState, &UnivState::drawListFrozen>(),
    sgValue<UnivState, &UnivState::step>(),
    sgValue<UnivState, &UnivState::time>(),
    sgValue<UnivState, &UnivState::worldSize>(),
    sgValue<UnivState, &UnivState::allObjects>(),
    sgValue<UnivState, &UnivState::minorObjects>(),
    sgValue<UnivState, &UnivState::effects>(),
    sgValue<UnivState, &UnivState::ships>(),
    sgValue<UnivState, &UnivState::bullets>(),
    sgValue<UnivState, &UnivState::resources>(),
    sgValue<UnivState, &UnivState::derelicts>(),
    sgValue<UnivState, &UnivState::impactable>(),
    sgValue<UnivState, &UnivState::missiles>(),
    sgValue<UnivState, &UnivState::mineFormations>(),
    sgValue<UnivState, &UnivState::dyingResources>(),
    sgValue<UnivState, &UnivState::dyingDerelicts>(),
    sgValue<UnivState, &UnivState::dyingShips>(),
    sgValue<UnivState, &UnivState::dyingMissiles>(),
    sgValue<UnivState, &UnivState::blobs>(),
    sgValue<UnivState, &UnivState::retreats>(),
    sgValue<UnivState, &UnivState::attackMemory>(),
    sgValue<UnivState, &UnivState::regrowthVolumes>(),
    sgPointer<UnivState, &UnivState::starShell>(SgSlot::Zero),
    sgValue<UnivState, &UnivState::frame>(),
    sgValue<UnivState, &UnivState::backgroundColor>(),
    sgValue<UnivState, &UnivState::nextResourceId>(),
    sgValue<UnivState, &UnivState::nextDerelictId>(),
    sgValue<UnivState, &UnivState::nextShipId>(),
    sgValue<UnivState, &UnivState::nextMissileId>(),
    sgValue<UnivState, &UnivState::gameOverAnnounceTime>(),
    sgValue<UnivState, &UnivState::gameOverTime>(),
    sgValue<UnivState, &UnivState::lastInjectionFrame>(),
    sgValue<UnivState, &UnivState::levelShipTypeValues>(),
    sgValue<UnivState, &UnivState::bountiesChecked>(),
    sgValue<UnivState, &UnivState::statsReserved>(),
    sgValue<UnivState, &UnivState::shipsKilledTotal>(),
    sgValue<UnivState, &UnivState::fleetValueTotal>(),
    sgValue<UnivState, &UnivState::killedValueTotal>(),
    sgValue<UnivState, &UnivState::lostValueTotal>(),
    sgValue<UnivState, &UnivState::collectedTotal>(),
    sgValue<UnivState, &UnivState::statsReserved2>(),
    sgValue<UnivState, &UnivState::startingResources>(),
    sgValue<UnivState, &UnivState::stats>(),
    sgValue<UnivState, &UnivState::blobResetRequest>(),
    sgValue<UnivState, &UnivState::numPlayers>(),
    sgValue<UnivState, &UnivState::curPlayerIndex>(),
    sgPointer<UnivState, &UnivState::curPlayer>(SgSlot::Player),
    sgValue<UnivState, &UnivState::bountySize>(),
    sgValue<UnivState, &UnivState::crateCount>(),
    sgValue<UnivState, &UnivState::crateCheckTime>(),
});
// The offsets in the image come out of the table, so adding, removing or moving an entry changes
// where later fields land and with it the saved form. The assertions below catch only an overrun
// into the next section.
constexpr auto univLayout = sgLayoutOf(univFields);

// The table leaves a gap for the research record: allies is pinned at 380, and the 72 bytes from
// 308 are filled by researchImagePut. The mothership goes through the object table, while aiPlayer
// is stored as 0 and kept from the running game on load.
constexpr auto playerFields = std::to_array<SgField<PlayerRecord>>({
    sgPointer<PlayerRecord, &PlayerRecord::mothership>(SgSlot::Object),
    sgValue<PlayerRecord, &PlayerRecord::resourceUnits>(),
    sgValue<PlayerRecord, &PlayerRecord::race>(),
    sgValue<PlayerRecord, &PlayerRecord::state>(),
    sgPointer<PlayerRecord, &PlayerRecord::aiPlayer>(SgSlot::Zero),
    sgValue<PlayerRecord, &PlayerRecord::autoLaunch>(),
    sgValue<PlayerRecord, &PlayerRecord::index>(),
    sgValue<PlayerRecord, &PlayerRecord::outMark>(),
    sgValue<PlayerRecord, &PlayerRecord::bountyLevel>(),
    sgValue<PlayerRecord, &PlayerRecord::startTime>(),
    sgValue<PlayerRecord, &PlayerRecord::capTotal>(),
    sgValue<PlayerRecord, &PlayerRecord::capByType>(),
    sgValue<PlayerRecord, &PlayerRecord::capByClass>(),
    // Bytes 308-379 are the research record (researchImagePut).
    sgValue<PlayerRecord, &PlayerRecord::allies>(380),
    sgValue<PlayerRecord, &PlayerRecord::allianceRequest>(),
    sgValue<PlayerRecord, &PlayerRecord::allianceRequestFrame>(),
    sgValue<PlayerRecord, &PlayerRecord::startFleetValue>(),
});
constexpr auto playerLayout = sgLayoutOf(playerFields);
constexpr uint32_t SG_PLAYER_BYTES = 392;
static_assert(playerLayout.end <= SG_PLAYER_BYTES, "a player record fits in its 392 bytes");
// The sections add up exactly: the players begin at 8908, nine records of 392 bytes take 3528 and
// end at 12436, and three 4-byte object indices from there end at 12448.
constexpr uint32_t SG_UNIV_BYTES = 12448;
constexpr uint32_t SG_UNIV_PLAYERS_AT = 8908;
constexpr uint32_t SG_UNIV_WORLD_RENDER_AT = 12436;
static_assert(univLayout.end <= SG_UNIV_PLAYERS_AT, "the universe record's fields come before its players");
static_assert(SG_UNIV_PLAYERS_AT + UNIV_PLAYER_RECORDS * SG_PLAYER_BYTES <= SG_UNIV_WORLD_RENDER_AT);
// A player's research record inside its image: researched mask, flag, the
// table (0), the topic list head (blank), then per lab its state and its
// topic's position in the topic list (-1 unless researching).
constexpr uint32_t SG_PLAYER_RESEARCH_AT = 308;
// Counted from the start of the research record. Six labs of 8 bytes fill 308 + 24 = 332 up to
// 380, which is where allies continues the player image.
constexpr uint32_t SG_RESEARCH_LABS_AT = 24;
constexpr int32_t SG_RESEARCH_TOPIC = int32_t(0x800000c0u);
// The first 16 bytes of a topic image stay 0 and are ignored on load; technology follows at 16,
// labs at 20 and the time left at 24.
constexpr int32_t SG_RESEARCH_TOPIC_BYTES = 28;

int32_t orderIndexPut(const TacticsRetreat& r)
{
    // An order is not in the object table, so it is stored as its position in universe.orders,
    // with -1 for none.
    return sgOrderToIndex(r.attackOrder);
}
void orderIndexGet(TacticsRetreat& r, int32_t word)
{
    // Needs the orders snapshot, which is why the orders come before the retreats in the file.
    r.attackOrder = sgIndexToOrder(word);
}

// Pointers marked Present leave only a mark in the image, and the block they point at follows in a
// chunk of its own. Pointers marked Object become object indices and own nothing. Four fields are
// left out on purpose and listed in sgUnivTablesCheck; recordRead leaves them zero in a loaded
// order.
constexpr auto orderFields = std::to_array<SgField<GroupOrder>>({
    sgValue<GroupOrder, &GroupOrder::node>(),
    sgPointer<GroupOrder, &GroupOrder::ships>(SgSlot::Present),
    sgValue<GroupOrder, &GroupOrder::type>(),
    sgValue<GroupOrder, &GroupOrder::flags>(),
    sgValue<GroupOrder, &GroupOrder::heading>(),
    sgValue<GroupOrder, &GroupOrder::destination>(),
    sgPointer<GroupOrder, &GroupOrder::targets>(SgSlot::Present),
    sgValue<GroupOrder, &GroupOrder::formationType>(),
    sgValue<GroupOrder, &GroupOrder::headingLocked>(),
    sgValue<GroupOrder, &GroupOrder::lockedOrientation>(),
    sgValue<GroupOrder, &GroupOrder::paddingMode>(),
    sgValue<GroupOrder, &GroupOrder::paddingCheckTime>(),
    sgValue<GroupOrder, &GroupOrder::formationFollows>(),
    sgValue<GroupOrder, &GroupOrder::formationMirrorPending>(),
    sgValue<GroupOrder, &GroupOrder::sphereAroundTarget>(),
    sgValue<GroupOrder, &GroupOrder::travelSpeed>(),
    sgValue<GroupOrder, &GroupOrder::speedScale>(),
    sgValue<GroupOrder, &GroupOrder::travelAtSlowest>(),
    sgValue<GroupOrder, &GroupOrder::formationEngaged>(),
    sgValue<GroupOrder, &GroupOrder::sortedBySize>(),
    sgValue<GroupOrder, &GroupOrder::formationSpare>(),
    sgValue<GroupOrder, &GroupOrder::formationMirrored>(),
    sgPointer<GroupOrder, &GroupOrder::customFormation>(SgSlot::Present),
    sgValue<GroupOrder, &GroupOrder::dockFlags>(),
    sgValue<GroupOrder, &GroupOrder::dockSpare>(),
    sgValue<GroupOrder, &GroupOrder::resumeCollect>(),
    sgValue<GroupOrder, &GroupOrder::allSameHost>(),
    sgValue<GroupOrder, &GroupOrder::groupArrived>(),
    sgValue<GroupOrder, &GroupOrder::noGuardOrder>(),
    sgPointer<GroupOrder, &GroupOrder::launchHost>(SgSlot::Object),
    sgPointer<GroupOrder, &GroupOrder::resourceTarget>(SgSlot::Object),
    sgValue<GroupOrder, &GroupOrder::searchRadius>(),
    sgValue<GroupOrder, &GroupOrder::searchSpot>(),
    sgPointer<GroupOrder, &GroupOrder::protectList>(SgSlot::Present),
    sgValue<GroupOrder, &GroupOrder::protectState>(),
    sgPointer<GroupOrder, &GroupOrder::specialTargets>(SgSlot::Present),
    sgPointer<GroupOrder, &GroupOrder::parade>(SgSlot::Present),
    sgValue<GroupOrder, &GroupOrder::buildType>(),
    sgValue<GroupOrder, &GroupOrder::buildRace>(),
    sgPointer<GroupOrder, &GroupOrder::builder>(SgSlot::Object),
    sgValue<GroupOrder, &GroupOrder::buildDoneFrame>(),
    sgValue<GroupOrder, &GroupOrder::buildPlayer>(),
    sgValue<GroupOrder, &GroupOrder::tacticsTime>(),
    sgValue<GroupOrder, &GroupOrder::flyOnTime>(),
    sgValue<GroupOrder, &GroupOrder::hyperspaceTime>(),
    sgValue<GroupOrder, &GroupOrder::hyperspaceState>(),
    sgValue<GroupOrder, &GroupOrder::flyOnTurns>(),
    sgValue<GroupOrder, &GroupOrder::flyOnOffset>(),
});
// Besides giving the offsets, this layout is what sgOrderRead asks for the Present marks, so the
// writer and the reader agree through the table and not through written-out offsets.
constexpr auto orderLayout = sgLayoutOf(orderFields);
constexpr uint32_t SG_ORDER_BYTES = 256;
static_assert(orderLayout.end <= SG_ORDER_BYTES, "an order fits in its 256 bytes");
constexpr int32_t SG_ORDER = int32_t(0x800000a0u);
constexpr int32_t SG_PARADE = int32_t(0x800000d0u);
constexpr int32_t SG_PARADE_SLOTS = 0x400000e0;
constexpr int32_t SG_MINE_FORMATION = int32_t(0x80000100u);
constexpr int32_t SG_RETREAT = int32_t(0x80000400u);
constexpr int32_t SG_ATTACK_MEMORY = int32_t(0x80000500u);
constexpr int32_t SG_UNIVERSE = int32_t(0x80000020u);
// The parade's host index and its kind, then one mark per slot: 8 + 4 * 41 = 172 bytes.
constexpr uint32_t SG_PARADE_BYTES = 8 + 4 * PARADE_SLOT_COUNT;
static_assert(SG_PARADE_BYTES == 172);

// The entry for mines covers just the list head. The members are written as an object list right
// after the record and linked again by objectListRead.
constexpr auto formationFields = std::to_array<SgField<MineFormation>>({
    sgValue<MineFormation, &MineFormation::node>(),
    sgValue<MineFormation, &MineFormation::mines>(),
    sgValue<MineFormation, &MineFormation::wallConstant>(),
    sgPointer<MineFormation, &MineFormation::player>(SgSlot::Player),
    sgValue<MineFormation, &MineFormation::done>(),
    sgValue<MineFormation, &MineFormation::spare>(),
});
// The chunk has a fixed 76 bytes, a number repeated in the writer and the reader, so a longer
// layout would have to change all three places together.
constexpr auto formationLayout = sgLayoutOf(formationFields);
static_assert(formationLayout.end <= 76);

// attackOrder needs the custom pair above because no slot kind used in these tables stands for an
// order.
constexpr auto retreatFields = std::to_array<SgField<TacticsRetreat>>({
    sgValue<TacticsRetreat, &TacticsRetreat::node>(),
    sgPointer<TacticsRetreat, &TacticsRetreat::ship>(SgSlot::Object),
    sgCustom<TacticsRetreat, &TacticsRetreat::attackOrder>(orderIndexPut, orderIndexGet),
    sgValue<TacticsRetreat, &TacticsRetreat::centre>(),
    sgValue<TacticsRetreat, &TacticsRetreat::startDistSq>(),
});
constexpr auto retreatLayout = sgLayoutOf(retreatFields);
// Tested for equality because the reader and the writer both spell out 40 as the size of the
// record.
static_assert(retreatLayout.end == 40);

constexpr auto memoryFields = std::to_array<SgField<TacticsAttackMemory>>({
    sgValue<TacticsAttackMemory, &TacticsAttackMemory::node>(),
    sgPointer<TacticsAttackMemory, &TacticsAttackMemory::ship>(SgSlot::Object),
    sgValue<TacticsAttackMemory, &TacticsAttackMemory::forgetTime>(),
    sgValue<TacticsAttackMemory, &TacticsAttackMemory::freeRetreatTime>(),
    sgPointer<TacticsAttackMemory, &TacticsAttackMemory::attackers>(SgSlot::Present),
});
// No fixed size is asserted here: reader and writer both take the chunk's length from
// memoryLayout.end, so a new field changes the length of the saved record. The 64-byte buffer in
// sgUnivStateWrite has to stay large enough for it.
constexpr auto memoryLayout = sgLayoutOf(memoryFields);

// The nested distribution goes through the LevelDistribution codec above and makes up 84 of the
// 152 bytes.
constexpr auto volumeFields = std::to_array<SgField<LevelResourceLayout>>({
    sgValue<LevelResourceLayout, &LevelResourceLayout::node>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::kind>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::centre>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::firstSize>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::totalCount>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::currentCount>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::attributeFlags>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::attributeValue>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::objectType>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::distribution>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::secondSize>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::thirdSize>(),
    sgValue<LevelResourceLayout, &LevelResourceLayout::angle>(),
});
constexpr auto volumeLayout = sgLayoutOf(volumeFields);
static_assert(volumeLayout.end == 152, "a regrowth volume is 152 bytes");


// A new zeroed record read from a chunk of the layout's size, its pointers
// turned back at once; null when refused.
template <typename R, size_t N>
R* recordRead(int32_t type, const std::array<SgField<R>, N>& table, const SgLayout<R, N>& layout, uint32_t bytes,
              const uint8_t** image)
{
    // The same number is passed as smallest and largest size, so a chunk that is a single byte
    // longer or shorter is refused.
    const uint8_t* data = sgChunkRead(type, int32_t(bytes), int32_t(bytes), nullptr);
    *image = data;
    if (data == nullptr) {
        return nullptr;
    }
    auto* record = static_cast<R*>(memAlloc(sizeof(R), 0));
    // Fields that the table leaves out have no value in the file and would otherwise keep whatever
    // the heap block contained. Owned blocks whose chunk is never reached also need to be null
    // when the record is released.
    std::memset(static_cast<void*>(record), 0, sizeof(R));
    sgImageValuesGet(table, layout, *record, data);
    // A bad index in here refuses the file but the record is still returned. Callers link it into
    // its list as usual, so that sgUnivStateReleaseAll finds it, and stop at their next
    // sgReadFailed test.
    sgImagePointersGet(table, layout, *record, data);
    return record;
}

// ---- orders -----------------------------------------------------------------------

void paradeWrite(const ParadeData* parade)
{
    // Every byte is set below, 8 for the host and kind and 4 for each slot mark, so the buffer
    // needs no clearing.
    uint8_t image[SG_PARADE_BYTES];
    sgPutU32(image, uint32_t(sgObjToIndex(parade->host)));
    sgPutU32(image + 4, uint32_t(parade->paradeKind));
    for (int32_t slot = 0; slot < PARADE_SLOT_COUNT; ++slot) {
        sgPutU32(image + 8 + 4 * slot, parade->slot[slot] != nullptr ? 1u : 0u);
    }
    sgChunkWrite(SG_PARADE, image, int32_t(SG_PARADE_BYTES));
    // Slot lists are written in slot order and missing ones are skipped. The marks in the record
    // are what lets paradeRead assign each chunk to its slot again.
    for (const ParadeSlotList* list : parade->slot) {
        if (list == nullptr) {
            continue;
        }
        // The whole capacity is written and not just the part in use, so a list with room for 3
        // ships takes 8 + 4 * 3 = 20 bytes.
        const size_t bytes = 8 + 4 * size_t(list->capacity);
        auto* slots = static_cast<uint8_t*>(memAlloc(bytes, 0));
        sgPutU32(slots, uint32_t(list->lastUsed));
        sgPutU32(slots + 4, uint32_t(list->capacity));
        for (int32_t i = 0; i < list->capacity; ++i) {
            // An empty place, or a ship that was not saved, becomes -1 and keeps its place. Unlike
            // in a selection, the position of a ship within the list is kept.
            sgPutU32(slots + 8 + 4 * i, uint32_t(sgObjToIndex(list->ship[i])));
        }
        sgChunkWrite(SG_PARADE_SLOTS, slots, int32_t(bytes));
        memRelease(slots);
    }
}

ParadeData* paradeRead()
{
    const uint8_t* image = sgChunkRead(SG_PARADE, int32_t(SG_PARADE_BYTES), int32_t(SG_PARADE_BYTES), nullptr);
    if (image == nullptr) {
        return nullptr;
    }
    auto* parade = static_cast<ParadeData*>(memAlloc(sizeof(ParadeData), 0));
    // Slots that are absent, or not reached because of a refusal, stay null, so a partly read
    // parade can still be handed to paradeRelease.
    std::memset(static_cast<void*>(parade), 0, sizeof *parade);
    parade->host = sgIndexToShip(int32_t(lebytesU32(image)));
    parade->paradeKind = int32_t(lebytesU32(image + 4));
    if (parade->paradeKind < 0 || parade->paradeKind >= PARADE_KIND_COUNT) {
        sgReadRefuse();
    }
    // The loop also ends at the first refusal, including one from the host or the kind above. The
    // parade is returned even then, and the order that receives it owns what was made so far.
    for (int32_t slot = 0; slot < PARADE_SLOT_COUNT && !sgReadFailed(); ++slot) {
        const uint32_t present = lebytesU32(image + 8 + 4 * slot);
        // Only 0 and 1 are valid marks; any other value means the record is damaged and the number
        // of chunks that follow cannot be relied on.
        if (present > 1) {
            sgReadRefuse();
        }
        if (present != 1) {
            continue;
        }
        int32_t size;
        // A slot list needs at least its 8-byte head and may hold up to 4096 ships.
        const uint8_t* data = sgChunkRead(SG_PARADE_SLOTS, 8, 8 + 4 * 4096, &size);
        if (data == nullptr) {
            break;
        }
        const int32_t capacity = int32_t(lebytesU32(data + 4));
        const int32_t lastUsed = int32_t(lebytesU32(data));
        if (capacity < 0 || size != 8 + 4 * capacity || lastUsed < -1 || lastUsed >= capacity) {
            sgReadRefuse();
            break;
        }
        // Head and ship array share one allocation, with the array directly behind the head.
        // paradeRelease depends on this: it releases the list and never the array by itself.
        auto* list = static_cast<ParadeSlotList*>(memAlloc(sizeof(ParadeSlotList) + sizeof(Ship*) * size_t(capacity), 0));
        list->lastUsed = lastUsed;
        list->capacity = capacity;
        list->ship = reinterpret_cast<Ship**>(list + 1);
        for (int32_t i = 0; i < capacity; ++i) {
            list->ship[i] = sgIndexToShip(int32_t(lebytesU32(data + 8 + 4 * i)));
        }
        // Assigned only once the list is completely filled in. A bad ship index does not prevent
        // that, so the list still has an owner when the loop stops.
        parade->slot[slot] = list;
    }
    return parade;
}

void paradeRelease(ParadeData* parade)
{
    if (parade == nullptr) {
        return;
    }
    // The slot lists belong to the parade and go first, because the pointers to them are inside
    // the record released last. The host and the ships in the lists are objects owned elsewhere.
    for (ParadeSlotList* list : parade->slot) {
        memRelease(list);
    }
    memRelease(parade);
}

void sgOrderWrite(const GroupOrder* order)
{
    uint8_t image[SG_ORDER_BYTES];
    // The record goes first, since its Present marks tell the reader which of the chunks below to
    // expect. The order of the blocks here has to match sgOrderRead exactly, as ships, targets and
    // two further lists all use the same selection chunk.
    sgImageChunkWrite(SG_ORDER, orderFields, orderLayout, *order, image, SG_ORDER_BYTES);
    if (order->ships != nullptr) {
        sgSelectionWrite(order->ships);
    }
    if (order->targets != nullptr) {
        sgSelectionWrite(order->targets);
    }
    if (order->customFormation != nullptr) {
        int32_t size;
        // The block carries its own length in its first four bytes. The limits of 4 and 4096 on
        // the next line are the ones sgOrderRead passes to sgChunkRead.
        std::memcpy(&size, order->customFormation, 4);
        sgChunkWrite(SG_SELF_SIZED, order->customFormation, size >= 4 && size <= 4096 ? size : 0);
    }
    if (order->protectList != nullptr) {
        sgSelectionWrite(order->protectList);
    }
    if (order->specialTargets != nullptr) {
        sgSelectionWrite(order->specialTargets);
    }
    if (order->parade != nullptr) {
        paradeWrite(static_cast<const ParadeData*>(order->parade));
    }
}

void orderRelease(GroupOrder* order)
{
    // Releases the blocks an order owns and then the order. The ships named in the lists,
    // launchHost, resourceTarget and builder are not touched, as the order only refers to them.
    // The caller must have unlinked the order's node, which is part of the released memory.
    memRelease(order->ships);
    memRelease(order->targets);
    memRelease(order->customFormation);
    memRelease(order->protectList);
    memRelease(order->specialTargets);
    paradeRelease(static_cast<ParadeData*>(order->parade));
    memRelease(order);
}

GroupOrder* sgOrderRead()
{
    const uint8_t* image;
    GroupOrder* order = recordRead<GroupOrder>(SG_ORDER, orderFields, orderLayout, SG_ORDER_BYTES, &image);
    if (order == nullptr) {
        return nullptr;
    }
    // The marks are looked up in the order's image after further chunks have been read, so the
    // image has to stay valid across those reads.
    const auto present = [&](size_t field) { return sgImagePresent(orderLayout, field, image); };
    if (present(sgIndexOf<GroupOrder, &GroupOrder::ships>(orderFields))) {
        // A refusal leaves the pointer null and the file marked as failed, and the order is still
        // returned so that the caller can link and later release it.
        order->ships = sgSelectionReadAlloc(SG_KIND_SHIP);
    }
    if (present(sgIndexOf<GroupOrder, &GroupOrder::targets>(orderFields))) {
        // Targets may be any kind except bullets and effects, so an entry of this list is not
        // necessarily a ship even though its type says Ship.
        order->targets = sgSelectionReadAlloc(SG_KIND_IMPACTABLE);
    }
    if (present(sgIndexOf<GroupOrder, &GroupOrder::customFormation>(orderFields))) {
        int32_t size;
        const uint8_t* data = sgChunkRead(SG_SELF_SIZED, 4, 4096, &size);
        // The length stored inside the block must agree with the size of the chunk. Later code
        // that trusts the stored length would otherwise read past the allocation made from the
        // chunk's size.
        if (data != nullptr && int32_t(lebytesU32(data)) == size) {
            order->customFormation = memAlloc(size_t(size), 0);
            std::memcpy(order->customFormation, data, size_t(size));
        } else {
            sgReadRefuse();
        }
    }
    if (present(sgIndexOf<GroupOrder, &GroupOrder::protectList>(orderFields))) {
        order->protectList = sgSelectionReadAlloc(SG_KIND_SHIP);
    }
    if (present(sgIndexOf<GroupOrder, &GroupOrder::specialTargets>(orderFields))) {
        order->specialTargets = sgSelectionReadAlloc(SG_KIND_IMPACTABLE);
    }
    if (present(sgIndexOf<GroupOrder, &GroupOrder::parade>(orderFields))) {
        // The pointer may be a partly filled parade after a refusal; orderRelease handles it
        // through paradeRelease.
        order->parade = paradeRead();
    }
    return order;
}

// ---- lists ---------------------------------------------------------------------

// The node of an object through which each of the ten saved lists holds it.
ListNode* drawNodeOf(UnivObject* o)
{
    // drawList and nearMinorList share this node, so an object can be in one of them at a time.
    // The same holds for allNode with allObjects and minorObjects.
    return &o->drawNode;
}
ListNode* allNodeOf(UnivObject* o)
{
    return &o->allNode;
}
ListNode* shipsNodeOf(UnivObject* o)
{
    // Serves both the ships and the derelicts list. The kind decides which type the object is cast
    // to, and any other kind gives null because it has neither node.
    return o->objtype == OBJ_ShipType       ? &static_cast<Ship*>(o)->shipsNode
           : o->objtype == OBJ_DerelictType ? &static_cast<Derelict*>(o)->derelictNode
                                            : nullptr;
}
ListNode* bulletNodeOf(UnivObject* o)
{
    return o->objtype == OBJ_BulletType ? &static_cast<Bullet*>(o)->bulletNode : nullptr;
}
ListNode* resourceNodeOf(UnivObject* o)
{
    // Several kinds of object can be resources, so the flag decides here and not the kind. It has
    // to be loaded already, which holds because the objects are read before the universe.
    return o->flags & SOF_Resource ? &static_cast<ResourceObject*>(o)->resourceNode : nullptr;
}
ListNode* impactNodeOf(UnivObject* o)
{
    // Bullets and effects are the two kinds without an impactNode, the same two that
    // SG_KIND_IMPACTABLE leaves out.
    return o->objtype != OBJ_BulletType && o->objtype != OBJ_EffectType ? &static_cast<ImpactObject*>(o)->impactNode
                                                                        : nullptr;
}
ListNode* missileNodeOf(UnivObject* o)
{
    return o->objtype == OBJ_MissileType ? &static_cast<Missile*>(o)->missileNode : nullptr;
}

// Ties a list of the universe to the node its members hang on and to the kinds it accepts. The
// writer uses only the list, while the reader needs all three.
struct SavedList {
    LinkedList UnivState::*list;
    ListNode* (*node)(UnivObject*);
    uint32_t kinds;
};
// The order of the rows is the order of the chunks in the file, as writer and reader both run
// through this table. A row that is moved or inserted on one side would put members into the wrong
// list, or have them refused for their kind.
const SavedList savedLists[] = {
    {&UnivState::drawList, drawNodeOf, SG_KIND_ANY},
    {&UnivState::nearMinorList, drawNodeOf, 1u << OBJ_AsteroidType},
    {&UnivState::allObjects, allNodeOf, SG_KIND_ANY},
    {&UnivState::minorObjects, allNodeOf, 1u << OBJ_AsteroidType},
    {&UnivState::ships, shipsNodeOf, SG_KIND_SHIP},
    {&UnivState::bullets, bulletNodeOf, 1u << OBJ_BulletType},
    {&UnivState::resources, resourceNodeOf, SG_KIND_IMPACTABLE},
    {&UnivState::derelicts, shipsNodeOf, 1u << OBJ_DerelictType},
    {&UnivState::impactable, impactNodeOf, SG_KIND_IMPACTABLE},
    {&UnivState::missiles, missileNodeOf, 1u << OBJ_MissileType},
};

// Rebuilds a list through the given node of each saved member; a member
// that has no such node or is already in a list through it refuses the file.
void objectListRead(LinkedList* list, ListNode* (*nodeOf)(UnivObject*), uint32_t kinds)
{
    // Done before anything can fail, so a refused list is left with a valid head.
    listSetEmpty(list);
    int32_t count;
    // Allows up to 1 << 22, that is 4194304 members, the same bound as countRead.
    const uint8_t* values = sgIndexArrayRead(SG_OBJECT_LIST, 1 << 22, &count);
    for (int32_t i = 0; values != nullptr && i < count && !sgReadFailed(); ++i) {
        UnivObject* object = sgIndexToPtr(sgIndexAt(values, i), kinds);
        // A stored -1 is skipped without refusing. It occurs for members that were not saved, for
        // instance an effect in drawList, which sgObjTableFill leaves out. A bad index also gives
        // null here, but it has marked the file as failed and ends the loop.
        if (object == nullptr) {
            continue;
        }
        ListNode* node = nodeOf(object);
        // A node whose list is set is already linked, for example because the same index appears
        // twice in the chunk. Linking it again would break the chain of the list it is in.
        if (node == nullptr || node->list != nullptr) {
            sgReadRefuse();
            return;
        }
        // Appending in file order restores the order the list had when it was saved.
        listAppend(list, node, object);
    }
}

// Detaches every member of a list being rebuilt (the records stay).
void listForget(LinkedList* list)
{
    // Resets the head and leaves the members and their nodes as they are, so whoever owns the
    // records must be able to reach them some other way.
    listSetEmpty(list);
}

// A list chunk sequence: the count, then each member through write, in list
// order.
void sgListWrite(const LinkedList& list, void (*write)(const void* record))
{
    // The count is taken from the list head and not from the walk below, so the two must agree or
    // the reader would expect a different number of records.
    sgIntWrite(int32_t(list.count));
    for (const ListNode* node = list.head; node != nullptr; node = node->next) {
        write(node->object);
    }
}

// The count of a counted section; a count beyond what the file can hold
// refuses it.
int32_t countRead()
{
    const int32_t count = sgIntRead();
    // Catches a damaged count before it drives a loop. Giving 0 along with the refusal means that
    // the caller's loop does not run at all.
    if (count < 0 || count > (1 << 22)) {
        sgReadRefuse();
        return 0;
    }
    return count;
}

// Per load: the topic word of every lab slot, until the topics are read.
int32_t researchTopicWords[UNIV_PLAYER_RECORDS][RESEARCH_LABS];

void researchImagePut(const PlayerResearch& research, uint8_t* at)
{
    // Bytes 8 to 23, the table and the list head, are not written here and rely on the caller
    // having cleared the image.
    sgPutU32(at, research.researched);
    sgPutU32(at + 4, uint32_t(research.flag));
    for (int32_t k = 0; k < RESEARCH_LABS; ++k) {
        const ResearchLab& lab = research.labs[k];
        // Lab 2, for example, has its state at 24 + 16 = 40 and its topic word at 44, counted from
        // the start of the research record.
        uint8_t* slot = at + SG_RESEARCH_LABS_AT + 8 * k;
        sgPutU32(slot, uint32_t(lab.state));
        // The topic pointer is used only while the lab is researching. For any other state the
        // word is -1, whatever the pointer holds.
        const int32_t word = lab.state == LAB_RESEARCHING ? sgListIndexOf(research.topics, lab.topic) : -1;
        sgPutU32(slot + 4, uint32_t(word));
    }
}

void researchTopicsFree(PlayerResearch* research)
{
    if (research->topics.head != nullptr) {
        listFreeAllObjects(&research->topics);
    }
    listSetEmpty(&research->topics);
    for (ResearchLab& lab : research->labs) {
        // The labs only borrow their topics from the list just released, so their pointers must
        // not outlive it.
        lab.topic = nullptr;
    }
}

// The research record of a player image; the labs' topics are set once the
// topic list is read.  A lab state outside 0-3 refuses the file.
void researchImageGet(PlayerResearch* research, const uint8_t* at, int32_t* topicWords)
{
    // Releases the topics the player had before the load. They can still be reached at this point
    // because the player table leaves the research record out, so reading the image has not
    // overwritten the list.
    researchTopicsFree(research);
    research->researched = lebytesU32(at);
    research->flag = int32_t(lebytesU32(at + 4));
    research->depTable = nullptr;
    for (int32_t k = 0; k < RESEARCH_LABS; ++k) {
        const uint8_t* slot = at + SG_RESEARCH_LABS_AT + 8 * k;
        research->labs[k].state = int32_t(lebytesU32(slot));
        // Only remembered for now: the topic it names is read much later, at the end of the
        // universe section, by researchTopicsRead.
        topicWords[k] = int32_t(lebytesU32(slot + 4));
        // Comparing as unsigned covers both ends at once, since a state of -1 turns into
        // 4294967295 and exceeds 3.
        if (uint32_t(research->labs[k].state) > uint32_t(LAB_START_REQUESTED)) {
            sgReadRefuse();
        }
    }
}

// A player's topic list (saved only for the players of the game), then each
// researching lab's topic.  Refused: a technology outside 0-29, a lab count
// outside 1-6, a researching lab whose word names no topic, and a topic whose
// lab count is not the number of labs that name it.
void researchTopicsRead(PlayerResearch* research, bool inGame, const int32_t* topicWords)
{
    ResearchTopic* topics[64];
    int32_t count = 0;
    // Players outside the game have no section in the file, not even a count, so nothing may be
    // read for them. Their count stays 0, and a lab of theirs that claims to be researching is
    // refused below.
    if (inGame) {
        count = countRead();
        // topics and named have 64 entries each, so this bound has to be tested before the loop
        // fills them.
        if (count > 64) {
            sgReadRefuse();
            return;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = sgChunkRead(SG_RESEARCH_TOPIC, SG_RESEARCH_TOPIC_BYTES, SG_RESEARCH_TOPIC_BYTES, nullptr);
        if (record == nullptr) {
            return;
        }
        const int32_t technology = int32_t(lebytesU32(record + 16));
        const int32_t labs = int32_t(lebytesU32(record + 20));
        // Checked before the allocation, so a refused record leaves nothing behind.
        if (technology < 0 || technology >= 30 || labs < 1 || labs > RESEARCH_LABS) {
            sgReadRefuse();
            return;
        }
        auto* topic = static_cast<ResearchTopic*>(memAlloc(sizeof(ResearchTopic), 0));
        topic->technology = technology;
        topic->labs = labs;
        topic->timeLeft = lebytesF32(record + 24);
        // Linked at once, so that topics already made are found by researchTopicsFree if a later
        // one is refused.
        listAppend(&research->topics, &topic->node, topic);
        topics[i] = topic;
    }
    // Counts how many researching labs name each topic, to be compared with the topic's own count
    // once all labs are done.
    int32_t named[64] = {};
    for (int32_t k = 0; k < RESEARCH_LABS; ++k) {
        ResearchLab& lab = research->labs[k];
        if (lab.state != LAB_RESEARCHING) {
            continue;
        }
        // Also refuses the -1 that belongs to idle labs: a lab that is researching must have a
        // topic.
        if (topicWords[k] < 0 || topicWords[k] >= count) {
            sgReadRefuse();
            return;
        }
        lab.topic = topics[topicWords[k]];
        ++named[topicWords[k]];
    }
    for (int32_t i = 0; i < count; ++i) {
        // A topic with labs = 2 passes only if exactly two labs point at it. Each topic has at
        // least one lab by the check above, so a topic that no lab names is refused here too.
        if (named[i] != topics[i]->labs) {
            sgReadRefuse();
            return;
        }
    }
}

} // namespace

int32_t sgOrderToIndex(const GroupOrder* order)
{
    // Saving searches the live list, whereas sgIndexToOrder uses the snapshot taken during the
    // load. The two agree because the reader appends the orders in file order.
    return sgListIndexOf(universe.orders, order);
}

GroupOrder* sgIndexToOrder(int32_t index)
{
    return static_cast<GroupOrder*>(orders.of(index));
}

int32_t sgRegrowthVolumeToIndex(const void* volume)
{
    return sgListIndexOf(universe.regrowthVolumes, volume);
}

void* sgIndexToRegrowthVolume(int32_t index)
{
    // Works from the moment sgUnivStateRead has filled the snapshot until sgUnivTablesFree;
    // outside that time every index but -1 is refused.
    return volumes.of(index);
}

int32_t sgMineFormationToIndex(const void* formation)
{
    return sgListIndexOf(universe.mineFormations, formation);
}

void* sgIndexToMineFormation(int32_t index)
{
    return formations.of(index);
}

// Per program: the camera commands' section.
static void (*sgCameraWrite)() = nullptr;
// Both pointers start null, which leaves the section out on both sides. They have to be set as a
// pair: a section that is written but not read would meet the reader of the object lists, which
// follows it.
static bool (*sgCameraRead)() = nullptr;

void sgUnivCameraSectionSet(void (*write)(), bool (*read)())
{
    sgCameraWrite = write;
    sgCameraRead = read;
}

void sgUnivStateWrite()
{
    static uint8_t image[SG_UNIV_BYTES];
    // The buffer is static, so it still holds the previous save. Clearing it also supplies the
    // zeros for every gap that no table fills, such as the research table pointer and topic list
    // head of each player.
    std::memset(image, 0, sizeof image);
    sgImageValuesPut(univFields, univLayout, universe, image);
    sgImagePointersPut(univFields, univLayout, universe, image);
    for (int32_t p = 0; p < UNIV_PLAYER_RECORDS; ++p) {
        // Player 2, for instance, starts at 8908 + 2 * 392 = 9692, and the research record at 9692
        // + 308 = 10000.
        uint8_t* at = image + SG_UNIV_PLAYERS_AT + SG_PLAYER_BYTES * size_t(p);
        sgImageValuesPut(playerFields, playerLayout, universe.players[p], at);
        sgImagePointersPut(playerFields, playerLayout, universe.players[p], at);
        researchImagePut(universe.players[p].research, at + SG_PLAYER_RESEARCH_AT);
    }
    for (int32_t w = 0; w < 3; ++w) {
        // The indices come from the object table, which must have been filled before this call, as
        // must those of the lists and orders below. An object that is not in the table is stored
        // as -1.
        sgPutU32(image + SG_UNIV_WORLD_RENDER_AT + 4 * w, uint32_t(sgObjToIndex(universe.worldRender[w])));
    }
    sgChunkWrite(SG_UNIVERSE, image, int32_t(SG_UNIV_BYTES));

    // From here on the sequence of the sections is the file format: sgUnivStateRead consumes them
    // in exactly this order. Orders stand before retreats because a retreat refers to an order by
    // position.
    sgListWrite(universe.orders, [](const void* o) { sgOrderWrite(static_cast<const GroupOrder*>(o)); });
    if (sgCameraWrite != nullptr) {
        sgCameraWrite();
    }
    for (const SavedList& saved : savedLists) {
        sgObjectListWrite(&(universe.*saved.list));
    }
    sgListWrite(universe.mineFormations, [](const void* f) {
        const auto* formation = static_cast<const MineFormation*>(f);
        uint8_t record[76];
        sgImageChunkWrite(SG_MINE_FORMATION, formationFields, formationLayout, *formation, record, 76);
        // Each formation's mines follow directly after its record, so the reader can link them
        // before it moves on to the next formation.
        sgObjectListWrite(&formation->mines);
    });
    sgListWrite(universe.retreats, [](const void* r) {
        uint8_t record[40];
        sgImageChunkWrite(SG_RETREAT, retreatFields, retreatLayout, *static_cast<const TacticsRetreat*>(r), record, 40);
    });
    sgListWrite(universe.attackMemory, [](const void* m) {
        const auto* memory = static_cast<const TacticsAttackMemory*>(m);
        uint8_t record[64];
        sgImageChunkWrite(SG_ATTACK_MEMORY, memoryFields, memoryLayout, *memory, record, memoryLayout.end);
        // The same test decides the Present mark in the record, so the reader knows whether a
        // selection chunk comes next.
        if (memory->attackers != nullptr) {
            sgSelectionWrite(memory->attackers);
        }
    });
    sgListWrite(universe.regrowthVolumes, [](const void* v) {
        uint8_t record[152];
        sgImageChunkWrite(SG_BLOCK, volumeFields, volumeLayout, *static_cast<const LevelResourceLayout*>(v), record, 152);
    });
    // Topics are written for players of the game only. The reader applies the same numPlayers,
    // which it has by then restored from the universe chunk.
    for (int32_t p = 0; p < universe.numPlayers && p < UNIV_PLAYER_RECORDS; ++p) {
        sgListWrite(universe.players[p].research.topics, [](const void* t) {
            const auto* topic = static_cast<const ResearchTopic*>(t);
            uint8_t record[SG_RESEARCH_TOPIC_BYTES] = {};
            sgPutU32(record + 16, uint32_t(topic->technology));
            sgPutU32(record + 20, uint32_t(topic->labs));
            sgPutF32(record + 24, topic->timeLeft);
            sgChunkWrite(SG_RESEARCH_TOPIC, record, SG_RESEARCH_TOPIC_BYTES);
        });
    }
}

bool sgUnivStateRead()
{
    // The chunk is checked before anything is changed, so a refusal here leaves the running
    // universe as it was. Any later refusal leaves it half replaced, and sgUnivStateReleaseAll is
    // what clears it up.
    const uint8_t* image = sgChunkRead(SG_UNIVERSE, int32_t(SG_UNIV_BYTES), int32_t(SG_UNIV_BYTES), nullptr);
    if (image == nullptr) {
        return false;
    }
    // Every list head is rebuilt below, every pointer of the record is set
    // from the file's indices or cleared.
    void* const starShell = universe.starShell; // not saved: the saved-game driver replaces it
    sgImageValuesGet(univFields, univLayout, universe, image);
    sgImagePointersGet(univFields, univLayout, universe, image);
    // The file holds 0 in its place, so the current pointer is put back after both passes over the
    // table.
    universe.starShell = starShell;
    // Must follow the passes over the table, which also cover these heads. Nothing is freed here,
    // so the previous contents have to be released before the load. The effects and the dying
    // lists stay empty; the others are filled again further down.
    for (LinkedList* list : {&universe.orders, &universe.drawList, &universe.nearMinorList, &universe.allObjects,
                             &universe.minorObjects, &universe.effects, &universe.ships, &universe.bullets,
                             &universe.resources, &universe.derelicts, &universe.impactable, &universe.missiles,
                             &universe.mineFormations, &universe.dyingResources, &universe.dyingDerelicts,
                             &universe.dyingShips, &universe.dyingMissiles, &universe.blobs, &universe.retreats,
                             &universe.attackMemory, &universe.regrowthVolumes}) {
        listForget(list);
    }
    for (int32_t p = 0; p < UNIV_PLAYER_RECORDS; ++p) {
        const uint8_t* at = image + SG_UNIV_PLAYERS_AT + SG_PLAYER_BYTES * size_t(p);
        PlayerRecord& player = universe.players[p];
        // Like the star shell, the AI pointer is not in the file and is carried over the two
        // passes.
        void* aiPlayer = player.aiPlayer;
        sgImageValuesGet(playerFields, playerLayout, player, at);
        sgImagePointersGet(playerFields, playerLayout, player, at);
        player.aiPlayer = aiPlayer;
        researchImageGet(&player.research, at + SG_PLAYER_RESEARCH_AT, researchTopicWords[p]);
    }
    for (int32_t w = 0; w < 3; ++w) {
        // Uses the default mask, so any kind of object is accepted, and -1 gives null.
        universe.worldRender[w] = sgIndexToPtr(int32_t(lebytesU32(image + SG_UNIV_WORLD_RENDER_AT + 4 * w)));
    }
    // At most 8 players are accepted because the ninth record is not one of them, although
    // curPlayerIndex may still select that record.
    if (universe.numPlayers > 8 || universe.curPlayerIndex >= UNIV_PLAYER_RECORDS) {
        sgReadRefuse();
    }
    // The ninth record is never a player of the game.
    std::memset(static_cast<void*>(&universe.players[8]), 0, sizeof(PlayerRecord));
    // The index is set again because the clearing removed it. The record's old topics are not lost
    // by the clearing, as researchImageGet released them in the loop above.
    universe.players[8].index = 8;

    const int32_t orderCount = countRead();
    for (int32_t i = 0; i < orderCount && !sgReadFailed(); ++i) {
        GroupOrder* order = sgOrderRead();
        // An order that came back after a refusal is appended as well, since sgUnivStateReleaseAll
        // finds orders through this list.
        if (order != nullptr) {
            cmdOrderAppend(&universe.orders, order);
        }
    }
    // Taken after the last append and before the retreats are read, whose attackOrder is looked up
    // in it.
    orders.fill(universe.orders);
    // The reader is called only while the file is still good, and its own false counts as a
    // refusal.
    if (sgCameraRead != nullptr && !sgReadFailed() && !sgCameraRead()) {
        sgReadRefuse();
    }
    for (const SavedList& saved : savedLists) {
        if (!sgReadFailed()) {
            // The members are objects already made by the object section. This only links them
            // through their own nodes, so the object table must still be in place.
            objectListRead(&(universe.*saved.list), saved.node, saved.kinds);
        }
    }
    const int32_t formationCount = countRead();
    for (int32_t i = 0; i < formationCount && !sgReadFailed(); ++i) {
        const uint8_t* record;
        auto* formation = recordRead<MineFormation>(SG_MINE_FORMATION, formationFields, formationLayout, 76, &record);
        if (formation == nullptr) {
            break;
        }
        // Linked before its mines are read, so a refusal in the mine list does not lose the
        // formation.
        listAppend(&universe.mineFormations, &formation->node, formation);
        // Mines are missiles linked through groupNode. Since objectListRead refuses a node already
        // in use, a mine can belong to one formation only.
        objectListRead(&formation->mines, [](UnivObject* o) { return &static_cast<Missile*>(o)->groupNode; },
                       1u << OBJ_MissileType);
    }
    formations.fill(universe.mineFormations);
    // The blobs have no list in this section. They come from the blob table, which must have been
    // read before, and appending them in table order makes each blob's place in the list equal to
    // its index.
    for (int32_t i = 0; i < sgBlobTableCount(); ++i) {
        Blob* blob = sgBlobTableAt(i);
        listAppend(&universe.blobs, &blob->node, blob);
    }
    const int32_t retreatCount = countRead();
    for (int32_t i = 0; i < retreatCount && !sgReadFailed(); ++i) {
        const uint8_t* record;
        auto* retreat = recordRead<TacticsRetreat>(SG_RETREAT, retreatFields, retreatLayout, 40, &record);
        if (retreat == nullptr) {
            break;
        }
        // The pointers to the ship and the order were already turned back by recordRead, so the
        // record is complete when it is linked.
        listAppend(&universe.retreats, &retreat->node, retreat);
    }
    const int32_t memoryCount = countRead();
    for (int32_t i = 0; i < memoryCount && !sgReadFailed(); ++i) {
        const uint8_t* record;
        auto* memory = recordRead<TacticsAttackMemory>(SG_ATTACK_MEMORY, memoryFields, memoryLayout, memoryLayout.end,
                                                       &record);
        if (memory == nullptr) {
            break;
        }
        // Without the mark no selection chunk was written, and reading one anyway would take the
        // next record's chunk for it.
        if (sgImagePresent(memoryLayout, sgIndexOf<TacticsAttackMemory, &TacticsAttackMemory::attackers>(memoryFields),
                           record)) {
            memory->attackers = sgSelectionReadAlloc(SG_KIND_SHIP);
        }
        // Appended even when the attackers were refused, which keeps the record reachable for the
        // release.
        listAppend(&universe.attackMemory, &memory->node, memory);
    }
    const int32_t volumeCount = countRead();
    for (int32_t i = 0; i < volumeCount && !sgReadFailed(); ++i) {
        const uint8_t* record;
        auto* volume = recordRead<LevelResourceLayout>(SG_BLOCK, volumeFields, volumeLayout, 152, &record);
        if (volume == nullptr) {
            break;
        }
        listAppend(&universe.regrowthVolumes, &volume->node, volume);
    }
    // The regrowth volumes can be looked up by position only from here on, so whatever refers to
    // them has to be resolved after this function.
    volumes.fill(universe.regrowthVolumes);
    // All nine records are visited, though just the first numPlayers have a section, so that labs
    // of the remaining ones are checked too.
    for (int32_t p = 0; p < UNIV_PLAYER_RECORDS && !sgReadFailed(); ++p) {
        researchTopicsRead(&universe.players[p].research, p < universe.numPlayers, researchTopicWords[p]);
    }
    // Many steps above go on after a bad value and merely mark the file, so this one test decides
    // whether the load as a whole succeeded.
    return !sgReadFailed();
}

void sgUnivStateReleaseAll()
{
    while (universe.orders.head != nullptr) {
        auto* order = static_cast<GroupOrder*>(universe.orders.head->object);
        // The node lies inside the order, so it has to leave the list before orderRelease frees
        // the memory. Unlinking also moves the head on, which is what ends the loop.
        listNodeUnlink(&order->node);
        orderRelease(order);
    }
    listFreeAllObjects(&universe.mineFormations);
    listFreeAllObjects(&universe.retreats);
    // Handled one by one like the orders, because each record owns an attackers list that freeing
    // the records alone would leave behind.
    while (universe.attackMemory.head != nullptr) {
        auto* memory = static_cast<TacticsAttackMemory*>(universe.attackMemory.head->object);
        listNodeUnlink(&memory->node);
        memRelease(memory->attackers);
        memRelease(memory);
    }
    listFreeAllObjects(&universe.regrowthVolumes);
    for (PlayerRecord& player : universe.players) {
        // Frees the topics of all nine records and clears the pointers to them in the labs.
        researchTopicsFree(&player.research);
    }
    for (LinkedList* list : {&universe.drawList, &universe.nearMinorList, &universe.allObjects, &universe.minorObjects,
                             &universe.effects, &universe.ships, &universe.bullets, &universe.resources,
                             &universe.derelicts, &universe.impactable, &universe.missiles, &universe.blobs,
                             &universe.dyingResources, &universe.dyingDerelicts, &universe.dyingShips,
                             &universe.dyingMissiles}) {
        // The members of these lists are objects and blobs, which sgObjectsReleaseAll releases.
        // Only the heads are reset here, so that none of them leads to released memory.
        listSetEmpty(list);
    }
    universe.curPlayer = nullptr;
    for (PlayerRecord& player : universe.players) {
        // The remaining direct pointers to objects go the same way, here the motherships and below
        // the far-projection objects.
        player.mothership = nullptr;
    }
    for (UnivObject*& object : universe.worldRender) {
        object = nullptr;
    }
    // The snapshots point at the orders, formations and volumes freed above, so they must not be
    // used any further.
    sgUnivTablesFree();
}

void sgUnivTablesFree()
{
    // Frees the three arrays and leaves the records in the universe's lists alone, so it can also
    // follow a successful load once every stored position has been resolved.
    orders.release();
    volumes.release();
    formations.release();
}

const char* sgUnivTablesCheck()
{
    static const UnivState state{};
    // Parts of the record that the table leaves out on purpose because sgUnivStateWrite stores
    // them separately. They are passed as extra spans so that they do not count as uncovered.
    const SgSpan univExtra[] = {sgSpanOf<UnivState, &UnivState::players>(state),
                                sgSpanOf<UnivState, &UnivState::worldRender>(state)};
    const char* report = sgTableCoverage("universe", univFields, univExtra, 2);
    static const PlayerRecord player{};
    const SgSpan playerExtra[] = {sgSpanOf<PlayerRecord, &PlayerRecord::research>(player)};
    // The first report found is kept, and the checks after it are skipped.
    report = report != nullptr ? report : sgTableCoverage("player", playerFields, playerExtra, 1);
    static const GroupOrder order{};
    // These four fields are not saved at all, in contrast to the extras above. A new field of
    // GroupOrder has to go either into orderFields or into this list, together with the count of 4
    // below.
    const SgSpan orderExtra[] = {sgSpanOf<GroupOrder, &GroupOrder::deletePending>(order),
                                 sgSpanOf<GroupOrder, &GroupOrder::deleteNext>(order),
                                 sgSpanOf<GroupOrder, &GroupOrder::moveMarkFlash>(order),
                                 sgSpanOf<GroupOrder, &GroupOrder::listRank>(order)};
    report = report != nullptr ? report : sgTableCoverage("order", orderFields, orderExtra, 4);
    report = report != nullptr ? report : sgTableCoverage("mine formation", formationFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("retreat", retreatFields, nullptr, 0);
    report = report != nullptr ? report : sgTableCoverage("attack memory", memoryFields, nullptr, 0);
    // Null comes back only when all seven tables pass.
    return report != nullptr ? report : sgTableCoverage("regrowth volume", volumeFields, nullptr, 0);
}
