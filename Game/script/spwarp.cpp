// The developer warp start's fleet and technologies: "Warp.script" is read
// three times with three row tables, once before the statics are loaded to
// mark the fleet's ship types as needed, once to add the fleet's strength
// for the mission's fleet-strength ratio, and once to create the fleet
// around a new mothership at the player's start point.  The technologies
// are those the player would own on reaching the mission.
#include <cstdio>
#include <cstring>

#include "core/debug.h"
#include "core/tweak.h"
#include "ingame/rm.h"
#include "ingame/tm.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univnew.h"
#include "universe/univstats.h"

namespace {

constexpr const char* SP_WARP_FILE = "Warp.script";
constexpr float SP_DEG_TO_RAD = 3.14159265358979f / 180.0f;

// One "WarpFleet" line: the ship type (of the race player 0 flies when it
// is one of the player races' types, else of the type's first race) and the
// count; a count below 1 is no line.
struct SpWarpLine {
    int32_t type = -1;
    int32_t race = R1;
    int32_t count = 0;
};

SpWarpLine spWarpLineRead(const char* value)
{
    char name[64] = "";
    SpWarpLine line;
    std::sscanf(value, "%63s %d", name, &line.count);
    line.type = typeShipTypeFromName(name);
    if (line.type < 0 || line.type >= UNIV_SHIP_TYPE_COUNT) {
        debugFatalExitf(__FILE__, __LINE__, "Bad shiptype in %s", value);
    }
    if (line.type < P1Fighter) {
        line.race = universe.players[0].race;
        line.type = levelSubstituteShipType(line.type, line.race);
    } else {
        line.race = univFirstRaceOfShipType(line.type);
    }
    return line;
}

void spWarpFleetMark(const char*, char* value, void*, size_t)
{
    const SpWarpLine line = spWarpLineRead(value);
    if (line.count >= 1) {
        levelMarkShipTypeNeeded(line.type, line.race, true);
    }
}

void spWarpFleetAddStrength(const char*, char* value, void*, size_t)
{
    const SpWarpLine line = spWarpLineRead(value);
    if (line.count >= 1 && line.type != Mothership) {
        spFleetStrength += float(line.count) * float(univShipStatics(line.type, line.race)->buildCost);
    }
}

void spWarpResourcesAddStrength(const char*, char* value, void*, size_t)
{
    int32_t units = 0;
    if (std::sscanf(value, "%d", &units) == 1) {
        spFleetStrength += float(units);
    }
}

Ship* spWarpShipNew(int32_t type, int32_t race, const Vector3* position)
{
    PlayerRecord* player = &universe.players[0];
    Ship* ship = univNewShipLinked(type, race, position, 0, 0);
    univStatsShipBuilt(ship, 0);
    univCapsShipAdded(ship, player);
    return ship;
}

void spWarpFleetCreateLine(const char*, char* value, void*, size_t)
{
    const SpWarpLine line = spWarpLineRead(value);
    PlayerRecord* player = &universe.players[0];
    const Vector3 origin = {0.0f, 0.0f, 0.0f};
    const bool labsCount = universe.curPlayerIndex == 0 || player->aiPlayer != nullptr;
    for (int32_t n = 0; n < line.count; ++n) {
        Ship* ship = spWarpShipNew(line.type, line.race, &origin);
        if (line.type == ResearchShip && labsCount) {
            rmLabAdd(player);
        }
        if (player->mothership != nullptr) {
            cmdParadeJoin(&universe.orders, ship, player->mothership);
        }
    }
}

const TweakEntry spWarpMarkTable[] = {
    {"WarpFleet", spWarpFleetMark, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

const TweakEntry spWarpStrengthTable[] = {
    {"WarpFleet", spWarpFleetAddStrength, nullptr, 0},
    {"WarpStartRU", spWarpResourcesAddStrength, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
};

const TweakEntry spWarpCreateTable[] = {
    {"WarpFleet", spWarpFleetCreateLine, nullptr, 0},
    tweakEntry("WarpStartRU", tweakReadInt, universe.players[0].resourceUnits),
    {nullptr, nullptr, nullptr, 0},
};

// The technologies in the order a campaign meets them, latest first: a warp
// to a mission runs its rows and every row below.
struct SpWarpTech {
    int32_t fromMission;
    bool bought; // else only offered by the traders
    const char* technology;
};
constexpr SpWarpTech SP_WARP_TECHS[] = {
    {15, true, "HeavyGuns"},
    {14, false, "HeavyGuns"},
    {14, true, "CloakDefenseFighter"},
    {13, true, "MissileWeapons"},
    {13, false, "CloakDefenseFighter"},
    {12, true, "GravityWellGeneratorTech"},
    {11, false, "GravityWellGeneratorTech"},
    {11, true, "ProximityDetector"},
    {11, true, "RepairTech"},
    {10, false, "RepairTech"},
    {10, false, "MissileWeapons"},
    {9, true, "DDDFDFGFTech"},
    {9, true, "TargetingSystems"},
    {8, false, "TargetingSystems"},
    {7, false, "DDDFDFGFTech"},
    {7, true, "MassDrive1Mt"},
    {7, true, "FireControl"},
    {6, true, "PlasmaWeapons"},
    {6, false, "MassDrive1Mt"},
    {6, false, "FireControl"},
    {5, false, "PlasmaWeapons"},
    {5, true, "Chassis3"},
    {5, true, "IonWeapons"},
    {4, true, "MassDrive100Kt"},
    {4, false, "Chassis3"},
    {3, true, "Chassis2"},
    {3, true, "MediumGuns"},
    {2, true, "Chassis1"},
    {2, true, "MassDrive10Kt"},
    {1, true, "MassDrive1Kt"},
    {1, false, "Chassis1"},
};

} // namespace

void spWarpScriptLoad()
{
    if (spWarpMission == 0) {
        return;
    }
    // The mothership the fleet gathers around.
    levelMarkShipTypeNeeded(Mothership, universe.players[0].race, true);
    tweakFileLoad("", SP_WARP_FILE, spWarpMarkTable);
}

void spWarpFleetStrength()
{
    tweakFileLoad("", SP_WARP_FILE, spWarpStrengthTable);
}

void spWarpFleetCreate(const float point[4])
{
    PlayerRecord* player = &universe.players[0];
    const Vector3 position = {point[0], point[1], point[2]};
    Ship* mothership = spWarpShipNew(Mothership, player->race, &position);
    univTurnObjAboutUp(mothership, point[3] * SP_DEG_TO_RAD);
    player->mothership = mothership;
    tweakFileLoad("", SP_WARP_FILE, spWarpCreateTable);
    cmdFormationsSnap(&universe.orders);
}

void spWarpTechGrant(int32_t mission)
{
    for (const SpWarpTech& row : SP_WARP_TECHS) {
        if (row.fromMission > mission) {
            continue;
        }
        if (row.bought) {
            tmTechBoughtSet(row.technology);
        } else {
            tmTechMakeAvailable(row.technology);
        }
    }
}
