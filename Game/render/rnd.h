// Scene renderer: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Size and window of the rendering context.
struct RndInitParams {
    int32_t width;
    int32_t height;
    void* window;
};

// Set while a full-screen manager screen is open: the world is not drawn.
extern int32_t rndManagerScreenOn;

// Creates the rendering context; 0 on success.
int rndInit(const RndInitParams* params);
// Releases the rendering context.
void rndContextRelease();
// Draws the game view.
void rndSceneRender();
// What the render task calls to draw the game view; normally rndSceneRender.
extern void (*rndViewRenderFn)();
// The render task's body.
void rndFrameTask();

struct Ship;
// The share 0..1 of the ship's screen rectangle (its position plus and minus
// scale times its screen radius) that the rectangles of nearer ships cover;
// 0 when it is not in the draw list.  Nothing is drawn yet: always 0.
float rndShipScreenShare(const Ship* ship, float scale);
