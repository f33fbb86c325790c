// Level and mission files: the main file of a level (".level") or mission
// (".mission"), a tweak script read twice when a game begins.  The statics
// pass marks the statics the level needs and fixes the team colours; the
// object pass sets the sensors view and music, reads every mission sphere's
// sphere file (whose lines the placement module reads) and loads lighting
// and background.  Every file name a level names must stay inside the data
// folder.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

// The level's music track (-1 none), set by the object pass.
extern int32_t levelSongNumber;

// The statics pass and the object pass of a new game, and the object pass
// without the camera, resource and music set-up (a campaign's next mission).
void levelReadStaticsPass(const char* directory, const char* fileName);
void levelReadObjectsPass(const char* directory, const char* fileName);
void levelReadMissionBasic(const char* directory, const char* fileName);
// 1 when the file's first line begins with "; MissionMan"; a missing file
// is fatal through the file module.
int32_t levelIsMissionManFile(const char* directory, const char* fileName);

// Sets or clears the needed bit of the type's statics for the race, and of
// the weapons (mines, missiles, drones) that the type carries.
void levelMarkShipTypeNeeded(int32_t shipType, int32_t race, bool needed);
// Stores the team colour flags of the type for the race (and its weapons);
// a race that cannot own the type changes nothing.
void levelTeamColorSet(int32_t shipType, int32_t race, const uint8_t flags[8]);
// Single player and tutorial: R1 becomes player 0's race, R2 the other one.
int32_t levelRaceMap(int32_t race);
// The type itself when the race can own it; else CloakedFighter and
// DefenseFighter swap, DDDFrigate and DFGFrigate swap.
int32_t levelSubstituteShipType(int32_t shipType, int32_t race);
// Every player without a mothership is given one when the universe finds one.
void levelMothershipCheck();
// The statics pass's "a player of this race still lacks a frigate" flag is
// cleared for the race (a sphere file gave it a frigate-class ship).
void levelFrigateNeededClear(int32_t race);

// The paths of a multiplayer level: the name pattern (from the game
// description) with the player count substituted for its one integer
// directive, as "MultiPlayer\<n>\" and "<n>.level".  False, with nothing
// written, for a pattern with any other "%", a result that is not a safe
// file name or one that does not fit the buffers.
bool levelMultiplayerPaths(const char* pattern, int32_t players, char* directory, size_t directorySize,
                           char* fileName, size_t fileNameSize);
