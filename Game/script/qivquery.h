// The mission library's questions: the current team's counts, health, fuel
// and states; ships' orders, docking and formation; searches over the
// universe into named selections; filters that keep the ships of a selection
// that pass a test; the drawn-at-levels history.  Nothing here changes the
// universe.  Player 0 is the human player, player 1 the campaign's computer
// player.  Live ships are those neither dying nor hidden.
#pragma once
#include <cstdint>

#include "orders/sellist.h"
#include "script/volume.h"

struct AITeam;
struct Ship;

// The current team.
int32_t qivIsCurrentTeam(const AITeam* team);
int32_t qivTeamShipCount();
int32_t qivTeamOriginalCount();
// How far the team's current (else first queued) move has come along its
// path: a path patrol 0 once started and 1 before, a path point its index
// + 1; -1 for an empty team, no move or any other move.
int32_t qivTeamPathProgress();
// The ships added since the last call; the count restarts at 0.
int32_t qivTeamNewShipsTaken();
// Percent of the team's whole health (fuel), and of its worst ship's.
int32_t qivTeamMeanHealth();
int32_t qivTeamWorstHealth();
int32_t qivTeamMeanFuel();
int32_t qivTeamWorstFuel();
int32_t qivTeamNearPoint(const float* point, float distance);
int32_t qivTeamIsDocking();
int32_t qivTeamAllDocked();
int32_t qivTeamAllLaunched();
int32_t qivAttackersOfCurrentTeam(SelectionBuffer* selection);

// Ships and selections.
int32_t qivSelectionCount(const SelectionBuffer* selection);
void qivSelectionClear(SelectionBuffer* selection);
int32_t qivShipsOrderKind(const SelectionBuffer* selection);
int32_t qivShipsOrderFlags(const SelectionBuffer* selection);
int32_t qivShipsTactics(const SelectionBuffer* selection);
int32_t qivShipsCountOfType(const SelectionBuffer* selection, const char* typeName);
int32_t qivShipIsDocked(const Ship* ship);
int32_t qivShipIsLaunched(const Ship* ship);
int32_t qivShipsHeldCount(const SelectionBuffer* selection);
// Ships of the selection in front of the game view's current camera (0
// without one): what the player can see, single player only.
int32_t qivShipsOnScreen(const SelectionBuffer* selection);
// Some ship has a formation entry of that type (-1: of any type).
int32_t qivShipsInFormation(const SelectionBuffer* selection, int32_t formationType);
int32_t qivSelectedInFormation(int32_t formationType);
int32_t qivSelectedCount();
int32_t qivSelectedIsType(int32_t index, const char* typeName);
int32_t qivGetPlayerSelection(SelectionBuffer* selection);
int32_t qivPointsDistance(const float* a, const float* b);
int32_t qivPointInVolume(const LevelVolume* volume, const float* point);
int32_t qivPlayerRace();
// The offset from the selection's centre to the point under the move cursor
// as the move interface last showed it: its length and its vertical part,
// truncated.
int32_t qivMoveCursorDistance();
int32_t qivMoveCursorHeight();

// Searches: each empties its output first and returns its count (0 for a
// missing output).
int32_t qivShipsInVolume(const LevelVolume* volume, SelectionBuffer* selection);
int32_t qivEnemiesInVolume(const LevelVolume* volume, SelectionBuffer* selection);
int32_t qivEnemiesInVolumeScan(const LevelVolume* volume, SelectionBuffer* selection);
int32_t qivEnemiesNearTeam(SelectionBuffer* selection, float distance);
// The selection is input and output.
int32_t qivEnemiesNearSelection(SelectionBuffer* selection, float distance);
int32_t qivEnemiesNearPoint(SelectionBuffer* selection, const float* point, float distance);
int32_t qivFindShipsOfType(SelectionBuffer* selection, const char* typeName, int32_t playerIndex);
int32_t qivFindEnemyShipsOfType(SelectionBuffer* selection, const char* typeName);
int32_t qivFindOwnShipsOfType(SelectionBuffer* selection, const char* typeName);
int32_t qivFindShipsOfClass(SelectionBuffer* selection, const char* className, int32_t playerIndex);
int32_t qivFindEnemyShipsOfClass(SelectionBuffer* selection, const char* className);
int32_t qivFindOwnShipsOfClass(SelectionBuffer* selection, const char* className);
int32_t qivAttackersOfTeam(const AITeam* team, SelectionBuffer* selection);

// Filters: the same selection twice filters in place; otherwise the target
// is emptied and receives the passing ships of the source.  0 for a missing
// selection, else the target's count.
int32_t qivSelectEnemies(SelectionBuffer* target, SelectionBuffer* source);
int32_t qivSelectOwn(SelectionBuffer* target, SelectionBuffer* source);
int32_t qivSelectClass(SelectionBuffer* target, SelectionBuffer* source, const char* className);
int32_t qivSelectType(SelectionBuffer* target, SelectionBuffer* source, const char* typeName);
int32_t qivSelectCapital(SelectionBuffer* target, SelectionBuffer* source);
int32_t qivSelectNonCapital(SelectionBuffer* target, SelectionBuffer* source);
int32_t qivSelectNotDocked(SelectionBuffer* target, SelectionBuffer* source);
int32_t qivSelectDamaged(SelectionBuffer* target, SelectionBuffer* source, int32_t percent);
int32_t qivSelectMoving(SelectionBuffer* target, SelectionBuffer* source);
int32_t qivSelectSpecialKind(SelectionBuffer* target, SelectionBuffer* source, int32_t kind);
// Kind 1 a salvage corvette holding a capture, 2 held, 3 a combat ship by
// class, 4 switched to the computer's side.
int32_t qivShipIsSpecialKind(const Ship* ship, int32_t kind);

int32_t qivSelectIndex(SelectionBuffer* target, const SelectionBuffer* source, int32_t index);
int32_t qivSelectNearPoint(SelectionBuffer* target, const SelectionBuffer* source, const float* point,
                           float distance);
int32_t qivSelectionAdd(SelectionBuffer* target, const SelectionBuffer* source);
int32_t qivSelectionRemove(SelectionBuffer* target, const SelectionBuffer* source);

// What the renderer drew: bits 1 to min(level, 7) of the drawn-at-levels byte.
int32_t qivShipsSeenBy(const SelectionBuffer* selection, int32_t level);
void qivShipsSeenClear(SelectionBuffer* selection);
int32_t qivDerelictSeenBy(const char* typeName, int32_t level);
int32_t qivDerelictSeenClear(const char* typeName);
