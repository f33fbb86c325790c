// The universe digest.  One walk over the state feeds both forms: the text
// (names and values) and the hash (values and record marks only), so the two
// cover exactly the same fields.
#include "universe_digest.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ai/aifleetman.h"
#include "ai/aimove.h"
#include "ai/aimovesave.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "core/crc32.h"
#include "core/lebytes.h"
#include "core/rng.h"
#include "effects/cloud.h"
#include "effects/cloudbolt.h"
#include "effects/neb.h"
#include "ingame/cm.h"
#include "ingame/sm.h"
#include "ingame/tm.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/parade.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "render/mad.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/sp.h"
#include "script/timer.h"
#include "shiptypes/carrier.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/dddfrigate.h"
#include "shiptypes/defensefighter.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/minelayer.h"
#include "shiptypes/mothership.h"
#include "shiptypes/repaircorvette.h"
#include "shiptypes/researchship.h"
#include "shiptypes/salcap.h"
#include "universe/attach.h"
#include "universe/bob.h"
#include "universe/gun.h"
#include "universe/level.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// The random streams the simulation draws from.
// Stream 4 is the dust clouds' lightning (and the nebulae's drift
// directions), stream 5 the nebulae's.
constexpr int DIGEST_STREAMS[] = {RNG_UNIVERSE_STREAM, RNG_COMPUTER_PLAYER_STREAM, 4, 5};

using IndexTable = std::unordered_map<const void*, uint32_t>;

// REF_NONE and REF_GONE are the two highest 32-bit values, so a position in a table could only
// meet them after some four billion entries. REF_NONE stands for a null pointer.
constexpr uint32_t REF_NONE = 0xFFFFFFFFu;
// Stands for a pointer that is set but not found where it was looked up. It reads "gone" when
// written through ref and fffffffe when written through word, as listPosition and gunIndex results
// are. Keeping it apart from REF_NONE shows a cleared reference as different from one left
// pointing at something no longer listed.
constexpr uint32_t REF_GONE = 0xFFFFFFFEu;

// Takes the fields of the walk one at a time and turns them into text, a hash or both. The four
// tables map addresses to positions and must be filled before the first ref, because a lookup in
// an unfilled table gives "gone". The order of the calls is part of the result, so moving a field
// changes both forms.
struct Writer {
    // Borrowed, not owned: the string must outlive the writer. token and hex write through it
    // without a test, so their callers check it for null first.
    std::string* text; // null: the hash alone
    uint64_t hash = 14695981039346656037ull;
    // Ships, resources, derelicts, bullets and missiles share one numbering here. Effects are left
    // out when it is filled, so a pointer to an effect also writes as "gone".
    IndexTable objects;
    IndexTable blobs;
    IndexTable orders;
    IndexTable formations;

    // Xor, then multiply modulo 2^64. The earlier state is multiplied again with each new value,
    // so the hash depends on the order of the values as well as on the values. It takes 32 bits at
    // a time; wider data has to be split by the caller.
    void mix(uint32_t value) { hash = (hash ^ value) * 1099511628211ull; }
    void token(std::string_view name, std::string_view suffix)
    {
        *text += ' ';
        *text += name;
        *text += suffix;
        *text += '=';
    }
    // Fills the buffer from its end, lowest four bits first, which gives eight digits with leading
    // zeros: 255 becomes 000000ff.
    void hex(uint32_t value)
    {
        static const char digits[] = "0123456789abcdef";
        char buffer[8];
        for (int i = 7; i >= 0; --i) {
            buffer[i] = digits[value & 15u];
            value >>= 4;
        }
        // The buffer has no terminating zero, so its length is passed along.
        text->append(buffer, sizeof buffer);
    }
    // A new line: "kind index label:".
    void record(const char* kind, uint32_t index, const char* label = nullptr)
    {
        // A fixed mark goes in ahead of the index, so that the start of a record counts in the
        // hash. The kind and the label do not go in; whatever tells two records apart must be
        // among their values or follow from the order of the walk.
        mix(0x7265630au);
        mix(index);
        if (text != nullptr) {
            // The line break is put before a record rather than after it. The first record finds
            // the text empty and adds none, and the last line stays open until universeDigest ends
            // it.
            if (!text->empty()) {
                *text += '\n';
            }
            *text += kind;
            *text += ' ';
            *text += std::to_string(index);
            if (label != nullptr) {
                *text += ' ';
                *text += label;
            }
            *text += ':';
        }
    }
    // A nested record inside the line: " name[index]".
    void group(const char* name, uint32_t index)
    {
        // The mark differs from the one in record, so opening group 3 and opening record 3 mix
        // differently. A group has no closing mark: fields written after its last one simply
        // follow on the same line.
        mix(0x67727030u);
        mix(index);
        if (text != nullptr) {
            *text += ' ';
            *text += name;
            *text += '[';
            *text += std::to_string(index);
            *text += ']';
        }
    }
    // The name and suffix reach the text alone, so renaming a field leaves the hash as it was,
    // while adding, dropping or moving one changes it. Callers convert signed values to uint32_t,
    // so -1 reads ffffffff.
    void word(const char* name, uint32_t value, std::string_view suffix = {})
    {
        mix(value);
        if (text != nullptr) {
            token(name, suffix);
            hex(value);
        }
    }
    void real(const char* name, float value, std::string_view suffix = {})
    {
        // The bit pattern is written, not a rounded decimal, so the comparison is exact: 1.0 reads
        // 3f800000, the next float above it reads 3f800001, and 0.0 and -0.0 count as different.
        word(name, std::bit_cast<uint32_t>(value), suffix);
    }
    void vec(const char* name, const Vector3& v)
    {
        real(name, v.x, ".x");
        real(name, v.y, ".y");
        real(name, v.z, ".z");
    }
    void matrix(const char* name, const Matrix3& m)
    {
        // The names go down the columns because the values are read as nine floats in a row
        // starting at m11. The list has to follow the member order of Matrix3; if the two part,
        // the hash is unaffected but the text gives the wrong element names.
        static const char* const suffixes[9] = {".m11", ".m21", ".m31", ".m12", ".m22", ".m32", ".m13", ".m23", ".m33"};
        const float* values = &m.m11;
        for (int i = 0; i < 9; ++i) {
            real(name, values[i], suffixes[i]);
        }
    }
    void reals(const char* name, const float* values, int count)
    {
        for (int i = 0; i < count; ++i) {
            // The suffix string is built only when there is text to write. The view made from it
            // points into a temporary, which lives until the end of this call; that is long
            // enough, as real does not keep it.
            real(name, values[i], text != nullptr ? "[" + std::to_string(i) + "]" : std::string_view{});
        }
    }
    // A pointer as its index in the table: "#12", "none" or "gone".
    void ref(const char* name, const IndexTable& table, const void* pointer)
    {
        // The pointer is used as a key and is not followed, so it may even point at freed memory.
        // Addresses differ from run to run while positions in a list do not, which is what makes
        // two digests comparable.
        uint32_t value = REF_NONE;
        if (pointer != nullptr) {
            const auto found = table.find(pointer);
            value = found == table.end() ? REF_GONE : found->second;
        }
        // The number is mixed whether or not there is text, so the tables are needed for the hash
        // as well.
        mix(value);
        if (text != nullptr) {
            token(name, {});
            *text += value == REF_NONE ? "none" : value == REF_GONE ? "gone" : "#" + std::to_string(value);
        }
    }
    void object(const char* name, const void* pointer) { ref(name, objects, pointer); }
    void player(const char* name, const PlayerRecord* player)
    {
        // The subtraction gives the player's position in universe.players, so the pointer must be
        // null or point into that array. The third record reads 00000002 and null reads ffffffff.
        word(name, player != nullptr ? uint32_t(player - universe.players) : REF_NONE);
    }
    // A selection list: its count, then its ships.
    void ships(const char* name, const SelectionList* list)
    {
        // A missing list gets the count -1, written as ffffffff, and is thereby told from an empty
        // one, written as 00000000. In both cases the loop below does not run.
        const int32_t count = list != nullptr ? list->numShips : -1;
        word(name, uint32_t(count), ".count");
        for (int32_t i = 0; i < count; ++i) {
            object(name, list->ship[i]);
        }
    }
};

// Finds a member by address and counts the nodes before it: the head gives 0. It walks the list on
// each call, and is used for records that have no table of their own.
uint32_t listPosition(const LinkedList& list, const void* member)
{
    uint32_t position = 0;
    for (const ListNode* node = list.head; node != nullptr; node = node->next, ++position) {
        if (node->object == member) {
            return position;
        }
    }
    // Reached for an empty list too, so a set pointer that is not listed is not mistaken for
    // position 0.
    return REF_GONE;
}

// Numbers the members of a list in order, starting from the caller's counter and leaving that
// counter after the last one. Calls that share a counter therefore number several lists in one
// run. If a member is met twice, the later number replaces the earlier.
void indexList(IndexTable* table, const LinkedList& list, uint32_t* next, bool skipEffects)
{
    for (const ListNode* node = list.head; node != nullptr; node = node->next) {
        // The type is read only when effects are to be skipped, because the orders, blobs and
        // formations in other lists are not UnivObjects. For the sequence ship, effect, ship the
        // ships get 0 and 1, just as objects numbers their records.
        if (skipEffects && static_cast<const UnivObject*>(node->object)->objtype == OBJ_EffectType) {
            continue;
        }
        (*table)[node->object] = (*next)++;
    }
}

void universeRecord(Writer& w)
{
    w.record("universe", 0);
    w.word("frame", universe.frame);
    w.real("step", universe.step);
    w.real("time", universe.time);
    w.real("worldSize", universe.worldSize);
    w.word("nextResourceId", universe.nextResourceId);
    w.word("nextDerelictId", universe.nextDerelictId);
    w.word("nextShipId", universe.nextShipId);
    w.word("nextMissileId", universe.nextMissileId);
    w.real("gameOverAnnounceTime", universe.gameOverAnnounceTime);
    w.real("gameOverTime", universe.gameOverTime);
    w.word("lastInjectionFrame", uint32_t(universe.lastInjectionFrame));
    w.word("bountiesChecked", uint32_t(universe.bountiesChecked));
    w.word("bountySize", uint32_t(universe.bountySize));
    w.word("crateCount", uint32_t(universe.crateCount));
    w.real("crateCheckTime", universe.crateCheckTime);
    w.word("shipsKilledTotal", uint32_t(universe.shipsKilledTotal));
    w.word("fleetValueTotal", uint32_t(universe.fleetValueTotal));
    w.word("killedValueTotal", uint32_t(universe.killedValueTotal));
    w.word("lostValueTotal", uint32_t(universe.lostValueTotal));
    w.word("collectedTotal", uint32_t(universe.collectedTotal));
    w.word("startingResources", uint32_t(universe.startingResources));
    for (uint32_t index = 0; index < UNIV_PLAYER_RECORDS; ++index) {
        // The statistics are copied into plain words, so integers and floats are handled alike and
        // a new member of GameStatsPlayer is covered without a change here.
        uint32_t words[sizeof(GameStatsPlayer) / 4];
        std::memcpy(words, &universe.stats[index], sizeof words);
        w.group("stats", index);
        for (uint32_t at = 0; at < sizeof words / 4; ++at) {
            // The words share one name. A difference reported here gives the player's group, such
            // as stats[2], but not which word of it differs.
            w.word("word", words[at]);
        }
    }
    w.word("blobResetRequest", uint32_t(universe.blobResetRequest));
    w.word("numPlayers", universe.numPlayers);
    w.word("curPlayerIndex", universe.curPlayerIndex);
    // Written beside curPlayerIndex because the pointer is separate state: the two could disagree,
    // and the digest would show it.
    w.player("curPlayer", universe.curPlayer);
    w.word("univPausedByScript", uint32_t(univPausedByScript));
    for (int stream : DIGEST_STREAMS) {
        uint32_t x = 0, y = 0, z = 0, borrow = 0, lcg = 0;
        rngStateGet(stream, &x, &y, &z, &borrow, &lcg);
        // The group takes the number of the stream rather than its place in DIGEST_STREAMS, so
        // reordering that table keeps the names in the text but changes the hash. Two runs that
        // have drawn different amounts of numbers will as a rule differ here even before an object
        // does.
        w.group("rng", uint32_t(stream));
        w.word("x", x);
        w.word("y", y);
        w.word("z", z);
        w.word("borrow", borrow);
        w.word("lcg", lcg);
    }
}

void playerRecord(Writer& w, const PlayerRecord& p, uint32_t index)
{
    // The index is the place in universe.players, the same number that player writes for a pointer
    // to this record.
    w.record("player", index);
    w.object("mothership", p.mothership);
    w.word("resourceUnits", uint32_t(p.resourceUnits));
    w.word("race", uint32_t(p.race));
    w.word("state", uint32_t(p.state));
    // Only whether there is a computer player is noted here, since its address means nothing in
    // another run. What it holds is written by computerPlayers.
    w.word("aiPlayer", p.aiPlayer != nullptr ? 1u : 0u);
    w.word("autoLaunch", p.autoLaunch);
    w.word("index", p.index);
    w.word("outMark", p.outMark);
    w.word("bountyLevel", p.bountyLevel);
    w.real("startTime", p.startTime);
    w.word("capTotal", uint32_t(p.capTotal));
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
        w.group("capByType", uint32_t(type));
        w.word("count", uint32_t(p.capByType[type]));
    }
    // The 9 is written out, not taken from a constant, so it has to be kept in step with the
    // length of capByClass.
    for (int32_t shipClass = 0; shipClass < 9; ++shipClass) {
        w.group("capByClass", uint32_t(shipClass));
        w.word("count", uint32_t(p.capByClass[shipClass]));
    }
    w.word("researched", p.research.researched);
    w.word("researchFlag", uint32_t(p.research.flag));
    for (int32_t k = 0; k < RESEARCH_LABS; ++k) {
        const ResearchLab& lab = p.research.labs[k];
        w.group("lab", uint32_t(k));
        w.word("state", uint32_t(lab.state));
        // A lab points at one of this player's topics, and the position written is the number of
        // the matching "topic" group below. A lab without a topic gives ffffffff; one whose topic
        // is no longer listed gives fffffffe.
        w.word("topic", lab.topic != nullptr ? uint32_t(listPosition(p.research.topics, lab.topic)) : REF_NONE);
    }
    // The counter follows the same list order as listPosition, which is what lets a lab's number
    // be looked up among these groups.
    uint32_t topicIndex = 0;
    for (const ListNode* node = p.research.topics.head; node != nullptr; node = node->next) {
        const auto* topic = static_cast<const ResearchTopic*>(node->object);
        w.group("topic", topicIndex++);
        w.word("technology", uint32_t(topic->technology));
        w.word("labs", uint32_t(topic->labs));
        w.real("timeLeft", topic->timeLeft);
    }
    w.word("allies", p.allies);
    w.word("allianceRequest", p.allianceRequest);
    w.word("allianceRequestFrame", p.allianceRequestFrame);
    w.word("startFleetValue", uint32_t(p.startFleetValue));
}

void head(Writer& w, const UnivObject* o)
{
    // The type goes in as a value because the kind on the record's line is text only. Without it
    // the hash would not see the type directly.
    w.word("objtype", o->objtype);
    w.word("flags", o->flags);
    w.word("special", o->special);
    w.word("special2", o->special2);
    w.word("seenBits", o->seenBits);
    w.real("blobDistance", o->blobDistance);
    // Blobs have their own table and numbering, so this number is that of a "blob" record, not of
    // an object.
    w.ref("blob", w.blobs, o->blob);
    w.vec("position", o->position);
    w.vec("velocity", o->velocity);
    w.vec("force", o->force);
    w.word("motionBits", o->motionBits);
    w.word("placed", o->placed);
    w.matrix("rotation", o->rotation);
    w.vec("rotationSpeed", o->rotationSpeed);
    w.vec("torque", o->torque);
    w.vec("worldSphereOffset", o->worldSphereOffset);
    w.vec("worldCollCentre", o->worldCollCentre);
    // The corners share a name and are told apart by their order alone.
    for (const Vector3& corner : o->worldBox) {
        w.vec("worldBox", corner);
    }
}

void impact(Writer& w, const ImpactObject* o)
{
    w.real("health", o->health);
    w.real("lastCollisionTime", o->lastCollisionTime);
}

// The arrays are taken by reference with their lengths in the type, so a caller whose array has
// another length fails to compile instead of being read past its end. Ships, derelicts and
// missiles all write their steering through here.
void steering(Writer& w, const float (&thrust)[6], const float (&rot)[6], const float (&turn)[3])
{
    w.reals("thrustStrength", thrust, 6);
    w.reals("rotStrength", rot, 6);
    w.reals("turnSpeed", turn, 3);
}

void attachment(Writer& w, const void* record)
{
    // With no record nothing is written, not even a mark. Gaining or losing the record still
    // shows, because the group and its fields then appear or vanish from the line.
    if (record == nullptr) {
        return;
    }
    const auto* a = static_cast<const ShipAttachment*>(record);
    w.group("attach", 0);
    w.object("host", a->host);
    w.matrix("relRotation", a->relRotation);
    w.vec("relPosition", a->relPosition);
}

void salvagePoints(Writer& w, const void* record, const int8_t (&salvagers)[8])
{
    // The counts lie in the object itself, so they are written even when there is no salvage
    // record. They are signed bytes and are widened with their sign: -1 reads ffffffff.
    for (const int8_t count : salvagers) {
        w.word("salvagerCount", uint32_t(count));
    }
    if (record == nullptr) {
        return;
    }
    const auto* s = static_cast<const SalvageStatus*>(record);
    w.group("salvage", 0);
    w.word("numSalvagePoints", uint32_t(s->numSalvagePoints));
    w.word("numSalvagePointsFree", uint32_t(s->numSalvagePointsFree));
    w.word("numNeededForSalvage", uint32_t(s->numNeededForSalvage));
    // The number of points is written before them, so the length of this run of "busy" words can
    // be told from the digest itself.
    for (int32_t i = 0; i < s->numSalvagePoints; ++i) {
        w.word("busy", uint32_t(s->points[i].busy));
    }
}

void dockPoints(Writer& w, const void* record)
{
    if (record == nullptr) {
        return;
    }
    const auto* d = static_cast<const DockStatus*>(record);
    w.group("dock", 0);
    w.word("busyCount", uint32_t(d->busyCount));
    w.word("numDockPoints", uint32_t(d->numDockPoints));
    // Only the number of users is written for a point. Which ship holds which point appears on the
    // ship's side, in dockPointOf.
    for (int32_t i = 0; i < d->numDockPoints; ++i) {
        w.word("users", uint32_t(d->points[i].users));
    }
}

void shipsInside(Writer& w, const void* record)
{
    if (record == nullptr) {
        return;
    }
    const auto* inside = static_cast<const ShipsInside*>(record);
    w.group("inside", 0);
    w.word("count", inside->ships.count);
    // The ships are written in list order, so two universes with the same ships inside but listed
    // in a different order have different digests.
    for (const ListNode* node = inside->ships.head; node != nullptr; node = node->next) {
        w.object("ship", node->object);
    }
    w.word("fighters", inside->fighters);
    w.word("corvettes", inside->corvettes);
}

void researchLink(Writer& w, const void* record)
{
    if (record == nullptr) {
        return;
    }
    const auto* link = static_cast<const ResearchLink*>(record);
    w.group("research", 0);
    w.word("linkFlags", link->linkFlags);
    w.object("master", link->master);
    w.vec("relativePosition", link->relativePosition);
    w.matrix("relativeRotation", link->relativeRotation);
    w.word("slaves", link->slaves.count);
    // Each node's object is written as a reference to a ship. The slaves are looked up by address,
    // so their own records are not read here.
    for (const ListNode* node = link->slaves.head; node != nullptr; node = node->next) {
        w.object("slave", node->object);
    }
}

void guns(Writer& w, const void* record)
{
    if (record == nullptr) {
        return;
    }
    const auto* set = static_cast<const ShipGunSet*>(record);
    // The number of guns has no word of its own; it shows in how many "gun" groups there are. The
    // group number is also what gunIndex gives for a bullet fired from that gun.
    for (int32_t i = 0; i < set->numGuns; ++i) {
        const ShipGun& g = set->guns[i];
        w.group("gun", uint32_t(i));
        w.object("target", g.target);
        w.vec("gunheading", g.gunheading);
        w.matrix("curGunOrientation", g.curGunOrientation);
        w.matrix("curGunOrientationNonConcat", g.curGunOrientationNonConcat);
        w.real("angle", g.angle);
        w.real("declination", g.declination);
        w.real("angleSpeed", g.angleSpeed);
        w.real("declinationSpeed", g.declinationSpeed);
        w.word("numMissiles", uint32_t(g.numMissiles));
        w.real("lastFireTime", g.lastFireTime);
        w.real("burstStartTime", g.burstStartTime);
        w.real("burstFireTime", g.burstFireTime);
        w.real("burstWaitTime", g.burstWaitTime);
        w.word("burstState", uint32_t(g.burstState));
    }
}

void gunTargets(Writer& w, const void* record)
{
    if (record == nullptr) {
        return;
    }
    const auto* targets = static_cast<const ShipGunTargets*>(record);
    w.group("gunTargets", 0);
    w.word("numTargets", uint32_t(targets->numTargets));
    // The targets are packed from the front up to numTargets, so places beyond that are not read
    // and whatever they hold cannot change the digest.
    for (int32_t i = 0; i < targets->numTargets; ++i) {
        w.object("target", targets->target[i]);
    }
}

// A flight manoeuvre's state block, word by word (its first word is its size).
// A self-sized block (its first s32 is its size in bytes), word by word.
void sizedBlock(Writer& w, const char* name, const void* block)
{
    if (block == nullptr) {
        return;
    }
    int32_t size = 0;
    // The size is copied out of the first four bytes rather than read through a cast, so the block
    // needs no particular alignment or type. It counts itself: a block of size 12 has its size and
    // two more words.
    std::memcpy(&size, block, sizeof size);
    w.group(name, 0);
    // Only whole words are written. With size 12 the loop takes offsets 0, 4 and 8; with size 14
    // it takes the same three, since 12 + 4 is more than 14, and the last two bytes are left out.
    // A size below 4 writes the group alone.
    for (int32_t at = 0; at + 4 <= size; at += 4) {
        uint32_t value = 0;
        std::memcpy(&value, static_cast<const char*>(block) + at, sizeof value);
        w.word("word", value);
    }
}

// The ship's hyperspace record: its transit and window (the effect object is
// drawing only).
void hyperspaceRecord(Writer& w, const void* record)
{
    if (record == nullptr) {
        return;
    }
    const auto* h = static_cast<const ShipHyperspaceRecord*>(record);
    w.group("hyperspace", 0);
    w.word("arriving", uint32_t(h->arriving));
    w.word("forced", uint32_t(h->forced));
    w.word("throughGate", uint32_t(h->throughGate));
    // The coordinates of the arrival point are an array here, not a Vector3, so they share a name
    // and are told apart by order.
    for (float value : h->arrivalPoint) {
        w.real("arrivalPoint", value);
    }
    w.word("transitStep", uint32_t(h->transitStep));
    w.real("stepTime", h->stepTime);
    w.real("departWait", h->departWait);
    w.vec("offset", h->offset);
    w.real("windowProgress", h->windowProgress);
    w.real("windowSliceRate", h->windowSliceRate);
    w.word("windowState", uint32_t(h->windowState));
    w.word("windowFlags", uint32_t(h->windowFlags));
}

// A parade's host, kind and the places of every slot in order.
void paradeBlock(Writer& w, const ParadeData* parade)
{
    // The host is written before the test, so an order without a parade still leaves a word,
    // "none", in this place.
    w.object("paradeHost", parade != nullptr ? parade->host : nullptr);
    if (parade == nullptr) {
        return;
    }
    w.word("paradeKind", uint32_t(parade->paradeKind));
    for (int32_t slot = 0; slot < PARADE_SLOT_COUNT; ++slot) {
        const ParadeSlotList* list = parade->slot[slot];
        // A slot without a list and one whose list has no place in use are both passed over, so
        // making an empty list does not change the digest. The slot number goes into the group, so
        // the slots that follow keep their identity.
        if (list == nullptr || list->lastUsed < 0) {
            continue;
        }
        w.group("paradeSlot", uint32_t(slot));
        w.word("capacity", uint32_t(list->capacity));
        // lastUsed is an index, not a count, so the loop includes it: with lastUsed 2 the places
        // 0, 1 and 2 are written. A null place among them writes "none" and keeps the later ships
        // at their own places.
        for (int32_t i = 0; i <= list->lastUsed; ++i) {
            w.object("place", list->ship[i]);
        }
    }
}

// A ship's reserved dock point by its index in the host's table, and its
// launch candidates up to their end mark.
void dockPointOf(Writer& w, const Ship* s)
{
    // The index is read from the dock point itself, so the address does not enter the digest. A
    // ship without a reserved point gives ffffffff.
    w.word("dockPoint", s->dockPoint != nullptr ? uint32_t(s->dockPoint->dockindex) : 0xFFFFFFFFu);
    if (s->launchCandidates == nullptr) {
        return;
    }
    w.group("launchCandidates", 0);
    // The list has no count and ends at the first negative byte, so that mark must be there. For
    // 2, 0, -1 the words 2 and 0 are written.
    for (const int8_t* index = s->launchCandidates; *index >= 0; ++index) {
        w.word("index", uint32_t(*index));
    }
}

// Types whose per-ship record holds no pointers (fighters, corvettes,
// defenders, mining bases, resource collectors, missile destroyers, drones, probes, proximity sensors,
// the other races' corvettes, swarmers and multi-beam frigates).
bool shipTypeRecordIsPlain(int32_t type)
{
    // A type may be listed here only if its record holds no pointer. typeData writes such a record
    // word for word, and an address among the words would make two otherwise equal runs differ. A
    // type that gets a pointer in its record has to move to a branch of its own in typeData.
    switch (type) {
    case AttackBomber: case CloakedFighter: case HeavyInterceptor: case LightInterceptor: case P1Fighter:
    case TargetDrone: case LightCorvette: case HeavyCorvette: case MultiGunCorvette: case HeavyDefender:
    case LightDefender: case MiningBase: case ResourceCollector: case MissileDestroyer: case Drone:
    case Probe: case ProximitySensor: case P1MissileCorvette: case P1StandardCorvette: case P2AdvanceSwarmer:
    case P2MultiBeamFrigate: case P2Swarmer:
        return true;
    default:
        return false;
    }
}

// The received-prize list and retrofit queue of a carrier or mothership.
void hostPrizes(Writer& w, const HostPrizes& h)
{
    w.group("hostPrizes", 0);
    // Every slot is written, empty ones as "none", so a prize that moves from one slot to another
    // shows as a difference.
    for (int32_t slot = 0; slot < HOST_PRIZE_SLOTS; slot++) {
        w.object("prize", h.prizes[slot]);
        w.word("receiveState", uint32_t(h.receiveState[slot]));
        w.word("prizeDockPoint", uint32_t(h.prizeDockPoint[slot]));
    }
    w.word("retrofitCount", uint32_t(h.retrofitCount));
    // The count is written as it stands, but the loop is also held to HOST_RETROFIT_PLACES, so a
    // count beyond the arrays does not read past them.
    for (int32_t entry = 0; entry < h.retrofitCount && entry < HOST_RETROFIT_PLACES; entry++) {
        w.word("retrofitType", uint32_t(h.retrofitType[entry]));
        w.word("retrofitRace", uint32_t(h.retrofitRace[entry]));
        w.real("retrofitTime", h.retrofitTime[entry]);
        w.word("retrofitColour", h.retrofitColour[entry]);
    }
}

// The type's own per-ship record, for the types whose record the tick reads.
void typeData(Writer& w, const Ship* s)
{
    // The size comes before the null test, so a ship that has a size but no record still writes
    // it. After that at most one branch applies: named types first, then the plain ones, then
    // salvagers by flag, and last the types whose own accessor returns a record.
    w.word("typeDataSize", uint32_t(s->typeDataSize));
    if (s->typeData == nullptr) {
        return;
    }
    // The size is tested along with the type, because the copy below reads a whole structure. A
    // shorter record falls through to the later tests instead of being read past its end.
    if (s->shipType == MinelayerCorvette && s->typeDataSize >= int32_t(sizeof(MinelayerCorvetteData))) {
        // The bytes are copied into a local of the right type, which avoids relying on the
        // alignment of typeData. The pointers in the copy are still the ship's own and are used
        // for lookups only.
        MinelayerCorvetteData d;
        std::memcpy(&d, s->typeData, sizeof d);
        w.group("minelayer", 0);
        w.real("stateStartTime", d.circle.stateStartTime);
        w.word("sideAxis", uint32_t(d.circle.sideAxis));
        w.word("wallState", uint32_t(d.wallState));
        w.vec("flyAwayPoint", d.flyAwayPoint);
        w.real("dropTimer", d.dropTimer);
        w.word("mineInFormation", uint32_t(d.mineInFormation));
        w.vec("nextMinePos", d.nextMinePos);
        w.vec("stepUp", d.stepUp);
        w.vec("stepRight", d.stepRight);
        w.vec("stepLeft", d.stepLeft);
        w.vec("stepDown", d.stepDown);
        w.vec("dropOffset", d.dropOffset);
        w.word("minesLaid", uint32_t(d.minesLaid));
        w.word("legLength", uint32_t(d.legLength));
        w.word("legCount", uint32_t(d.legCount));
        w.ref("formation", w.formations, d.formation);
        w.word("slotX", uint32_t(d.slotX));
        w.word("slotY", uint32_t(d.slotY));
        w.real("lastRegenTime", d.lastRegenTime);
    } else if (s->shipType == RepairCorvette && s->typeDataSize >= int32_t(sizeof(RepairCorvetteData))) {
        RepairCorvetteData d;
        std::memcpy(&d, s->typeData, sizeof d);
        w.group("repairCorvette", 0);
        w.real("stateStartTime", d.circle.stateStartTime);
        w.word("sideAxis", uint32_t(d.circle.sideAxis));
        w.word("repairDockState", uint32_t(d.repairDockState));
        w.object("repairTarget", d.repairTarget);
        w.real("repairDockTimer", d.repairDockTimer);
    } else if (s->shipType == Carrier && s->typeDataSize >= int32_t(sizeof(CarrierData))) {
        CarrierData d;
        // The cast to void* tells the compiler that copying raw bytes over this class is intended;
        // some compilers warn about it otherwise.
        std::memcpy(static_cast<void*>(&d), s->typeData, sizeof d);
        w.group("carrier", 0);
        hostPrizes(w, d.host);
    } else if (s->shipType == Mothership && s->typeDataSize >= int32_t(sizeof(MothershipData))) {
        MothershipData d;
        std::memcpy(static_cast<void*>(&d), s->typeData, sizeof d);
        w.group("mothership", 0);
        w.object("doorUser", d.doorUser);
        hostPrizes(w, d.host);
        // This value is obtained from the copied record through a function, while the other fields
        // of the mothership are read directly.
        w.word("doorBusyTicks", doorBusyTicksGet(&d));
    } else if (s->shipType == DDDFrigate && s->typeDataSize >= int32_t(sizeof(DDDFrigateData))) {
        DDDFrigateData d;
        std::memcpy(static_cast<void*>(&d), s->typeData, sizeof d);
        w.group("dddFrigate", 0);
        w.word("droneState", uint32_t(d.droneState));
        w.real("lastDroneTime", d.lastDroneTime);
        for (const Ship* drone : d.drones) {
            w.object("drone", drone);
        }
    } else if (shipTypeRecordIsPlain(s->shipType)) {
        // Records without pointers: every word as it lies.
        w.group("typeData", 0);
        // The length comes from the ship's typeDataSize, not from a structure, so one loop serves
        // the whole list of plain types. As in sizedBlock, a remainder of fewer than four bytes is
        // not written.
        for (int32_t at = 0; at + 4 <= s->typeDataSize; at += 4) {
            uint32_t value;
            std::memcpy(&value, s->typeData + at, sizeof value);
            w.word("word", value);
        }
    } else if ((s->flags2 & SHIP2_Salvager) != 0 && s->typeDataSize >= int32_t(sizeof(SalCapData))) {
        // Salvagers are found by a flag, not by type, so this branch is reached only by ships that
        // matched no type above. A plain type that also carried the flag would already have been
        // written word for word.
        SalCapData d;
        std::memcpy(&d, s->typeData, sizeof d);
        w.group("salvager", 0);
        w.word("circling", uint32_t(d.circling[0]), "[0]");
        w.word("circling", uint32_t(d.circling[1]), "[1]");
        w.word("salCapState", uint32_t(d.salCapState));
        w.object("prize", d.prize);
        w.object("host", d.host);
        w.word("hostDockPoint", uint32_t(d.hostDockPoint));
        w.word("salvagePoint", uint32_t(d.salvagePoint));
        w.word("techFlags", d.techFlags);
        w.real("techTime", d.techTime);
        w.word("beamOn", uint32_t(d.beamOn));
        w.word("noPrizeCollision", uint32_t(d.noPrizeCollision));
        w.real("releaseTime", d.releaseTime);
        w.word("joinHostParade", uint32_t(d.joinHostParade));
        w.object("releasedPrize", d.releasedPrize);
    } else if (const CloakGeneratorData* c = cloakGeneratorData(s)) {
        w.group("cloakGenerator", 0);
        w.word("cloakOn", uint32_t(c->cloakOn));
        w.real("charge", c->charge);
        w.word("lowChargeWarned", uint32_t(c->lowChargeWarned));
        for (const ListNode* node = c->cloakedShips.head; node != nullptr; node = node->next) {
            // The list nodes hold small records, not ships, so the ship is taken from the record
            // before it is looked up. The fade follows its ship, so a changed order in the list
            // shows as well.
            const auto* listed = static_cast<const CloakedShip*>(node->object);
            w.object("cloaked", listed->ship);
            w.real("fade", listed->fade);
        }
    } else if (const GravWellGeneratorData* g = gravWellGeneratorData(s)) {
        w.group("gravWell", 0);
        w.word("fieldOn", uint32_t(g->fieldOn));
        w.real("timeOn", g->timeOn);
        w.word("spent", uint32_t(g->spent));
        for (const ListNode* node = g->heldShips.head; node != nullptr; node = node->next) {
            // The effect time and spin belong to the held ship's entry, not to the ship, so they
            // would be missed by the ship's own record.
            const auto* held = static_cast<const GravWellHeld*>(node->object);
            w.object("held", held->ship);
            w.word("heldState", uint32_t(held->heldState));
            w.vec("spin", {held->spinX, held->spinY, held->spinZ});
            w.real("nextEffectTime", held->nextEffectTime);
        }
    } else if (const DefenseFighterData* f = defenseFighterData(s)) {
        w.group("defenseFighter", 0);
        w.word("rollReady", uint32_t(f->rollReady));
        w.real("rollTimer", f->rollTimer);
        for (const ListNode* node = f->targets.head; node != nullptr; node = node->next) {
            const auto* record = static_cast<const DefenseTarget*>(node->object);
            // Both are written as references. A beam that has left the universe while this record
            // still points at it gives "gone" without being read.
            w.object("targetBullet", record->targetBullet);
            w.object("beam", record->beam);
            w.real("coolTime", record->coolTime);
            w.word("coolingDown", uint32_t(record->coolingDown));
            w.word("beamEnded", uint32_t(record->beamEnded));
        }
    } else if (const ResearchShipData* r = researchShipData(s)) {
        w.group("research", 0);
        w.word("redock", uint32_t(r->redock));
        w.word("redockPhase", uint32_t(r->redockPhase));
        w.word("pairMoving", uint32_t(r->pairMoving));
        w.word("lowerRow", uint32_t(r->lowerRow));
        w.word("dockingUnderway", uint32_t(r->dockingUnderway));
        w.word("stationAnchor", uint32_t(r->stationAnchor));
        w.word("rotateState", uint32_t(r->rotateState));
        w.real("spin", r->spin);
        w.object("dockTarget", r->dockTarget);
        w.object("partner", r->partner);
        w.word("started", uint32_t(r->started));
        w.word("linkOrder", uint32_t(r->linkOrder));
        w.vec("centre", r->centre);
        w.real("radius", r->radius);
    }
}

// Writes what a ship adds to the common fields that head and impact wrote before it. The
// sub-records at the end each write nothing when the ship has none, so ships of different types
// have lines of different length.
void ship(Writer& w, const Ship* s)
{
    steering(w, s->thrustStrength, s->rotStrength, s->turnSpeed);
    w.word("dockingState", s->dockingState[0], "[0]");
    w.word("dockingState", s->dockingState[1], "[1]");
    w.word("doorLocked", s->doorLocked);
    w.word("flags2", s->flags2);
    w.word("flags3", s->flags3);
    for (uint32_t v : s->orderState) {
        w.word("orderState", v);
    }
    w.object("movingAsideFor", s->movingAsideFor);
    // Orders have their own numbering: "#3" here is the record "order 3", not object 3.
    w.ref("order", w.orders, s->order);
    w.ref("formationOrder", w.orders, s->formationOrder);
    w.vec("formationOffset", s->formationOffset);
    w.vec("formationDirection", s->formationDirection);
    w.object("target", s->target);
    w.object("pairLeader", s->pairLeader);
    w.object("wingman", s->wingman);
    w.word("manoeuvreRuns", s->manoeuvreRuns);
    w.word("manoeuvreKind", s->manoeuvreKind);
    w.word("flightmanNumber", uint32_t(s->flightmanNumber));
    w.word("flightmanState", s->flightmanState);
    w.word("flightmanFlags", uint32_t(s->flightmanFlags));
    w.word("flightmanCopying", uint32_t(s->flightmanCopying));
    // The block is allowed to be null; then no group is written and only the flightman words above
    // tell of the manoeuvre.
    sizedBlock(w, "flightman", s->flightmanData);
    w.word("attackEvents", s->attackEvents);
    w.word("moveArrived", s->moveArrived);
    w.word("attackPhase", s->attackPhase);
    w.word("manoeuvreSide", s->manoeuvreSide);
    w.word("flyState", s->flyState);
    w.word("kamikazeState", s->kamikazeState);
    w.word("whipAbove", s->whipAbove);
    w.vec("kamikazeRunOut", s->kamikazeRunOut);
    w.real("decloakTime", s->decloakTime);
    w.vec("ownDestination", s->ownDestination);
    w.vec("moveStart", s->moveStart);
    w.real("haltUntil", s->haltUntil);
    w.vec("flyOnStart", s->flyOnStart);
    w.word("hyperspacePinged", uint32_t(s->hyperspacePinged));
    w.object("dockHostRef", s->dockHostRef);
    w.word("dockAbortService", uint32_t(s->dockAbortService));
    w.word("dockState", s->dockState);
    w.object("dockHost", s->dockHost);
    w.object("dockBusyHost", s->dockBusyHost);
    w.vec("dockArrivalOffset", s->dockArrivalOffset);
    w.word("dockPhase", s->dockPhase);
    w.word("launchState", s->launchState);
    w.word("dockPointIndex", uint32_t(int32_t(s->dockPointIndex)));
    w.word("dockRetireWait", uint32_t(s->dockRetireWait));
    dockPointOf(w, s);
    sizedBlock(w, "dockData", s->dockData);
    w.word("harvestProc", uint32_t(int32_t(s->harvestProc)));
    w.word("harvestState", s->harvestState);
    w.word("harvestAiState", s->harvestAiState);
    w.vec("moveAsideReturnPoint", s->moveAsideReturnPoint);
    w.vec("moveAsideDestination", s->moveAsideDestination);
    w.word("moveAsideState", s->moveAsideState);
    w.real("descendFactor", s->descendFactor);
    w.word("shipType", uint32_t(s->shipType));
    w.word("race", uint32_t(s->race));
    w.word("tactics", uint32_t(s->tactics));
    w.word("dodging", uint32_t(s->dodging));
    w.real("dodgeTime", s->dodgeTime);
    w.word("dodgeDirection", s->dodgeDirection);
    w.word("dodgePhase", uint32_t(s->dodgePhase));
    w.word("tacticalOrderState", uint32_t(s->tacticalOrderState));
    w.real("speedBurstTime", s->speedBurstTime);
    w.real("forcedSpeed", s->forcedSpeed);
    w.word("retaliateChatterAlt", uint32_t(s->retaliateChatterAlt));
    w.real("retaliateChatterTime", s->retaliateChatterTime);
    w.real("birthTime", s->birthTime);
    w.real("deathTime", s->deathTime);
    for (uint32_t v : s->animState) {
        w.word("animState", v);
    }
    // A ship without an animation writes none of these words. The animation is written by its
    // number and times, so the address of the binding stays out.
    if (const auto* animation = static_cast<const MadBinding*>(s->animation)) {
        w.word("animation", uint32_t(animation->currentAnimation));
        w.word("animPaused", uint32_t(animation->paused));
        w.real("animStart", animation->startTime);
        w.real("animTime", animation->currentTime);
    }
    w.player("owner", s->owner);
    w.word("carriedResources", uint32_t(s->carriedResources));
    w.real("fuel", s->fuel);
    w.real("lastRepairTime", s->lastRepairTime);
    w.real("damageFlashTime", s->damageFlashTime);
    w.object("attackerThisTick", s->attackerThisTick);
    w.object("recentAttacker", s->recentAttacker);
    w.object("recentObject", s->recentObject);
    w.word("passiveCheck", s->passiveCheck);
    w.word("stabiliseAllowed", s->stabiliseAllowed);
    w.word("stabiliseState", s->stabiliseState);
    w.word("stabiliseCountdown", s->stabiliseCountdown);
    w.word("enginesOff", s->enginesOff);
    w.word("turnHoldFlags", s->turnHoldFlags);
    w.word("firing", s->firing);
    w.word("colourScheme", s->colourScheme);
    w.word("recentAttackerTicks", s->recentAttackerTicks);
    w.word("recentObjectTicks", s->recentObjectTicks);
    w.word("hitBits", s->hitBits);
    w.word("lossCounted", s->lossCounted);
    w.word("seenByPlayers", s->seenByPlayers);
    w.word("seenLastTick", s->seenLastTick);
    w.word("deathCause", uint32_t(s->deathCause));
    w.word("killerPlayer", uint32_t(s->killerPlayer));
    w.real("lastFiredTime", s->lastFiredTime);
    w.real("damageMultiplier", s->damageMultiplier);
    w.vec("engineOffset", s->engineOffset);
    w.vec("enginePosition", s->enginePosition);
    w.word("shipId", s->shipId);
    w.word("hotkeyBits", s->hotkeyBits);
    // This sits in the middle of the ship's fields, not at the end, so the words that follow it
    // belong to the ship again although no mark closes the type's group.
    typeData(w, s);
    w.real("wreckTime", s->wreckTime);
    w.real("wreckHideTime", s->wreckHideTime);
    gunTargets(w, s->gunTargets);
    guns(w, s->guns);
    attachment(w, s->attach);
    salvagePoints(w, s->salvageStatus, s->salvagerCount);
    dockPoints(w, s->dockStatus);
    shipsInside(w, s->shipsInside);
    researchLink(w, s->researchLink);
    hyperspaceRecord(w, s->hyperspaceRecord);
}

void resource(Writer& w, const ResourceObject* r)
{
    w.word("resourceId", r->resourceId);
    w.word("harvestHold", r->harvestHold);
    w.word("collectOrders", r->collectOrders);
    w.word("resourceValue", uint32_t(r->resourceValue));
    w.word("resourceType", uint32_t(r->resourceType));
    w.real("scale", r->scale);
    // Only the link's presence is written. The volumes themselves are written as "regrowth"
    // records near the end of the walk.
    w.word("regrowthVolume", r->regrowthVolume != nullptr ? 1u : 0u);
    // A dust cloud's lightning: its charge decides discharges, its bolts the
    // clouds' stream.
    if (r->objtype == OBJ_DustType && r->kindData != nullptr) {
        const auto* look = static_cast<const CloudLook*>(r->kindData);
        w.word("lookFlags", look->flags);
        w.real("charge", look->charge);
        w.real("lookScale", look->scale);
        // The bolts are held as small indices into a shared store. The index itself is not
        // written, only the bolt it leads to, so two runs that store equal bolts at different
        // indices still agree.
        for (uint8_t index : look->bolts) {
            if (const CloudBolt* bolt = cloudBoltFromIndex(index)) {
                w.vec("boltStart", bolt->start);
                w.vec("boltEnd", bolt->end);
                w.real("boltTravel", bolt->travel);
                w.word("boltLife", bolt->life);
            } else {
                // An index without a bolt leaves a word of its own, so a bolt in the first place
                // is told from the same bolt in the second.
                w.word("noBolt", 0);
            }
        }
    }
    // A nebula chunk's drift and its tendrils' state (their tubes are drawn
    // and made on the drawing side only).
    if (r->objtype == OBJ_NebulaType && r->kindData != nullptr) {
        const auto* chunk = static_cast<const NebChunk*>(r->kindData);
        w.word("chunkFlags", chunk->flags);
        w.vec("chunkHome", chunk->home);
        w.vec("chunkVelocity", chunk->velocity);
        w.vec("chunkOffset", chunk->offset);
        w.real("chunkHarvested", chunk->harvested);
        // Both limits are needed: tendrilCount says how many are in use, and NEB_CHUNK_TENDRILS
        // keeps a larger count from reading beyond the array. A null entry is passed over.
        for (uint32_t i = 0; i < chunk->tendrilCount && i < uint32_t(NEB_CHUNK_TENDRILS); ++i) {
            if (const NebTendril* t = chunk->tendrils[i]) {
                // The built flag is masked out because it follows the drawing side. Left in, it
                // could make a run that draws differ from one that does not, though the simulation
                // is the same.
                w.word("tendrilFlags", t->flags & ~NEB_TENDRIL_BUILT);
                w.real("tendrilFade", t->fade);
            }
        }
    }
}

void derelict(Writer& w, const Derelict* d)
{
    steering(w, d->thrustStrength, d->rotStrength, d->turnSpeed);
    w.real("birthTime", d->birthTime);
    w.word("derelictId", d->derelictId);
    w.word("colourScheme", d->colourScheme);
    w.word("derelictType", uint32_t(d->derelictType));
    w.real("wreckTime", d->wreckTime);
    w.real("wreckHideTime", d->wreckHideTime);
    attachment(w, d->attach);
    salvagePoints(w, d->salvageStatus, d->salvagerCount);
    // Only a derelict being handed to a host has one.
    if (d->dockHostRef != nullptr) {
        // As it is written only when set, this field adds nothing, not even "none", to the line of
        // other derelicts.
        w.object("dockHostRef", d->dockHostRef);
    }
}

// The index of the bullet's gun in its owner's gun set (an owner that is
// gone is not read).
uint32_t gunIndex(const Writer& w, const Bullet* b)
{
    // A bullet without a gun is told apart from one whose gun cannot be found; the latter gives
    // REF_GONE below.
    if (b->gun == nullptr) {
        return REF_NONE;
    }
    // A bullet can outlive its owner, so the owner's address is looked up in the object table
    // before the owner is read. This needs digestWrite to have filled that table, and makes the
    // test the step that must come before b->owner->guns.
    const bool ownerKnown = b->owner != nullptr && w.objects.count(b->owner) != 0;
    const auto* set = ownerKnown ? static_cast<const ShipGunSet*>(b->owner->guns) : nullptr;
    // The range is half open. With three guns, the addresses of guns 0 to 2 are accepted and the
    // one just after them is not. An unknown owner, an owner without guns and a gun outside the
    // set all end here.
    if (set == nullptr || b->gun < set->guns || b->gun >= set->guns + set->numGuns) {
        return REF_GONE;
    }
    // Subtracting the pointers gives a count of guns, not bytes, so the second gun gives 1, the
    // number of its "gun" group in the owner's record.
    return uint32_t(b->gun - set->guns);
}

void bullet(Writer& w, const Bullet* b)
{
    w.vec("direction", b->direction);
    w.vec("lengthVec", b->lengthVec);
    w.real("length", b->length);
    w.real("travel", b->travel);
    w.real("beamLength", b->beamLength);
    w.word("bulletType", uint32_t(b->bulletType));
    w.word("soundType", uint32_t(b->soundType));
    w.real("age", b->age);
    w.real("timeToLive", b->timeToLive);
    w.object("owner", b->owner);
    // The gun is written as an index beside the owner, as the gun has no entry in the object
    // table; the two together say which gun fired.
    w.word("gun", gunIndex(w, b));
    w.object("target", b->target);
    w.real("mass", b->mass);
    w.real("damage", b->damage);
    w.real("fullDamage", b->fullDamage);
    w.player("player", b->player);
}

void missile(Writer& w, const Missile* m)
{
    steering(w, m->thrustStrength, m->rotStrength, m->turnSpeed);
    w.word("missileType", uint32_t(m->missileType));
    w.word("soundType", uint32_t(m->soundType));
    w.word("race", uint32_t(m->race));
    w.real("maxTravel", m->maxTravel);
    w.real("age", m->age);
    w.real("timeToLive", m->timeToLive);
    w.player("player", m->player);
    w.object("owner", m->owner);
    w.object("target", m->target);
    w.real("damage", m->damage);
    w.word("lossChecks", uint32_t(m->lossChecks));
    w.word("missileId", m->missileId);
    w.word("mineState", uint32_t(m->mineState));
    w.vec("placePoint", m->placePoint);
    w.word("forced", uint32_t(m->forced));
    // Mines refer to their formation here, and the number is that of a "mine formation" record.
    // That record lists its mines in turn, so the link is checked from both ends.
    w.ref("group", w.formations, m->group);
    w.word("formationWords", m->formationWords[0], "[0]");
    w.word("formationWords", m->formationWords[1], "[1]");
    w.word("colourScheme", m->colourScheme);
    attachment(w, m->attach);
}

const char* kindName(uint32_t objtype)
{
    // The order of the names has to follow the values of objtype, as the type is used directly as
    // the index.
    static const char* const names[] = {"ship", "bullet",   "asteroid", "nebula", "gas",
                                        "dust", "derelict", "effect",   "missile"};
    // The bound comes from the table, so a type beyond its nine names gives "unknown" instead of
    // reading past the end.
    return objtype < std::size(names) ? names[objtype] : "unknown";
}

// Writes one record for each object that is not an effect. The caller's index runs on from list to
// list, so that over several calls the record numbers equal the positions that indexList gave.
void objects(Writer& w, const LinkedList& list, const char* label, uint32_t* index)
{
    for (const ListNode* node = list.head; node != nullptr; node = node->next) {
        const auto* o = static_cast<const UnivObject*>(node->object);
        // The same objects must be skipped here as in indexList. Were one side to skip more, "#12"
        // would no longer mean the record "object 12".
        if (o->objtype == OBJ_EffectType) {
            continue;
        }
        w.record(label, (*index)++, kindName(o->objtype));
        head(w, o);
        // Bullets are not read as ImpactObject, so they have no health or collision time in the
        // digest. The cast below is good for the other kinds only.
        if (o->objtype != OBJ_BulletType) {
            impact(w, static_cast<const ImpactObject*>(o));
        }
        // objtype decides which structure the object is read as. The four resource kinds share
        // one, and a type that is not listed gets the common fields alone.
        switch (o->objtype) {
        case OBJ_ShipType:
            ship(w, static_cast<const Ship*>(o));
            break;
        case OBJ_AsteroidType:
        case OBJ_NebulaType:
        case OBJ_GasType:
        case OBJ_DustType:
            resource(w, static_cast<const ResourceObject*>(o));
            break;
        case OBJ_DerelictType:
            derelict(w, static_cast<const Derelict*>(o));
            break;
        case OBJ_BulletType:
            bullet(w, static_cast<const Bullet*>(o));
            break;
        case OBJ_MissileType:
            missile(w, static_cast<const Missile*>(o));
            break;
        default:
            break;
        }
    }
}

// Writes every field whatever the type of the order, so leftovers in fields that the type does not
// use also count. Ships and targets are written as lists of object numbers.
void order(Writer& w, const GroupOrder* o)
{
    w.word("type", o->type);
    w.word("flags", o->flags);
    w.ships("ships", o->ships);
    w.vec("heading", o->heading);
    w.vec("destination", o->destination);
    w.ships("targets", o->targets);
    w.word("formationType", uint32_t(o->formationType));
    w.word("headingLocked", uint32_t(o->headingLocked));
    w.matrix("lockedOrientation", o->lockedOrientation);
    w.word("paddingMode", uint32_t(o->paddingMode));
    w.real("paddingCheckTime", o->paddingCheckTime);
    w.word("formationFollows", uint32_t(o->formationFollows));
    w.word("formationMirrorPending", uint32_t(o->formationMirrorPending));
    w.word("sphereAroundTarget", uint32_t(o->sphereAroundTarget));
    w.real("travelSpeed", o->travelSpeed);
    w.real("speedScale", o->speedScale);
    w.word("travelAtSlowest", o->travelAtSlowest);
    w.word("formationEngaged", o->formationEngaged);
    w.word("sortedBySize", uint32_t(o->sortedBySize));
    w.word("formationSpare", uint32_t(o->formationSpare));
    w.word("formationMirrored", uint32_t(o->formationMirrored));
    // Only the presence of a custom formation is written, not what it holds.
    w.word("customFormation", o->customFormation != nullptr ? 1u : 0u);
    w.word("dockFlags", o->dockFlags);
    w.word("dockSpare", uint32_t(o->dockSpare));
    w.word("resumeCollect", o->resumeCollect);
    w.word("allSameHost", o->allSameHost);
    w.word("groupArrived", o->groupArrived);
    w.word("noGuardOrder", o->noGuardOrder);
    w.object("launchHost", o->launchHost);
    w.object("resourceTarget", o->resourceTarget);
    w.real("searchRadius", o->searchRadius);
    w.vec("searchSpot", o->searchSpot);
    w.ships("protectList", o->protectList);
    w.word("protectState", o->protectState);
    w.ships("specialTargets", o->specialTargets);
    paradeBlock(w, static_cast<const ParadeData*>(o->parade));
    w.word("buildType", uint32_t(o->buildType));
    w.word("buildRace", uint32_t(o->buildRace));
    w.object("builder", o->builder);
    w.word("buildDoneFrame", uint32_t(o->buildDoneFrame));
    w.word("buildPlayer", uint32_t(o->buildPlayer));
    w.real("tacticsTime", o->tacticsTime);
    w.real("flyOnTime", o->flyOnTime);
    w.real("hyperspaceTime", o->hyperspaceTime);
    w.word("hyperspaceState", uint32_t(o->hyperspaceState));
    w.word("flyOnTurns", uint32_t(o->flyOnTurns));
    w.vec("flyOnOffset", o->flyOnOffset);
    w.word("deletePending", o->deletePending);
}

void blob(Writer& w, const Blob* b)
{
    w.vec("centre", b->centre);
    w.real("radius", b->radius);
    w.real("volume", b->volume);
    w.real("invVolume", b->invVolume);
    w.real("mass", b->mass);
    w.real("sortKey", b->sortKey);
    w.word("resourceTotal", uint32_t(b->resourceTotal));
    w.word("asteroidResources", uint32_t(b->asteroidResources));
    w.word("cloudResources", uint32_t(b->cloudResources));
    w.word("dustCloudCount", uint32_t(b->dustCloudCount));
    w.word("asteroidCount", uint32_t(b->asteroidCount));
    w.word("flags", b->flags);
    w.word("enemyCapitalCount", uint32_t(b->enemyCapitalCount));
    w.word("enemyStrikeCount", uint32_t(b->enemyStrikeCount));
    w.word("enemyOtherCount", uint32_t(b->enemyOtherCount));
    w.word("friendlyShipCount", uint32_t(b->friendlyShipCount));
    w.real("shipMass", b->shipMass);
    w.real("maxShipSize", b->maxShipSize);
    w.real("maxSmallShipRadius", b->maxSmallShipRadius);
    w.real("maxBigShipRadius", b->maxBigShipRadius);
    w.real("maxBigObstacleRadius", b->maxBigObstacleRadius);
    w.real("maxSmallObstacleRadius", b->maxSmallObstacleRadius);
    w.real("maxResourceSize", b->maxResourceSize);
    w.real("maxDerelictSize", b->maxDerelictSize);
    w.vec("boundsLow", b->boundsLow);
    w.vec("boundsHigh", b->boundsHigh);
    // One helper for the members and the sublists of a blob. A missing list gives the count
    // ffffffff and an empty one 00000000, as in Writer::ships.
    const auto blobList = [&w](const char* name, uint32_t index, BlobList* list) {
        w.group(name, index);
        const int32_t count = list != nullptr ? list->count : -1;
        w.word("count", uint32_t(count));
        for (int32_t i = 0; i < count; ++i) {
            // The entries are looked up, not read, so a blob that still lists a removed object
            // writes "gone" for it.
            w.object("entry", bobListEntries(list)[i]);
        }
    };
    // The member list has its own group name, so a difference in it is not taken for one in
    // sublist 0.
    blobList("members", 0, b->members);
    for (uint32_t i = 0; i < BOB_LIST_COUNT; ++i) {
        blobList("list", i, b->lists[i]);
    }
}

// Ships in move images stand as 0 (their pointers are written apart).
int32_t moveShipMark(const Ship*)
{
    // Passed to aimMoveChunkEncode as the function that gives a ship its number. A constant keeps
    // anything that varies from run to run out of the encoded image.
    return 0;
}

void path(Writer& w, const AIPath* p)
{
    // The count and closed are told apart by suffix, not by name. The count comes first and
    // settles how many points follow.
    w.word("path", uint32_t(p->count), ".count");
    w.word("path", uint32_t(p->closed), ".closed");
    for (int32_t i = 0; i < p->count; ++i) {
        w.real("point", p->points[i].x, ".x");
        w.real("point", p->points[i].y, ".y");
        w.real("point", p->points[i].z, ".z");
    }
}

// A computer player's production and resource managers: spending, the
// queues and what teams await, pending counts, the resource ships and teams,
// the sensor and attacked-ship lists.
void computerProduction(Writer& w, const AIPlayer& p)
{
    // Plain numbers are written through one loop under one name, so the order of this list is what
    // identifies each of them; a new one is best put where the others keep their order.
    for (int32_t value : {p.resourceSpend, p.attackSpend, p.defenseSpend, p.scriptSpend, p.buildingCollectors,
                          p.buildingControllers, p.buildingSupportFrigates, p.buildingResearchShips}) {
        w.word("production", uint32_t(value));
    }
    w.word("missingTechs", p.missingTechs);
    // Three small numbers share a word: targets of 5 and 2 with a countdown of 3 give 00030205.
    // Each has to fit its eight bits to be read back from the text.
    w.word("targets", uint32_t(p.collectorTarget) | uint32_t(p.researchShipTarget) << 8 |
                          uint32_t(p.researchCountdown) << 16);
    // The standing resource request and the entries of the three queues have the same shape, so
    // this one helper writes them alike.
    const auto request = [&w](const BuildRequest& r) {
        w.word("request", uint32_t(r.shipType));
        w.word("count", uint32_t(r.count));
        w.word("flags", uint32_t(r.flags));
        w.object("builder", r.builder);
    };
    request(p.resourceRequest);
    for (const LinkedList* queue : {&p.attackQueue, &p.defenseQueue, &p.scriptQueue}) {
        w.word("queue", uint32_t(queue->count));
        for (const ListNode* node = queue->head; node != nullptr; node = node->next) {
            request(*static_cast<const BuildRequest*>(node->object));
        }
    }
    for (const LinkedList* awaited : {&p.attackAwaited, &p.defenseAwaited, &p.scriptAwaited}) {
        w.word("awaited", uint32_t(awaited->count));
        for (const ListNode* node = awaited->head; node != nullptr; node = node->next) {
            const auto* record = static_cast<const ShipsAwaited*>(node->object);
            w.word("type", uint32_t(record->shipType));
            w.word("count", uint32_t(record->count));
            // The team is written by its index, so its address stays out of the digest.
            w.word("team", uint32_t(aiplayerTeamToIndex(record->team)));
        }
    }
    for (const uint8_t* pending : {p.attackPending, p.defensePending, p.scriptPending}) {
        for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
            if (pending[type] != 0) {
                // Type and count share a word, with the count in the low eight bits: two pending
                // ships of type 3 give 00000302. Types with nothing pending are left out.
                w.word("pending", uint32_t(type) << 8 | pending[type]);
            }
        }
    }
    w.ships("resourceShips", p.resourceShips.list);
    w.ships("collectors", p.collectors.list);
    for (int32_t value : {p.universeRUs, p.numCollectors, p.numControllers, p.numSupportFrigates,
                          p.numResearchShips, p.sensorsWanted, p.mothershipDefenseSlot}) {
        w.word("resources", uint32_t(value));
    }
    for (int32_t t = 0; t < p.numResourceTeams; ++t) {
        w.word("resourceTeam", uint32_t(aiplayerTeamToIndex(p.resourceTeams[t])));
    }
    for (int32_t t = 0; t < p.numDefenseTeams; ++t) {
        w.word("defenseTeam", uint32_t(aiplayerTeamToIndex(p.defenseTeams[t])));
    }
    // The lists are told apart by their order here. A list that has not been made writes the count
    // ffffffff, so it still holds its place among them.
    for (const SelectionList* list : {p.proximitySensors, p.attackedShips, p.invaders, p.attackedResourceShips,
                                      p.mothershipAttackers}) {
        w.ships("defenseList", list);
    }
}

// A computer player's attack manager: the personality it drew (the mission
// probabilities), its recon, harass and attack teams, the armada and swarm
// targets, and the wave variable that holds teams on temporary guard.
void computerAttack(Writer& w, const AIPlayer& p)
{
    w.group("attackManager", 0);
    for (const int32_t chance : p.missionProb) {
        w.word("missionProb", uint32_t(chance));
    }
    w.word("harassTeam", uint32_t(aiplayerTeamToIndex(p.harassTeam)));
    for (int32_t t = 0; t < p.numReconTeams; ++t) {
        w.word("reconTeam", uint32_t(aiplayerTeamToIndex(p.reconTeams[t])));
    }
    for (int32_t t = 0; t < p.numAttackTeams; ++t) {
        w.word("attackTeam", uint32_t(aiplayerTeamToIndex(p.attackTeams[t])));
    }
    // The name lies in an array of fixed size, and strnlen stops at its end if no terminating zero
    // comes first. The text is reduced to a checksum, which fits one word; two names are thus
    // compared, not shown.
    w.word("waveVarName", crc32Calc(p.waveVarName, strnlen(p.waveVarName, sizeof p.waveVarName)));
    w.real("nextWaveTime", p.nextWaveTime);
    w.word("numArmadaTeams", p.numArmadaTeams);
    w.ships("armadaTargets", p.armadaTargets);
    w.word("armadaHasOwnShips", uint32_t(p.armadaHasOwnShips));
    w.word("armadaScout", uint32_t(aiplayerTeamToIndex(p.armadaScout)));
    w.ships("swarmTargets", p.swarmTargets);
}

// A team's messages not taken yet (each text with its sender), the sender of
// the last one taken, and what it does when the team it supports is lost.
void teamMessages(Writer& w, const AITeam& team)
{
    // A team is given by its player and its number within that player. The player part is needed
    // because team numbers start again for each computer player. With no sender the player reads
    // ffffffff.
    const auto sender = [&w](const char* name, const AITeam* from) {
        w.word(name, from != nullptr ? uint32_t(aiplayerToIndex(from->aiplayer)) : REF_NONE, ".player");
        w.word(name, uint32_t(aiplayerTeamToIndex(from)), ".team");
    };
    // A function's address may change from build to build or run to run, so the callback is
    // written as a number: 0 for none, 1 or 2 for the two that are known here. Another callback
    // would read as fffffffe until it gets a number of its own.
    w.word("supportLost", team.supportLostCB == aitReassignSupportTeam ? 1u
                          : team.supportLostCB == aitDropSupportTeam   ? 2u
                          : team.supportLostCB == nullptr              ? 0u
                                                                       : REF_GONE);
    sender("msgSender", team.msgSender);
    // The last sender is written before this test, so it is covered for teams without a message
    // ring too.
    if (team.msgRing == nullptr) {
        return;
    }
    w.group("messages", 0);
    w.word("nextSlot", uint32_t(team.msgRing->nextSlot));
    for (int32_t slot = 0; slot < AIT_RING_SLOTS; ++slot) {
        const char* text = team.msgRing->texts[slot];
        if (text == nullptr) {
            continue;
        }
        // Empty slots are passed over, so the slot number is written with each message. Together
        // with nextSlot it fixes the place of the message in the ring.
        w.word("slot", uint32_t(slot));
        w.word("text", crc32Calc(text, std::strlen(text)));
        sender("sender", team.msgRing->senders[slot]);
    }
}

// The computer players: their records, known ships, teams with their queues
// and current moves; the targets; the named variables.
void computerPlayers(Writer& w)
{
    w.record("computer targets", 0);
    for (int32_t i = 0; i < AIPLAYER_BIGOTRY_SLOTS; ++i) {
        w.word("target", uint32_t(aiTargets[i]));
    }
    for (uint32_t i = 0; i < UNIV_PLAYER_RECORDS; ++i) {
        const auto* p = static_cast<const AIPlayer*>(universe.players[i].aiPlayer);
        if (p == nullptr) {
            continue;
        }
        // The record takes the player's number, not a running count: with computer players at 1
        // and 3 only, the records are "computer player 1" and "computer player 3".
        w.record("computer player", i);
        w.word("level", uint32_t(p->level));
        for (uint32_t word : p->features) {
            w.word("features", word);
        }
        w.word("updateMask", p->updateMask);
        w.word("stepCount", uint32_t(p->stepCount));
        w.word("numEnemies", uint32_t(p->numEnemies));
        w.player("enemy", p->enemy);
        w.ships("pool", p->pool.list);
        for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
            // The group is opened for every ship type, even where both lists are empty, so the
            // place of a type in the walk does not depend on what is known.
            w.group("known", uint32_t(type));
            w.ships("enemyShips", p->enemyShips[type].list);
            w.ships("primaryEnemyShips", p->primaryEnemyShips[type].list);
        }
        w.word("dockCapacity", uint32_t(p->dockCapacity));
        w.object("scriptBuilder", p->scriptBuilder);
        w.object("mainBuilder", p->mainBuilder);
        w.word("firstStep", uint32_t(p->firstStep));
        w.word("reconsiderAlliances", uint32_t(p->reconsiderAlliances));
        w.word("ruReserve", uint32_t(p->ruReserve));
        w.real("ruSavingRate", p->ruSavingRate);
        w.word("lastRU", uint32_t(p->lastRU));
        w.word("managerFlags", p->managerFlags);
        w.real("sphereRadiusSq", p->sphereRadiusSq);
        computerProduction(w, *p);
        computerAttack(w, *p);
        for (int32_t t = 0; t < p->numTeams; ++t) {
            const AITeam* team = p->teams[t];
            // Team numbers start at 0 for each player. In the text a team belongs to the nearest
            // "computer player" line above it.
            w.record("team", uint32_t(t));
            w.word("teamType", uint32_t(team->teamType));
            w.word("teamStatus", team->teamStatus);
            w.word("teamFlags", team->teamFlags);
            w.word("moveDelay", team->moveDelay);
            w.word("newShips", uint32_t(team->newShips));
            w.ships("ships", team->shipList.list);
            w.word("firePower", uint32_t(team->firePower));
            w.word("buildValue", uint32_t(team->buildValue));
            w.word("skill", team->skill);
            w.word("supportTeam", uint32_t(aiplayerTeamToIndex(team->supportTeam)));
            w.word("tactics", uint32_t(team->tactics));
            w.word("formation", uint32_t(team->formation));
            // Names go in as checksums of their text up to the terminating zero, so the bytes
            // after it, which may be left over from a longer name, do not count.
            w.word("teamName", crc32Calc(team->teamName, std::strlen(team->teamName)));
            w.word("fsmName", crc32Calc(team->fsmName, std::strlen(team->fsmName)));
            w.word("stateName", crc32Calc(team->stateName, std::strlen(team->stateName)));
            // Two presence bits in one word: 1 for fsmWatch, 2 for stateWatch, 3 when both are
            // set. The addresses themselves are not written.
            w.word("watches", (team->fsmWatch != nullptr ? 1u : 0u) | (team->stateWatch != nullptr ? 2u : 0u));
            w.word("origShipCount", uint32_t(team->origShipCount));
            w.word("scriptShipType", uint32_t(team->scriptShipType));
            teamMessages(w, *team);
            // current stays at REF_NONE if curMove is null or is not among the team's moves, so
            // this one word covers both cases.
            uint32_t place = 0, current = REF_NONE;
            for (const ListNode* node = team->moves.head; node != nullptr; node = node->next, ++place) {
                const auto* move = static_cast<const AITeamMove*>(node->object);
                current = move == team->curMove ? place : current;
                w.group("move", place);
                w.word("moveType", uint32_t(move->moveType));
                w.ships("targets", move->targets);
                uint8_t image[AIM_CHUNK_BYTES];
                // Fills the image from the move. Every ship in it becomes the same 0 through
                // moveShipMark, and the branches further down write the ships as object numbers.
                aimMoveChunkEncode(team, move, moveShipMark, image);
                // Bytes 20 to 71 of the image, 13 words. The image starts with 20 bytes that are
                // not written from here.
                for (size_t at = 20; at < 72; at += 4) {
                    w.word("data", lebytesU32(image + at));
                }
                // Bytes 72 to 231, 40 words. Both ranges depend on the layout that
                // aimMoveChunkEncode produces, so a change of that layout has to be followed here.
                for (size_t at = 72; at < 232; at += 4) {
                    w.word("handlers", lebytesU32(image + at));
                }
                // moveType decides which part of data may be read, so each branch tests it before
                // it touches the pointers. A kind of move that gains a ship, list or path needs a
                // branch here, as the image shows its ships only as 0.
                if (move->moveType == MOVE_INTERCEPT) {
                    w.object("interceptTarget", move->data.intercept.target);
                } else if (move->moveType == MOVE_DOCK) {
                    w.object("dockTarget", move->data.dock.target);
                } else if (move->moveType == MOVE_MOVEEACH && move->data.points != nullptr) {
                    path(w, move->data.points);
                } else if (move->moveType == MOVE_PATROLPATH && move->data.patrol.path != nullptr) {
                    path(w, move->data.patrol.path);
                } else if (move->moveType == MOVE_SHIPRECON) {
                    w.ships("seen", move->data.seen);
                } else if (move->moveType == MOVE_SWARMATTACK) {
                    w.ships("returning", move->data.swarmAttack.returning.list);
                    w.ships("others", move->data.swarmAttack.others);
                } else if (move->moveType == MOVE_SWARMDEFEND) {
                    w.ships("refuel", move->data.swarmDefend.refuel.list);
                    w.ships("ready", move->data.swarmDefend.ready);
                    w.ships("pods", move->data.swarmDefend.pods);
                } else if (move->moveType == MOVE_HARVEST) {
                    w.ships("remaining", move->data.harvest.remaining);
                    w.ships("assigned", move->data.harvest.assigned);
                }
                w.word("started", move->started);
                w.word("wait", move->wait);
                w.word("removeWhenDone", move->removeWhenDone);
                w.word("formation", uint32_t(move->formation));
                w.word("tactics", uint32_t(move->tactics));
            }
            // Written after the walk over the moves, because the place of the current one is known
            // only then. The second of three moves gives 1.
            w.word("curMove", current);
        }
    }
    const AivarSavedHead variables = aivarSavedHead();
    // The number of variables takes the place of the record's index, so it counts in the hash and
    // shows in the head of the line.
    w.record("variables", uint32_t(variables.count));
    w.word("counter", uint32_t(variables.counter));
    for (int32_t i = 0; i < variables.count; ++i) {
        const AIVar* variable = aivarFromIndex(i);
        w.group("variable", uint32_t(i));
        w.word("name", crc32Calc(variable->name, std::strlen(variable->name)));
        w.word("value", uint32_t(variable->value));
    }
}

uint32_t textCrc(const char* text)
{
    // Takes the length up to the terminating zero, so the text must have one and must not be null.
    // Callers whose text may be missing test for that first.
    return crc32Calc(text, std::strlen(text));
}

// The mission script runtime: its scalars, the four named tables in order,
// the objectives and the timers.
void scriptRuntime(Writer& w)
{
    w.record("script", 0);
    w.word("levelName", textCrc(qivLevelName));
    // The watch function is written as a mission index, since its address would not be comparable
    // between builds.
    w.word("levelWatch", uint32_t(spMissionIndexOfWatch(qivLevelWatch)));
    w.word("currentTeam", uint32_t(aiplayerTeamToIndex(qivCurrentTeam)));
    w.word("focusTeam", uint32_t(aiplayerTeamToIndex(qivFocusTeam)));
    w.word("scope", uint32_t(qivScope));
    w.word("scopeName", textCrc(qivScopeName));
    w.word("missionWord", uint32_t(qivMissionWord));
    w.real("intelStart", qivIntelStart);
    w.word("smFleetIntel", uint32_t(smFleetIntel));
    w.word("sensorsKeptDistance", uint32_t(qivSensorsKeptDistance));
    // The selections are handled apart from the other three tables, as their entries hold ships
    // while the others hold an object whose type depends on the table.
    for (int32_t i = 0; i < qivTableCount(QIV_SELECTIONS); ++i) {
        const QivSelection* selection = qivSelectionAt(i);
        w.group("selection", uint32_t(i));
        w.word("name", textCrc(selection->name));
        w.ships("ships", selection->ships.list);
    }
    for (int32_t table = QIV_PATHS; table < QIV_TABLES; ++table) {
        for (int32_t i = 0; i < qivTableCount(table); ++i) {
            const QivLabel* label = qivLabelAt(table, i);
            // The table's number decides the name here and the type of the object in the branches
            // below; the last branch takes whatever is neither a path nor a point as a volume.
            w.group(table == QIV_PATHS ? "path" : table == QIV_POINTS ? "point" : "volume", uint32_t(i));
            w.word("name", textCrc(label->name));
            if (table == QIV_PATHS) {
                const auto* path = static_cast<const AIPath*>(label->object);
                w.word("closed", uint32_t(path->closed));
                for (int32_t p = 0; p < path->count; ++p) {
                    w.vec("point", path->points[p]);
                }
            } else if (table == QIV_POINTS) {
                // A point is read as four floats, so its object must hold at least that many.
                w.reals("point", static_cast<const float*>(label->object), 4);
            } else {
                const auto* volume = static_cast<const LevelVolume*>(label->object);
                w.word("type", uint32_t(volume->type));
                w.reals("values", volume->values, 6);
            }
        }
    }
    for (int32_t i = 0; i < poObjectiveCount(); ++i) {
        const MissionObjective* objective = poObjectiveAt(i);
        w.group("objective", uint32_t(i));
        w.word("name", textCrc(objective->name));
        w.word("state", uint32_t(objective->state));
        w.word("primary", uint32_t(objective->primary));
        // An objective without a popup gives 0; otherwise the popup counts by the checksum of its
        // text.
        w.word("popup", objective->popup != nullptr ? textCrc(objective->popup->text) : 0u);
    }
    for (int32_t i = 0; i < timerCount(); ++i) {
        const QivTimer* timer = timerAt(i);
        w.group("timer", uint32_t(i));
        w.word("name", textCrc(timer->name));
        w.real("startTime", timer->startTime);
        w.real("duration", timer->duration);
        w.real("pauseTime", timer->pauseTime);
        // Running is bit 0 and paused bit 1, so a timer that is both gives 00000003.
        w.word("flags", uint32_t(timer->running) | uint32_t(timer->paused) << 1);
    }
}

// The campaign's state record, the scripts' arrival hold and hyperspace delay
// (added to the step time of ships coming out of hyperspace), and the
// record's lists: the ships in hyperspace (their records are the "in
// hyperspace" objects) and the ships still leaving.
void campaign(Writer& w)
{
    const SpCampaignState& s = spCampaignState;
    w.record("campaign", 0);
    w.word("missionNumber", uint32_t(s.missionNumber));
    w.word("completeNis", uint32_t(s.completeNis));
    w.word("completeHyperspace", uint32_t(s.completeHyperspace));
    w.word("loadNis", uint32_t(s.loadNis));
    w.word("hyperspaceState", uint32_t(s.hyperspaceState));
    w.word("savedAutoLaunch", uint32_t(s.savedAutoLaunch));
    w.word("shipsDocked", uint32_t(s.shipsDocked));
    w.word("shipsRemaining", uint32_t(s.shipsRemaining));
    w.word("departStep", uint32_t(s.departStep));
    w.real("stateTime", s.stateTime);
    w.word("rusHarvested", uint32_t(s.rusHarvested));
    w.word("computerManagersOn", uint32_t(s.computerManagersOn));
    w.word("asteroidsCanMove", uint32_t(s.asteroidsCanMove));
    w.word("hyperspaceAllowed", uint32_t(s.hyperspaceAllowed));
    w.word("hyperspaceFails", uint32_t(s.hyperspaceFails));
    w.word("arrivalHold", uint32_t(spArrivalHold));
    w.real("hyperspaceInDelay", spHyperspaceInDelay);
    // The count is written ahead of the ships. Each ship is then a reference to one of the "in
    // hyperspace" records, whose numbers go on after those of the other objects.
    w.word("pending", s.pendingList.count, ".count");
    for (const ListNode* node = s.pendingList.head; node != nullptr; node = node->next) {
        w.object("pending", node->object);
    }
    // An empty list is passed on as null, so it writes the same ffffffff as a list that was never
    // made. Whether the list happens to exist is thereby kept out of the digest.
    w.ships("out", s.outList.list != nullptr && s.outList.list->numShips > 0 ? s.outList.list : nullptr);
}

// The trader the scripts set up: the research permissions, trade states,
// prices, dialogue texts and the lock (the scale is not saved, so not here).
void trader(Writer& w)
{
    w.record("trader", 0);
    for (int32_t t = 0; t < TM_TECH_FLAGS; ++t) {
        w.group("technology", uint32_t(t));
        w.word("allowed", tmTechAllowed[t]);
        w.word("tradeState", uint32_t(tmTechTradeState[t]));
        w.word("price", uint32_t(tmTechPrice[t]));
    }
    for (int32_t k = 0; k < TM_DIALOG_TEXTS; ++k) {
        w.group("dialogue", uint32_t(k));
        // A dialogue without a text gives ffffffff instead of a checksum, and its group is written
        // either way, so the later texts keep their numbers.
        w.word("text", tmDialogText[k] != nullptr ? textCrc(tmDialogText[k]) : REF_NONE);
    }
    w.word("locked", uint32_t(tmLocked));
}

// Build jobs (every machine's), the factories with their rows, the carriers,
// the rows' freeze and the ships the local rows finished that no job has
// built yet.
void construction(Writer& w)
{
    uint32_t index = 0;
    for (const ListNode* node = cmJobs.head; node != nullptr; node = node->next) {
        const auto* job = static_cast<const BuildJob*>(node->object);
        // Jobs are numbered by their place in the list. The number serves the text and the hash
        // only; no other record refers to it.
        w.record("build job", index++);
        w.word("count", uint32_t(job->count));
        w.word("shipType", uint32_t(job->shipType));
        w.word("race", uint32_t(job->race));
        w.word("cost", uint32_t(job->cost));
        w.real("costPerTick", job->costPerTick);
        w.real("spent", job->spent);
        w.word("buildTime", uint32_t(job->buildTime));
        w.word("ticksLeft", uint32_t(job->ticksLeft));
        w.word("player", uint32_t(job->player));
        w.object("creator", job->creator);
        w.word("paused", uint32_t(job->paused));
    }
    index = 0;
    for (const ListNode* node = cmFactories.head; node != nullptr; node = node->next) {
        const auto* factory = static_cast<const BuildFactory*>(node->object);
        w.record("factory", index++);
        w.object("ship", factory->ship);
        w.word("bigShips", uint32_t(factory->bigShips));
        for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
            const BuildRow& row = factory->rows[type];
            // A row without counts or statics is left out, which keeps the text short. The group
            // carries the ship type, so the rows that remain can still be told apart.
            if (row.count == 0 && row.total == 0 && row.statics == nullptr) {
                continue;
            }
            w.group("row", uint32_t(type));
            w.word("count", uint32_t(row.count));
            w.word("total", uint32_t(row.total));
            w.word("buildTicks", uint32_t(row.buildTicks));
            w.word("ticksLeft", uint32_t(row.ticksLeft));
            // Belongs with the other progress fields of the row: the fraction is written exactly,
            // so two rows with the same whole numbers but a different remainder are told apart.
            w.word("fraction", uint32_t(row.fraction));
            w.word("paused", uint32_t(row.paused));
            w.word("spent", uint32_t(row.spent));
        }
    }
    // The number of carriers stands as the record's index, so no separate count is written.
    w.record("carriers", uint32_t(cmCarrierCount));
    for (int32_t i = 0; i < cmCarrierCount; ++i) {
        w.object("carrier", cmCarriers[i].carrier);
        w.player("owner", cmCarriers[i].owner);
    }
    // The scripts' freeze of the local factories' rows.
    w.record("build freeze", 0);
    w.word("frozen", uint32_t(cmBuildFrozen));
    w.record("pending built", 0);
    for (int32_t type = 0; type < CM_SHIP_TYPES; ++type) {
        // Only types with ships pending get a group; with none pending the record is just its
        // head.
        if (cmPendingBuilt[type] != 0) {
            w.group("type", uint32_t(type));
            w.word("count", uint32_t(cmPendingBuilt[type]));
        }
    }
}

// Drives the whole walk for both forms of the digest. First it numbers everything that can be
// referred to, then it writes the records. It must not branch on whether there is text, or the
// hash and the text would cover different fields.
void digestWrite(Writer& w)
{
    uint32_t next = 0;
    // All tables are filled before the first record is written, because references run forwards as
    // well: a player's mothership, say, is named before the object records begin.
    indexList(&w.objects, universe.allObjects, &next, true);
    indexList(&w.objects, universe.minorObjects, &next, true);
    indexList(&w.objects, spPendingList, &next, true);
    // Each further table starts again at 0, to match the records of its kind, which are also
    // counted from 0.
    next = 0;
    indexList(&w.blobs, universe.blobs, &next, false);
    next = 0;
    indexList(&w.orders, universe.orders, &next, false);
    next = 0;
    indexList(&w.formations, universe.mineFormations, &next, false);

    universeRecord(w);
    // Records that are not in play are written too, so their number does not depend on numPlayers.
    for (uint32_t i = 0; i < UNIV_PLAYER_RECORDS; ++i) {
        playerRecord(w, universe.players[i], i);
    }
    uint32_t index = 0;
    // These three calls have to take the lists in the same order as the indexList calls above,
    // with one running index. With 10 objects in the first list and 4 in the second, the first
    // ship in hyperspace is number 14 on both sides.
    objects(w, universe.allObjects, "object", &index);
    objects(w, universe.minorObjects, "object", &index);
    objects(w, spPendingList, "in hyperspace", &index);
    index = 0;
    for (const ListNode* node = universe.orders.head; node != nullptr; node = node->next) {
        w.record("order", index++);
        order(w, static_cast<const GroupOrder*>(node->object));
    }
    index = 0;
    for (const ListNode* node = universe.mineFormations.head; node != nullptr; node = node->next) {
        const auto* formation = static_cast<const MineFormation*>(node->object);
        w.record("mine formation", index++);
        w.player("player", formation->player);
        w.word("count", formation->mines.count);
        w.word("done", uint32_t(formation->done));
        // The mines are given as object numbers; their own state is in their missile records. A
        // mine that has left the object lists shows as "gone".
        for (const ListNode* mine = formation->mines.head; mine != nullptr; mine = mine->next) {
            w.object("mine", mine->object);
        }
    }
    index = 0;
    for (const ListNode* node = universe.retreats.head; node != nullptr; node = node->next) {
        const auto* retreat = static_cast<const TacticsRetreat*>(node->object);
        w.record("retreat", index++);
        w.object("ship", retreat->ship);
        // The order is looked up in the table of orders. If it ended while the retreat goes on,
        // the address is not followed and "gone" is written.
        w.ref("attackOrder", w.orders, retreat->attackOrder);
        w.vec("centre", retreat->centre);
        w.real("startDistSq", retreat->startDistSq);
    }
    index = 0;
    for (const ListNode* node = universe.attackMemory.head; node != nullptr; node = node->next) {
        const auto* memory = static_cast<const TacticsAttackMemory*>(node->object);
        w.record("attack memory", index++);
        w.object("ship", memory->ship);
        w.real("forgetTime", memory->forgetTime);
        w.real("freeRetreatTime", memory->freeRetreatTime);
        w.ships("attackers", memory->attackers);
    }
    // These three lists hold notices of the same type, so one loop serves them. The resources come
    // after it on their own because their notice is a different structure.
    const struct {
        const char* name;
        const LinkedList* list;
    } dying[] = {
        {"dying ships", &universe.dyingShips},
        {"dying derelicts", &universe.dyingDerelicts},
        {"dying missiles", &universe.dyingMissiles},
    };
    for (const auto& [name, list] : dying) {
        // The length of the list takes the place of the index, giving a line such as "dying ships
        // 2:".
        w.record(name, list->count);
        for (const ListNode* node = list->head; node != nullptr; node = node->next) {
            const auto* notice = static_cast<const UnivDeathNotice*>(node->object);
            w.object("object", notice->object);
            w.word("explosionKind", uint32_t(notice->explosionKind));
        }
    }
    w.record("dying resources", universe.dyingResources.count);
    for (const ListNode* node = universe.dyingResources.head; node != nullptr; node = node->next) {
        // The resource in the notice is only looked up, so it does not matter here whether it
        // still exists.
        w.object("resource", static_cast<const UnivResourceDeathNotice*>(node->object)->resource);
    }
    index = 0;
    for (const ListNode* node = universe.regrowthVolumes.head; node != nullptr; node = node->next) {
        const auto* layout = static_cast<const LevelResourceLayout*>(node->object);
        w.record("regrowth", index++);
        w.word("kind", uint32_t(layout->kind));
        w.vec("centre", layout->centre);
        w.word("totalCount", uint32_t(layout->totalCount));
        w.word("currentCount", uint32_t(layout->currentCount));
        w.word("attributeFlags", uint32_t(layout->attributeFlags));
        w.word("attributeValue", uint32_t(layout->attributeValue));
        w.word("objectType", uint32_t(layout->objectType));
    }
    index = 0;
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        w.record("blob", index++);
        blob(w, static_cast<const Blob*>(node->object));
    }
    construction(w);
    computerPlayers(w);
    campaign(w);
    // Mission scripts run, and are saved, in single-player games only; so
    // does the trader they set up.
    if (singlePlayerGame != 0) {
        // singlePlayerGame is itself not written, so the two records appear or are missing as a
        // whole depending on it.
        scriptRuntime(w);
        trader(w);
    }
    w.record("selection", 0);
    // The player's selection counts as state too: two runs that agree in every object but have
    // different ships selected give different digests.
    w.ships("selected", selCurrent);
    w.ships("selecting", selBandBoxList);
    for (uint32_t group = 0; group < SEL_HOTKEY_GROUPS; ++group) {
        w.group("hotkey", group);
        w.ships("ships", selHotkeyGroups[group]);
        // The time is written for each group whether or not it holds ships.
        w.real("emptiedTime", selHotkeyGroupEmptiedTime[group]);
    }
}

// The lines of a digest text (its final newline ends the last line).
std::vector<std::string_view> splitLines(std::string_view text)
{
    // The views point into the given text and do not copy it, so that text must outlive them. An
    // empty text gives no lines.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline is taken as well: "a" and "a\n" both give the one line
        // "a".
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Cuts a line at its spaces. Neither names nor values contain one, so each field, such as
// angle=3f800000, stays whole. The views share the memory of the line.
std::vector<std::string_view> splitTokens(std::string_view line)
{
    std::vector<std::string_view> tokens;
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        // Two spaces in a row, or one at the start, do not make an empty token.
        if (end > start) {
            tokens.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return tokens;
}

// "object 12 ship:", the start of a record's line.
std::string recordHead(std::string_view line)
{
    // The first colon ends the head, as kinds and labels contain none. A line without a colon is
    // returned whole.
    const size_t colon = line.find(':');
    return std::string(line.substr(0, colon == std::string_view::npos ? line.size() : colon + 1));
}

// "object 12 ship: gun[1] angle 3f800000 against 3f800001".
std::string lineDifference(std::string_view first, std::string_view second)
{
    // Both lines are cut into tokens and compared from the left. The equal part at the front
    // serves to say where the difference lies; the first unequal pair is what gets reported.
    const std::vector<std::string_view> a = splitTokens(first);
    const std::vector<std::string_view> b = splitTokens(second);
    std::string where;
    // The last group passed on the way to the difference. Groups have no end mark, so it is kept
    // until the next group begins.
    std::string_view within;
    size_t i = 0;
    // Stops at the first unequal token or at the end of the shorter line, and leaves i there for
    // the report.
    for (; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        // The head is gathered until it ends in a colon, whatever number of words it has:
        // "object", "object 12", "object 12 ship:". From then on tokens with an equals sign are
        // fields and the others are groups.
        if (where.empty() || where.back() != ':') {
            if (!where.empty()) {
                where += ' ';
            }
            where += a[i];
        } else if (a[i].find('=') == std::string_view::npos) {
            within = a[i];
        }
    }
    std::string text = where;
    if (!within.empty()) {
        text += ' ';
        text += within;
    }
    // When one line is just the start of the other, i is beyond its last token. The placeholder
    // then stands against the first extra token of the longer line.
    const std::string_view left = i < a.size() ? a[i] : std::string_view("(end of record)");
    const std::string_view right = i < b.size() ? b[i] : std::string_view("(end of record)");
    const size_t leftEquals = left.find('=');
    const size_t rightEquals = right.find('=');
    // Both tokens carry the same field name, so it is given once with the two values. Tokens
    // angle=3f800000 and angle=3f800001 give "angle 3f800000 against 3f800001".
    if (leftEquals != std::string_view::npos && rightEquals != std::string_view::npos &&
        left.substr(0, leftEquals) == right.substr(0, rightEquals)) {
        text += ' ';
        text += left.substr(0, leftEquals);
        text += ' ';
        text += left.substr(leftEquals + 1);
        text += " against ";
        text += right.substr(rightEquals + 1);
    } else {
        // Covers tokens that are not the same field: a group that one side lacks, a line that
        // ended early, or a head that differs. "object 12 ship:" and "object 12 missile:" give
        // "object 12 ship: against missile:".
        text += ' ';
        text += left;
        text += " against ";
        text += right;
    }
    return text;
}

} // namespace

std::string universeDigest()
{
    // Must be empty when the walk begins, since record takes a text that holds something as a
    // reason to start with a line break.
    std::string text;
    Writer w{&text};
    digestWrite(w);
    // Ends the last record's line, which the walk leaves open. The hash has no counterpart to this
    // newline.
    text += '\n';
    return text;
}

uint64_t universeDigestHash()
{
    // With no text the writer builds no strings, but the walk and the tables are the same. Equal
    // hashes make equal states very likely, not certain; the text is what shows where two states
    // differ.
    Writer w{nullptr};
    digestWrite(w);
    return w.hash;
}

std::string universeDigestDifference(const std::string& first, const std::string& second)
{
    // An empty result means the texts are equal. The other ways out of this function return a text
    // that is not empty, so a caller can test for that.
    if (first == second) {
        return {};
    }
    const std::vector<std::string_view> a = splitLines(first);
    const std::vector<std::string_view> b = splitLines(second);
    // Lines are compared by position and the first difference ends the search. A record that is
    // extra on one side shifts those after it, so the report then names the two records that meet
    // at that place.
    for (size_t line = 0; line < a.size() || line < b.size(); ++line) {
        if (line >= a.size()) {
            // The first text has run out while the second goes on, so the head of its first extra
            // record is enough to say what was added.
            return "(no more records) against " + recordHead(b[line]);
        }
        if (line >= b.size()) {
            return recordHead(a[line]) + " against (no more records)";
        }
        if (a[line] != b[line]) {
            return lineDifference(a[line], b[line]);
        }
    }
    // Reached when the texts differ but their lines do not, as when only one of them has the final
    // newline.
    return "the digests differ";
}
