// Computer players: one record per computer player, the computer player on
// whose behalf computer-player code runs, the choice of enemies, the
// per-tick schedule of all computer players (which also drives the mission
// scripts), the managers step, and the fan-out of ship and player events.
// Every decision draws from the computer players' random stream, so machines
// whose stream agrees decide alike.  Main thread only, inside the universe
// tick.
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

// The computer player on whose behalf computer-player and script code runs,
// and its player index (set at the start of each managers step).
extern AIPlayer* aiCurrentPlayer;
extern int32_t aiCurrentPlayerIndex;
// The computer player being written or read by the saved-game code.
extern AIPlayer* aiSaveLoadPlayer;
constexpr int32_t AIPLAYER_BIGOTRY_SLOTS = 8;
// The percentage chance per computer player that it sides against the humans.
extern uint32_t aiplayerBigotry[AIPLAYER_BIGOTRY_SLOTS];
// Each player's target player among the first eight (-1 none); saved with
// the computer players.
extern int8_t aiTargets[AIPLAYER_BIGOTRY_SLOTS];
// Debug switch of "aiplayerlog.txt"; off.
extern int32_t aiplayerLogEnabled;
// Update masks by level, and the overkill factor handed to the statistics.
extern uint32_t aiplayerUpdateRate[AI_LEVELS];
extern float aiplayerOverkillFactor;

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
void aiplayerResourceRemoved(ResourceObject* resource);

// The computer players' game start (not for a loaded game): the log, the
// named variables, the stream's stir and the targets.  Humans hold the
// indices 0 to humans - 1.
void aiplayerBeginGame(int32_t players, int32_t humans, int32_t computers);

// The targets of a new game (aiTargets): free computer players
// target players nobody else chose, the others side against the humans.
void aiplayerTargetsInit(int32_t players, int32_t humans, int32_t computers);

// Every computer player's bigotry: value + 10.
void aiplayerSetBigotryAll(int32_t value);

// A computer player for the player (an AIPlayer).
void* aiplayerNew(PlayerRecord* player, int32_t level);

// After the level is loaded: claims the player's ships, chooses the enemy.
void aiplayerLevelStart(void* aiPlayer);
// One computer player's step, and the managers and teams of aiCurrentPlayer.
void aiplayerStep(AIPlayer* aiPlayer);
void aiplayerManagersStep();
// The ship's collector dock value (2 for carriers and motherships, 1 for
// other ships that take resources) added to or taken from dockCapacity.
void aiplayerDockValueAdd(AIPlayer* aiPlayer, const Ship* ship);
void aiplayerDockValueSub(AIPlayer* aiPlayer, const Ship* ship);
// Appends "\nAI<index>: <time> <message>" to "aiplayerlog.txt" and the debug
// output while the log is on.
void aiplayerLogLine(int32_t playerIndex, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A team's place in its owner's list (-1 for none), and back (null for -1
// and places outside the list).
int32_t aiplayerTeamToIndex(const AITeam* team);
AITeam* aiplayerIndexToTeam(const AIPlayer* aiPlayer, int32_t index);
// A computer player's player index (-1 for null), and back.
int32_t aiplayerToIndex(const AIPlayer* aiPlayer);
AIPlayer* aiplayerFromIndex(int32_t index);
// The first player record, in index order, that is not the given one.
PlayerRecord* aiplayerOtherPlayer(const PlayerRecord* player);
// A multiplayer or skirmish game won by capturing capital ships.
bool aiplayerCaptureVictoryGame();
