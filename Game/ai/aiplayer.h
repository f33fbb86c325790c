// Computer players: the record of a computer player, the computer player on
// whose behalf computer-player code runs, and the calls of the game into
// the computer players.  The functions marked STANDIN stand in until the
// rest of the module is built.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "orders/sellist.h"
#include "universe/univ.h"

struct AITeam;

// Levels of a computer player.
enum : int32_t { AI_BEG, AI_INT, AI_ADV };
constexpr int32_t AI_LEVELS = 3;
constexpr int32_t AIPLAYER_RESOURCE_TEAMS = 12;
constexpr int32_t AIPLAYER_RECON_TEAMS = 5;
constexpr int32_t AIPLAYER_ATTACK_TEAMS = 24;
constexpr int32_t AIPLAYER_DEFENSE_TEAMS = 12;
constexpr int32_t AIPLAYER_MISSIONS = 15;
constexpr int32_t AIPLAYER_WAVE_NAME_BYTES = 48;

// A production request (the fleet production manager's queues and the
// resource manager's single slot).
struct BuildRequest {
    ListNode node;
    int32_t shipType;
    int32_t count;
    int32_t flags;
    Ship* builder;
};

struct AIPlayer {
    PlayerRecord* player;
    int32_t level;
    uint32_t features[3]; // 0 resources and production, 1 attack, 2 defence
    uint32_t updateMask;  // steps on frames whose low bits match the player's index
    int32_t stepCount;
    int32_t numEnemies;
    PlayerRecord* enemy;
    SelectionBuffer pool; // own ships that no team or manager holds yet
    SelectionBuffer enemyShips[UNIV_SHIP_TYPE_COUNT];        // visible, neither allied nor the enemy
    SelectionBuffer primaryEnemyShips[UNIV_SHIP_TYPE_COUNT]; // visible ships of the enemy
    int32_t dockCapacity;
    int32_t buildingCollectors;
    int32_t buildingControllers;
    int32_t buildingSupportFrigates;
    int32_t buildingResearchShips;
    Ship* scriptBuilder;
    Ship* mainBuilder;
    int32_t resourceSpend;
    int32_t attackSpend;
    int32_t defenseSpend;
    int32_t scriptSpend;
    BuildRequest resourceRequest;
    LinkedList attackQueue;
    LinkedList defenseQueue;
    LinkedList scriptQueue;
    LinkedList attackAwaited;
    LinkedList defenseAwaited;
    LinkedList scriptAwaited;
    uint8_t attackPending[UNIV_SHIP_TYPE_COUNT];
    uint8_t defensePending[UNIV_SHIP_TYPE_COUNT];
    uint8_t scriptPending[UNIV_SHIP_TYPE_COUNT];
    uint32_t missingTechs;
    uint8_t collectorTarget;
    uint8_t researchShipTarget;
    uint8_t researchCountdown;
    int32_t firstStep;
    int32_t reconsiderAlliances;
    int32_t ruReserve;
    float ruSavingRate;
    int32_t lastRU;
    // Resource manager.
    SelectionBuffer resourceShips;
    SelectionBuffer collectors;
    int32_t universeRUs;
    int32_t numCollectors;
    int32_t numControllers;
    int32_t numSupportFrigates;
    int32_t numResearchShips;
    int32_t numResourceTeams;
    AITeam* resourceTeams[AIPLAYER_RESOURCE_TEAMS];
    // Attack manager.
    AITeam* harassTeam;
    AITeam* reconTeams[AIPLAYER_RECON_TEAMS];
    int32_t numReconTeams;
    AITeam* attackTeams[AIPLAYER_ATTACK_TEAMS];
    int32_t numAttackTeams;
    char waveVarName[AIPLAYER_WAVE_NAME_BYTES];
    int32_t missionProb[AIPLAYER_MISSIONS];
    uint8_t numArmadaTeams;
    SelectionList* armadaTargets;
    int32_t armadaHasOwnShips;
    AITeam* armadaScout;
    SelectionList* swarmTargets;
    float nextWaveTime;
    // Defence manager.
    SelectionList* mothershipAttackers;
    uint32_t managerFlags; // 0x1 cloaked enemies seen, 0x2 cloaked enemies near home
    int32_t sensorsWanted;
    SelectionList* proximitySensors;
    SelectionList* attackedShips;
    SelectionList* invaders;
    SelectionList* attackedResourceShips;
    float sphereRadiusSq; // squared home-defence radius; 0 until computed
    int32_t mothershipDefenseSlot;
    int32_t numDefenseTeams;
    AITeam* defenseTeams[AIPLAYER_DEFENSE_TEAMS];
    // Teams.
    AITeam** teams;
    int32_t teamCapacity;
    int32_t numTeams;
};

// The computer player on whose behalf computer-player and script code runs.
extern AIPlayer* aiCurrentPlayer;

// The tunables of "AIPlayer.script".
extern const TweakEntry aiplayerTweakTable[];
// The tunables of "AIResourceMan.script" (the resource manager).
extern const TweakEntry aiplayerResourceManTweakTable[];
// Nonzero: the computer players seed their random stream with its fixed
// seed at game start instead of the clock (input-demo recording sets it).
extern int32_t aiplayerFixedSeedUse;
void aiplayerEndGame();
// Per-tick work of all computer players, then the mission script step.
void aiplayerStepAll();
// Frees a computer player and its managers.
void aiplayerDelete(void* aiPlayer);
// The computer players react to a player that was just marked out.
void aiplayerPlayerEliminated(PlayerRecord* player);
// A ship has left its host: its owner's computer player, when it has one,
// takes it in.
void aiplayerShipLaunched(Ship* ship);

// A departing ship leaves every script selection and every computer player's
// lists, managers and teams.
void aiplayerForgetDeadShip(Ship* ship);
// Every computer player forgets a departing resource.
void aiplayerForgetResource(ResourceObject* resource);

// The computer players' game start.
void aiplayerBeginGame(int32_t players, int32_t option, int32_t computers);

// Every computer player's bigotry.
void aiplayerSetBigotryAll(int32_t value);

// A computer player for the slot (the stand-in makes none: null).
void* aiplayerNew(PlayerRecord* player, int32_t level);

// Prepares a computer player for the level.
void aiplayerLevelStart(void* aiPlayer);
