// The mission library's game control: the current camera's angles, distance
// and focus (the script's forced focus, which the camera never collapses
// while it holds), the game input restricted to the mouse, a build row
// cleared, the sensors manager opened and closed for a script with its
// intelligence mode and static, technologies allowed, granted and asked
// about, the player's research, harvest and resource units and the
// universe's, hyperspace arrivals and departures of the current team, the
// hyperspace failure and arrival hold, hyperspace gates, the factories and
// the construction manager held for a script, the universe held
// still, the task bar forced up and the autosave.  Most calls forward to the
// module that owns the matter.  Main thread only.
#pragma once
#include <cstdint>

// The current camera's angle and declination in whole degrees (truncated)
// and its distance (truncated); 0 without a current camera.
int32_t qivCameraAzimuth();
int32_t qivCameraElevation();
int32_t qivCameraDistance();

struct SelectionBuffer;

// Focuses the camera on the selection's ships (leaving the move mode and
// closing the in-game managers first); an empty selection focuses on the
// player's selection with the ships docked in it, as the focus key does.
void qivCameraFocus(const SelectionBuffer* selection);
// As qivCameraFocus, but the camera keeps its present distance.
void qivCameraFocusFar(const SelectionBuffer* selection);
// Focuses on the first derelict of the type; nothing when there is none.
void qivCameraFocusDerelict(const char* derelictType);
// Lowers the script's forced focus and returns to the previous focus.
void qivCameraFocusCancel();
// 1: the main game region takes mouse events only; 0: its earlier filter.
void qivGameInputLock(int32_t flag);

// Clears the player's mothership build row of the type.
void qivBuildQueueClearType(const char* shipType);
// The player's factories stop building for a script (a cinematic, say) and
// go on again; the construction manager's screen closed when it is open.
void qivBuildingPause();
void qivBuildingResume();
void qivBuildManagerClose();

// The sensors manager for a script: a mode below 2 becomes the script's
// sensors mode; 2 and above set mode 1 and open at that zoom distance, the
// earlier distance kept for the close.
void qivSensorsOpen(int32_t mode);
// Only while the manager is open and not moving: puts a kept distance back,
// closes it and clears the script's mode.
void qivSensorsClose();
// With a flag: the script's mode; without: 1 when the manager is open (or
// moving) and not opened by a script.
int32_t qivSensorsIsOpen(int32_t flag);
// The script's sensors mode and kept distance (0: none), for the saved game
// and the tests.
extern int32_t qivSensorsScriptMode;
extern int32_t qivSensorsKeptDistance;
// Raises the script's sensors mode (the fleet-intelligence mode) without
// opening the manager.
void qivSensorsMarkScriptOpen();
// The sensors manager's static (noise) level.
void qivSensorsStatic(int32_t level);

// Technologies by identifier ("Chassis1"); an unknown name does nothing and
// answers 0.
void qivTechAllowResearch(const char* name);
void qivTechGrant(const char* name);
int32_t qivTechResearchAllowed(const char* name);
int32_t qivTechOwned(const char* name);
// 1 while the human player researches anything.
int32_t qivPlayerResearching();
// Resource units the human player harvested in this level.
int32_t qivPlayerRUsHarvested();
int32_t qivPlayerRUs(int32_t playerIndex);
void qivPlayerSetRUs(int32_t playerIndex, int32_t value);
// The resource value left in all the universe's resources.
int32_t qivUniverseRUsLeft();

// The current team's ships (and those docked in them) arrive by hyperspace
// at the point; its live ships leave every order and depart.  Both reset
// the hyperspace delay.
int32_t qivTeamHyperspaceIn(const float* point);
void qivTeamHyperspaceOut();
// As qivTeamHyperspaceIn, at a random point within the distance.
int32_t qivTeamHyperspaceInNear(const float* point, int32_t distance);
// Seconds (from milliseconds) added to the next departure started by a
// script; each arrival or departure a script starts sets it back to 0.
void qivHyperspaceInDelay(int32_t milliseconds);
// The hyperspace failure: the window stays open and the next jump fails.
void qivHyperspaceEffectHold();
// 1 keeps arriving ships in their hyperspace state; 0 lets them come in.
void qivHyperspaceArrivalHold(int32_t flag);
// The selection's ships (not those docked in them) come out of a
// hyperspace gate at the point.
void qivShipsGateOut(const SelectionBuffer* selection, const float* point);
// The selection's ships leave every order and leave through a gate.
void qivShipsGateLeave(const SelectionBuffer* selection);
// The gate standing exactly at the point is destroyed.
void qivGateDestroy(const float* point);
// Within 2,000 of the nearest "GATE" point the selection leaves through
// it: 1; otherwise 0.
int32_t qivShipsGateOutIfNear(const SelectionBuffer* selection);

// The universe pause shared with the cinematics.
void qivUniversePause();
void qivUniverseResume();
void qivTaskbarPop();

// Saves the game as "SavedGames\SinglePlayer\" + title through the saved
// game writer that the program shell registers, and puts the language text
// of the saved or the failed save into the on-screen messages; 1 when saved.
// The number is not used.  Without a writer nothing is saved.
int32_t qivAutosave(int32_t number, const char* title);
using QivGameWriter = int32_t (*)(const char* fileName);
void qivAutosaveWriterSet(QivGameWriter writer);

// Forgets the script's sensors state (the end of a level).
void qivGameControlReset();
