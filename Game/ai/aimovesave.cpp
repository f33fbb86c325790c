// The move-type table and the saved form of team moves.
#include "ai/aimovesave.h"

#include <cmath>
#include <cstring>

#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimoveharvest.h"
#include "ai/aimovenav.h"
#include "ai/aimoveswarm.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "core/debug.h"
#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "universe/sgtable.h"
#include "universe/univ.h"

namespace {

// How a type keeps its data in the image.
enum AimLayout : uint8_t {
    // The offsets beside each layout are byte positions in the move's chunk. Bytes 16 to 19 hold
    // the move type and the handlers begin at 72, so a layout must stay within 20 to 71. The
    // tightest is LAY_VARIABLE, whose last word at 68 ends exactly at 72.
    LAY_NONE,
    LAY_TARGETS,     // 20 list
    LAY_GETSHIPS,    // 20 type, 24 count, 28 variable, 32 request flags, 36 alternatives, 40 their flags,
                     // 44 12 types, 56 12 ratios
    LAY_FORMATION,   // 20 formation
    LAY_POINT,       // 20 x, y, z, 32 point index
    LAY_EACH,        // 20 list, 24 points
    LAY_INTERCEPT,   // 20 ship, 24 interval, 28 next time, 32 aim x, y, z, 44 course flag
    LAY_HALT,        // 20 destination, 32 start centre, 44 limit, 48 start time, 52 limit mode
    LAY_PATH,        // 20 path, 24 loop start move, 28 start point
    LAY_PATROL,      // 20 patrol mode
    LAY_RECON,       // 20 side flag, 24 fleet flag
    LAY_DOCK,        // 20 docking list, 24 target ship, 28 mode
    LAY_TEAM,        // 20 team
    LAY_VARIABLE,    // 20 name (48 bytes), 68 value
    LAY_ATTACK,      // 20 list, 24 target ship, 28 strafing point x, y, z
    LAY_FLANK,       // 20 list, 24 use hyperspace (byte)
    LAY_MARK,        // 20 marked ship (the harass move's target)
    LAY_VOLUME,      // 20 kind, 24 centre x, y, z, 36 radius, 40 and 44 further words
    LAY_SWARMATTACK, // 20 targets, 24 other targets, 28 returning ships (buffer: 28 room, 32 list)
    LAY_SWARMDEFEND, // 20 ships sent to refuel (buffer: 20 room, 24 list), 28 ready, 32 pods,
                     // 36 hand-over flag, 40 early-refuel flag
    LAY_HARVEST,     // 20 to 44 the volume (as LAY_VOLUME), 48 resources to harvest, 52 assigned,
                     // 56 halt flag (byte)
};

// A mask with one bit per object type. It is passed when the harvest move's resource lists are
// read, since those hold resources and not ships.
constexpr uint32_t AIM_RESOURCE_KINDS =
    (1u << OBJ_AsteroidType) | (1u << OBJ_NebulaType) | (1u << OBJ_GasType) | (1u << OBJ_DustType);

// Indexed by move type, so entry n must describe the data of row n in aimMoveTypes. For example,
// entry 11 is LAY_PATH and row 11 is MOVE_PATROLPATH. A type added to one table needs its entry at
// the same place in the other; an entry left off the end would silently become LAY_NONE and its
// data would not be saved.
constexpr AimLayout AIM_LAYOUTS[AIM_MOVE_TYPES] = {
    LAY_NONE,    LAY_TARGETS,     LAY_TARGETS,     LAY_NONE,     LAY_GETSHIPS, LAY_FORMATION, LAY_POINT,
    LAY_POINT,   LAY_EACH,        LAY_INTERCEPT,   LAY_HALT,     LAY_PATH,     LAY_PATROL,    LAY_RECON,
    LAY_TARGETS, LAY_NONE,        LAY_TARGETS,     LAY_TARGETS,  LAY_ATTACK,   LAY_FLANK,     LAY_ATTACK,
    LAY_MARK,    LAY_SWARMATTACK, LAY_SWARMDEFEND, LAY_NONE,     LAY_GETSHIPS, LAY_DOCK,      LAY_NONE,
    LAY_TEAM,    LAY_VARIABLE,    LAY_VARIABLE,    LAY_VARIABLE, LAY_VARIABLE, LAY_VARIABLE,  LAY_NONE,
    LAY_TARGETS, LAY_NONE,        LAY_TARGETS,     LAY_HARVEST,  LAY_MARK,     LAY_NONE,      LAY_NONE,
    LAY_VOLUME,  LAY_NONE,        LAY_NONE,        LAY_NONE,     LAY_TARGETS,  LAY_POINT,     LAY_NONE,
};

// Exclusive upper bounds for values read from a save. The formation every move carries may be 0 to
// 8, while the formation ordered by a LAY_FORMATION move may only be 0 to 6. Tactics run from 0 to
// 2.
constexpr int32_t AIM_FORMATIONS = 9;
constexpr int32_t AIM_ORDER_FORMATIONS = 7;
constexpr int32_t AIM_TACTICS = 3;

// The cast keeps the bit pattern, so -1 is stored as 0xFFFFFFFF and getWord turns it back into -1.
// The index fields rely on this, as -1 is their mark for "none".
void putWord(uint8_t* chunk, size_t offset, int32_t value)
{
    lebytesPutU32(chunk + offset, uint32_t(value));
}

int32_t getWord(const uint8_t* chunk, size_t offset)
{
    return int32_t(lebytesU32(chunk + offset));
}

// Takes 12 bytes, so the next field starts at offset + 12: a LAY_POINT destination fills 20 to 31
// and its point index follows at 32.
void putVector(uint8_t* chunk, size_t offset, const Vector3& v)
{
    lebytesPutF32(chunk + offset, v.x);
    lebytesPutF32(chunk + offset + 4, v.y);
    lebytesPutF32(chunk + offset + 8, v.z);
}

// Stores the value even when it is refused, so a caller must drop the result on false. NaN and
// infinity both fail.
bool getFloat(const uint8_t* chunk, size_t offset, float* out)
{
    *out = lebytesF32(chunk + offset);
    return std::isfinite(*out);
}

// Stops at the first component that is not finite and leaves the later ones unread, so the vector
// may be half filled when this returns false.
bool getVector(const uint8_t* chunk, size_t offset, Vector3* out)
{
    return getFloat(chunk, offset, &out->x) && getFloat(chunk, offset + 4, &out->y) &&
           getFloat(chunk, offset + 8, &out->z);
}

// Shared by the LAY_VOLUME and LAY_HARVEST layouts, which both keep the volume at 20 to 47. Moving
// a field here moves it in both, and getVolume must follow.
void putVolume(uint8_t* chunk, const AimVolume& volume)
{
    putWord(chunk, 20, volume.kind);
    putVector(chunk, 24, volume.centre);
    lebytesPutF32(chunk + 36, volume.radius);
    putWord(chunk, 40, volume.extra[0]);
    putWord(chunk, 44, volume.extra[1]);
}

// Only the centre and the radius can make this fail; the kind and the extra words are taken as
// they are.
bool getVolume(const uint8_t* chunk, AimVolume* volume)
{
    volume->kind = getWord(chunk, 20);
    volume->extra[0] = getWord(chunk, 40);
    volume->extra[1] = getWord(chunk, 44);
    return getVector(chunk, 24, &volume->centre) && getFloat(chunk, 36, &volume->radius);
}

// Writes the type's own bytes, 20 to 71, into a chunk the caller has already cleared. Pointers
// cannot be stored, so a list or path becomes a 0 or 1 telling whether it follows in the save, a
// ship becomes an index, and a move or team becomes its place in its list. Each case must use the
// same offsets as its twin in decodeData.
void encodeData(const AITeam* team, const AITeamMove* move, AimShipIndexFn shipIndex, uint8_t* chunk)
{
    const AimTypeData& d = move->data;
    switch (AIM_LAYOUTS[move->moveType]) {
    case LAY_NONE:
        break;
    case LAY_TARGETS:
        putWord(chunk, 20, move->targets != nullptr ? 1 : 0);
        break;
    case LAY_GETSHIPS:
        putWord(chunk, 20, d.getShips.shipType);
        putWord(chunk, 24, d.getShips.count);
        // The variable is saved as an index. decodeGetShips accepts -1 as "no variable" and
        // refuses any other index that finds none.
        putWord(chunk, 28, aivarToIndex(d.getShips.variable));
        putWord(chunk, 32, d.getShips.requestFlags);
        putWord(chunk, 36, d.getShips.alternatives.count);
        putWord(chunk, 40, d.getShips.alternatives.flags);
        std::memcpy(chunk + 44, d.getShips.alternatives.types, AIM_ALTERNATIVES);
        std::memcpy(chunk + 56, d.getShips.alternatives.ratios, AIM_ALTERNATIVES);
        break;
    case LAY_FORMATION:
        putWord(chunk, 20, d.formation);
        break;
    case LAY_POINT:
        putVector(chunk, 20, d.point.destination);
        putWord(chunk, 32, d.point.pointIndex);
        break;
    case LAY_EACH:
        putWord(chunk, 20, move->targets != nullptr ? 1 : 0);
        putWord(chunk, 24, d.points != nullptr ? 1 : 0);
        break;
    case LAY_INTERCEPT:
        // The null test comes first so that shipIndex is never asked about a missing ship;
        // decodeShip reads -1 back as null.
        putWord(chunk, 20, d.intercept.target != nullptr ? shipIndex(d.intercept.target) : -1);
        lebytesPutF32(chunk + 24, d.intercept.interval);
        lebytesPutF32(chunk + 28, d.intercept.nextTime);
        putVector(chunk, 32, d.intercept.aim);
        putWord(chunk, 44, d.intercept.course);
        break;
    case LAY_HALT:
        putVector(chunk, 20, d.halt.destination);
        putVector(chunk, 32, d.halt.startCentre);
        lebytesPutF32(chunk + 44, d.halt.limit);
        lebytesPutF32(chunk + 48, d.halt.startTime);
        putWord(chunk, 52, d.halt.limitMode);
        break;
    case LAY_PATH:
        putWord(chunk, 20, d.patrol.path != nullptr ? 1 : 0);
        // The loop start is another move in the same queue, so its place is saved. If it is the
        // third move, 2 is stored; if the search finds nothing, -1 is stored.
        putWord(chunk, 24, aimMoveToIndex(team, d.patrol.loopStart));
        putWord(chunk, 28, d.patrol.startPoint);
        break;
    case LAY_PATROL:
        putWord(chunk, 20, d.patrolMode);
        break;
    case LAY_RECON:
        putWord(chunk, 20, d.recon.side);
        putWord(chunk, 24, d.recon.fleet);
        break;
    case LAY_DOCK:
        putWord(chunk, 20, move->targets != nullptr ? 1 : 0);
        putWord(chunk, 24, d.dock.target != nullptr ? shipIndex(d.dock.target) : -1);
        putWord(chunk, 28, d.dock.mode);
        break;
    case LAY_TEAM:
        // Only the team's index goes in. aitFixMove turns it back into a pointer once the teams
        // can be looked up.
        putWord(chunk, 20, aiplayerTeamToIndex(d.reinforce));
        break;
    case LAY_VARIABLE:
        std::memcpy(chunk + 20, d.variable.name, AIM_VAR_NAME_BYTES);
        putWord(chunk, 68, d.variable.value);
        break;
    case LAY_ATTACK:
        putWord(chunk, 20, move->targets != nullptr ? 1 : 0);
        putWord(chunk, 24, d.attack.target != nullptr ? shipIndex(d.attack.target) : -1);
        putVector(chunk, 28, d.attack.strafe);
        break;
    case LAY_FLANK:
        putWord(chunk, 20, move->targets != nullptr ? 1 : 0);
        // A single byte, not a word; decoding reads the same byte and accepts only 0 or 1.
        chunk[24] = d.attack.useHyperspace;
        break;
    case LAY_MARK:
        putWord(chunk, 20, d.marked != nullptr ? shipIndex(d.marked) : -1);
        break;
    case LAY_VOLUME: putVolume(chunk, d.volume); break;
    case LAY_SWARMATTACK:
        putWord(chunk, 20, move->targets != nullptr ? 1 : 0);
        putWord(chunk, 24, d.swarmAttack.others != nullptr ? 1 : 0);
        // The buffer's contents are written separately by aitSaveMove and read back with
        // sgSelBufferRead, so decodeData takes nothing from this word or the next.
        putWord(chunk, 28, d.swarmAttack.returning.capacity);
        putWord(chunk, 32, 1);
        break;
    case LAY_SWARMDEFEND:
        putWord(chunk, 20, d.swarmDefend.refuel.capacity);
        putWord(chunk, 24, 1);
        putWord(chunk, 28, d.swarmDefend.ready != nullptr ? 1 : 0);
        putWord(chunk, 32, d.swarmDefend.pods != nullptr ? 1 : 0);
        putWord(chunk, 36, d.swarmDefend.handOver);
        putWord(chunk, 40, d.swarmDefend.earlyRefuel);
        break;
    case LAY_HARVEST:
        putVolume(chunk, d.harvest.volume);
        putWord(chunk, 48, d.harvest.remaining != nullptr ? 1 : 0);
        putWord(chunk, 52, d.harvest.assigned != nullptr ? 1 : 0);
        chunk[56] = d.harvest.halt;
        break;
    }
}

// Guards the ship type fields of a get-ships move, which come straight from the save.
// UNIV_SHIP_TYPE_COUNT itself is already out of range.
bool shipTypeFits(int32_t shipType)
{
    return shipType >= 0 && shipType < UNIV_SHIP_TYPE_COUNT;
}

// Fills the whole structure first and judges it afterwards, so on false it holds refused values
// and the caller must discard it.
bool decodeGetShips(const uint8_t* chunk, AimGetShips* g)
{
    g->shipType = getWord(chunk, 20);
    g->count = getWord(chunk, 24);
    const int32_t variable = getWord(chunk, 28);
    g->variable = aivarFromIndex(variable);
    g->requestFlags = getWord(chunk, 32);
    g->alternatives.count = getWord(chunk, 36);
    g->alternatives.flags = getWord(chunk, 40);
    std::memcpy(g->alternatives.types, chunk + 44, AIM_ALTERNATIVES);
    std::memcpy(g->alternatives.ratios, chunk + 56, AIM_ALTERNATIVES);
    // An index of -1 with a null variable is a valid "no variable"; a null from any other index
    // means the save names a variable that cannot be found. The count is checked here, before the
    // loop below uses it as its limit.
    bool fits = shipTypeFits(g->shipType) && (variable == -1 || g->variable != nullptr) &&
                g->alternatives.count >= 0 && g->alternatives.count <= AIM_ALTERNATIVES;
    // Only the first count entries are checked, as the rest are not in use. With a count of 2,
    // types[0] and types[1] must fit and types[2] onwards may hold anything. A failure above skips
    // the loop altogether.
    for (int32_t i = 0; fits && i < g->alternatives.count; i++) {
        fits = shipTypeFits(g->alternatives.types[i]);
    }
    return fits;
}

// Tells "no ship" from "ship not found": index -1 succeeds with a null ship, while any other index
// succeeds only if indexShip accepts it. Callers can therefore treat false as a damaged save and
// null as a normal value.
bool decodeShip(const uint8_t* chunk, size_t offset, AimIndexShipFn indexShip, Ship** ship)
{
    const int32_t index = getWord(chunk, offset);
    *ship = nullptr;
    return index == -1 || indexShip(index, ship);
}

// The type's data from the image; false when it does not fit.
bool decodeData(const uint8_t* chunk, AimIndexShipFn indexShip, AITeamMove* move, AimMoveFollows* follows)
{
    // The chunk tells only whether lists and paths exist. Those answers go into follows, and
    // aitLoadMove reads the objects themselves afterwards, so a move is not complete when this
    // returns true.
    AimTypeData& d = move->data;
    switch (AIM_LAYOUTS[move->moveType]) {
    case LAY_NONE:
        return true;
    case LAY_TARGETS:
        follows->targets = getWord(chunk, 20) != 0;
        return true;
    case LAY_GETSHIPS:
        return decodeGetShips(chunk, &d.getShips);
    case LAY_FORMATION:
        d.formation = getWord(chunk, 20);
        return d.formation >= 0 && d.formation < AIM_ORDER_FORMATIONS;
    case LAY_POINT:
        d.point.pointIndex = getWord(chunk, 32);
        return getVector(chunk, 20, &d.point.destination);
    case LAY_EACH:
        follows->targets = getWord(chunk, 20) != 0;
        follows->path = getWord(chunk, 24) != 0;
        return true;
    case LAY_INTERCEPT:
        d.intercept.course = getWord(chunk, 44);
        return decodeShip(chunk, 20, indexShip, &d.intercept.target) &&
               getFloat(chunk, 24, &d.intercept.interval) && getFloat(chunk, 28, &d.intercept.nextTime) &&
               getVector(chunk, 32, &d.intercept.aim);
    case LAY_HALT:
        d.halt.limitMode = getWord(chunk, 52);
        return getVector(chunk, 20, &d.halt.destination) && getVector(chunk, 32, &d.halt.startCentre) &&
               getFloat(chunk, 44, &d.halt.limit) && getFloat(chunk, 48, &d.halt.startTime);
    case LAY_PATH:
        follows->path = getWord(chunk, 20) != 0;
        // Kept as a number for now, because the loop start may be a move later in the queue that
        // has not been loaded yet. aitFixMove resolves it.
        move->savedLink = getWord(chunk, 24);
        d.patrol.startPoint = getWord(chunk, 28);
        return true;
    case LAY_PATROL:
        d.patrolMode = getWord(chunk, 20);
        return true;
    case LAY_RECON:
        d.recon.side = getWord(chunk, 20);
        d.recon.fleet = getWord(chunk, 24);
        return true;
    case LAY_DOCK:
        follows->targets = getWord(chunk, 20) != 0;
        d.dock.mode = getWord(chunk, 28);
        return decodeShip(chunk, 24, indexShip, &d.dock.target);
    case LAY_TEAM:
        // The team may not have been loaded yet, so the index waits in savedLink until aitFixMove
        // looks it up.
        move->savedLink = getWord(chunk, 20);
        return true;
    case LAY_VARIABLE:
        std::memcpy(d.variable.name, chunk + 20, AIM_VAR_NAME_BYTES);
        d.variable.value = getWord(chunk, 68);
        // The name must have its terminator within the first AIVAR_NAME_KEPT + 1 bytes; without
        // this test, later string calls could run past the end of the name.
        return std::memchr(d.variable.name, '\0', AIVAR_NAME_KEPT + 1) != nullptr;
    case LAY_ATTACK:
        follows->targets = getWord(chunk, 20) != 0;
        return decodeShip(chunk, 24, indexShip, &d.attack.target) && getVector(chunk, 28, &d.attack.strafe);
    case LAY_FLANK:
        follows->targets = getWord(chunk, 20) != 0;
        d.attack.useHyperspace = chunk[24];
        return chunk[24] <= 1;
    case LAY_MARK:
        return decodeShip(chunk, 20, indexShip, &d.marked);
    case LAY_VOLUME: return getVolume(chunk, &d.volume);
    case LAY_SWARMATTACK:
        follows->targets = getWord(chunk, 20) != 0;
        follows->others = getWord(chunk, 24) != 0;
        return true;
    case LAY_SWARMDEFEND:
        follows->ready = getWord(chunk, 28) != 0;
        follows->pods = getWord(chunk, 32) != 0;
        d.swarmDefend.handOver = getWord(chunk, 36);
        d.swarmDefend.earlyRefuel = getWord(chunk, 40);
        return true;
    case LAY_HARVEST:
        follows->remaining = getWord(chunk, 48) != 0;
        follows->assigned = getWord(chunk, 52) != 0;
        d.harvest.halt = chunk[56];
        return chunk[56] <= 1 && getVolume(chunk, &d.harvest.volume);
    }
    // Every layout returns from its own case, so this is reached only by a value outside the enum.
    // A new layout without a case here makes its moves refuse to load.
    return false;
}

// Layouts whose word 20 tells whether the move's list follows.
bool layoutHasList(int32_t moveType)
{
    // The two swarm layouts and the harvest layout are left out because aitSaveMove writes their
    // lists in its own cases. Adding LAY_SWARMATTACK here would not change what is saved for it.
    const AimLayout layout = AIM_LAYOUTS[moveType];
    return layout == LAY_TARGETS || layout == LAY_EACH || layout == LAY_DOCK || layout == LAY_ATTACK ||
           layout == LAY_FLANK;
}

// Writes nothing at all for a null list, not even an empty one. The flag put in the chunk by
// encodeData must agree, or the loader would read the next object as this list.
void writeIfPresent(const SelectionList* list)
{
    if (list != nullptr) {
        sgSelectionWrite(list);
    }
}

// The assigned resources, with room for every resource still to harvest
// (each assignment moves one over).
SelectionList* resourcesReadWithRoom(const SelectionList* remaining)
{
    SelectionList* read = sgSelectionReadAlloc(AIM_RESOURCE_KINDS);
    if (read == nullptr) {
        return nullptr;
    }
    // The new list must hold what is already assigned plus everything that may still move over.
    // With 3 assigned and 5 remaining it gets room for 8; a null remaining list adds nothing.
    const int32_t room = read->numShips + (remaining != nullptr ? remaining->numShips : 0);
    SelectionList* list = selListAlloc(room);
    selListCopy(list, read);
    // The list as read is only a source for the copy and is released here; the caller owns the
    // roomier one.
    memRelease(read);
    return list;
}

// The loader's AimIndexShipFn. decodeShip handles -1 before calling it, so a null ship here means
// the index matches nothing and the move is refused.
bool moveIndexShip(int32_t index, Ship** ship)
{
    *ship = sgIndexToShip(index);
    return *ship != nullptr;
}

// The saver's AimShipIndexFn, the counterpart of moveIndexShip. encodeData calls it only with a
// ship that is not null.
int32_t moveShipIndex(const Ship* ship)
{
    return sgObjToIndex(ship);
}

} // namespace

// Counts from 0 at the head of the queue and answers -1 when the move is not in it, which is also
// the saved form of "no move". aimIndexToMove is the inverse and works only while the queue has
// the same order as when it was saved.
int32_t aimMoveToIndex(const AITeam* team, const AITeamMove* move)
{
    int32_t place = 0;
    for (const ListNode* node = team->moves.head; node != nullptr; node = node->next, place++) {
        if (node->object == move) {
            return place;
        }
    }
    return -1;
}

// Walks the list, so any index outside the queue, including -1, simply finds nothing and gives
// null. aitFixMove tells the valid -1 from a bad index itself.
AITeamMove* aimIndexToMove(const AITeam* team, int32_t index)
{
    int32_t place = 0;
    for (const ListNode* node = team->moves.head; node != nullptr; node = node->next, place++) {
        if (place == index) {
            return static_cast<AITeamMove*>(node->object);
        }
    }
    return nullptr;
}

// The row number is the move type written to saves, and AIM_LAYOUTS uses the same order. Inserting
// or reordering rows makes existing saves load as other types. aimMoveChunkDecode copies the four
// functions from here, since function pointers are not saved. The last row has none, so a move of
// that type gets null functions.
const AimMoveType aimMoveTypes[AIM_MOVE_TYPES] = {
    {"MOVE_IDLE", aimProcessIdle, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_GUARDSHIPS", aimProcessGuardShips, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_DEFMOTHERSHIP", aimProcessGuardMothership, aimShipDiedGuardMothership, aimCommonClose, nullptr},
    {"MOVE_TEMPGUARD", aimProcessTempGuard, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_GETSHIPSVAR", aimProcessGetShipsVar, aimCommonShipDied, aimCloseGetShips, nullptr},
    {"MOVE_FORMATION", aimProcessFormation, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_MOVETO", aimProcessMoveTo, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_PATHPOINT", aimProcessMoveTo, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_MOVEEACH", aimProcessMoveEach, aimShipDiedMoveEach, aimCloseMoveEach, nullptr},
    {"MOVE_INTERCEPT", aimProcessIntercept, aimShipDiedIntercept, aimCommonClose, nullptr},
    {"MOVE_MOVETOHALT", aimProcessMoveToHalt, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_PATROLPATH", aimProcessPath, aimCommonShipDied, aimClosePath, nullptr},
    {"MOVE_ACTIVEPATROL", aimProcessActivePatrol, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_ACTIVERECON", aimProcessActiveRecon, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_SHIPRECON", aimProcessShipRecon, aimShipDiedShipRecon, aimCloseShipRecon, nullptr},
    {"MOVE_NOP", aimProcessNop, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_SPECIAL", aimProcessSpecial, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_SIMPLEATTACK", aimProcessSimpleAttack, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_ATTACK", aimProcessAttack, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_FLANKATTACK", aimProcessFlankAttack, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_MOVEATTACK", aimProcessMoveAttack, aimShipDiedMoveAttack, aimCommonClose, nullptr},
    {"MOVE_HARASS", aimProcessHarass, aimShipDiedHarass, aimCommonClose, nullptr},
    {"MOVE_SWARMATTACK", aimProcessSwarmAttack, aimShipDiedSwarmAttack, aimCloseSwarmAttack, nullptr},
    {"MOVE_SWARMDEFEND", aimProcessSwarmDefend, aimShipDiedSwarmDefend, aimCloseSwarmDefend, nullptr},
    {"MOVE_SWARMPOD", aimProcessSwarmPod, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_GETSHIPS", aimProcessGetShips, aimCommonShipDied, aimCloseGetShips, nullptr},
    {"MOVE_DOCK", aimProcessDock, aimShipDiedDock, aimCloseDock, nullptr},
    {"MOVE_LAUNCH", aimProcessLaunch, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_REINFORCE", aimProcessReinforce, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_VARSET", aimProcessVarSet, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_VARINC", aimProcessVarInc, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_VARDEC", aimProcessVarDec, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_VARWAIT", aimProcessVarWait, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_VARDESTROY", aimProcessVarDestroy, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_GUARDSUPPORT", aimProcessGuardSupport, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_SUPPORT", aimProcessSupport, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_FANCYATTACK", aimProcessFancyAttack, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_STAYNEAR", aimProcessStayNear, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_HARVEST", aimProcessHarvest, aimShipDiedHarvest, aimCloseHarvest, aimObjectRemovedHarvest},
    {"MOVE_SHIPMARK", aimProcessShipMark, aimShipDiedShipMark, aimCommonClose, nullptr},
    {"MOVE_CAPTURE", aimProcessCapture, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_MINEAREA", aimProcessMineArea, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_LAYMINES", aimProcessLayMines, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_FINDSUPPORT", aimProcessFindSupport, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_HARVESTNEAREST", aimProcessHarvestNearest, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_REPOSITION", aimProcessReposition, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_KAMIKAZE", aimProcessKamikaze, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_HYPERSPACE", aimProcessHyperspace, aimCommonShipDied, aimCommonClose, nullptr},
    {"MOVE_DELETETEAM", nullptr, nullptr, nullptr, nullptr},
};

// Builds the fixed part of a saved move: type at 16, type data from 20, handlers from 72, three
// flag bytes at 248 to 250, then formation at 252 and tactics at 256. Lists, buffers and paths are
// not in it; aitSaveMove writes them after it.
void aimMoveChunkEncode(const AITeam* team, const AITeamMove* move, AimShipIndexFn shipIndex, uint8_t* chunk)
{
    // The clearing comes first because each layout fills only some of the bytes and aitSaveMove
    // passes an uninitialised array. Without it, unused bytes would hold stray stack contents and
    // differ from save to save.
    std::memset(chunk, 0, AIM_CHUNK_BYTES);
    putWord(chunk, 16, move->moveType);
    encodeData(team, move, shipIndex, chunk);
    aihHandlersToIndices(chunk + 72, &move->handlers);
    chunk[248] = move->started;
    chunk[249] = move->wait;
    chunk[250] = move->removeWhenDone;
    putWord(chunk, 252, move->formation);
    putWord(chunk, 256, move->tactics);
}

// Turns a chunk into a move that belongs to the caller, or null with a message. The move is in no
// queue yet, and its lists, path and links are still missing: follows says what to read next, and
// savedLink what to resolve.
AITeamMove* aimMoveChunkDecode(const uint8_t* chunk, size_t size, AimIndexShipFn indexShip,
                               AimMoveFollows* follows)
{
    *follows = {};
    // The size comes before any field is read, as every offset below counts on a full chunk.
    if (size != AIM_CHUNK_BYTES) {
        debugPrintf("\nSaved move refused: %zu bytes", size);
        return nullptr;
    }
    const int32_t moveType = getWord(chunk, 16);
    const int32_t formation = getWord(chunk, 252);
    const int32_t tactics = getWord(chunk, 256);
    // Must come before the type is used, because it indexes both aimMoveTypes and AIM_LAYOUTS.
    if (moveType < 0 || moveType >= AIM_MOVE_TYPES) {
        debugPrintf("\nSaved move refused: unknown move type %d", moveType);
        return nullptr;
    }
    // The wait and remove flags must be 0 or 1. A formation of 8 passes and 9 is refused; tactics
    // of 2 pass and 3 are refused.
    if (chunk[249] > 1 || chunk[250] > 1 || formation < 0 || formation >= AIM_FORMATIONS || tactics < 0 ||
        tactics >= AIM_TACTICS) {
        debugPrintf("\nSaved move refused: flags %d %d, formation %d, tactics %d", chunk[249], chunk[250], formation,
                    tactics);
        return nullptr;
    }
    // Created without a process function; the lines below fill all four functions from the type's
    // row.
    AITeamMove* move = aimCreate(moveType, nullptr, chunk[249], chunk[250], formation, tactics);
    const AimMoveType& row = aimMoveTypes[moveType];
    move->processFn = row.process;
    move->shipDiedFn = row.shipDied;
    move->closeFn = row.close;
    move->objectRemovedFn = row.objectRemoved;
    move->started = chunk[248];
    if (!decodeData(chunk, indexShip, move, follows)) {
        debugPrintf("\nSaved move refused: the data of a %s move", row.name);
        // From here on the move exists, so each refusal has to free it before returning null.
        aimFree(move);
        return nullptr;
    }
    if (!aihHandlersFromIndices(&move->handlers, chunk + 72)) {
        debugPrintf("\nSaved move refused: a handler outside the table");
        aimFree(move);
        return nullptr;
    }
    return move;
}

// Writes the chunk first and then whatever it announced. The order is a contract with aitLoadMove:
// swarm buffer, targets, others, ready, pods, remaining, assigned, path. Nothing in the save is
// looked up by name here, so a change of order must be made in both functions.
void aitSaveMove(const AITeam* team, const AITeamMove* move)
{
    uint8_t chunk[AIM_CHUNK_BYTES];
    aimMoveChunkEncode(team, move, moveShipIndex, chunk);
    sgChunkWrite(AIM_MOVE_CHUNK, chunk, int32_t(AIM_CHUNK_BYTES));
    const AimTypeData& d = move->data;
    switch (AIM_LAYOUTS[move->moveType]) {
    case LAY_SWARMATTACK:
        // Written without a test, as the buffer is a member and not a pointer; the loader reads it
        // without a flag as well.
        sgSelBufferWrite(&d.swarmAttack.returning);
        writeIfPresent(move->targets);
        writeIfPresent(d.swarmAttack.others);
        break;
    case LAY_SWARMDEFEND:
        sgSelBufferWrite(&d.swarmDefend.refuel);
        writeIfPresent(d.swarmDefend.ready);
        writeIfPresent(d.swarmDefend.pods);
        break;
    case LAY_HARVEST:
        // The remaining list goes before the assigned one because the loader needs its size to
        // make room in the assigned list.
        writeIfPresent(d.harvest.remaining);
        writeIfPresent(d.harvest.assigned);
        break;
    default:
        if (layoutHasList(move->moveType)) {
            writeIfPresent(move->targets);
        }
        break;
    }
    // Only two layouts own a path, and each keeps it in a different member. For LAY_EACH the ship
    // list has already been written by the default case above, so the path comes last.
    const AIPath* path = AIM_LAYOUTS[move->moveType] == LAY_EACH   ? move->data.points
                         : AIM_LAYOUTS[move->moveType] == LAY_PATH ? move->data.patrol.path
                                                                   : nullptr;
    if (path != nullptr) {
        aiplayerSavePath(path);
    }
}

// Loads one move and appends it to the team's queue. The links to other moves and teams stay
// unresolved until aitFixMove runs.
bool aitLoadMove(AITeam* team)
{
    int32_t size = 0;
    // The smallest and largest sizes are the same, so only a chunk of exactly AIM_CHUNK_BYTES is
    // asked for.
    const uint8_t* chunk = sgChunkRead(AIM_MOVE_CHUNK, int32_t(AIM_CHUNK_BYTES), int32_t(AIM_CHUNK_BYTES), &size);
    if (chunk == nullptr) {
        return false;
    }
    AimMoveFollows follows{};
    AITeamMove* move = aimMoveChunkDecode(chunk, size_t(size), moveIndexShip, &follows);
    if (move == nullptr) {
        sgReadRefuse();
        return false;
    }
    // Appended before the lists are read, so the queue already holds the move if a later read
    // fails. Appending in saved order also gives each move its old place, which the saved loop
    // start depends on.
    aimAppend(team, move);
    AimTypeData& d = move->data;
    // The buffer is set up before it is read into, and it is read before any list because
    // aitSaveMove wrote it first.
    if (AIM_LAYOUTS[move->moveType] == LAY_SWARMATTACK) {
        selBufferInit(&d.swarmAttack.returning);
        sgSelBufferRead(&d.swarmAttack.returning);
    } else if (AIM_LAYOUTS[move->moveType] == LAY_SWARMDEFEND) {
        selBufferInit(&d.swarmDefend.refuel);
        sgSelBufferRead(&d.swarmDefend.refuel);
    }
    if (follows.targets) {
        move->targets = sgSelectionReadAlloc();
    }
    if (follows.others) {
        d.swarmAttack.others = sgSelectionReadAlloc();
    }
    if (follows.ready) {
        d.swarmDefend.ready = sgSelectionReadAlloc();
    }
    if (follows.pods) {
        d.swarmDefend.pods = sgSelectionReadAlloc();
    }
    if (follows.remaining) {
        d.harvest.remaining = sgSelectionReadAlloc(AIM_RESOURCE_KINDS);
    }
    if (follows.assigned) {
        // Relies on the remaining list read just above; if that was not saved, it is null and
        // counts as no extra room.
        d.harvest.assigned = resourcesReadWithRoom(d.harvest.remaining);
    }
    if (follows.path) {
        AIPath* path = aiplayerLoadPath();
        if (AIM_LAYOUTS[move->moveType] == LAY_EACH) {
            move->data.points = path;
        } else {
            move->data.patrol.path = path;
        }
    }
    // The reads above are not checked one by one, so a list or path may be null here after a
    // failure. The result is settled once, at the end.
    return !sgReadFailed();
}

// The second pass over a loaded move. It needs the whole queue and the player's teams in place,
// since a link may point to a move or team loaded after this one. Returns false when a link
// matches nothing.
bool aitFixMove(const AIPlayer* aiPlayer, AITeam* team, AITeamMove* move)
{
    // The link is taken and reset at once, so no stale index stays in the move whichever way the
    // function returns.
    const int32_t link = move->savedLink;
    move->savedLink = -1;
    switch (AIM_LAYOUTS[move->moveType]) {
    case LAY_PATH:
        move->data.patrol.loopStart = aimIndexToMove(team, link);
        // A link of -1 means there was no loop start, and null is then correct. In a queue of 4,
        // links 0 to 3 resolve, while 4 finds nothing and refuses the save.
        if (link != -1 && move->data.patrol.loopStart == nullptr) {
            debugPrintf("\nSaved move refused: loop start %d outside a queue of %u", link, team->moves.count);
            sgReadRefuse();
            return false;
        }
        return true;
    case LAY_TEAM:
        move->data.reinforce = aiplayerIndexToTeam(aiPlayer, link);
        // The same rule as for the loop start: -1 is a valid "no team", any other index must find
        // one.
        if (link != -1 && move->data.reinforce == nullptr) {
            debugPrintf("\nSaved move refused: team %d outside a list of %d", link, aiPlayer->numTeams);
            sgReadRefuse();
            return false;
        }
        return true;
    case LAY_HARVEST: aimHarvestCollectorsRefresh(team, move); return true;
    default:
        return true;
    }
}

// Writes one chunk of exactly AIPATH_BYTES(count): the count, the closed flag, then 12 bytes per
// point. The path must not be null; aitSaveMove tests that.
void aiplayerSavePath(const AIPath* path)
{
    const size_t bytes = AIPATH_BYTES(path->count);
    auto* chunk = static_cast<uint8_t*>(memAlloc(bytes, 0));
    lebytesPutU32(chunk, uint32_t(path->count));
    lebytesPutU32(chunk + 4, uint32_t(path->closed));
    for (int32_t i = 0; i < path->count; i++) {
        // AIPATH_BYTES(i) is the size of a path with i points, so it is also the offset where
        // point i begins. Point 0 starts right behind the header.
        putVector(chunk, AIPATH_BYTES(i), path->points[i]);
    }
    sgChunkWrite(AIPATH_CHUNK, chunk, int32_t(bytes));
    memRelease(chunk);
}

// Returns a new path owned by the caller, or null when no chunk came back or its contents were
// refused.
AIPath* aiplayerLoadPath()
{
    int32_t size = 0;
    const uint8_t* chunk =
        sgChunkRead(AIPATH_CHUNK, int32_t(AIPATH_BYTES(0)), int32_t(AIPATH_BYTES(AIPATH_POINTS_MAX)), &size);
    if (chunk == nullptr) {
        return nullptr;
    }
    const int32_t count = int32_t(lebytesU32(chunk));
    // The tests run left to right, so the size is computed only from a count within range. As the
    // size must match exactly, the loop below cannot read past the chunk, and trailing bytes are
    // refused too.
    if (count < 0 || count > AIPATH_POINTS_MAX || size_t(size) != AIPATH_BYTES(count)) {
        debugPrintf("\nSaved path refused: %d points in %d bytes", count, size);
        sgReadRefuse();
        return nullptr;
    }
    AIPath* path = aiuPathNew(count, int32_t(lebytesU32(chunk + 4)));
    for (int32_t i = 0; i < count; i++) {
        if (!getVector(chunk, AIPATH_BYTES(i), &path->points[i])) {
            debugPrintf("\nSaved path refused: point %d is not finite", i);
            // The path was allocated before its points were checked, so it is released before the
            // null return.
            memRelease(path);
            sgReadRefuse();
            return nullptr;
        }
    }
    return path;
}
