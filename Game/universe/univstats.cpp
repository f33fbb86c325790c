// Game statistics and the sync checksum.
#include "universe/univstats.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "platform/paths.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univnew.h"

// Keeps running tallies of ships, kills, losses, values and damage in the shared universe record,
// prints them as a text report, and adds up ship positions into a sync checksum. Clearing comes
// first, since the counters only accumulate as ships are built, hit and destroyed. The report
// reads the same counters back and tests them right after printing, first against plain bounds and
// then against each other, so a figure that does not add up carries its complaint beside it.
// Campaign games write no report file and skip those tests. While univSyncLogFile is set, each
// checksum pass also appends binary records of the ships it sums.
FILE* univSyncLogFile = nullptr;

namespace {

// Stands for "nobody gets the kill" and lies apart from the player indices that are compared with
// it in univStatsShipDied.
constexpr int32_t STATS_NO_KILLER = 99;
// Length used for the per-class arrays; class numbers from 0 to 8 are valid indices.
constexpr int32_t STATS_CLASSES = 9;

// A nonzero singlePlayerGame turns off the consistency checks, the starting fleet value and the
// report file.
bool statsCampaign()
{
    return singlePlayerGame != 0;
}

// The cost comes from the statics shared by ships of a kind, so a damaged ship counts at full
// price and the amount added at building equals the amount taken off at death.
int32_t statsBuildCost(const Ship* ship)
{
    return static_cast<const ShipStatics*>(ship->statics)->buildCost;
}

// Gives the class as an array index, or -1 when the statics hold a number outside 0 to 8. Callers
// must test for -1 before they index a per-class array.
int32_t statsClassOf(const Ship* ship)
{
    const int32_t shipClass = static_cast<const ShipStatics*>(ship->statics)->shipclass;
    return shipClass >= 0 && shipClass < STATS_CLASSES ? shipClass : -1;
}

// The starting resource units of the game's option.
int32_t statsStartResources()
{
    switch (gameDescription.startingResources) {
    case 0:
        return resourceStartSmall;
    case 1:
        return resourceStartMedium;
    case 2:
        return resourceStartLarge;
    default:
        return 0;
    }
}

// The number of human players, whose numbers are checked.
int32_t statsHumanPlayers()
{
    return netMultiplayerGame != 0 ? netPlayerCount : 1;
}

// Prints a localised format with its arguments when it takes exactly their
// conversions; otherwise the text as it stands.
void statsPrintf(FILE* file, const char* format, const char* conversions, ...)
{
    // The format is text from a language table, so a translation with other conversions than the
    // arguments would make vfprintf read arguments that were not passed. Such a text is printed
    // raw, with its percent signs visible.
    if (!univStatsFormatFits(format, conversions)) {
        std::fputs(format, file);
        return;
    }
    va_list args;
    va_start(args, conversions);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::vfprintf(file, format, args);
#pragma GCC diagnostic pop
    va_end(args);
}

// Writes the complaint after a tab and no line break, so it lands on the line of the figure just
// printed. The constant 0 lets a check report and fail in one return statement.
int32_t statsCheckFail(FILE* file, const char* message)
{
    std::fputs("\t", file);
    std::fputs(message, file);
    return 0;
}

// Human players hold the lowest indices here: with a netPlayerCount of 3, players 0, 1 and 2 are
// checked and index 3 is not. Outside a network game only player 0 is. The check functions treat
// an unchecked player as passed.
bool statsChecked(int32_t player)
{
    return !statsCampaign() && player >= 0 && player < statsHumanPlayers();
}

// Sum of the positive entries.
int32_t statsPositiveSum(const int32_t* values, int32_t count)
{
    int32_t sum = 0;
    for (int32_t index = 0; index < count; ++index) {
        // Negative entries are dropped rather than subtracted, so they cannot hide an excess
        // elsewhere: 3, -1 and 2 give 5, not 4.
        sum += values[index] > 0 ? values[index] : 0;
    }
    return sum;
}

// A ship is counted once in the total, once by type and once by class, so both sums must equal the
// total. With 5 ships in all, types adding to 5 but classes adding to 4 print the message and
// return 0.
int32_t statsTotalsCheck(FILE* file, int32_t player, int32_t total, const int32_t* byType, const int32_t* byClass,
                         const char* message)
{
    if (!statsChecked(player)) {
        return 1;
    }
    if (statsPositiveSum(byType, UNIV_SHIP_TYPE_COUNT) != total || statsPositiveSum(byClass, STATS_CLASSES) != total) {
        return statsCheckFail(file, message);
    }
    return 1;
}

// Rebuilds one class count from the per-type counts and compares it with the stored one. The
// type's class comes from univStatsShipTypeClass, while the stored counter was raised by the class
// in the ship's statics, so the two sources must agree for a type or the check fails.
int32_t statsClassCheck(FILE* file, int32_t player, int32_t shipClass, const int32_t* byType, const int32_t* byClass,
                        const char* message)
{
    if (!statsChecked(player) || shipClass < 0 || shipClass >= STATS_CLASSES) {
        return 1;
    }
    int32_t sum = 0;
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
        if (univStatsShipTypeClass(type) == shipClass && byType[type] > 0) {
            sum += byType[type];
        }
    }
    return sum == byClass[shipClass] ? 1 : statsCheckFail(file, message);
}

// The per-type and per-class lines of kills or losses.
void statsShipLines(FILE* file, int32_t player, const int32_t* byType, const int32_t* byClass, const char* word,
                    const char* pattern, int32_t (*classCheck)(FILE*, int32_t, int32_t))
{
    // Kills and losses may reach 1000 for each player in the game, so the bound grows with the
    // number of players.
    const int32_t scale = universe.numPlayers;
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
        if (byType[type] > 0) {
            std::fprintf(file, pattern, typeShipTypeNiceName(type), word, byType[type]);
            univStatsCheckShipBounds(file, player, byType[type], scale);
        }
    }
    for (int32_t shipClass = 0; shipClass < STATS_CLASSES; ++shipClass) {
        if (byClass[shipClass] > 0) {
            std::fprintf(file, pattern, typeClassNiceName(shipClass), word, byClass[shipClass]);
            // The cross-check runs only when the plain bound holds, which keeps one bad number
            // from drawing two complaints.
            if (univStatsCheckShipBounds(file, player, byClass[shipClass], scale)) {
                classCheck(file, player, shipClass);
            }
        }
    }
}

// Prints one player's section in a fixed order: name and race, fate, resource units, damage dealt,
// then ships acquired, killed and lost. Each check directly follows the figure it tests, because
// its message is appended to the current line.
void statsPlayerReport(FILE* file, int32_t index)
{
    const GameStatsPlayer& s = universe.stats[index];
    const PlayerRecord& p = universe.players[index];
    // The buffer is one byte longer than the copied name and starts zeroed, so the text is
    // terminated even when the name fills its whole field.
    char name[MAIN_PLAYER_NAME_BYTES + 1] = "";
    // The name table is read only for the first eight players; a higher index prints an empty
    // name.
    if (index < 8) {
        std::memcpy(name, playerNameTable[index], MAIN_PLAYER_NAME_BYTES);
    }
    std::fputs("\n*************\n*************\n", file);
    statsPrintf(file, langStrings[strStatsPlayerName], "s", name);
    std::fputs("\n", file);
    statsPrintf(file, langStrings[strStatsPlayerRace], "s", typeRaceName(p.race) != nullptr ? typeRaceName(p.race) : "");
    std::fputs("\n___________________\n", file);
    // A time of exactly zero means that the player was never eliminated, so it selects the "still
    // alive" text.
    if (s.timeEliminated != 0.0f) {
        std::fputs("\n", file);
        statsPrintf(file, langStrings[strStatsTimeOfDeath], "f", double(s.timeEliminated));
        // An elimination cause other than -1, 1 or 2 leaves the pointer null, and the report then
        // gives the time without a reason.
        const char* cause = s.eliminationCause == -1  ? langStrings[strStatsDeathByDropout]
                            : s.eliminationCause == 1 ? langStrings[strStatsDeathByShipCapture]
                            : s.eliminationCause == 2 ? langStrings[strStatsDeathByLossOfMission]
                                                      : nullptr;
        if (cause != nullptr) {
            std::fputs("\n", file);
            std::fputs(cause, file);
        }
    } else {
        std::fputs("\n", file);
        std::fputs(langStrings[strStatsDeathStillAlive], file);
    }
    const int32_t start = statsStartResources();
    std::fputs("\n", file);
    statsPrintf(file, langStrings[strStatsRUsStart], "d", start);
    univStatsCheckResBounds(file, index, start);
    std::fputs("\n", file);
    statsPrintf(file, langStrings[strStatsRUsCollected], "d", s.ruCollected);
    univStatsCheckResBounds(file, index, s.ruCollected);
    std::fputs("\n", file);
    statsPrintf(file, langStrings[strStatsRUsSpent], "d", s.ruSpent);
    // Spending is compared with income only once the amount itself is in bounds.
    if (univStatsCheckResBounds(file, index, s.ruSpent)) {
        univStatsCheckResTotals(file, index);
    }
    std::fputs("\n", file);
    const struct {
        int key;
        int32_t value;
    } sources[] = {{strStatsRUsGiven, s.ruGiven},         {strStatsRUsReceived, s.ruReceived},
                   {strStatsRUsInjected, s.ruInjected},   {strStatsRUsByBounties, s.ruByBounties},
                   {strStatsRUsGenerated, s.ruGenerated}, {strStatsCurrentRUs, p.resourceUnits}};
    for (const auto& source : sources) {
        statsPrintf(file, langStrings[source.key], "d", source.value);
        univStatsCheckResBounds(file, index, source.value);
        // The current units are the last entry, and the separator printed after the loop begins
        // with its own line break.
        if (source.key != strStatsCurrentRUs) {
            std::fputs("\n", file);
        }
    }
    std::fputs("\n___________________\n", file);
    for (int32_t other = 0; other < universe.numPlayers && other < UNIV_PLAYER_RECORDS; ++other) {
        // The player's own slot may hold damage too, since univStatsDamageAgainstAdd accepts equal
        // indices, but it is left out of the list.
        if (other != index) {
            std::fputs("\n", file);
            statsPrintf(file, langStrings[strStatsTotalDmgAgainstPlayer], "df", other, double(s.damageAgainst[other]));
        }
    }
    std::fputs("\n\n", file);
    statsPrintf(file, langStrings[strStatsTotalAcquiredShips], "d", s.shipsAcquired);
    // Acquired ships are bounded with a scale of 1, so 999 passes and 1000 fails, whatever the
    // number of players.
    if (univStatsCheckShipBounds(file, index, s.shipsAcquired, 1)) {
        univStatsCheckAcquiredTotals(file, index);
    }
    std::fputs("\n\n", file);
    std::fputs(langStrings[strStatsTotalAcqShipsByType], file);
    std::fputs("\n", file);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
        if (s.acquiredByType[type] > 0) {
            std::fprintf(file, "\n%-40s:%d", typeShipTypeNiceName(type), s.acquiredByType[type]);
            univStatsCheckShipBounds(file, index, s.acquiredByType[type], 1);
        }
    }
    std::fputs("\n___________________\n\n\n", file);
    std::fputs(langStrings[strStatsTotalAcqShipsByClass], file);
    for (int32_t shipClass = 0; shipClass < STATS_CLASSES; ++shipClass) {
        if (s.acquiredByClass[shipClass] > 0) {
            std::fprintf(file, "\n%-40s:%d", typeClassNiceName(shipClass), s.acquiredByClass[shipClass]);
            if (univStatsCheckShipBounds(file, index, s.acquiredByClass[shipClass], 1)) {
                univStatsCheckAcquiredClass(file, index, shipClass);
            }
        }
    }
    std::fputs("\n___________________\n\n", file);
    statsPrintf(file, langStrings[strStatsTotalKills], "d", s.kills);
    if (univStatsCheckShipBounds(file, index, s.kills, universe.numPlayers)) {
        univStatsCheckKillsTotals(file, index);
    }
    statsShipLines(file, index, s.killsByType, s.killsByClass, langStrings[strStatsKilled], "\n%s %s\t\t%d",
                   univStatsCheckKillsClass);
    std::fputs("\n___________________\n\n", file);
    statsPrintf(file, langStrings[strStatsTotalLosses], "d", s.losses);
    if (univStatsCheckShipBounds(file, index, s.losses, universe.numPlayers)) {
        univStatsCheckLossesTotals(file, index);
    }
    statsShipLines(file, index, s.lossesByType, s.lossesByClass, langStrings[strStatsLost], "\n%s %s\t\t %d",
                   univStatsCheckLossesClass);
    std::fputs("\n___________________\n\n___________________\n", file);
}

// A file name in the user's state folder made from a name that may come from
// another machine: every character outside letters, digits, blanks, "_", "-"
// and "." becomes "_", and no name starts with a dot.
std::string statsReportPath(const char* name)
{
    std::string safe;
    // Stops after 200 characters, which bounds the length of the file name. Replacement is byte by
    // byte, so a letter stored as two UTF-8 bytes turns into two underscores.
    for (const char* c = name; *c != '\0' && safe.size() < 200; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ||
                           u == '_' || u == '-' || u == '.';
        safe += plain ? char(u) : '_';
    }
    // The leading-dot test sees the name after replacement: "../x" has become ".._x" and ends as
    // "_.._x". An empty name becomes "_", so there is a file name in either case.
    if (safe.empty() || safe[0] == '.') {
        safe.insert(safe.begin(), '_');
    }
    const std::string folder = platUserStateDir();
    // An empty folder yields an empty path, which univStatsReportWrite takes as "no file".
    return folder.empty() ? std::string() : folder + "/" + safe;
}

// Little-endian stores into a record.
void statsPut16(uint8_t* at, uint32_t value)
{
    // The casts keep the low 8 bits, so anything above bit 15 is silently dropped; statsPut32
    // relies on this when it passes its whole value for the low half.
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}
// Stores the low half first: 0x12345678 is written as the bytes 78 56 34 12 on any machine.
void statsPut32(uint8_t* at, uint32_t value)
{
    statsPut16(at, value);
    statsPut16(at + 2, value >> 16);
}
void statsPutFloat(uint8_t* at, float value)
{
    // memcpy takes the exact bit pattern without breaking aliasing rules, so two logs differ even
    // when floats differ only in the last bit.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    statsPut32(at, bits);
}

// Appends one fixed 48-byte record per ship, followed by optional records for a collect order,
// dock status and animation. Each record starts with its own four-letter tag, by which a reader
// can tell which of the optional ones are present. Fields are stored byte by byte, so struct
// padding and byte order of the machine do not enter the log.
void statsShipRecordsWrite(FILE* log, const Ship* ship)
{
    // The initialiser zeroes the rest of the record, so the unused bytes 14 and 15 are the same in
    // every log. The eight floats from offset 16 fill it exactly to 48.
    uint8_t record[48] = {'S', 'S', 'S', 'S'};
    statsPut16(record + 4, ship->shipId);
    // A ship without an owner is logged with index 0, the same as a ship of player 0.
    record[6] = uint8_t(ship->owner != nullptr ? ship->owner->index : 0);
    record[7] = uint8_t(ship->race);
    record[8] = uint8_t(ship->shipType);
    // A ship without an order gets 255 in both the type and the flags byte.
    record[9] = ship->order != nullptr ? uint8_t(ship->order->type) : 255;
    record[10] = ship->order != nullptr ? uint8_t(ship->order->flags) : 255;
    record[11] = uint8_t(ship->tactics);
    record[12] = uint8_t(ship->dodging);
    record[13] = uint8_t(ship->dodgeDirection);
    statsPutFloat(record + 16, ship->health);
    statsPutFloat(record + 20, ship->position.x);
    statsPutFloat(record + 24, ship->position.y);
    statsPutFloat(record + 28, ship->position.z);
    statsPutFloat(record + 32, ship->velocity.x);
    statsPutFloat(record + 36, ship->velocity.y);
    statsPutFloat(record + 40, ship->velocity.z);
    statsPutFloat(record + 44, ship->fuel);
    std::fwrite(record, 1, sizeof record, log);
    if (ship->order != nullptr && ship->order->type == ORDER_COLLECT) {
        uint8_t collect[24] = {'S', 'R', 'S', 'R'};
        const UnivObject* target = ship->order->resourceTarget;
        // The flag must be tested before the downcast below, because an order's target is held as
        // a plain UnivObject and only a resource has a resourceId. Otherwise 0xFFFF is logged.
        const bool resource = target != nullptr && (target->flags & SOF_Resource) != 0;
        statsPut16(collect + 4, resource ? static_cast<const ResourceObject*>(target)->resourceId : 0xFFFFu);
        statsPutFloat(collect + 8, ship->order->searchRadius);
        statsPutFloat(collect + 12, ship->order->searchSpot.x);
        statsPutFloat(collect + 16, ship->order->searchSpot.y);
        statsPutFloat(collect + 20, ship->order->searchSpot.z);
        std::fwrite(collect, 1, sizeof collect, log);
    }
    if (ship->dockStatus != nullptr) {
        const auto* status = static_cast<const DockStatus*>(ship->dockStatus);
        uint8_t dock[12] = {'S', 'D', 'S', 'D'};
        statsPut16(dock + 4, uint32_t(status->busyCount));
        statsPut16(dock + 6, uint32_t(status->numDockPoints));
        uint32_t mask = 0;
        // One bit per dock point, set while the point has users: points 0 and 3 in use give 1 + 8
        // = 9. The limit of 32 keeps the shift inside the mask's width; later points appear only
        // in the count stored before.
        for (int32_t point = 0; point < status->numDockPoints && point < 32; ++point) {
            mask |= status->points[point].users > 0 ? 1u << point : 0u;
        }
        statsPut32(dock + 8, mask);
        std::fwrite(dock, 1, sizeof dock, log);
    }
    if (ship->animation != nullptr) {
        // Seven state bytes follow the tag, and the twelfth byte stays zero as padding.
        uint8_t animation[12] = {'S', 'M', 'S', 'M'};
        for (int state = 0; state < 7; ++state) {
            animation[4 + state] = uint8_t(ship->animState[state]);
        }
        std::fwrite(animation, 1, sizeof animation, log);
    }
}

} // namespace

// Zeroes the game-wide totals and the records of players below numPlayers, so the player count
// must be set before the call. Records above it keep their contents. The memset requires
// GameStatsPlayer to remain plain data.
void univStatsClear()
{
    universe.shipsKilledTotal = universe.fleetValueTotal = universe.killedValueTotal = 0;
    universe.lostValueTotal = universe.collectedTotal = 0;
    universe.statsReserved[0] = universe.statsReserved[1] = 0;
    universe.statsReserved2[0] = universe.statsReserved2[1] = 0;
    for (int32_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS; ++index) {
        std::memset(&universe.stats[index], 0, sizeof universe.stats[index]);
    }
}

// Credits the ship to the given player index rather than to ship->owner; an index outside the
// records is ignored. The total, type and class counters must rise together, because the report's
// checks compare them.
void univStatsShipBuilt(Ship* ship, int32_t playerIndex)
{
    if (playerIndex < 0 || playerIndex >= UNIV_PLAYER_RECORDS) {
        return;
    }
    GameStatsPlayer& stats = universe.stats[playerIndex];
    ++stats.shipsAcquired;
    ++stats.acquiredByType[ship->shipType];
    const int32_t shipClass = statsClassOf(ship);
    if (shipClass >= 0) {
        ++stats.acquiredByClass[shipClass];
    }
    stats.fleetValue += statsBuildCost(ship);
    universe.fleetValueTotal += statsBuildCost(ship);
}

// Books a loss for the owner and, where another player caused it, a kill for that player. If
// player 0 destroys a ship of player 1 that cost 500, player 0 gains 500 in killsValue, while
// player 1 gains 500 in lossesValue and loses 500 of fleetValue.
void univStatsShipDied(Ship* ship)
{
    CALL_TRACE();
    // The owner's index is needed below, so a ship without an owner ends the program here.
    if (ship->owner == nullptr) {
        debugFatalExitf(nullptr, 0, "\nShip player pointer NULL...shouldn't be");
    }
    if (ship->shipType == Drone) {
        return;
    }
    const int32_t cost = statsBuildCost(ship);
    const int32_t shipClass = statsClassOf(ship);
    const int32_t owner = ship->owner->index;
    int32_t killer = STATS_NO_KILLER;
    // Only these four causes read killerPlayer and raise the game-wide kill totals, and a capture
    // counts like a kill. Any other cause, apart from removal, is a loss with no killer.
    switch (ship->deathCause) {
    case DEATH_WeaponHit:
    case DEATH_Blast:
    case DEATH_Kamikaze:
    case DEATH_Captured:
        killer = ship->killerPlayer;
        ++universe.shipsKilledTotal;
        universe.killedValueTotal += cost;
        break;
    // A ship taken out of the universe is neither a kill nor a loss, and its value stays in the
    // fleet totals.
    case DEATH_UniverseRemoved:
        return;
    default:
        break;
    }
    // Destroying one's own ship earns no kill, though the loss below still counts. The range test
    // keeps a killer number that is no player from indexing the records.
    if (killer != STATS_NO_KILLER && killer != owner && killer >= 0 && killer < UNIV_PLAYER_RECORDS) {
        GameStatsPlayer& k = universe.stats[killer];
        ++k.kills;
        k.killsValue += cost;
        ++k.killsByType[ship->shipType];
        if (shipClass >= 0) {
            ++k.killsByClass[shipClass];
        }
    }
    GameStatsPlayer& o = universe.stats[owner];
    ++o.losses;
    ++o.lossesByType[ship->shipType];
    if (shipClass >= 0) {
        ++o.lossesByClass[shipClass];
    }
    o.lossesValue += cost;
    o.fleetValue -= cost;
    universe.lostValueTotal += cost;
    universe.fleetValueTotal -= cost;
}

// Prices the ships acquired so far, so it has to run after the starting ships were counted and
// before later ones are. Three ships at 100 and two at 450 give 3 * 100 + 2 * 450 = 1200. In a
// campaign startFleetValue is left as it was.
void univStatsStartFleetValue()
{
    CALL_TRACE();
    if (statsCampaign()) {
        return;
    }
    for (int32_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS; ++index) {
        PlayerRecord& player = universe.players[index];
        int32_t value = 0;
        for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; ++type) {
            const int32_t count = universe.stats[index].acquiredByType[type];
            // Statics are looked up only for types the player has; a type whose statics are not
            // loaded adds nothing to the value.
            const ShipStatics* statics = count > 0 ? univShipStaticsIfLoaded(type, player.race) : nullptr;
            value += statics != nullptr ? count * statics->buildCost : 0;
        }
        player.startFleetValue = value;
    }
}

// Adds to the damage dealt by player to victim; a pair with either index outside the records is
// dropped without notice.
void univStatsDamageAgainstAdd(int32_t player, int32_t victim, float damage)
{
    if (player >= 0 && player < UNIV_PLAYER_RECORDS && victim >= 0 && victim < UNIV_PLAYER_RECORDS) {
        universe.stats[player].damageAgainst[victim] += damage;
    }
}

// Fixed table from ship type to class, usable without a ship or loaded statics. A type not listed
// gives -1, which matches no class and therefore joins no sum in statsClassCheck. A new ship type
// needs an entry here that agrees with the class in its statics.
int32_t univStatsShipTypeClass(int32_t shipType)
{
    switch (shipType) {
    case Mothership:
    case HeadShotAsteroid:
    case P1Mothership:
    case P2Mothership:
    case P3Megaship:
    case FloatingCity:
        return CLASS_Mothership;
    case HeavyCruiser:
        return CLASS_HeavyCruiser;
    case Carrier:
    case JunkYardHQ:
        return CLASS_Carrier;
    case MissileDestroyer:
    case StandardDestroyer:
    case P3Destroyer:
    case MiningBase:
        return CLASS_Destroyer;
    case AdvanceSupportFrigate:
    case DDDFrigate:
    case DFGFrigate:
    case IonCannonFrigate:
    case StandardFrigate:
    case P1IonArrayFrigate:
    case P2FuelPod:
    case P2MultiBeamFrigate:
    case P3Frigate:
    case Junk_LGun:
    case Junk_SGun:
        return CLASS_Frigate;
    case HeavyCorvette:
    case LightCorvette:
    case MinelayerCorvette:
    case MultiGunCorvette:
    case RepairCorvette:
    case SalCapCorvette:
    case P1MissileCorvette:
    case P1StandardCorvette:
    case JunkYardDawg:
        return CLASS_Corvette;
    case AttackBomber:
    case CloakedFighter:
    case DefenseFighter:
    case HeavyDefender:
    case HeavyInterceptor:
    case LightDefender:
    case LightInterceptor:
    case Drone:
    case P1Fighter:
    case P2AdvanceSwarmer:
    case P2Swarmer:
        return CLASS_Fighter;
    case ResourceCollector:
        return CLASS_Resource;
    case CloakGenerator:
    case GravWellGenerator:
    case Probe:
    case ProximitySensor:
    case ResearchShip:
    case ResourceController:
    case SensorArray:
    case TargetDrone:
    case CryoTray:
    case CargoBarge:
    case ResearchStation:
    case Ghostship:
    case ResearchStationBridge:
    case ResearchStationTower:
        return CLASS_NonCombat;
    default:
        return -1;
    }
}

// Accepts 0 to 99999 and prints the complaint for anything else, including negative amounts. A
// player who is not checked passes with any value.
int32_t univStatsCheckResBounds(FILE* file, int32_t player, int32_t value)
{
    if (!statsChecked(player) || (value >= 0 && value < 100000)) {
        return 1;
    }
    return statsCheckFail(file, langStrings[strStatsBadResUnitsBounds]);
}

int32_t univStatsCheckShipBounds(FILE* file, int32_t player, int32_t value, int32_t scale)
{
    // The upper limit is 1000 times the scale and exclusive: with four players 3999 passes and
    // 4000 fails. The product is formed in 64 bits so that a large scale cannot overflow.
    if (!statsChecked(player) || (value >= 0 && int64_t(value) < int64_t(scale) * 1000)) {
        return 1;
    }
    return statsCheckFail(file, langStrings[strStatsBadShipBounds]);
}

// Nobody can spend more than the starting units plus everything booked as income. With 1000 at the
// start and 500 collected, spending 1500 passes and 1501 fails.
int32_t univStatsCheckResTotals(FILE* file, int32_t player)
{
    if (!statsChecked(player)) {
        return 1;
    }
    const GameStatsPlayer& s = universe.stats[player];
    // Widening the first term makes the whole chain of additions 64-bit, so large counters cannot
    // wrap round and produce a false result.
    const int64_t income = int64_t(statsStartResources()) + s.ruCollected + s.ruGiven + s.ruReceived + s.ruGenerated +
                           s.ruInjected + s.ruByBounties;
    return s.ruSpent > income ? statsCheckFail(file, langStrings[strStatsBadResUnitTotals]) : 1;
}

int32_t univStatsCheckAcquiredTotals(FILE* file, int32_t player)
{
    const GameStatsPlayer& s = universe.stats[player];
    return statsTotalsCheck(file, player, s.shipsAcquired, s.acquiredByType, s.acquiredByClass,
                            langStrings[strStatsBadShipsAcquiredTotals]);
}

int32_t univStatsCheckKillsTotals(FILE* file, int32_t player)
{
    const GameStatsPlayer& s = universe.stats[player];
    return statsTotalsCheck(file, player, s.kills, s.killsByType, s.killsByClass,
                            langStrings[strStatsBadShipsKilledTotals]);
}

int32_t univStatsCheckLossesTotals(FILE* file, int32_t player)
{
    const GameStatsPlayer& s = universe.stats[player];
    return statsTotalsCheck(file, player, s.losses, s.lossesByType, s.lossesByClass,
                            langStrings[strStatsBadShipsLostTotals]);
}

int32_t univStatsCheckAcquiredClass(FILE* file, int32_t player, int32_t shipClass)
{
    const GameStatsPlayer& s = universe.stats[player];
    return statsClassCheck(file, player, shipClass, s.acquiredByType, s.acquiredByClass,
                           langStrings[strStatsBadShipsAcquiredClassTotals]);
}

int32_t univStatsCheckKillsClass(FILE* file, int32_t player, int32_t shipClass)
{
    const GameStatsPlayer& s = universe.stats[player];
    return statsClassCheck(file, player, shipClass, s.killsByType, s.killsByClass,
                           langStrings[strStatsBadShipsKilledClassTotals]);
}

int32_t univStatsCheckLossesClass(FILE* file, int32_t player, int32_t shipClass)
{
    const GameStatsPlayer& s = universe.stats[player];
    return statsClassCheck(file, player, shipClass, s.lossesByType, s.lossesByClass,
                           langStrings[strStatsBadShipsLostClassTotals]);
}

// Walks the format and matches each conversion, in order, with one letter of conversions: d for
// integers, f for floating point, s for strings. "%-5d of %s" fits "ds"; "%s of %d" does not, as
// the order differs. Nor does a format with too few or too many conversions.
bool univStatsFormatFits(const char* format, const char* conversions)
{
    const char* expected = conversions;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c != '%') {
            continue;
        }
        ++c;
        // A doubled percent sign prints itself and takes no argument, so no expected letter is
        // used up.
        if (*c == '%') {
            continue;
        }
        // Flags, width and precision change only the layout, not the argument's type, so "%05.1f"
        // is matched as a plain f.
        while (*c == '-' || *c == '+' || *c == ' ' || *c == '#' || *c == '0') {
            ++c;
        }
        while (*c >= '0' && *c <= '9') {
            ++c;
        }
        if (*c == '.') {
            ++c;
            while (*c >= '0' && *c <= '9') {
                ++c;
            }
        }
        char kind;
        // A percent sign at the very end arrives here with the terminator and is refused, so the
        // loop never steps past the end of the string.
        switch (*c) {
        case 'd':
        case 'i':
            kind = 'd';
            break;
        case 'f':
        case 'e':
        case 'g':
            kind = 'f';
            break;
        case 's':
            kind = 's';
            break;
        default:
            return false; // lengths, stars, pointers, %n and the rest
        }
        // When the expected letters are used up, this compares with the terminator and fails,
        // which catches a format that wants more arguments than it gets.
        if (*expected != kind) {
            return false;
        }
        ++expected;
    }
    // Letters left over mean that the format would ignore an argument; that counts as a misfit
    // too.
    return *expected == '\0';
}

// Sync errors come first, each printed only if its counter is nonzero and the player error only in
// a network game. Then follows one section per player, limited by both the player count and the
// size of the records.
void univStatsReportPrint(FILE* file)
{
    const NetcmdSyncErrors& errors = netcmdSyncErrors;
    if (errors.randomErrors != 0) {
        std::fprintf(file, "\nRAND SYNC ERR: Frame %d", errors.randomFrame);
    }
    if (errors.universeErrors != 0) {
        std::fprintf(file, "\nUNIV SYNC ERR: Frame %d", errors.universeFrame);
    }
    if (netMultiplayerGame != 0 && errors.playerErrors != 0) {
        std::fputs("\n", file);
        statsPrintf(file, langStrings[strCheatDetect], "d", errors.playerFrame);
    }
    if (errors.packetErrors != 0) {
        std::fputs("\nPKT SYNC ERR", file);
    }
    for (int32_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS; ++index) {
        statsPlayerReport(file, index);
    }
}

// Returns 1 once the file was opened, and 0 in a campaign, without a state folder or when opening
// fails. The stream belongs to the handle, so closing the handle is the only cleanup.
int32_t univStatsReportWrite(const char* name)
{
    if (statsCampaign()) {
        return 0;
    }
    const std::string path = statsReportPath(name);
    if (path.empty()) {
        return 0;
    }
    const FileHandle handle = fileOpen(path.c_str(), FILE_TEXT | FILE_WRITE | FILE_QUIET | FILE_LITERAL_PATH);
    if (handle == 0) {
        return 0;
    }
    if (FILE* stream = fileHandleStream(handle)) {
        univStatsReportPrint(stream);
    }
    fileHandleClose(handle);
    return 1;
}

// Adds the coordinates of the living ships in list order and returns x + y + z, with the number of
// ships in count, which must not be null. Float addition depends on order, so machines get equal
// sums only if their ship lists have the same order as well as the same positions.
float univSyncChecksum(int32_t* count)
{
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    int32_t ships = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        // Dead ships still in the list are left out of the sum, the count and the log alike, so
        // the three describe the same set of ships.
        if ((ship->flags & SOF_Dead) != 0) {
            continue;
        }
        sx = sx + ship->position.x;
        sy = sy + ship->position.y;
        sz = sz + ship->position.z;
        if (univSyncLogFile != nullptr) {
            statsShipRecordsWrite(univSyncLogFile, ship);
        }
        ++ships;
    }
    *count = ships;
    // The three sums are joined in two fixed steps; another grouping could round differently and
    // change the checksum.
    const float sum = sx + sy;
    return sum + sz;
}
