// The tutorial's questions about the player's selection, the construction
// manager and the view, and the construction manager's arrows.  Ship types
// are read by their statics' names; names that are no ship type count
// nothing.  Main thread only.
#pragma once
#include <cstdint>

// The ship types that can carry an arrow (those of the two player races).
constexpr int32_t TUT_BUILD_ARROW_TYPES = 35;
// 1 where the construction manager shows an arrow beside the type.
extern uint8_t tutBuildArrows[TUT_BUILD_ARROW_TYPES];

// Sets the arrow of every listed type to value, then the command
// "BuildArrows" to the opposite (arrows shown: the arrow display is off).  0.
int32_t tutBuildArrowsSet(const char* list, int32_t value);
int32_t tutBuildArrowsAllOn();
int32_t tutBuildArrowsAllOff();
// The arrow byte of a type; 0 beyond the arrow types.
int32_t tutBuildArrowIsOn(int32_t shipType);

// For each listed type, the ships of that type in the current selection,
// summed (a type listed twice counts twice).
int32_t tutSelectedCountOfTypes(const char* list);
// The same over the ships of the camera's current focus; 0 while the
// sensors manager is open.
int32_t tutShipsInViewOfTypes(const char* list);
// The construction manager's queued count of the type (0 when it is not
// listed); the batch count of the type in the local player's first factory
// that builds it; 1 when the type's row is chosen on the screen.
int32_t tutBuildCountOfType(const char* shipTypeName);
int32_t tutBuildingOfType(const char* shipTypeName);
int32_t tutCanBuildType(const char* shipTypeName);
