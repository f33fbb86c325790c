// Level object placement: the sphere file lines.
#include "universe/level.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "effects/neb.h"
#include "ingame/ping.h"
#include "ingame/rm.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/formation.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univnew.h"
#include "universe/univstats.h"

// Turns the text lines of one level sphere into ships, derelicts, resources and named script
// points, paths and volumes. One keyword table leads to handlers that create objects, the other to
// handlers that only mark which ship and derelict types are needed; derelict statics must be
// loaded by the time a derelict line is read. Positions and yaws of ships, derelicts and resources
// pass through the shared levelSphere and levelMissionMan state, so set both before reading lines.
// A resource line becomes a layout whose fill loop draws a position, picks a weighted subtype and
// places it. The draws here share the universe stream, so their order affects every later result.
LevelMissionSphere* levelSphere = nullptr;
int32_t levelMissionMan = 0;

// Bounds of the random spin on each axis, indexed by asteroid subtype. levelAsteroidSpin returns
// before it reads them for anything but Asteroid3 and Asteroid4.
float ASTEROID_LO_ROTATE[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
float ASTEROID_HI_ROTATE[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// The destinations are null because these handlers work on global state and the line text alone.
// The null row ends the table.
const TweakEntry levelSphereObjectTable[] = {
    {"Ships", levelShipsRead, nullptr, 0},        {"Derelict", levelDerelictRead, nullptr, 0},
    {"Resources", levelResourcesRead, nullptr, 0}, {"AIPoint", levelAIPointRead, nullptr, 0},
    {"AIPath", levelAIPathRead, nullptr, 0},       {"AIBox", levelAIBoxRead, nullptr, 0},
    {"AISphere", levelAISphereRead, nullptr, 0},   {nullptr, nullptr, nullptr, 0},
};

// These handlers parse the same Ships and Derelict lines as the creating table, so a change to a
// line's fields has to be made in both.
const TweakEntry levelSphereStaticsTable[] = {
    {"Ships", levelShipsMark, nullptr, 0},
    {"Derelict", levelDerelictMark, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

namespace {

constexpr float LEVEL_PI = 3.14159265358979f;
constexpr float LEVEL_DEG_TO_RAD = LEVEL_PI / 180.0f;
// Scales a 32-bit draw to a fraction: 0x80000000 gives 0.5.
constexpr float LEVEL_PER_DRAW = 1.0f / 4294967296.0f;
// Text fields of the lines ("%63s").
constexpr size_t LEVEL_WORD = 64;
// The highest index accepted, inclusive, whereas the race and ship type limits are counts.
constexpr int32_t LEVEL_DERELICT_LAST = 54;
// More objects of one line than 16-bit IDs can name.
constexpr int32_t LEVEL_COUNT_MAX = 65536;
// Candidate chunks scattered for a "Nebula" layout.
constexpr int32_t LEVEL_NEBULA_CANDIDATES = 10000;

// Game option flags of the game description.
constexpr uint16_t OPTION_FRIGATE_FOR_ALL = 0x0004;
constexpr uint16_t OPTION_CARRIER_MOTHERSHIP = 0x2000;

float levelDraw()
{
    return float(rngNext(RNG_UNIVERSE_STREAM)) * LEVEL_PER_DRAW;
}

// Uniform in [-extent, extent).
float levelDrawSpread(float extent)
{
    return -extent + levelDraw() * 2.0f * extent;
}

// Turns about z, taking +x towards +y: (1, 0, 0) by 90 degrees gives (0, 1, 0).
Vector3 levelRotateZ(const Vector3& p, float angle)
{
    const float c = mathCos(angle), s = mathSin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

// Turns about y, taking +x towards -z: (1, 0, 0) by 90 degrees gives (0, 0, -1).
Vector3 levelRotateY(const Vector3& p, float angle)
{
    const float c = mathCos(angle), s = mathSin(angle);
    return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}

// The sphere transform of a position and of a yaw (radians).
Vector3 levelSpherePosition(const Vector3& p)
{
    // With levelMissionMan set, or with no sphere, the coordinates are used as written.
    if (levelMissionMan || levelSphere == nullptr) {
        return p;
    }
    // The turn comes before the shift, so points swing about the sphere's own centre. With centre
    // (1000, 0, 0) and an angle of 90 degrees, (100, 0, 0) becomes (1000, 100, 0).
    const Vector3 turned = levelRotateZ(p, levelSphere->angle);
    return {turned.x + levelSphere->centre.x, turned.y + levelSphere->centre.y, turned.z + levelSphere->centre.z};
}

float levelSphereYaw(float yaw)
{
    return levelMissionMan || levelSphere == nullptr ? yaw : yaw + levelSphere->angle;
}

int32_t levelSpherePlayer()
{
    return levelSphere != nullptr ? levelSphere->player : 8;
}

bool levelIsMultiplayer()
{
    return singlePlayerGame == 0;
}

// "Bad shiprace in %s" for an unknown race as for one beyond the table.
int32_t levelRaceChecked(const char* name, const char* value)
{
    const int32_t race = typeRaceFromName(name);
    // Callers shift 1u by the race and index with it, so a bad value has to stop here. The message
    // shows the whole line, not just the name.
    if (race < 0 || race >= UNIV_RACE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiprace in %s", value);
    }
    return race;
}

int32_t levelShipTypeChecked(const char* name, const char* value)
{
    const int32_t type = typeShipTypeFromName(name);
    if (type < 0 || type >= UNIV_SHIP_TYPE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiptype in %s", value);
    }
    return type;
}

int32_t levelDerelictTypeChecked(const char* name, const char* value)
{
    const int32_t type = typeDerelictFromName(name);
    // The result indexes derelictStatics directly in both derelict handlers, so it is checked
    // before it is returned.
    if (type < 0 || type > LEVEL_DERELICT_LAST) {
        debugFatalExitf(__FILE__, __LINE__, "Bad derelict type in %s", value);
    }
    return type;
}

// "colorScheme(%d)": the scheme, cut to 0-7; -1 when the token is none.
int32_t levelColorSchemeToken(const char* token)
{
    int32_t scheme = 0;
    if (std::strncmp(token, "colorScheme", 11) != 0 || std::sscanf(token, "colorScheme(%d)", &scheme) != 1) {
        return -1;
    }
    // The clamp keeps the scheme a valid index of the eight flags in levelShipsMark:
    // colorScheme(12) gives 7, colorScheme(-3) gives 0.
    return scheme < 0 ? 0 : (scheme > 7 ? 7 : scheme);
}

// A ships line's attributes.
struct LevelShipAttributes {
    bool parade = false;
    bool useAsMothership = false;
    // -1 stands for none, both here and in formation. levelShipNew then leaves the new ship's own
    // scheme alone, and no formation is ordered.
    int32_t colorScheme = -1;
    int32_t formation = -1;
};

LevelShipAttributes levelShipAttributesParse(char* list)
{
    LevelShipAttributes attributes;
    // strtok writes into the list, so callers pass their own copy of the field, never the level
    // line itself. "PARADE_FORMATION|colorScheme(3)" sets parade and scheme 3.
    for (char* token = std::strtok(list, "|?,"); token != nullptr; token = std::strtok(nullptr, "|?,")) {
        if (std::strcmp(token, "PARADE_FORMATION") == 0) {
            attributes.parade = true;
        } else if (strcasecmp(token, "UseAsMothership") == 0) {
            attributes.useAsMothership = true;
        } else if (std::strncmp(token, "colorScheme", 11) == 0) {
            attributes.colorScheme = levelColorSchemeToken(token);
        } else if (token[0] != '0' && token[0] != '?') {
            // A token starting with 0 or ? is a placeholder for no attribute. Whatever else is
            // left over is taken as a formation name, and the last such token wins.
            attributes.formation = formationTypeFromName(token);
        }
    }
    return attributes;
}

// The number of research ships of the player.
int32_t levelResearchShipsOf(const PlayerRecord* player)
{
    // Walks every ship in the universe. Callers create their ship first, so a result of 2 or more
    // means there is another research ship besides the new one.
    int32_t count = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        count += ship->owner == player && ship->shipType == ResearchShip ? 1 : 0;
    }
    return count;
}

// A new ship's research partner docking, through a one-ship list.
void levelResearchDock(Ship* ship)
{
    // A byte array has no alignment of its own, hence the alignas before it is used as a
    // SelectionList. The list lives on the stack and ends with this call.
    alignas(SelectionList) uint8_t block[SEL_LIST_BYTES(1)];
    auto* list = reinterpret_cast<SelectionList*>(block);
    list->numShips = 1;
    list->reserved = 0;
    list->ship[0] = ship;
    dockShips(&universe.orders, list, DOCK_WITH_RESEARCH_PARTNER, nullptr);
}

// A ship joins the owner's parade, or docks with a research partner.
void levelParadeJoin(Ship* ship, PlayerRecord* owner)
{
    // The mothership line has to come before any parade line of the same owner, because the join
    // needs a ship to join to.
    if (owner->mothership == nullptr) {
        debugFatalExit(__FILE__, __LINE__, "Mothership must be defined for parade formation");
    }
    // The first research ship has no partner and joins the parade like other ships; from the
    // second on they dock instead.
    if (ship->shipType == ResearchShip && levelResearchShipsOf(owner) >= 2) {
        levelResearchDock(ship);
        return;
    }
    cmdParadeJoin(&universe.orders, ship, owner->mothership);
}

// A new ship of the line, counted for its owner, with the line's attributes.
Ship* levelShipNew(int32_t type, int32_t race, const Vector3& position, int32_t ownerIndex, int32_t flags,
                   int32_t value, int32_t colorScheme, AITeam* team)
{
    // Shared by every branch of levelShipsRead, so each ship is entered in the build statistics
    // and caps exactly once, whatever layout it ends up in.
    Ship* ship = univNewShipLinked(type, race, &position, static_cast<uint16_t>(ownerIndex), 0);
    PlayerRecord* owner = &universe.players[ownerIndex];
    univStatsShipBuilt(ship, ownerIndex);
    univCapsShipAdded(ship, owner);
    // The fields hold 16 bits, so the upper half of the line's flags and value is dropped.
    ship->special = static_cast<uint16_t>(flags & 0xFFFF);
    ship->special2 = static_cast<uint16_t>(value);
    if (colorScheme >= 0) {
        ship->colourScheme = static_cast<uint8_t>(colorScheme);
    }
    if (team != nullptr) {
        aitInsertShip(team, ship);
        // The level's own ships are not ships the script team has taken.
        team->newShips -= 1;
    }
    return ship;
}

// The script team of the name, made when missing.
AITeam* levelScriptTeam(const char* name, int32_t count, int32_t type)
{
    AITeam* team = aitScriptTeamFind(name);
    if (team == nullptr) {
        team = aitNewTeam(SCRIPT_TEAM);
        // With no team to be had the caller gets null, and levelShipNew then makes the ships
        // without one.
        if (team == nullptr) {
            return nullptr;
        }
        std::snprintf(team->teamName, sizeof team->teamName, "%.*s", AIT_NAME_KEPT, name);
    }
    // Several lines may feed one team. Lines of 3 and 2 ships add up to 5, while the ship type is
    // that of the last line read.
    team->origShipCount += count;
    team->scriptShipType = type;
    return team;
}

} // namespace

// Settles owner, count, race and type first, then builds in one of four ways: the pieces of a
// MiningBase, a single ship, a parade group, or a column of ships with an optional formation.
// Lines to be ignored return before any ship exists.
void levelShipsRead(const char*, char* value, void*, size_t)
{
    char* text = value;
    if (*text == '?') {
        ++text;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    char teamName[AIT_NAME_BYTES] = "";
    // A leading letter means a script team name. Otherwise the text starts with the x coordinate,
    // which begins with a digit, sign or point.
    const bool hasTeam = (*text >= 'A' && *text <= 'Z') || (*text >= 'a' && *text <= 'z');
    if (hasTeam) {
        size_t length = 0;
        while (text[length] != '\0' && text[length] != ' ' && text[length] != '\t') {
            ++length;
        }
        // A long name is cut to what a team can store, but the text pointer still moves past all
        // of it, so the numbers after it parse correctly.
        const size_t kept = length < size_t(AIT_NAME_KEPT) ? length : size_t(AIT_NAME_KEPT);
        std::memcpy(teamName, text, kept);
        teamName[kept] = '\0';
        text += length;
    }
    float x = 0, y = 0, z = 0, yawDegrees = 0;
    char raceName[LEVEL_WORD] = "", typeName[LEVEL_WORD] = "", attributeList[LEVEL_WORD] = "";
    int32_t count = 0, flags = 0, value2 = 0, upper = 0;
    // Fields missing at the end keep their zero or empty start values, so a line may stop before
    // flags, value2 or upper.
    std::sscanf(text, "%f %f %f %f %63s %63s %d %63s %d %d %d", &x, &y, &z, &yawDegrees, raceName, typeName, &count,
                attributeList, &flags, &value2, &upper);

    if (count > LEVEL_COUNT_MAX) {
        debugFatalExitf(__FILE__, __LINE__, "Too many ships in %s", value);
    }
    // Lines with a team name belong to player 1, all others to the sphere's player.
    int32_t ownerIndex = hasTeam ? 1 : levelSpherePlayer();
    if (singlePlayerGame && upper != 0 && spFleetStrengthRatio != 0.0f) {
        if (upper < count) {
            debugFatalExitf(__FILE__, __LINE__, "Error numShipsUpper %d too low on line %s", upper, value);
        }
        // Moves the count towards the upper limit by the fleet strength ratio, rounded to the
        // nearest ship. Count 4, upper 10 and ratio 0.25 add floor(1.5 + 0.5) = 2, giving 6.
        count += int32_t(std::floor(spFleetStrengthRatio * float(upper - count) + 0.5f));
    }
    int32_t race = levelRaceChecked(raceName, value);
    int32_t type = levelShipTypeChecked(typeName, value);
    if (singlePlayerGame && type == CryoTray) {
        // In single player a CryoTray goes to player 0, even on a team line that had just chosen
        // player 1.
        ownerIndex = 0;
    }
    // The last player record is not accepted as an owner here. Such lines, and negative counts,
    // are skipped without an error.
    if (ownerIndex < 0 || ownerIndex >= UNIV_PLAYER_RECORDS - 1 || count < 0) {
        return;
    }
    // A team line of no ships makes the script team, empty: the mission's
    // teams that get their ships later.
    if (count == 0) {
        if (hasTeam) {
            levelScriptTeam(teamName, 0, type);
        }
        return;
    }
    const uint16_t options = gameDescription.flag;
    if (levelIsMultiplayer()) {
        // In multiplayer, collectors are left out when harvesting is off and research ships when
        // research is off.
        if ((options & GAME_HARVESTING_ENABLED) == 0 && type == ResourceCollector) {
            return;
        }
        if ((options & GAME_RESEARCH_ENABLED) == 0 && type == ResearchShip) {
            return;
        }
    }
    PlayerRecord* owner = &universe.players[ownerIndex];
    bool carrierMothership = false;
    if (levelIsMultiplayer() && (options & OPTION_CARRIER_MOTHERSHIP) != 0 && type == Mothership) {
        type = Carrier;
        // The type no longer says Mothership after the swap, so this flag is what makes the
        // Carrier the owner's mothership further down.
        carrierMothership = true;
    }
    if (levelMissionMan && (race == R1 || race == R2) && (owner->race == R1 || owner->race == R2) &&
        race != owner->race) {
        // The race changes first because the substitute type is looked up for the new race.
        race = owner->race;
        type = levelSubstituteShipType(type, race);
    }
    // Tested after the substitutions above, so it is the final pair of type and race that has to
    // be allowed, not the pair written on the line.
    if ((univShipTypeRaceMask(type) & (1u << race)) == 0) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiptype in %s", value);
    }
    univShipStaticsChecked(type, race);
    const LevelShipAttributes attributes = levelShipAttributesParse(attributeList);
    // The team is looked up once with the full count, before the ships are made one by one.
    AITeam* team = hasTeam ? levelScriptTeam(teamName, count, type) : nullptr;
    Vector3 position = levelSpherePosition({x, y, z});
    const float yaw = levelSphereYaw(yawDegrees * LEVEL_DEG_TO_RAD);

    // All eight pieces share one position and differ only in their turn about the heading, in
    // steps of 45 degrees: piece 2 is turned by 90. The yaw is applied first, so the pieces turn
    // about the heading it leaves. The common rotation speed keeps their spacing.
    if (count == 1 && type == MiningBase) {
        for (int32_t piece = 0; piece < 8; ++piece) {
            Ship* ship = levelShipNew(type, race, position, ownerIndex, flags, value2, attributes.colorScheme, team);
            univTurnObjAboutUp(ship, yaw);
            univTurnObjAboutHeading(ship, float(piece) * LEVEL_PI / 4.0f);
            ship->rotationSpeed.z = MINING_BASE_ROTATION_SPEED;
        }
        return;
    }
    if (count == 1) {
        Ship* ship = levelShipNew(type, race, position, ownerIndex, flags, value2, attributes.colorScheme, team);
        univTurnObjAboutUp(ship, yaw);
        if (type == ResearchShip) {
            rmLabAdd(owner);
            // The new ship is already counted, so 2 means that it has a partner to dock with.
            if (levelResearchShipsOf(owner) >= 2) {
                levelResearchDock(ship);
            }
        }
        // Becoming the mothership wins over joining a parade, so a flagship whose line also says
        // PARADE_FORMATION is not told to join itself.
        if (type == Mothership || carrierMothership) {
            owner->mothership = ship;
        } else if (attributes.useAsMothership) {
            owner->mothership = ship;
        } else if (attributes.parade) {
            levelParadeJoin(ship, owner);
        }
        return;
    }
    // The ships are all created at the same point, and each is sent to the parade right after it
    // is made.
    if (attributes.parade) {
        for (int32_t index = 0; index < count; ++index) {
            Ship* ship = levelShipNew(type, race, position, ownerIndex, flags, value2, attributes.colorScheme, team);
            univTurnObjAboutUp(ship, yaw);
            levelParadeJoin(ship, owner);
        }
        return;
    }
    // The block is static and so keeps the previous line's ships; the count has to be reset before
    // each use. The function must not be entered again while the list is being filled.
    alignas(SelectionList) static uint8_t rowBlock[SEL_LIST_BYTES(SEL_FIXED_CAPACITY)];
    auto* row = reinterpret_cast<SelectionList*>(rowBlock);
    row->numShips = 0;
    row->reserved = 0;
    for (int32_t index = 0; index < count; ++index) {
        Ship* ship = levelShipNew(type, race, position, ownerIndex, flags, value2, attributes.colorScheme, team);
        univTurnObjAboutUp(ship, yaw);
        // Each ship is placed one diameter of the last one further along z, so their collision
        // spheres just touch. With a radius of 50 the ships stand at z, z + 100 and z + 200.
        position.z += 2.0f * ship->statics->collision.sphereRadius;
        // Ships beyond the list's capacity are still created, but they get no formation order.
        if (row->numShips < SEL_FIXED_CAPACITY) {
            row->ship[row->numShips++] = ship;
        }
    }
    if (attributes.formation >= 0) {
        formationShips(&universe.orders, row, attributes.formation);
    }
}

// Parses the same line as levelShipsRead but creates nothing. The count is read only to get past
// it to the attribute list.
void levelShipsMark(const char*, char* value, void*, size_t)
{
    char* text = value;
    if (*text == '?') {
        ++text;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    if ((*text >= 'A' && *text <= 'Z') || (*text >= 'a' && *text <= 'z')) {
        while (*text != '\0' && *text != ' ' && *text != '\t') {
            ++text;
        }
    }
    float x = 0, y = 0, z = 0, yaw = 0;
    char raceName[LEVEL_WORD] = "", typeName[LEVEL_WORD] = "", attributeList[LEVEL_WORD] = "";
    int32_t count = 0;
    std::sscanf(text, "%f %f %f %f %63s %63s %d %63s ", &x, &y, &z, &yaw, raceName, typeName, &count,
                attributeList);
    int32_t race = levelRaceChecked(raceName, value);
    int32_t type = levelShipTypeChecked(typeName, value);
    // With player 0 of race R2, the pair is swapped: an R1 line marks R2 and an R2 line marks R1,
    // each with its substitute type. CryoTray is exempt.
    if (singlePlayerGame && type != CryoTray && universe.players[0].race == R2 && (race == R1 || race == R2)) {
        race = race == R1 ? R2 : R1;
        type = levelSubstituteShipType(type, race);
    }
    if ((univShipTypeRaceMask(type) & (1u << race)) == 0) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiptype in %s", value);
    }
    int32_t scheme = -1;
    for (char* token = std::strtok(attributeList, "|?,"); token != nullptr; token = std::strtok(nullptr, "|?,")) {
        const int32_t found = levelColorSchemeToken(token);
        // The last valid scheme wins; other tokens give -1 and leave the earlier result in place.
        scheme = found >= 0 ? found : scheme;
    }
    levelMarkShipTypeNeeded(type, race, true);
    if (scheme >= 0) {
        uint8_t flags[8];
        // Starts from the type's present flags and adds one, so colours already set stay set.
        // Copying to a local array leaves the statics to levelTeamColorSet.
        std::memcpy(flags, univShipStatics(type, race)->teamColor, sizeof flags);
        flags[scheme] = 1;
        levelTeamColorSet(type, race, flags);
    }
    const int32_t player = levelSpherePlayer();
    // The range test also covers the fallback owner 8 that levelSpherePlayer gives without a
    // sphere, so it is never used as an index here.
    if (levelIsMultiplayer() && (gameDescription.flag & OPTION_FRIGATE_FOR_ALL) != 0 && player >= 0 && player < 8 &&
        univShipStatics(type, race)->shipclass == CLASS_Frigate) {
        levelFrigateNeededClear(universe.players[player].race);
    }
}

void levelDerelictRead(const char*, char* value, void*, size_t)
{
    char typeName[LEVEL_WORD] = "", schemeToken[LEVEL_WORD] = "";
    float x = 0, y = 0, z = 0, pitch = 0, yaw = 0;
    int32_t flags = 0, attributeValue = 0;
    std::sscanf(value, "%63s %f %f %f %f %f %d %d %63s", typeName, &x, &y, &z, &pitch, &yaw, &flags, &attributeValue,
                schemeToken);
    const int32_t type = levelDerelictTypeChecked(typeName, value);
    // Marking sets STATICS_NEEDED, but creation asks for STATICS_LOADED, so the loading has to
    // happen between the two passes.
    if ((derelictStatics[type].loadFlags & STATICS_LOADED) == 0) {
        debugFatalExitf(__FILE__, __LINE__, "Derelict not loaded in %s", value);
    }
    const Vector3 position = levelSpherePosition({x, y, z});
    Derelict* derelict = univNewDerelictOfType(type, &position);
    derelict->special = static_cast<uint16_t>(flags & 0xFFFF);
    derelict->special2 = static_cast<uint16_t>(attributeValue);
    if ((flags & LEVEL_ATTR_ANOMALY) != 0) {
        pingAnomalyAdd("Anomaly", derelict);
    }
    // Pitch goes first and yaw second, since the two turns do not commute. Only the yaw takes the
    // sphere's angle, because the sphere turns about z alone.
    univTurnObjAboutRight(derelict, -pitch * LEVEL_DEG_TO_RAD);
    univTurnObjAboutUp(derelict, levelSphereYaw(yaw * LEVEL_DEG_TO_RAD));
    const int32_t scheme = levelColorSchemeToken(schemeToken);
    if (scheme >= 0) {
        derelict->colourScheme = static_cast<uint8_t>(scheme);
    }
}

void levelDerelictMark(const char*, char* value, void*, size_t)
{
    char typeName[LEVEL_WORD] = "";
    std::sscanf(value, "%63s ", typeName);
    // Only the first word matters here. The type is checked before it indexes the table, and the
    // flag is added to those already set.
    derelictStatics[levelDerelictTypeChecked(typeName, value)].loadFlags |= STATICS_NEEDED;
}

void levelAIPointRead(const char*, char* value, void*, size_t)
{
    char name[LEVEL_WORD] = "";
    float x = 0, y = 0, z = 0, fourth = 0;
    // The fourth number is optional and stays 0 when it is missing. Points, like paths and
    // volumes, are registered as written, without the sphere transform.
    if (std::sscanf(value, "%63s %f %f %f %f", name, &x, &y, &z, &fourth) < 4) {
        debugFatalExitf(__FILE__, __LINE__, "Bad AIPoint definition: %s", value);
    }
    qivRegisterPoint(name, x, y, z, fourth);
}

void levelAIPathRead(const char*, char* value, void*, size_t)
{
    char name[LEVEL_WORD] = "", closedWord[LEVEL_WORD] = "";
    float x = 0, y = 0, z = 0;
    int32_t number = 0, total = 0;
    // The last field reads as "3/5", point 3 of 5. Numbers start at 1 and the total is capped at
    // AIPATH_POINTS_MAX.
    if (std::sscanf(value, "%63s %f %f %f %63s %d/%d", name, &x, &y, &z, closedWord, &number, &total) != 7 ||
        number < 1 || number > total || total > AIPATH_POINTS_MAX) {
        debugFatalExitf(__FILE__, __LINE__, "Bad AIPath point definition: %s", value);
    }
    AIPath* path = qivPathLookup(name);
    if (path == nullptr) {
        // Whichever point of a path is read first creates it and fixes its size and whether it is
        // closed; those fields on later lines do not change it.
        path = qivRegisterPath(name, total, strcasecmp(closedWord, "closed") == 0 ? 1 : 0);
    }
    // A later line can claim a larger total than the one the path was made with. On a path made
    // for 4 points, "5/6" passes the first test and is stopped here.
    if (number > path->count) {
        debugFatalExitf(__FILE__, __LINE__, "Bad AIPath point definition: %s", value);
    }
    // Points are numbered from 1 in the text and from 0 in the path.
    aiuPathSetPoint(x, y, z, number - 1, path);
}

void levelAIBoxRead(const char*, char* value, void*, size_t)
{
    char name[LEVEL_WORD] = "";
    float x = 0, y = 0, z = 0, width = 0, height = 0, depth = 0;
    if (std::sscanf(value, "%63s %f %f %f %f %f %f", name, &x, &y, &z, &width, &height, &depth) != 7) {
        debugFatalExitf(__FILE__, __LINE__, "Bad AIBox definition: %s", value);
    }
    LevelVolume* volume = qivRegisterVolume(name);
    volBoxSet(volume, {x, y, z}, {width, height, depth});
}

void levelAISphereRead(const char*, char* value, void*, size_t)
{
    char name[LEVEL_WORD] = "";
    float x = 0, y = 0, z = 0, diameter = 0;
    if (std::sscanf(value, "%63s %f %f %f %f", name, &x, &y, &z, &diameter) != 5) {
        debugFatalExitf(__FILE__, __LINE__, "Bad AISphere definition: %s", value);
    }
    LevelVolume* volume = qivRegisterVolume(name);
    // The line gives a diameter, the volume takes a radius.
    volSphereSet(volume, {x, y, z}, diameter / 2.0f);
}

// ---- resources ----------------------------------------------------------

namespace {

// The struct table of a distribution file: one row per subtype of the kind.
struct LevelDistributionRow {
    const char* key;
};
// A key's place in its list is the subtype number. A list may hold at most five keys, because the
// table in levelDistributionRead has six rows and the last one ends it.
const char* const levelAsteroidKeys[] = {"Asteroid0", "Asteroid1", "Asteroid2", "Asteroid3", "Asteroid4", nullptr};
const char* const levelDustKeys[] = {"DustCloud0", "DustCloud1", "DustCloud2", "DustCloud3", nullptr};
const char* const levelGasKeys[] = {"GasCloud0", "GasCloud1", nullptr};

// "%d %d": the two weights of a subtype (a missing second equals the first).
void levelWeightsRead(const char*, char* value, void* destination, size_t)
{
    int32_t first = 0, second = 0;
    const int fields = std::sscanf(value, "%d %d", &first, &second);
    // An unreadable line leaves both weights at zero, so the subtype is never picked.
    if (fields < 1) {
        return;
    }
    auto* weights = static_cast<uint16_t*>(destination);
    weights[0] = static_cast<uint16_t>(first);
    weights[1] = static_cast<uint16_t>(fields == 2 ? second : first);
}

} // namespace

void levelDistributionRead(LevelDistribution* distribution, const char* directory, const char* fileName,
                           int32_t objectType)
{
    *distribution = {};
    const char* const* keys = nullptr;
    switch (objectType) {
    case OBJ_AsteroidType:
        keys = levelAsteroidKeys;
        break;
    case OBJ_DustType:
        keys = levelDustKeys;
        break;
    case OBJ_GasType:
        keys = levelGasKeys;
        break;
    default:
        debugFatalExitf(__FILE__, __LINE__, "Unknown Object Type %d for resource type", objectType);
    }
    TweakEntry table[6] = {};
    int32_t subtypes = 0;
    for (; keys[subtypes] != nullptr; ++subtypes) {
        // Each row points straight at its subtype's pair of weights, so loading the file fills the
        // distribution in place.
        table[subtypes] = {keys[subtypes], levelWeightsRead, distribution->weights[subtypes],
                           sizeof distribution->weights[subtypes]};
    }
    table[subtypes] = {nullptr, nullptr, nullptr, 0};
    tweakFileLoad(directory, fileName, table);
    // Builds running sums for each column: weights 10, 0, 30 give sums 10, 10, 40 and stay at 40
    // for the unused subtypes. Column 0 serves the first fill, and column 1 is the one that tests
    // for blocking ships.
    for (int32_t column = 0; column < 2; ++column) {
        uint32_t sum = 0;
        for (int32_t subtype = 0; subtype < 10; ++subtype) {
            sum += distribution->weights[subtype][column];
            distribution->sums[subtype][column] = static_cast<uint16_t>(sum);
        }
        distribution->totals[column] = static_cast<uint16_t>(sum);
        // levelDistributionPick divides by the total, so an empty column is fatal here, even the
        // second one.
        if (distribution->totals[column] == 0) {
            debugFatalExitf(__FILE__, __LINE__, "\nNo distribution set for %s", typeObjTypeName(objectType));
        }
    }
}

int32_t levelDistributionPick(const LevelDistribution* distribution, int32_t column)
{
    // Finds the first running sum above the draw. With sums 10, 10, 40 the draws 0-9 give subtype
    // 0 and 10-39 give subtype 2; a zero weight is never picked. The total must not be 0, which
    // levelResourcePlace tests first.
    const uint32_t draw = rngNext(RNG_UNIVERSE_STREAM) % distribution->totals[column];
    for (int32_t subtype = 0; subtype < 10; ++subtype) {
        if (distribution->sums[subtype][column] > draw) {
            return subtype;
        }
    }
    return 0;
}

int32_t levelRegrowBlocked(const Vector3* position, int32_t asteroidType)
{
    const float own = asteroidStatics[asteroidType].collision.sphereRadius;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const auto* ship = static_cast<const Ship*>(node->object);
        // A MiningBase does not block regrowth, nor do dead or hidden ships.
        if (ship->shipType == MiningBase || (ship->flags & (SOF_Dead | SOF_Hidden)) != 0) {
            continue;
        }
        // Compares axis by axis, a box rather than a sphere. With radii 100 and 50, a ship offset
        // by 140 on all three axes blocks the spot, though its centre is about 242 away.
        const float reach = own + ship->statics->collision.sphereRadius;
        if (std::fabs(ship->position.x - position->x) < reach && std::fabs(ship->position.y - position->y) < reach &&
            std::fabs(ship->position.z - position->z) < reach) {
            return 1;
        }
    }
    return 0;
}

void levelAsteroidSpin(UnivObject* asteroid, int32_t asteroidType)
{
    if (asteroidType != Asteroid3 && asteroidType != Asteroid4) {
        return;
    }
    // Compares the low byte of the draw, 0-255, so a probability value of 63 lets 64 in 256
    // asteroids spin. The draw is used up either way.
    if ((rngNext(RNG_UNIVERSE_STREAM) & 0xFF) > ASTEROID_ROTATE_PROB) {
        return;
    }
    const float lo = ASTEROID_LO_ROTATE[asteroidType], hi = ASTEROID_HI_ROTATE[asteroidType];
    asteroid->rotationSpeed.x = lo + levelDraw() * (hi - lo);
    asteroid->rotationSpeed.y = lo + levelDraw() * (hi - lo);
    asteroid->rotationSpeed.z = lo + levelDraw() * (hi - lo);
}

void levelVelocityAlongVector(UnivObject* asteroid)
{
    float point[4];
    spPointByName(point, "TowardsVector");
    Vector3 direction = {point[0], point[1], point[2]};
    // Only the direction of the named point counts; the speed comes from the attribute.
    vecUnitize(&direction);
    asteroid->velocity = vecScaled(direction, attrVELOCITY_TOWARDS);
    asteroid->motionBits = 1;
}

void levelVelocityTowardsPoint(UnivObject* asteroid)
{
    float point[4];
    spPointByName(point, "TowardsPoint");
    const Vector3 target = {point[0], point[1], point[2]};
    // Aims from where the asteroid is now, so its position must be set before this call.
    Vector3 direction = vecSub(target, asteroid->position);
    vecUnitize(&direction);
    const float deviation = attrHEADSHOTVELOCITY_TOWARDS_DEVIATION;
    // The deviation is added to the unit vector, which is not normalised again, so it changes
    // speed as well as direction. For direction (1, 0, 0) and deviation 0.1, x falls between 0.9
    // and 1.1.
    direction.x += levelDrawSpread(deviation);
    direction.y += levelDrawSpread(deviation);
    direction.z += levelDrawSpread(deviation);
    asteroid->velocity = vecScaled(direction, attrHEADSHOTVELOCITY_TOWARDS);
    asteroid->motionBits = 1;
}

int32_t levelResourcePlace(LevelResourceLayout* layout, int32_t column, const Vector3* position)
{
    if (layout->distribution.totals[column] == 0) {
        return 0; // a layout from elsewhere (a saved game) with no weights
    }
    ResourceObject* resource = nullptr;
    const int32_t subtype = levelDistributionPick(&layout->distribution, column);
    if (layout->objectType == OBJ_AsteroidType) {
        // The pick runs over ten subtypes, more than a kind may have, so the range is tested
        // before the statics are indexed.
        if (subtype >= UNIV_ASTEROID_TYPES) {
            return 0;
        }
        // Only column 1 looks for ships in the way; the first fill places asteroids regardless.
        if ((asteroidStatics[subtype].loadFlags & STATICS_LOADED) == 0 ||
            (column == 1 && levelRegrowBlocked(position, subtype))) {
            return 0;
        }
        resource = univNewAsteroid(subtype, position);
    } else if (layout->objectType == OBJ_DustType) {
        if (subtype >= UNIV_DUSTCLOUD_TYPES || (dustcloudStatics[subtype].loadFlags & STATICS_LOADED) == 0) {
            return 0;
        }
        resource = univNewDustCloud(subtype, position);
    } else {
        if (subtype >= UNIV_GASCLOUD_TYPES || (gascloudStatics[subtype].loadFlags & STATICS_LOADED) == 0) {
            return 0;
        }
        resource = univNewGasCloud(subtype, position);
    }
    resource->special = static_cast<uint16_t>(layout->attributeFlags & 0xFFFF);
    resource->special2 = static_cast<uint16_t>(layout->attributeValue);
    if ((layout->attributeFlags & LEVEL_ATTR_REGROW) != 0) {
        // The resource keeps a pointer to its layout, so a layout with this flag has to outlive
        // it.
        resource->regrowthVolume = layout;
    }
    if (layout->objectType == OBJ_AsteroidType) {
        levelAsteroidSpin(resource, subtype);
        // When both flags are set, the second call overwrites the velocity of the first.
        if ((layout->attributeFlags & LEVEL_ATTR_ALONG_VECTOR) != 0) {
            levelVelocityAlongVector(resource);
        }
        if ((layout->attributeFlags & LEVEL_ATTR_TOWARDS_POINT) != 0) {
            levelVelocityTowardsPoint(resource);
        }
    }
    return 1;
}

int32_t levelRectanglePlace(LevelResourceLayout* layout, int32_t column)
{
    Vector3 p;
    // The sizes are half-extents: a firstSize of 500 covers -500 to 500. The box is turned about
    // its own centre before it is moved into place.
    p.x = levelDrawSpread(layout->firstSize);
    p.y = levelDrawSpread(layout->secondSize);
    p.z = levelDrawSpread(layout->thirdSize);
    p = levelRotateZ(p, layout->angle);
    p = vecAdd(p, layout->centre);
    return levelResourcePlace(layout, column, &p);
}

int32_t levelCylinderPlace(LevelResourceLayout* layout, int32_t column)
{
    Vector3 p;
    // secondSize is the full length along x, hence halved, while firstSize is a half-extent. y and
    // z are drawn independently, so the cross-section is square.
    p.x = levelDrawSpread(layout->secondSize / 2.0f);
    p.y = levelDrawSpread(layout->firstSize);
    p.z = levelDrawSpread(layout->firstSize);
    // For this layout thirdSize is a tilt in radians. It is applied while the axis still lies
    // along x, and the turn about z then swings the tilted shape round.
    p = levelRotateY(p, layout->thirdSize);
    p = levelRotateZ(p, layout->angle);
    p = vecAdd(p, layout->centre);
    return levelResourcePlace(layout, column, &p);
}

int32_t levelSpherePlace(LevelResourceLayout* layout, int32_t column)
{
    Vector3 p;
    if ((layout->attributeFlags & LEVEL_ATTR_SHELL) == 0) {
        // Without the shell flag each axis is drawn on its own, which fills a cube with sides of
        // twice firstSize.
        p.x = levelDrawSpread(layout->firstSize);
        p.y = levelDrawSpread(layout->firstSize);
        p.z = levelDrawSpread(layout->firstSize);
    } else {
        // The scale sets the inner radius as a share of the outer one: 0.75 with a firstSize of
        // 1000 gives radii from 750 to 1000.
        const float inner = attrRING_WIDTH_SCALE * layout->firstSize;
        const float radius = inner + levelDraw() * (layout->firstSize - inner);
        const float azimuth = levelDraw() * 2.0f * LEVEL_PI;
        // Stays within 80 degrees of the equator, which leaves both poles of the shell empty.
        const float declination = (-80.0f + levelDraw() * 160.0f) * LEVEL_DEG_TO_RAD;
        p = levelRotateZ(levelRotateY({radius, 0.0f, 0.0f}, declination), azimuth);
    }
    p = vecAdd(p, layout->centre);
    return levelResourcePlace(layout, column, &p);
}

void levelRectangleFill(LevelResourceLayout* layout)
{
    // A placement that returns 0 is not tried again, so a layout can end up with fewer objects
    // than its count. The other fill loops work the same way.
    for (int32_t index = 0; index < layout->totalCount; ++index) {
        levelRectanglePlace(layout, 0);
    }
}

void levelCylinderFill(LevelResourceLayout* layout)
{
    for (int32_t index = 0; index < layout->totalCount; ++index) {
        levelCylinderPlace(layout, 0);
    }
}

void levelSphereFill(LevelResourceLayout* layout)
{
    for (int32_t index = 0; index < layout->totalCount; ++index) {
        levelSpherePlace(layout, 0);
    }
}

void levelResourcesRead(const char* directory, char* value, void*, size_t)
{
    char typeName[LEVEL_WORD] = "", layoutName[LEVEL_WORD] = "", distributionName[LEVEL_WORD] = "";
    float x = 0, y = 0, z = 0, first = 0, second = 0, third = 0, angleDegrees = 0;
    int32_t count = 0, flags = 0, attributeValue = 0;
    std::sscanf(value, "%63s %f %f %f %63s %63s %d %f %f %f %f %d %d", typeName, &x, &y, &z, layoutName,
                distributionName, &count, &first, &second, &third, &angleDegrees, &flags, &attributeValue);
    // A distribution name of 0 is the placeholder for none. The test comes before the layout is
    // known, so Nebula lines need a name as well.
    if (std::strcmp(distributionName, "0") == 0) {
        debugFatalExitf(__FILE__, __LINE__, "No distribution specified in %s %s", directory, value);
    }
    const Vector3 centre = levelSpherePosition({x, y, z});
    float angle = angleDegrees * LEVEL_DEG_TO_RAD;
    angle = levelSphereYaw(angle);
    if (singlePlayerGame && (flags & LEVEL_ATTR_CAMPAIGN_SCALE) != 0) {
        const float f = spFleetStrengthRatio;
        // The two settings of the fraction flag split a count between them. At a ratio of 0.25 a
        // count of 100 gives 25 with the flag and 75 without it.
        count = int32_t(std::floor(float(count) * ((flags & LEVEL_ATTR_FRACTION) != 0 ? f : 1.0f - f)));
    }
    if (count > LEVEL_COUNT_MAX) {
        debugFatalExitf(__FILE__, __LINE__, "Too many resources in %s", value);
    }
    if (std::strcmp(layoutName, "Nebula") == 0) {
        // The flags reach the nebula code through a global, which is cleared afterwards so that
        // they do not carry over to a later nebula. This branch never reads the distribution file.
        nebAttributeFlags = flags;
        const Vector3 size = {first, second, third};
        nebCreateFromLayout(&centre, &size, LEVEL_NEBULA_CANDIDATES, count);
        nebAttributeFlags = 0;
        return;
    }
    int32_t kind;
    if (std::strcmp(layoutName, "Sphere") == 0) {
        kind = LEVEL_LAYOUT_SPHERE;
    } else if (std::strcmp(layoutName, "Cylinder") == 0) {
        kind = LEVEL_LAYOUT_CYLINDER;
    } else if (std::strcmp(layoutName, "Rectangle") == 0) {
        kind = LEVEL_LAYOUT_RECTANGLE;
    } else {
        debugFatalExitf(__FILE__, __LINE__, "Unknown layout found in %s", value);
    }
    // The name comes from the level text, so it is checked before it is used to open a file.
    if (!fileNameIsSafe(distributionName)) {
        debugFatalExitf(__FILE__, __LINE__, "Bad distribution file name in %s", value);
    }
    const int32_t objectType = typeObjTypeFromName(typeName);
    LevelDistribution distribution;
    levelDistributionRead(&distribution, directory, distributionName, objectType);
    auto* layout = static_cast<LevelResourceLayout*>(memAlloc(sizeof(LevelResourceLayout), 0));
    *layout = {};
    layout->kind = kind;
    layout->centre = centre;
    layout->firstSize = first;
    // The meaning of thirdSize depends on the layout: a tilt converted to radians for a cylinder,
    // a plain half-extent for a rectangle. A sphere leaves it, secondSize and the angle at zero.
    if (kind == LEVEL_LAYOUT_CYLINDER) {
        layout->secondSize = second;
        layout->thirdSize = third * LEVEL_DEG_TO_RAD;
        layout->angle = angle;
    } else if (kind == LEVEL_LAYOUT_RECTANGLE) {
        layout->secondSize = second;
        layout->thirdSize = third;
        layout->angle = angle;
    }
    layout->totalCount = count;
    layout->currentCount = count;
    layout->attributeFlags = flags;
    layout->attributeValue = static_cast<int16_t>(attributeValue);
    layout->objectType = objectType;
    layout->distribution = distribution;
    switch (kind) {
    case LEVEL_LAYOUT_SPHERE:
        levelSphereFill(layout);
        break;
    case LEVEL_LAYOUT_CYLINDER:
        levelCylinderFill(layout);
        break;
    default:
        levelRectangleFill(layout);
        break;
    }
    // A regrowing layout passes to the regrowth list, linked through its own node, and must stay
    // allocated. Without the flag no resource points to it, so it is freed once the fill is done.
    if ((flags & LEVEL_ATTR_REGROW) != 0) {
        listAppend(&universe.regrowthVolumes, &layout->node, layout);
    } else {
        memRelease(layout);
    }
}
