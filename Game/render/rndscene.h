// Scene renderer: stand-in until the module is built.
#pragma once

struct Camera;

// Draws the universe as seen from the camera (nothing yet), leaving the
// frame in 2-D drawing for the interface drawn over it.
void rndSceneRender(Camera* camera);
// Called once after the next scene and cleared (the game view may set it).
extern void (*rndPostSceneCallback)();

struct Ship;
// The share 0..1 of the ship's screen rectangle (its position plus and minus
// scale times its screen radius) that the rectangles of nearer ships cover;
// 0 when it is not in the draw list.  Nothing is drawn yet: always 0.
float rndShipScreenShare(const Ship* ship, float scale);
