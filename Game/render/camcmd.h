// Camera commands: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

struct UnivObject;

// Removes a departing object from every focus entry of the universe's camera commands.
void camCmdShipRemove(UnivObject* object);

// Points the universe's camera at the player's mothership, or at its fleet.
void camCmdFocusPlayer(int32_t player);
void camCmdFocusFleet();

struct CameraCommand;
struct SelectionList;
// The universe's camera command record, the main view's focus stack (the
// stand-in has none: null).
CameraCommand* camCmdUniverse();
// Pushes a focus on the listed ships, framed near or far.
void camCmdFocusNear(CameraCommand* command, const SelectionList* ships);
void camCmdFocusFar(CameraCommand* command, const SelectionList* ships);
// Back to the previous focus, on to the next one of the stack.
void camCmdFocusPrevious(CameraCommand* command);
void camCmdFocusForward(CameraCommand* command);
// Toggles the fleet view.
void camCmdFleetView(CameraCommand* command);
// The ships of the current focus entry (null: none).
const SelectionList* camCmdFocusShips(CameraCommand* command);
