// Shared inside the sensors manager: the tunables of "sensors.script" and
// the helpers its files call of each other.  Not for other modules.
#pragma once
#include <cstdint>

#include "render/color.h"
#include "universe/bob.h"

// "sensors.script" (per program, read at start-up); the keys accepted
// without effect are kept so that the table stays whole.
struct SmTweaks {
    int32_t blobUpdateRate = 4;
    float selectedFlashSpeed = 0.8f;
    float focusScalar = 4.0f;
    float focusRadius = 5000.0f;
    float zoomLength = 10.0f;
    float mainViewZoomLength = 5.0f;
    ColorRGBA playerListTextColor = colorRGBA(255, 255, 255);
    ColorRGBA cursorTextColor = colorRGBA(255, 255, 255);
    ColorRGBA toColor = colorRGBA(255, 255, 255);
    ColorRGBA worldPlaneColor = colorRGBA(223, 115, 25);
    int32_t playerListTextMargin = 4;
    int32_t playerListMarginX = 4;
    int32_t playerListMarginY = 3;
    int32_t toBottomCornerX = 0;
    int32_t toBottomCornerY = 0;
    int32_t toLineSpacing = 1;
    float tickLength = 0.1f;
    float closestDistance = 2000.0f;
    float projectionScale = 0.5f;
    int32_t selectionWidth = 10;
    int32_t selectionHeight = 10;
    int32_t hotKeyOffsetX = 0;
    int32_t hotKeyOffsetY = 0;
    float closestMargin = 750.0f;
    float farthestMargin = 750.0f;
    float blobCircleSize = 2500.0f;
    float shortFootLength = 2500.0f;
    ColorRGBA blobColor = colorRGBA(32, 5, 182);
    ColorRGBA blobColorHigh = colorRGBA(5, 182, 32);
    ColorRGBA blobColorLow = colorRGBA(182, 5, 32);
    float toRadius = 1.0f;
    float panSpeedMultiplier = 0.001f;
    float panTrack = 0.05f;
    float panEvalThreshold = 1.0f;
    int32_t cursorPanX = 300;
    int32_t cursorPanY = 300;
    int32_t maxFrameTicks = 64;
    float skipFadeoutTime = 0.5f;
    float worldPlaneDistanceFactor = 0.6f;
    float panUnivExtentMult = 1.0f;
    float fogBlobUpdateTime = 0.75f;
};
extern SmTweaks smTweaks;

// The fog of war's sub-blob clustering settings and the weights of its
// concealment tests (asteroids, dust and gas clouds); zero until the script
// gives them.
struct SmFogWeights {
    float asteroidK1, asteroidK2, asteroidK3, asteroidK4;
    float dustGasK2, dustGasK3, dustGasK4;
};
extern BobProperties smFogBobProperties;
extern SmFogWeights smFogWeights;

// Registers the screen's callbacks with the front end (start-up).
void smCallbacksRegister();
// Leaves the hyperspace dispatch: the mode goes and the move mode ends.
void smHyperspaceCancel();
