// The game description of a multiplayer game, one global record; the network
// glue that sends and compares it is not built yet.
#pragma once
#include <cstdint>

// Flags word bits.
constexpr uint16_t GAME_RESEARCH_ENABLED = 0x0008;
constexpr uint16_t GAME_HARVESTING_DISABLED = 0x0020;

// The game set-up record (616 bytes; little-endian on the wire, where it is
// written field by field).
struct GameDescription {
    uint16_t gameName[32];
    uint16_t password[20];
    char scenarioFile[32];
    char scenarioName[32];
    uint8_t anyBehindFirewall;
    uint8_t unused169[3];
    uint8_t numComputers;
    uint8_t startingFleet;
    uint8_t bountySize;
    uint8_t startingResources;
    uint32_t ResInjInterval;
    uint32_t ResInjAmmount;
    uint32_t ResLumpSumTime;
    uint32_t ResLumpSumAmmount;
    uint8_t aiplayerDifficultyLevel;
    uint8_t aiplayerBigotry;
    uint8_t unused194[2];
    uint16_t flag;
    uint16_t numPlayers;
    uint8_t playerRows[8][52];
};
static_assert(sizeof(GameDescription) == 616);

// The game being set up; the scripts give the defaults of its flags,
// difficulty and bigotry.
extern GameDescription gameDescription;
