// Sensors manager: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void smInit();
void smExit();

// Extent of the playing area (level settings; 100000 each by default).
extern float smUniverseSizeX, smUniverseSizeY, smUniverseSizeZ;

// Nonzero while the sensors manager is open.
extern int32_t smSensorsActive;
struct UnivObject;
// The sensors manager drops a departing object from its focus.
void smFocusShipRemove(UnivObject* object);

// Sensors view settings that a level sets.
extern float smDepthCueRadius, smDepthCueStartRadius, smCircleBorder, smZoomMax, smZoomMin, smInitialDistance;
// Recomputes the sensors view from its settings; the circle border becomes
// 1.373291015625.
void smViewReset();

// Nonzero while the sensors manager runs its opening or closing transition.
extern int32_t smZoomingIn, smZoomingOut;
// Set while the sensors manager picks a hyperspace destination.
extern int32_t smHyperspaceMode;
struct FibAtom;
// Opens the sensors manager (a front-end callback).
void SensorsManager(const char* name, FibAtom* atom);
struct SelRect;
// The player index of the player legend line under the mouse inside the
// rectangle, or -1.  Stand-in: answers smPlayerListHitAnswer, which tests set.
int32_t smPlayerListHit(const SelRect* rect);
extern int32_t smPlayerListHitAnswer;
// Draws the player list of the sensors map inside the rectangle.
void smPlayerListDraw(const SelRect* rect);
