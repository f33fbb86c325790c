// Computer-player teams: stand-in until the module is built, for the script
// teams that level files fill; teams live in a small fixed pool.
#pragma once
#include <cstdint>

struct Ship;

// Team types; level files make script teams.
enum : int32_t { AIT_SCRIPT_TEAM = 3 };
constexpr int32_t AIT_NAME_LENGTH = 47;

struct AITeam {
    int32_t teamType;
    char name[AIT_NAME_LENGTH + 1];
    int32_t expectedShips; // ships still to come
    int32_t shipType;
    int32_t numShips;
};

// A new team of the type (null when the stand-in's pool is full).
AITeam* aitNewTeam(int32_t teamType);
// Adds the ship to the team; the count of ships still to come drops by one.
void aitInsertShip(AITeam* team, Ship* ship);
// Stand-in queries: the script team of that name (47 characters compared),
// or null; the release of every team (at the end of a game).
AITeam* aitScriptTeamFind(const char* name);
void aitTeamsReset();
