// Space fog: while the camera is near dust clouds or nebula chunks the scene
// is fogged in their colour and the background clear colour lightens toward
// it.  Worked out from the draw list and the camera once per drawn frame, on
// the drawing side only: what is in view differs between machines, so none
// of it may feed the simulation.
#pragma once
#include <cstdint>

// On while the fog is wanted; the scene renderer enables GL fog by it on the
// in-house renderer.
extern uint8_t spaceFogActive;
// Set by the dust-cloud pass when a dust cloud is in the draw list this
// frame; the nebula pass then leaves fog and background to the clouds.
extern uint8_t cloudInView;
extern float cloudFogColor[4];
extern float cloudFogDensity;
extern float nebDensity;

// The tunables of the dust-cloud fog ("Cloud.script").
extern float DUSTCLOUD_BG_SCALAR, DUSTCLOUD_MAX_DENSITY, DUSTCLOUD_DENSITY_THRESHOLD;
extern float DUSTCLOUD_FOG_RED, DUSTCLOUD_FOG_GREEN, DUSTCLOUD_FOG_BLUE;

// Start-up: the cloud fog colour, no cloud in view, linear GL fog.
void cloudFogInit();
// At game end: plain background, no fog, no cloud in view.
void cloudFogReset();
// The clear colour back to the universe's background, unless the sensors
// manager is open (its view keeps its own).
void cloudBackgroundRestore();
void nebBackgroundRestore();

// The dust clouds' pass over the draw list: density, fog and background.
void cloudFogUpdate();
// The nebulae's pass; nothing while a dust cloud is in view or without
// nebulae.
void nebFogUpdate();
// Both passes, once per drawn frame before the scene's objects.
void spaceFogFrameUpdate();
