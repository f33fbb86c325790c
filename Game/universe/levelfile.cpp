// Level and mission files: the main file's two passes.
#include "universe/levelfile.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/music.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/maingame.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "ingame/rm.h"
#include "ingame/sm.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "render/btg.h"
#include "render/camcmd.h"
#include "render/light.h"
#include "render/teamcolor.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/level.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univelim.h"
#include "universe/univnew.h"
#include "universe/univstats.h"

// Reads a level's main file in two passes, each running the same text through tweakFileLoad with
// different keyword tables. The statics pass starts with all statics marked as needed, applies the
// colour and include/exclude rules, then lets the sphere files mark what they use. The object pass
// reads the sensors values and then creates the objects, where each accepted MissionSphere line
// opens its own sphere file. The parsers share state through globals: levelMissionMan selects the
// line format, levelSphere points at the sphere being read, and levelFrigateNeeded carries the
// frigate demand across the marking step. The statics pass has to come first, because creating
// objects relies on the statics it marked.
int32_t levelSongNumber = -1;

namespace {

constexpr float LEVEL_PI = 3.14159265358979f;
// The "%63s" conversions below depend on this size: 63 characters plus the terminating zero.
// Changing one means changing the other.
constexpr size_t LEVEL_WORD = 64;
constexpr size_t LEVEL_PATH = FILE_NAME_CAPACITY;
constexpr uint16_t OPTION_FRIGATE_FOR_ALL = 0x0004;
constexpr uint16_t OPTION_CRATES = 0x1000;
constexpr int32_t LEVEL_CRATE = 2;
constexpr int32_t LEVEL_HYPERSPACE_GATE = 54;

// Set while some player of R1 (R2) still lacks a frigate-class ship.
int32_t levelFrigateNeeded[2];

// directory + name into path; fatal when the name leaves the data folder or
// the path does not fit.
void levelPathJoin(char* path, const char* directory, const char* name)
{
    // snprintf returns the length it would have needed, so a result equal to LEVEL_PATH already
    // means that the last character was cut off.
    if (!fileNameIsSafe(name) || std::snprintf(path, LEVEL_PATH, "%s%s", directory, name) >= int(LEVEL_PATH)) {
        debugFatalExitf(__FILE__, __LINE__, "Bad file name in level: %s", name);
    }
}

// The tutorial counts as single player here, so ship rules written for R1 and R2 are remapped by
// levelRaceMap in both modes.
bool levelSinglePlayerMapping()
{
    return singlePlayerGame != 0 || tutorialGame != 0;
}

// Splits a rule value at blanks, commas, parentheses, tabs and square brackets.
constexpr const char* LEVEL_RULE_SEPARATORS = " ,()\t[]";

// ---- statics pass: the colour and rule table ------------------------------

void levelShipsRule(char* value, bool needed)
{
    char* raceName = std::strtok(value, LEVEL_RULE_SEPARATORS);
    char* typeName = std::strtok(nullptr, LEVEL_RULE_SEPARATORS);
    if (raceName == nullptr || typeName == nullptr) {
        return;
    }
    int32_t race = typeRaceFromName(raceName);
    if (race < 0 || race >= UNIV_RACE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiprace in %s", raceName);
    }
    // The mapping comes before the type check, so the type has to exist for the race actually
    // played and not for the one written in the file.
    if (levelSinglePlayerMapping()) {
        race = levelRaceMap(race);
    }
    // ALL goes through the race-wide call and returns, so rmShipTypeAllowSet is reached only by
    // rules that name a single type.
    if (strcasecmp(typeName, "ALL") == 0) {
        univStaticsNeedRace(race, needed);
        return;
    }
    const int32_t type = typeShipTypeFromName(typeName);
    if (type < 0 || (univShipTypeRaceMask(type) & (1u << race)) == 0) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiptype in %s", typeName);
    }
    levelMarkShipTypeNeeded(type, race, needed);
    rmShipTypeAllowSet(race, type, needed);
}

void levelExcludeShips(const char*, char* value, void*, size_t)
{
    levelShipsRule(value, false);
}

void levelIncludeShips(const char*, char* value, void*, size_t)
{
    levelShipsRule(value, true);
}

// An asteroid, cloud, nebula or derelict rule: the record of the name.
template <typename Statics, size_t N>
void levelResourceRule(char* value, Statics (&records)[N], int (*fromName)(const char*), bool needed)
{
    char name[LEVEL_WORD] = "";
    std::sscanf(value, "%63s", name);
    const int type = fromName(name);
    // The negative test has to come first, since a cast to size_t would turn -1 into a huge value.
    // Unlike the ship rules, an unknown name here only prints a warning and the level goes on
    // loading.
    if (type < 0 || size_t(type) >= N) {
        debugPrint("\nWarning: tried to exclude unknown asteroid");
        return;
    }
    if (needed) {
        records[type].loadFlags |= STATICS_NEEDED;
    } else {
        records[type].loadFlags &= static_cast<uint8_t>(~STATICS_NEEDED);
    }
}

void levelExcludeAsteroid(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, asteroidStatics, typeAsteroidFromName, false);
}
void levelIncludeAsteroid(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, asteroidStatics, typeAsteroidFromName, true);
}
void levelExcludeDustCloud(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, dustcloudStatics, typeDustCloudFromName, false);
}
void levelIncludeDustCloud(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, dustcloudStatics, typeDustCloudFromName, true);
}
void levelExcludeGasCloud(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, gascloudStatics, typeGasCloudFromName, false);
}
void levelIncludeGasCloud(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, gascloudStatics, typeGasCloudFromName, true);
}
void levelExcludeNebula(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, nebulaStatics, typeNebulaFromName, false);
}
void levelIncludeNebula(const char*, char* value, void*, size_t)
{
    levelResourceRule(value, nebulaStatics, typeNebulaFromName, true);
}

void levelDerelictRule(char* value, bool needed)
{
    char name[LEVEL_WORD] = "";
    std::sscanf(value, "%63s", name);
    // ALL is handled here because typeDerelictFromName is asked for single records only; any other
    // name falls through to the shared resource rule.
    if (strcasecmp(name, "ALL") == 0) {
        for (DerelictStatics& statics : derelictStatics) {
            statics.loadFlags = needed ? uint8_t(statics.loadFlags | STATICS_NEEDED)
                                       : uint8_t(statics.loadFlags & ~STATICS_NEEDED);
        }
        return;
    }
    levelResourceRule(value, derelictStatics, typeDerelictFromName, needed);
}

void levelExcludeDerelict(const char*, char* value, void*, size_t)
{
    levelDerelictRule(value, false);
}
void levelIncludeDerelict(const char*, char* value, void*, size_t)
{
    levelDerelictRule(value, true);
}

// The colour scheme numbers after the first tokens: exactly those slots.
void levelSchemeSlots(uint8_t flags[8])
{
    std::memset(flags, 0, 8);
    for (char* token = std::strtok(nullptr, LEVEL_RULE_SEPARATORS); token != nullptr;
         token = std::strtok(nullptr, LEVEL_RULE_SEPARATORS)) {
        int32_t slot = -1;
        // Words that are not numbers and slots outside 0 to 7 are dropped without a message, which
        // keeps the write inside the eight flags.
        if (std::sscanf(token, "%d", &slot) == 1 && slot >= 0 && slot < 8) {
            flags[slot] = 1;
        }
    }
}

// The first word is either "Derelicts", matched with its exact case, or a race name. The flags
// replace the record's earlier slots instead of adding to them, so of two lines for the same type
// the later one wins.
void levelAvailableColorSchemes(const char*, char* value, void*, size_t)
{
    char* first = std::strtok(value, LEVEL_RULE_SEPARATORS);
    char* second = std::strtok(nullptr, LEVEL_RULE_SEPARATORS);
    if (first == nullptr || second == nullptr) {
        return;
    }
    uint8_t flags[8];
    if (std::strcmp(first, "Derelicts") == 0) {
        const int type = typeDerelictFromName(second);
        levelSchemeSlots(flags);
        if (type >= 0 && type < UNIV_DERELICT_TYPES) {
            std::memcpy(derelictStatics[type].teamColor, flags, 8);
        }
        return;
    }
    int32_t race = typeRaceFromName(first);
    if (race < 0 || race >= UNIV_RACE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiprace in %s", first);
    }
    if (singlePlayerGame != 0) {
        race = levelRaceMap(race);
    }
    const bool all = strcasecmp(second, "ALL") == 0;
    const int32_t type = all ? -1 : typeShipTypeFromName(second);
    // The slot numbers are read once, before the branch, because the scan consumes the line; the
    // ALL loop then reuses the same flags for each type.
    levelSchemeSlots(flags);
    if (all) {
        // The range may hold types that the race mask refuses; levelTeamColorSet skips those with
        // a warning.
        for (int32_t each = univRaceFirstType(race); each <= univRaceLastType(race); ++each) {
            levelTeamColorSet(each, race, flags);
        }
    } else if (type >= 0 && type < UNIV_SHIP_TYPE_COUNT) {
        levelTeamColorSet(type, race, flags);
    }
}

const TweakEntry levelStaticsTable[] = {
    {"TrailColor", teamColorTrailParse, teamColorSchemes, sizeof teamColorSchemes},
    {"BaseColor", teamColorBaseParse, &teamColorSchemes[0].textureColors.base, sizeof teamColorSchemes},
    {"StripeColor", teamColorBaseParse, &teamColorSchemes[0].textureColors.stripe,
     sizeof teamColorSchemes - sizeof(ColorRGBA)},
    {"ExcludeShips", levelExcludeShips, nullptr, 0},
    {"IncludeShips", levelIncludeShips, nullptr, 0},
    {"ExcludeAsteroid", levelExcludeAsteroid, nullptr, 0},
    {"IncludeAsteroid", levelIncludeAsteroid, nullptr, 0},
    {"ExcludeDustCloud", levelExcludeDustCloud, nullptr, 0},
    {"IncludeDustCloud", levelIncludeDustCloud, nullptr, 0},
    {"ExcludeGasCloud", levelExcludeGasCloud, nullptr, 0},
    {"IncludeGasCloud", levelIncludeGasCloud, nullptr, 0},
    {"ExcludeNebula", levelExcludeNebula, nullptr, 0},
    {"IncludeNebula", levelIncludeNebula, nullptr, 0},
    {"ExcludeDerelict", levelExcludeDerelict, nullptr, 0},
    {"IncludeDerelict", levelIncludeDerelict, nullptr, 0},
    {"AvailableColorSchemes", levelAvailableColorSchemes, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

// ---- mission spheres ----------------------------------------------------------

// A MissionSphere value: fields, its sphere record and resource units.
struct LevelSphereLine {
    int32_t player = 0;
    char raceName[LEVEL_WORD] = "";
    char sphereFile[LEVEL_WORD] = "";
    Vector3 centre = {0.0f, 0.0f, 0.0f};
    float angleDegrees = 0.0f;
    int32_t resourceUnits = 0;
};

// Works on a copy, because replacing the commas changes the text and the callers still need the
// original value for their error messages. sscanf stops at the first field that does not match, so
// the fields after it keep the defaults of LevelSphereLine.
LevelSphereLine levelSphereLineScan(const char* value)
{
    char text[TWEAK_LINE_CAPACITY];
    std::snprintf(text, sizeof text, "%s", value);
    tweakCommasToSpaces(text);
    LevelSphereLine line;
    char name[LEVEL_WORD] = "";
    float unused = 0.0f;
    // The MissionMan form has one more word after the race name. It is read only to keep the later
    // fields aligned, as is the number before the angle in both forms.
    if (levelMissionMan) {
        std::sscanf(text, "%d %63s %63s %f %f %f %f %f %63s %d", &line.player, line.raceName, name, &line.centre.x,
                    &line.centre.y, &line.centre.z, &unused, &line.angleDegrees, line.sphereFile, &line.resourceUnits);
    } else {
        std::sscanf(text, "%d %63s %f %f %f %f %f %63s %d", &line.player, line.raceName, &line.centre.x,
                    &line.centre.y, &line.centre.z, &unused, &line.angleDegrees, line.sphereFile,
                    &line.resourceUnits);
    }
    return line;
}

// The race checks of a sphere line: false when the line is skipped.  A
// player index beyond the player records is refused like a bad race.
bool levelSphereRaceCheck(const LevelSphereLine& line, const char* value)
{
    // This test stands before the early return so that the tutorial cannot pass an index that
    // later reaches universe.players.
    if (line.player >= UNIV_PLAYER_RECORDS - 1) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiprace in %s", value);
    }
    if (line.player < 0 || tutorialGame != 0) {
        return true;
    }
    const int32_t race = typeRaceFromName(line.raceName);
    if (race < 0 || race >= UNIV_RACE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiprace in %s", value);
    }
    PlayerRecord* player = &universe.players[line.player];
    if (levelMissionMan) {
        // A MissionMan line can change the player's race, but only to something other than R1 or
        // R2; those two leave the player's present race in place.
        if (race != R1 && race != R2) {
            player->race = race;
        }
        return true;
    }
    return race == player->race;
}

LevelMissionSphere levelSphereRecord(const LevelSphereLine& line)
{
    LevelMissionSphere sphere;
    // In single player outside the tutorial the line's player number is ignored and the sphere
    // belongs to player 1. Otherwise a negative number becomes 8, the value for no owner.
    sphere.player = singlePlayerGame != 0 && tutorialGame == 0 ? 1 : (line.player < 0 ? 8 : line.player);
    sphere.centre = line.centre;
    // Below 1000 the angle is in degrees, so 90 becomes about 1.571. From 1000 up it is a marker:
    // the angle is derived from the centre's direction as seen from the origin, less a quarter
    // turn. A centre at (0, 5000) gives 0, and one at (5000, 0) gives about -1.571.
    sphere.angle = line.angleDegrees < 1000.0f ? line.angleDegrees * LEVEL_PI / 180.0f
                                               : mathAtan2(line.centre.y, line.centre.x) - LEVEL_PI / 2.0f;
    return sphere;
}

// Reads the sphere file of a line with the table, the sphere current.
void levelSphereFileRead(const char* directory, const LevelSphereLine& line, LevelMissionSphere* sphere,
                         const TweakEntry* table)
{
    char path[LEVEL_PATH];
    // The joined path is not used afterwards; the call is here for its fatal check of the name and
    // the length before the file is opened.
    levelPathJoin(path, directory, line.sphereFile);
    // The sphere record is a local of the calling parser, so the global must not keep pointing at
    // it after the read. Putting the outer value back, rather than null, also keeps a nested read
    // intact.
    LevelMissionSphere* outer = levelSphere;
    levelSphere = sphere;
    tweakFileLoad(directory, line.sphereFile, table);
    levelSphere = outer;
}

// Uses the same line scan and race check as levelMissionSphereRead, so the statics marked here
// belong to the same lines that later create objects. A change to the selection has to reach both
// passes.
void levelMissionSphereMark(const char* directory, char* value, void*, size_t)
{
    const LevelSphereLine line = levelSphereLineScan(value);
    if (!levelSphereRaceCheck(line, value)) {
        return;
    }
    LevelMissionSphere sphere = levelSphereRecord(line);
    levelSphereFileRead(directory, line, &sphere, levelSphereStaticsTable);
    if (singlePlayerGame != 0) {
        derelictStatics[LEVEL_HYPERSPACE_GATE].loadFlags |= STATICS_NEEDED;
    }
}

const TweakEntry levelSphereMarkTable[] = {
    {"MissionSphere", levelMissionSphereMark, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

// The frigate-class ship types that spare a player the given frigate.
constexpr int32_t levelFrigateTypes[] = {AdvanceSupportFrigate, CloakGenerator,     DDDFrigate,       DFGFrigate,
                                         GravWellGenerator,     HeavyCruiser,       IonCannonFrigate, MissileDestroyer,
                                         ResourceController,    StandardDestroyer,  StandardFrigate};

// Walks the list of all ships and compares owners, so the cost grows with the whole universe and
// not with one player's fleet.
bool levelPlayerOwnsFrigate(const PlayerRecord* player)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        if (ship->owner != player) {
            continue;
        }
        for (int32_t type : levelFrigateTypes) {
            if (ship->shipType == type) {
                return true;
            }
        }
    }
    return false;
}

// A multiplayer player without a frigate gets one beside its mothership.
void levelFrigateGive(int32_t playerIndex)
{
    PlayerRecord* player = &universe.players[playerIndex];
    // The frigate's statics may not be loaded, for instance when the player's race was not marked
    // in the statics pass. The player then gets nothing, since a ship cannot be created without
    // them.
    if (levelPlayerOwnsFrigate(player) || univShipStaticsIfLoaded(StandardFrigate, player->race) == nullptr) {
        return;
    }
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    // The ship is created at the world origin. Its place near the mothership comes from the parade
    // order below, which is left out when the player has no mothership.
    Ship* frigate = univNewShipLinked(StandardFrigate, player->race, &origin, static_cast<uint16_t>(playerIndex), 0);
    univStatsShipBuilt(frigate, playerIndex);
    univCapsShipAdded(frigate, player);
    if (player->mothership != nullptr) {
        cmdParadeJoin(&universe.orders, frigate, player->mothership);
    }
}


void levelMissionSphereRead(const char* directory, char* value, void*, size_t)
{
    const LevelSphereLine line = levelSphereLineScan(value);
    if (!levelSphereRaceCheck(line, value)) {
        return;
    }
    LevelMissionSphere sphere = levelSphereRecord(line);
    // Lines without a player skip this block: a negative index must not reach the player records
    // or the statistics.
    if (line.player >= 0) {
        PlayerRecord* player = &universe.players[line.player];
        player->resourceUnits = line.resourceUnits;
        universe.stats[line.player].totalGained += line.resourceUnits;
        // Makes the line's player current while its sphere file is read. levelReadObjectsPass sets
        // the local player again once all spheres are done.
        univCurPlayerSet(static_cast<uint16_t>(line.player));
    }
    levelSphereFileRead(directory, line, &sphere, levelSphereObjectTable);
    // Runs after the sphere file, because the ships created there decide whether the player still
    // lacks a frigate. Player numbers from numPlayers up are left out.
    if (singlePlayerGame == 0 && (gameDescription.flag & OPTION_FRIGATE_FOR_ALL) != 0 && line.player >= 0 &&
        line.player < universe.numPlayers) {
        levelFrigateGive(line.player);
    }
}

// "%s": a lighting file in the level's folder, then under "JSF\", else the
// default lighting.
void levelLightingRead(const char* directory, char* value, void*, size_t)
{
    char name[LEVEL_WORD] = "";
    std::sscanf(value, "%63s", name);
    if (std::strlen(name) <= 1 || !fileNameIsSafe(name)) {
        lightDefaultSet();
        return;
    }
    // The extension is added only to a name without a dot. "storm" is looked for as "storm.jsf" in
    // the level's folder and then as "JSF\storm.jsf", while "storm.jsf" is used as written. If
    // neither exists, the default lighting is set.
    const char* extension = std::strchr(name, '.') != nullptr ? "" : ".jsf";
    char path[LEVEL_PATH];
    std::snprintf(path, sizeof path, "%s%s%s", directory, name, extension);
    if (fileCheckExists(path, 0) == 0) {
        std::snprintf(path, sizeof path, "JSF\\%s%s", name, extension);
        if (fileCheckExists(path, 0) == 0) {
            lightDefaultSet();
            return;
        }
    }
    lightJsfLoad(path);
}

// "%s %f %f": name, azimuth and elevation of the background.
void levelBackgroundRead(const char* directory, char* value, void*, size_t)
{
    char name[LEVEL_WORD] = "";
    float azimuth = 0.0f, elevation = 0.0f;
    std::sscanf(value, "%63s %f %f", name, &azimuth, &elevation);
    // The angles are set before the file is chosen, so they also apply when the default background
    // is loaded. A line without them sets both to 0.
    btgAzimuthSet(azimuth);
    btgElevationSet(elevation);
    if (std::strlen(name) >= 2 && fileNameIsSafe(name)) {
        const char* extension = std::strchr(name, '.') != nullptr ? "" : ".btg";
        char path[LEVEL_PATH];
        std::snprintf(path, sizeof path, "%s%s%s", directory, name, extension);
        if (fileCheckExists(path, 0) == 0) {
            std::snprintf(path, sizeof path, "BTG\\%s%s", name, extension);
        }
        if (fileCheckExists(path, 0) != 0) {
            btgLoad(path);
            return;
        }
    }
    btgLoad("BTG\\default.btg");
}

const TweakEntry levelObjectTable[] = {
    {"MissionSphere", levelMissionSphereRead, nullptr, 0},
    {"Lighting", levelLightingRead, nullptr, 0},
    {"Background", levelBackgroundRead, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

// The sensors table's circle border, which the view reset replaces.
int32_t levelCircleBorderRead;

// Read before the object table, so these values are in place when the view is reset and the
// objects are created. SongNumber travels in the same table, although it is used only at the end
// of the object pass.
const TweakEntry levelSensorsTable[] = {
    TWEAK_ROW(smDepthCueRadius, tweakReadReal),
    TWEAK_ROW(smDepthCueStartRadius, tweakReadReal),
    tweakEntry("smCircleBorder", tweakReadInt, levelCircleBorderRead), // read, then replaced
    TWEAK_ROW(smZoomMax, tweakReadReal),
    TWEAK_ROW(smZoomMin, tweakReadReal),
    TWEAK_ROW(smInitialDistance, tweakReadReal),
    TWEAK_ROW(smUniverseSizeX, tweakReadReal),
    TWEAK_ROW(smUniverseSizeY, tweakReadReal),
    TWEAK_ROW(smUniverseSizeZ, tweakReadReal),
    tweakEntry("SongNumber", tweakReadInt, levelSongNumber),
    {nullptr, nullptr, nullptr, 0},
};

// Steps 1 to 5 of the object pass, shared by both forms.
void levelObjectsCommon(const char* directory, const char* fileName)
{
    // Has to be known before a MissionSphere line is parsed, since the two file forms have
    // different fields.
    levelMissionMan = levelIsMissionManFile(directory, fileName);
    if (singlePlayerGame != 0) {
        spLevelScriptLoad(directory, fileName);
    }
    // A level may leave out any of these lines. Setting them first keeps the previous level's song
    // and sensors ranges from carrying over into this one.
    levelSongNumber = -1;
    smZoomMax = 250000.0f;
    smCircleBorder = 1.373291015625f;
    smDepthCueStartRadius = 20000.0f;
    smDepthCueRadius = 50000.0f;
    smZoomMin = 50000.0f;
    tweakFileLoad(directory, fileName, levelSensorsTable);
    // Comes after the sensors values are read, and replaces the circle border among them.
    smViewReset();
    tweakFileLoad(directory, fileName, levelObjectTable);
    // Waits until the whole file is read, because a mothership may be created by any of the sphere
    // files.
    levelMothershipCheck();
}

} // namespace

// Only the beginning of the first line counts: the 12 characters "; MissionMan" have to stand at
// its very start, and whatever follows them is ignored. A shorter or empty line gives 0.
int32_t levelIsMissionManFile(const char* directory, const char* fileName)
{
    char path[LEVEL_PATH];
    levelPathJoin(path, directory, fileName);
    const FileHandle handle = fileOpen(path, FILE_TEXT);
    char line[50] = "";
    const int length = fileTextLineGet(handle, line, sizeof line);
    fileHandleClose(handle);
    return length >= 12 && std::strncmp(line, "; MissionMan", 12) == 0 ? 1 : 0;
}

// Marks or unmarks a ship type together with what it launches: mines, missiles or, for the R1
// DDDFrigate, the Drone. Unmarking works the same way, so excluding MissileDestroyer also clears
// the race's missile statics. A race and type that do not go together are ignored silently, which
// lets callers pass pairs they have not checked.
void levelMarkShipTypeNeeded(int32_t shipType, int32_t race, bool needed)
{
    if (race < 0 || race >= UNIV_RACE_COUNT || shipType < 0 || shipType >= UNIV_SHIP_TYPE_COUNT ||
        (univShipTypeRaceMask(shipType) & (1u << race)) == 0) {
        return;
    }
    auto mark = [needed](ObjStatics* statics) {
        statics->loadFlags = needed ? uint8_t(statics->loadFlags | STATICS_NEEDED)
                                    : uint8_t(statics->loadFlags & ~STATICS_NEEDED);
    };
    mark(univShipStatics(shipType, race));
    // mineStatics has entries only for races below UNIV_MINE_RACES, so the bound protects the
    // index.
    if (shipType == MinelayerCorvette && race < UNIV_MINE_RACES) {
        mark(&mineStatics[race]);
    } else if (shipType == MissileDestroyer || shipType == P1MissileCorvette) {
        mark(&missileStatics[race]);
    } else if (shipType == DDDFrigate && race == R1) {
        mark(univShipStatics(Drone, R1));
    }
}

// Gives the launched mines, missiles and Drones the same slots as their ship; otherwise they could
// lack the colours that the ship is shown in.
void levelTeamColorSet(int32_t shipType, int32_t race, const uint8_t flags[8])
{
    if (race < 0 || race >= UNIV_RACE_COUNT || shipType < 0 || shipType >= UNIV_SHIP_TYPE_COUNT ||
        (univShipTypeRaceMask(shipType) & (1u << race)) == 0) {
        debugPrintf("Warning: not setting team color for type %d race %d", shipType, race);
        return;
    }
    std::memcpy(univShipStatics(shipType, race)->teamColor, flags, 8);
    if (shipType == DDDFrigate && (univShipTypeRaceMask(Drone) & (1u << race)) != 0) {
        std::memcpy(univShipStatics(Drone, race)->teamColor, flags, 8);
    } else if (shipType == MinelayerCorvette && race < UNIV_MINE_RACES) {
        std::memcpy(mineStatics[race].teamColor, flags, 8);
    } else if (shipType == MissileDestroyer || shipType == P1MissileCorvette) {
        std::memcpy(missileStatics[race].teamColor, flags, 8);
    }
}

// Level files name the player's side R1 and the opposing side R2. For a player of race R2 this
// swaps the two: R1 becomes R2 and R2 becomes R1. For a player of race R1 nothing changes, and
// other races are returned as they are.
int32_t levelRaceMap(int32_t race)
{
    if (!levelSinglePlayerMapping()) {
        return race;
    }
    const int32_t playerRace = universe.players[0].race;
    if (race == R1) {
        return playerRace;
    }
    if (race == R2) {
        return playerRace == R1 ? R2 : R1;
    }
    return race;
}

// Swaps a type that the race lacks for its counterpart, in the pairs CloakedFighter and
// DefenseFighter, and DDDFrigate and DFGFrigate. Types without a counterpart come back unchanged,
// and the result is not tested against the race again, so a caller cannot take it as proof that
// the race has the type.
int32_t levelSubstituteShipType(int32_t shipType, int32_t race)
{
    if (race >= 0 && race < UNIV_RACE_COUNT && (univShipTypeRaceMask(shipType) & (1u << race)) != 0) {
        return shipType;
    }
    switch (shipType) {
    case CloakedFighter:
        return DefenseFighter;
    case DefenseFighter:
        return CloakedFighter;
    case DDDFrigate:
        return DFGFrigate;
    case DFGFrigate:
        return DDDFrigate;
    default:
        return shipType;
    }
}

// A player left without a mothership is only reported in the debug output; loading goes on, so
// later code has to cope with a null mothership, as the camera choice in levelReadObjectsPass
// does.
void levelMothershipCheck()
{
    for (int32_t index = 0; index < universe.numPlayers && index < UNIV_PLAYER_RECORDS - 1; ++index) {
        if (universe.players[index].mothership != nullptr) {
            continue;
        }
        debugPrint("\nWarning: no mothership assigned, trying to find one:");
        if (!univFindNewMothership(&universe.players[index])) {
            debugPrint("\nWarning: no mothership found for this player");
        }
    }
}

// Takes effect between the point where the statics pass sets the flags and the point where it
// marks StandardFrigate. The race test also keeps the index inside the two entries.
void levelFrigateNeededClear(int32_t race)
{
    if (race == R1 || race == R2) {
        levelFrigateNeeded[race] = 0;
    }
}

void levelReadStaticsPass(const char* directory, const char* fileName)
{
    levelMissionMan = levelIsMissionManFile(directory, fileName);
    // The players' chosen colours are saved here because loading the team colours and reading the
    // level's colour lines both write to the same schemes.
    TextureColorInfo kept[TEAM_COLOR_PLAYERS];
    for (int32_t slot = 0; slot < TEAM_COLOR_PLAYERS; ++slot) {
        kept[slot] = teamColorSchemes[slot].textureColors;
    }
    // Everything starts as needed, so the rules read below subtract from a full set. Calling this
    // after them would undo each exclusion.
    univStaticsNeedAll();
    teamColorsLoad();
    univStaticsTeamColorsSet();
    tweakFileLoad(directory, fileName, levelStaticsTable);
    for (int32_t slot = 0; slot < TEAM_COLOR_PLAYERS; ++slot) {
        // Human players get their saved colours back. Computer players and unused slots take the
        // level's colours, and teamColorPlayerSet is called for them only if the base or stripe
        // really differs from the saved one.
        const bool human = slot < universe.numPlayers && mainComputerPlayers[slot] == 0;
        const TextureColorInfo left = teamColorSchemes[slot].textureColors;
        if (human) {
            teamColorSchemes[slot].textureColors = kept[slot];
        } else if (left.base != kept[slot].base || left.stripe != kept[slot].stripe) {
            teamColorPlayerSet(slot, left.base, left.stripe);
        }
    }
    // Pending ships are marked after the level's rules, so an exclusion cannot remove the statics
    // of a ship that is about to enter the level. Their colour slot is added to the existing ones,
    // if it lies within the eight slots.
    for (ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        levelMarkShipTypeNeeded(ship->shipType, ship->race, true);
        if (ship->colourScheme < 8) {
            univShipStatics(ship->shipType, ship->race)->teamColor[ship->colourScheme] = 1;
        }
    }
    // Starts with a demand for each race, R1 or R2, that has a player. The sphere files are read
    // after this, so a demand cleared during that step is not marked below.
    levelFrigateNeeded[R1] = levelFrigateNeeded[R2] = 0;
    for (int32_t index = 0; index < universe.numPlayers && index < 8; ++index) {
        const int32_t race = universe.players[index].race;
        if (race == R1 || race == R2) {
            levelFrigateNeeded[race] = 1;
        }
    }
    // The sphere files come after the exclusions, so what they need is marked even if a rule had
    // removed it.
    tweakFileLoad(directory, fileName, levelSphereMarkTable);
    // Single player stops here; the frigate and crate options in gameDescription apply to the
    // other games only.
    if (singlePlayerGame != 0) {
        spWarpScriptLoad();
        return;
    }
    if ((gameDescription.flag & OPTION_FRIGATE_FOR_ALL) != 0) {
        for (int32_t race : {R1, R2}) {
            if (levelFrigateNeeded[race]) {
                univShipStatics(StandardFrigate, race)->loadFlags |= STATICS_NEEDED;
            }
        }
    }
    if ((gameDescription.flag & OPTION_CRATES) != 0) {
        derelictStatics[LEVEL_CRATE].loadFlags |= STATICS_NEEDED;
    }
}

void levelReadObjectsPass(const char* directory, const char* fileName)
{
    std::memset(universe.levelShipTypeValues, 0, sizeof universe.levelShipTypeValues);
    levelObjectsCommon(directory, fileName);
    // The game's local player, not the last player a mission sphere named.
    univCurPlayerSet(mainLocalPlayer);
    // Formations are snapped before the camera is aimed, once all ships and parade orders exist.
    // Without a mothership the camera looks at the fleet instead.
    if (tutorialGame != 0 || singlePlayerGame == 0) {
        cmdFormationsSnap(&universe.orders);
        if (universe.curPlayer->mothership != nullptr) {
            camCmdFocusPlayer(&camCmdMain, universe.curPlayerIndex);
        } else {
            camCmdFocusFleet(&camCmdMain);
        }
    }
    // These amounts overwrite what the MissionSphere line gave the local player, so they must
    // follow both the spheres and the choice of the current player. In other games the line's own
    // amount stands. Plain single player starts no music here.
    if (singlePlayerGame != 0 && tutorialGame == 0) {
        universe.curPlayer->resourceUnits = SINGLEPLAYER_STARTINGRUS;
    } else if (tutorialGame == 0) {
        soundEventTrackBegin(levelSongNumber);
    }
    if (tutorialGame != 0) {
        soundEventTrackBegin(levelSongNumber);
        universe.curPlayer->resourceUnits = 1700;
    }
}

// Creates the level's objects without the finishing steps of levelReadObjectsPass: the current
// player, camera, resource units and music are not set up afterwards, which leaves them to the
// caller.
void levelReadMissionBasic(const char* directory, const char* fileName)
{
    std::memset(universe.levelShipTypeValues, 0, sizeof universe.levelShipTypeValues);
    levelObjectsCommon(directory, fileName);
}

// Builds the folder and file name of a multiplayer level. The pattern "arena%d" with 4 players
// gives "MultiPlayer\arena4\" and "arena4.level". On failure it returns false and leaves both
// output buffers untouched.
bool levelMultiplayerPaths(const char* pattern, int32_t players, char* directory, size_t directorySize,
                           char* fileName, size_t fileNameSize)
{
    char name[LEVEL_WORD];
    size_t out = 0;
    bool substituted = false;
    for (const char* p = pattern; *p != '\0'; ++p) {
        char piece[16];
        const char* add = piece;
        if (*p == '%') {
            // The pattern is expanded by hand and never used as a format string. One "%d" or "%i"
            // is accepted; a second one, any other conversion or a percent sign at the end refuses
            // the pattern.
            if (substituted || (p[1] != 'd' && p[1] != 'i')) {
                return false;
            }
            std::snprintf(piece, sizeof piece, "%d", players);
            substituted = true;
            ++p;
        } else {
            piece[0] = *p;
            piece[1] = '\0';
        }
        const size_t length = std::strlen(add);
        // Equality is refused too, because one place has to remain for the terminating zero.
        if (out + length >= sizeof name) {
            return false;
        }
        std::memcpy(name + out, add, length);
        out += length;
    }
    name[out] = '\0';
    // The name becomes a single folder below "MultiPlayer\", so separators and drive colons are
    // refused in addition to the general name check.
    if (!fileNameIsSafe(name) || std::strpbrk(name, "\\/:") != nullptr) {
        return false;
    }
    // Both lengths are measured before anything is written, so a buffer that is too small never
    // leaves one output filled and the other not.
    const int dirLength = std::snprintf(nullptr, 0, "MultiPlayer\\%s\\", name);
    const int fileLength = std::snprintf(nullptr, 0, "%s.level", name);
    if (dirLength < 0 || size_t(dirLength) >= directorySize || fileLength < 0 || size_t(fileLength) >= fileNameSize) {
        return false;
    }
    std::snprintf(directory, directorySize, "MultiPlayer\\%s\\", name);
    std::snprintf(fileName, fileNameSize, "%s.level", name);
    return true;
}
