// Navigation lights: the blinking lights of a ship or derelict type, drawn
// right after the object's mesh with its transform still current.  Near
// lights are camera-facing discs or sprites, far ones single points.  Each
// light blinks on its own clock, which only runs while the object is drawn.
// Main thread, inside the render task.
#pragma once

struct NavLightStatic;
struct NavLightStaticTable;
struct UnivObject;

// Draws the object's lights (a ship or a derelict); nothing when its type
// has no lights or the object no light states.
void navLightsDraw(UnivObject* object);
// A camera-facing frame at the light's point in the world, culling off;
// navLightMatrixPop goes back to the object's frame.
void navLightMatrixPush(const UnivObject* object, const NavLightStatic* light);
void navLightMatrixPop();
// Releases the textures of the table's lights and frees the table; null is ignored.
void navLightStaticsFree(NavLightStaticTable* table);
