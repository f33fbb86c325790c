// Crates: placement, expiry, the touch test and the rewards.
#include "net/crates.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/rng.h"
#include "effects/etg.h"
#include "ingame/mv.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "net/netglue.h"
#include "orders/formation.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/bob.h"
#include "universe/levelfile.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univstats.h"

// Adds crates to a multiplayer game, removes them when they expire and rewards the player whose
// ship comes near. cratesUpdate drives it: a timer and a draw decide on a new crate, and on
// certain frames the derelicts are scanned for expired or touched crates. cratesOpen then picks
// the reward and queues the crate's death. universe.crateCount is raised in cratesRegister and
// lowered on opening or expiry. The draws come from the universe's random stream, so adding,
// dropping or reordering one changes the results after it. The tuning values need cratesStartup
// first.
float CRATES_DoWeNeedToAddCratesCheckTime;
int32_t CRATES_ArePlayersNearUpdateMask;
int32_t CRATES_ArePlayersNearUpdateFrame;
float CRATES_PlayerNearRadius;
float CRATES_MaximumCratesInTheWorldPerPlayer;
float CRATES_GetResearch;
float CRATES_RandomLowDistance;
float CRATES_RandomHighDistance;
float CRATES_AddACrateProb;
int32_t CRATES_MAX_RUS_GIVEN;
int32_t CRATES_MIN_RUS_GIVEN;
float CRATES_GetMotherShipCarrierIfDontHaveOne;
float CRATES_GetAShip;
float CrateClassProbCLASS_HeavyCruiser;
float CrateClassProbCLASS_Carrier;
float CrateClassProbCLASS_Destroyer;
float CrateClassProbCLASS_Frigate;
float CrateClassProbCLASS_Corvette;
float CrateClassProbCLASS_Fighter;
float CrateClassProbCLASS_Resource;
float CrateClassProbCLASS_NonCombat;
float CRATE_EXPIRY_TIME;
// Indexed by ship type; cratesShipTypeOf compares these with a draw.
float cratesShipProbability[UNIV_SHIP_TYPE_COUNT];
// Ships given per crate, indexed by the type chosen before any substitution for the player's race.
int32_t cratesShipGroupSize[UNIV_SHIP_TYPE_COUNT];

namespace {

// Rewards, each with its opening effect and speech.
enum class CrateReward { Ship, Resources, Technology };
constexpr uint32_t CRATE_SOUND_OPENED = 276;
constexpr uint32_t CRATE_SPEECH_SHIP = 0x02000AE6;
constexpr uint32_t CRATE_SPEECH_RESOURCES = 0x02000AE5;
constexpr uint32_t CRATE_SPEECH_TECHNOLOGY = 0x02000AE7;
// A point inside an object is stepped away at most this often.
constexpr int32_t CRATE_PLACEMENT_STEPS = 64;
// Largest distance along each axis that one step may move the point.
constexpr float CRATE_STEP = 1000.0f;

// The ship types of each crate class, in class order.
const int32_t crateClass1[] = {HeavyCruiser};
const int32_t crateClass2[] = {Carrier};
const int32_t crateClass3[] = {MissileDestroyer, StandardDestroyer};
const int32_t crateClass4[] = {AdvanceSupportFrigate, DFGFrigate,       DDDFrigate,     CloakGenerator,
                               GravWellGenerator,     IonCannonFrigate, StandardFrigate};
const int32_t crateClass5[] = {RepairCorvette,    SalCapCorvette, MultiGunCorvette,
                               MinelayerCorvette, LightCorvette,  HeavyCorvette};
const int32_t crateClass6[] = {LightInterceptor, LightDefender,  HeavyInterceptor, HeavyDefender,
                               DefenseFighter,   CloakedFighter, AttackBomber};
const int32_t crateClass7[] = {ResourceCollector, ResourceController};
const int32_t crateClass8[] = {SensorArray, Probe, ProximitySensor};
// Pairs a list with its length, because the classes hold different numbers of types.
struct CrateClass {
    const int32_t* types;
    int32_t count;
};
// The length is deduced from the array, so a type added to a list above is counted without another
// edit.
template <size_t N>
constexpr CrateClass crateClassOf(const int32_t (&types)[N])
{
    return {types, int32_t(N)};
}
// Entry 0 is an empty placeholder, so classes are indexed directly by their numbers 1 to 8.
const CrateClass crateClasses[9] = {{nullptr, 0},
                                    crateClassOf(crateClass1),
                                    crateClassOf(crateClass2),
                                    crateClassOf(crateClass3),
                                    crateClassOf(crateClass4),
                                    crateClassOf(crateClass5),
                                    crateClassOf(crateClass6),
                                    crateClassOf(crateClass7),
                                    crateClassOf(crateClass8)};

// "<ship type> <value>" of the per-type keys; an unknown type is skipped.
template <typename T>
void crateTypeValueRead(char* value, T* table, const char* format)
{
    char name[64];
    T number{};
    // The width 63 leaves room for the terminating zero in name.
    if (std::sscanf(value, "%63s", name) != 1) {
        return;
    }
    // Finds the value by skipping the blanks and the first word in the original text, so it is
    // located correctly even when the name was cut at 63 characters. For "Probe 0.5" the name is
    // "Probe" and rest is " 0.5".
    const char* rest = value + std::strspn(value, " \t");
    rest += std::strcspn(rest, " \t");
    if (std::sscanf(rest, format, &number) != 1) {
        return;
    }
    const int32_t type = typeShipTypeFromName(name);
    // The range check keeps an unrecognised name from writing outside the table; a skipped line
    // leaves the entry's earlier value.
    if (type >= 0 && type < UNIV_SHIP_TYPE_COUNT) {
        table[type] = number;
    }
}

// Adapts the shared reader to the tweak table's callback form. The format must match the element
// type, since sscanf writes through an untyped pointer: "%f" for float here, "%d" for int32_t
// below.
void crateProbabilityRead(const char*, char* value, void* destination, size_t)
{
    crateTypeValueRead(value, static_cast<float*>(destination), "%f");
}

void crateGroupSizeRead(const char*, char* value, void* destination, size_t)
{
    crateTypeValueRead(value, static_cast<int32_t*>(destination), "%d");
}

// The last two keys use their own readers because each of their lines names one element of an
// array. The null row closes the table, which is passed on without a count.
const TweakEntry cratesTweakTable[] = {
    TWEAK_ROW(CRATES_DoWeNeedToAddCratesCheckTime, tweakReadReal),
    TWEAK_ROW(CRATES_ArePlayersNearUpdateMask, tweakReadInt),
    TWEAK_ROW(CRATES_ArePlayersNearUpdateFrame, tweakReadInt),
    TWEAK_ROW(CRATES_PlayerNearRadius, tweakReadReal),
    TWEAK_ROW(CRATES_MaximumCratesInTheWorldPerPlayer, tweakReadReal),
    TWEAK_ROW(CRATES_GetResearch, tweakReadReal),
    TWEAK_ROW(CRATES_RandomLowDistance, tweakReadReal),
    TWEAK_ROW(CRATES_RandomHighDistance, tweakReadReal),
    TWEAK_ROW(CRATES_AddACrateProb, tweakReadReal),
    TWEAK_ROW(CRATES_MAX_RUS_GIVEN, tweakReadInt),
    TWEAK_ROW(CRATES_MIN_RUS_GIVEN, tweakReadInt),
    TWEAK_ROW(CRATES_GetMotherShipCarrierIfDontHaveOne, tweakReadReal),
    TWEAK_ROW(CRATES_GetAShip, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_HeavyCruiser, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_Carrier, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_Destroyer, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_Frigate, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_Corvette, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_Fighter, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_Resource, tweakReadReal),
    TWEAK_ROW(CrateClassProbCLASS_NonCombat, tweakReadReal),
    TWEAK_ROW(CRATE_EXPIRY_TIME, tweakReadReal),
    {"shipProbability", crateProbabilityRead, cratesShipProbability, sizeof cratesShipProbability},
    {"shipGroupSize", crateGroupSizeRead, cratesShipGroupSize, sizeof cratesShipGroupSize},
    {nullptr, nullptr, nullptr, 0},
};

void cratesDefaults()
{
    CRATES_DoWeNeedToAddCratesCheckTime = 380.0f;
    CRATES_ArePlayersNearUpdateMask = 63;
    CRATES_ArePlayersNearUpdateFrame = 52;
    CRATES_PlayerNearRadius = 2500.0f;
    CRATES_MaximumCratesInTheWorldPerPlayer = 1.0f;
    CRATES_GetResearch = 0.25f;
    CRATES_RandomLowDistance = 7000.0f;
    CRATES_RandomHighDistance = 20000.0f;
    CRATES_AddACrateProb = 0.15f;
    CRATES_MAX_RUS_GIVEN = 10000;
    CRATES_MIN_RUS_GIVEN = 500;
    CRATES_GetMotherShipCarrierIfDontHaveOne = 0.8f;
    CRATES_GetAShip = 0.5f;
    CrateClassProbCLASS_HeavyCruiser = 0.99f;
    CrateClassProbCLASS_Carrier = 0.97f;
    CrateClassProbCLASS_Destroyer = 0.9f;
    CrateClassProbCLASS_Frigate = 0.75f;
    CrateClassProbCLASS_Corvette = 0.45f;
    CrateClassProbCLASS_Fighter = 0.1f;
    CrateClassProbCLASS_Resource = 0.5f;
    CrateClassProbCLASS_NonCombat = 0.0f;
    CRATE_EXPIRY_TIME = 300.0f;
    // With probability 0 a type is chosen only by a draw of exactly 0, so in practice a type must
    // be given a probability in the script to appear.
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        cratesShipProbability[type] = 0.0f;
        cratesShipGroupSize[type] = 1;
    }
}

bool cratesActive()
{
    return singlePlayerGame == 0 && (gameDescription.flag & CRATES_ENABLED) != 0;
}

// The draw is below 1, so the result starts at low and stops short of high, apart from rounding
// when callers narrow it to float. Between 7000 and 20000 a draw of 0.5 gives 13500.
double crateDrawBetween(float low, float high)
{
    return double(low) + cratesDraw() * (double(high) - double(low));
}

// The effect of the event list for the crate's colour index, when it has one.
void crateEffect(int32_t event, const Derelict* crate)
{
    const EtgEventList* list = etgSpecialPurposeEffects[event];
    // The colour index is checked against the list, so a crate whose colour has no entry simply
    // shows no effect.
    if (list == nullptr || crate->colourScheme >= list->count) {
        return;
    }
    const Vector3 still = {0.0f, 0.0f, 0.0f};
    etgStartEffect(list->effects[crate->colourScheme], nullptr, &crate->position, &still, nullptr, 1.0f, 0, 0, nullptr);
}

// Valid only for a pointer into universe.players, as the index is the distance from the array's
// start.
int32_t crateOwnerIndex(const PlayerRecord* player)
{
    return int32_t(player - universe.players);
}

// The first ship of the player, in the ships list; null when none.
const Ship* crateFirstShip(const PlayerRecord* player)
{
    for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if (ship->owner == player && (ship->flags & SOF_Dead) == 0) {
            return ship;
        }
    }
    return nullptr;
}

// Works in two stages: a blob whose sphere does not contain the point is skipped with all its
// members, then the collision sphere of each member is tested. Squared distances avoid square
// roots, and a point exactly on a sphere counts as outside.
bool crateInsideSomething(const Vector3& point)
{
    for (const ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        auto* blob = static_cast<Blob*>(node->object);
        if (vecDistanceSquared(point, blob->centre) >= blob->radius * blob->radius || blob->members == nullptr) {
            continue;
        }
        UnivObject** members = bobListEntries(blob->members);
        for (int32_t i = 0; i < blob->members->count; i++) {
            const float radius = members[i]->statics->collision.collspheresize;
            if (vecDistanceSquared(point, members[i]->position) < radius * radius) {
                return true;
            }
        }
    }
    return false;
}

// Both the carrier and the group ships go through here, so the build statistics and the ship caps
// stay in step with what crates hand out.
void crateShipsCounted(Ship* ship, PlayerRecord* player)
{
    univStatsShipBuilt(ship, crateOwnerIndex(player));
    univCapsShipAdded(ship, player);
}

bool crateGiveCarrier(Derelict* crate, PlayerRecord* player)
{
    // Checked before anything is created, so a false result leaves no half-given reward and
    // crateReward can try the next kind.
    if (univShipStaticsIfLoaded(Carrier, player->race) == nullptr) {
        return false;
    }
    Ship* carrier = univNewShipLinked(Carrier, player->race, &crate->position, uint16_t(crateOwnerIndex(player)), 2);
    crateShipsCounted(carrier, player);
    debugPrint("\nGot a mothership/carrier from crate!");
    return true;
}

// A group of ships of a class chosen by the draws; false when the class
// offers no type, or the type's statics are not loaded.
bool crateGiveShips(Derelict* crate, PlayerRecord* player)
{
    // The class draw and the type draw are separate statements, which fixes their order in the
    // random stream. Both are used up even when no ship results.
    const int32_t crateClass = cratesClassOf(cratesDraw());
    const int32_t chosen = cratesShipTypeOf(crateClass, cratesDraw());
    if (chosen < 0) {
        return false;
    }
    // The race may get a different type in place of the chosen one. From here type is used to
    // build the ships, while chosen remains the key for the group size.
    const int32_t type = levelSubstituteShipType(chosen, player->race);
    const ShipStatics* statics = univShipStaticsIfLoaded(type, player->race);
    if (statics == nullptr) {
        return false;
    }
    // A zero or negative size from the script becomes one ship.
    const int32_t count = cratesShipGroupSize[chosen] > 0 ? cratesShipGroupSize[chosen] : 1;
    SelectionList* ships = selListAlloc(count);
    // Doubles as the insertion index below, so it must start at zero.
    ships->numShips = 0;
    Vector3 position = crate->position;
    for (int32_t i = 0; i < count; i++) {
        Ship* ship = univNewShipLinked(type, player->race, &position, uint16_t(crateOwnerIndex(player)), 2);
        crateShipsCounted(ship, player);
        ships->ship[ships->numShips++] = ship;
        // Moves up by one collision diameter, so neighbouring spheres touch without overlapping:
        // with a radius of 50 the ships stand 0, 100, 200 above the crate.
        position.z += 2.0f * statics->collision.collspheresize;
    }
    debugPrintf("\nGot a %d ship type  from crate!", type);
    // The list serves only this formation order and is released right after it.
    formationShips(&universe.orders, ships, 1);
    memRelease(ships);
    return true;
}

// Grants the lowest-numbered technology whose bit is not yet set in the player's mask. When all
// are researched it returns false and the crate falls back to resources.
bool crateGiveTechnology(PlayerRecord* player)
{
    for (int32_t technology = 0; technology < RM_TECHNOLOGIES; technology++) {
        if ((player->research.researched & (1u << technology)) == 0) {
            rmTechGrantAll(player, technology);
            debugPrint("\nGot research from crate");
            return true;
        }
    }
    return false;
}

void crateGiveResources(PlayerRecord* player)
{
    // Drawn before the span is examined, so the stream advances by one whatever the limits are.
    const uint32_t raw = rngNext(RNG_UNIVERSE_STREAM);
    // The +1 makes both limits reachable: 500 to 10000 gives a span of 9501, so remainder 0 pays
    // 500 and remainder 9500 pays 10000. A maximum below the minimum pays the minimum.
    const int32_t span = CRATES_MAX_RUS_GIVEN - CRATES_MIN_RUS_GIVEN + 1;
    const int32_t amount = CRATES_MIN_RUS_GIVEN + (span > 0 ? int32_t(raw % uint32_t(span)) : 0);
    player->resourceUnits += amount;
    GameStatsPlayer& stats = universe.stats[crateOwnerIndex(player)];
    stats.totalGained += amount;
    stats.ruGenerated += amount;
    debugPrintf("\nGot %d RU's from crate.", amount);
}

// Tries the rewards in a fixed order, each with a fresh draw, and falls through when the draw or
// the giving fails; resources cannot fail. With the default chances a player who has a mothership
// gets ships half the time, technology in 0.5 x 0.25 = 12.5% and resources in the remaining 37.5%,
// provided the giving succeeds.
CrateReward crateReward(Derelict* crate, PlayerRecord* player)
{
    // The short circuit means this draw is made only for a player without a mothership, so the
    // number of draws depends on the game's state.
    if (player->mothership == nullptr && cratesDraw() < double(CRATES_GetMotherShipCarrierIfDontHaveOne) &&
        crateGiveCarrier(crate, player)) {
        return CrateReward::Ship;
    }
    if (cratesDraw() <= double(CRATES_GetAShip) && crateGiveShips(crate, player)) {
        return CrateReward::Ship;
    }
    if (cratesDraw() <= double(CRATES_GetResearch) && crateGiveTechnology(player)) {
        return CrateReward::Technology;
    }
    crateGiveResources(player);
    return CrateReward::Resources;
}

} // namespace

void cratesStartup()
{
    CALL_TRACE();
    // The defaults must come before the script, because keys absent from it keep the value they
    // have.
    cratesDefaults();
    tweakFileLoad(nullptr, "Crates.script", cratesTweakTable);
}

// Scales a 32-bit random number by 1/2^32 into the range from 0 up to but not including 1;
// 0x80000000 becomes 0.5. A double holds each such value exactly.
double cratesDraw()
{
    return double(rngNext(RNG_UNIVERSE_STREAM)) * (1.0 / 4294967296.0);
}

int32_t cratesClassOf(double draw)
{
    const float thresholds[6] = {CrateClassProbCLASS_HeavyCruiser, CrateClassProbCLASS_Carrier,
                                 CrateClassProbCLASS_Destroyer,    CrateClassProbCLASS_Frigate,
                                 CrateClassProbCLASS_Corvette,     CrateClassProbCLASS_Fighter};
    for (int32_t i = 0; i < 6; i++) {
        if (double(thresholds[i]) >= draw) {
            // Class numbers start at 1, matching the empty entry 0 of crateClasses.
            return i + 1;
        }
    }
    return draw <= double(CrateClassProbCLASS_Resource) ? 7 : 8;
}

// Picks the type with the smallest probability that is not below the draw, so a type's real chance
// is the gap down to the next lower value. With 0.3, 0.6 and 1.0, a draw of 0.5 picks the second,
// and the chances are 0.3, 0.3 and 0.4. Of equal probabilities the later in the list wins; when
// all are below the draw the result is -1.
int32_t cratesShipTypeOf(int32_t crateClass, double draw)
{
    if (crateClass < 1 || crateClass > 8) {
        return -1;
    }
    const CrateClass& types = crateClasses[crateClass];
    int32_t chosen = -1;
    double closest = 0.0;
    for (int32_t i = 0; i < types.count; i++) {
        const double probability = double(cratesShipProbability[types.types[i]]);
        if (probability >= draw && (chosen < 0 || probability <= closest)) {
            chosen = types.types[i];
            closest = probability;
        }
    }
    return chosen;
}

// Starts at the mean position of the players, moves out along the sum of their directions from it,
// then adds a random offset. Six draws are always made, and three more when the point lands inside
// an object.
Vector3 cratesPlacement()
{
    const PlayerRecord* players[UNIV_PLAYER_RECORDS];
    Vector3 positions[UNIV_PLAYER_RECORDS];
    int32_t count = 0;
    Vector3 centre = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < universe.numPlayers && i < UNIV_PLAYER_RECORDS; i++) {
        const PlayerRecord* player = &universe.players[i];
        const UnivObject* at = player->mothership;
        // A player without a mothership is represented by the first living ship in the list; one
        // with neither is left out.
        if (at == nullptr) {
            at = crateFirstShip(player);
        }
        if (player->state != 0 || at == nullptr) {
            continue;
        }
        players[count] = player;
        positions[count] = at->position;
        centre = vecAdd(centre, at->position);
        count++;
    }
    // Avoids dividing by zero; with no player counted the centre stays at the origin.
    if (count > 0) {
        vecScale(&centre, 1.0f / float(count));
    }
    Vector3 direction = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < count; i++) {
        Vector3 away = vecSub(positions[i], centre);
        vecUnitize(&away);
        // A higher bounty weakens the player's pull on the direction: level 4 counts a quarter as
        // much as level 1.
        if (players[i]->bountyLevel > 1) {
            vecScale(&away, 1.0f / float(players[i]->bountyLevel));
        }
        direction = vecAdd(direction, away);
    }
    vecUnitize(&direction);
    Vector3 point;
    // Each axis draws its own distance, so the point need not lie on the line given by direction.
    point.x = centre.x + direction.x * float(crateDrawBetween(CRATES_RandomLowDistance, CRATES_RandomHighDistance));
    point.y = centre.y + direction.y * float(crateDrawBetween(CRATES_RandomLowDistance, CRATES_RandomHighDistance));
    point.z = centre.z + direction.z * float(crateDrawBetween(CRATES_RandomLowDistance, CRATES_RandomHighDistance));
    point.x += float(crateDrawBetween(-smUniverseSizeX / 3.0f, smUniverseSizeX / 3.0f));
    point.y += float(crateDrawBetween(-smUniverseSizeY / 3.0f, smUniverseSizeY / 3.0f));
    point.z += float(crateDrawBetween(-smUniverseSizeZ / 3.0f, smUniverseSizeZ / 3.0f));
    if (crateInsideSomething(point)) {
        // One step is drawn and then repeated, so the point leaves along a straight line instead
        // of wandering. The limit on steps ends the loop even if the point is still inside
        // something.
        Vector3 step;
        step.x = float(crateDrawBetween(-CRATE_STEP, CRATE_STEP));
        step.y = float(crateDrawBetween(-CRATE_STEP, CRATE_STEP));
        step.z = float(crateDrawBetween(-CRATE_STEP, CRATE_STEP));
        for (int32_t i = 0; i < CRATE_PLACEMENT_STEPS && crateInsideSomething(point); i++) {
            point = vecAdd(point, step);
        }
    }
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    // Comes after everything that moves the point; the test for objects is not repeated
    // afterwards.
    mvDestinationClamp(smUniverseSizeX, smUniverseSizeY, smUniverseSizeZ, &origin, &point);
    return point;
}

// cratesUpdate does not raise the count itself when it makes a crate, so each crate must be
// registered here once for the limit to hold.
void cratesRegister(Derelict* crate)
{
    universe.crateCount++;
    crateEffect(EGT_CRATE_GENERATED, crate);
}

// Searches only the crate's own blob and returns the first match in member order, not the nearest
// ship. The test is a box around the crate: with a reach of 2500, a ship off a corner can be over
// 4300 away and still touch it.
Ship* cratesToucher(const Derelict* crate)
{
    const Blob* blob = crate->blob;
    if (blob == nullptr || blob->members == nullptr) {
        return nullptr;
    }
    const float reach = CRATES_PlayerNearRadius;
    UnivObject** members = bobListEntries(blob->members);
    for (int32_t i = 0; i < blob->members->count; i++) {
        // Blobs hold other kinds of object too, so the type must be checked before the cast.
        if (members[i]->objtype != OBJ_ShipType) {
            continue;
        }
        auto* ship = static_cast<Ship*>(members[i]);
        const Vector3 d = vecSub(ship->position, crate->position);
        if (ship->owner != nullptr && (ship->flags & SOF_Dead) == 0 && d.x > -reach && d.x < reach && d.y > -reach &&
            d.y < reach && d.z > -reach && d.z < reach) {
            return ship;
        }
    }
    return nullptr;
}

void cratesOpen(Derelict* crate, Ship* ship)
{
    PlayerRecord* owner = ship->owner;
    universe.crateCount--;
    const CrateReward reward = crateReward(crate, owner);
    // Sound and speech are for the current player only; the reward and the effect apply whoever
    // owns the ship.
    if (owner == universe.curPlayer) {
        soundEventPlaySound(nullptr, CRATE_SOUND_OPENED, nullptr);
        const uint32_t speech = reward == CrateReward::Ship        ? CRATE_SPEECH_SHIP
                                : reward == CrateReward::Resources ? CRATE_SPEECH_RESOURCES
                                                                   : CRATE_SPEECH_TECHNOLOGY;
        speechEventRequest(nullptr, speech, 0, -1, crateOwnerIndex(owner), 0, -1.0f, 0);
    }
    const int32_t effect = reward == CrateReward::Ship        ? EGT_CRATE_IS_FOUND_SHIP
                           : reward == CrateReward::Resources ? EGT_CRATE_IS_FOUND_MONEY
                                                              : EGT_CRATE_IS_FOUND_RESEARCH;
    crateEffect(effect, crate);
    univQueueDerelictDeath(crate, -1);
}

void cratesUpdate()
{
    CALL_TRACE();
    if (!cratesActive()) {
        return;
    }
    universe.crateCheckTime += universe.step;
    const float limit = CRATES_MaximumCratesInTheWorldPerPlayer * float(universe.numPlayers);
    // While the crates are at their limit the timer is not reset, so the check passes on the first
    // update after one disappears. With 1.0 per player, four players allow four crates.
    if (universe.crateCheckTime >= CRATES_DoWeNeedToAddCratesCheckTime && float(universe.crateCount) < limit) {
        // Reset before the draw, so a failed draw also costs a full waiting period.
        universe.crateCheckTime = 0.0f;
        // The draw must exceed the value: with 0.15 about 85 of 100 checks add a crate.
        if (cratesDraw() > double(CRATES_AddACrateProb)) {
            const Vector3 where = cratesPlacement();
            univNewDerelictOfType(CRATE_DERELICT_TYPE, &where);
        }
    }
    // With mask 63 and frame 52 the scan runs once in 64 frames, at 52, 116, 180 and so on. The
    // frame value must fit within the mask, or the scan never runs.
    if ((int32_t(universe.frame) & CRATES_ArePlayersNearUpdateMask) != CRATES_ArePlayersNearUpdateFrame) {
        return;
    }
    for (ListNode* node = universe.derelicts.head; node != nullptr;) {
        auto* crate = static_cast<Derelict*>(node->object);
        // Advanced before the crate is handled, so the walk does not depend on the node after the
        // crate's death is queued.
        node = node->next;
        // Passing over dead crates keeps them from being opened or subtracted from the count here.
        if (crate->derelictType != CRATE_DERELICT_TYPE || (crate->flags & SOF_Dead) != 0) {
            continue;
        }
        // Expiry is tested before touch, so an overdue crate is lost even with a ship beside it.
        // As this runs only on scan frames, a crate can outlive its time slightly.
        if (universe.time - crate->birthTime > CRATE_EXPIRY_TIME) {
            universe.crateCount--;
            univQueueDerelictDeath(crate, -1);
            crateEffect(EGT_CRATE_TIME_OUT, crate);
        } else if (Ship* ship = cratesToucher(crate)) {
            cratesOpen(crate, ship);
        }
    }
}
