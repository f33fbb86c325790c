// The colour picker's modules among themselves: the picked colours, the
// edited variables, the screen's pictures and regions.
#pragma once
#include <cstdint>

#include "ui/cp.h"

struct Region;
struct FibAtom;
struct LifHeader;

enum : int32_t {
    CP_EDIT_BASE = 0,
    CP_EDIT_STRIPE = 1,
};

// A picked colour: each component 0 to 255 (hue all round the circle).
struct CpColour {
    int32_t red, green, blue;
    int32_t hue, saturation, value;
};

struct CpState {
    CpColour colours[2]; // base, stripe
    int32_t editing;     // CP_EDIT_BASE or CP_EDIT_STRIPE
    uint32_t* editedBase;
    uint32_t* editedStripe;
    int32_t font;
    // The pictures: hue/saturation square and value bar (image and texture),
    // the preview (image, colourised palette or texels, texture); -1: none.
    uint32_t* squareImage;
    int32_t squareTexture;
    int32_t valueTexture;
    LifHeader* preview;
    uint32_t* previewColours;
    int32_t previewTexture;
    Region* squareRegion;
    Region* valueRegion;
};
extern CpState cp;

// A packed colour (red in the low byte, opaque) into both triples, and back.
void cpColoursSet(uint32_t base, uint32_t stripe);
uint32_t cpColourPack(const CpColour& colour);
// Red, green and blue again from the colour's hue, saturation and value.
void cpColourFromHsv(CpColour* colour);
// The default pair of the team colours, loaded again.
void cpDefaultsLoad(uint32_t* base, uint32_t* stripe);

// The screen's pictures.
void cpSquareBuild();
void cpValueTextureBuild();
void cpPreviewColourize();
// The two pickers take their events (the screen's regions of those names).
void cpPickersSetUp();
// Marks every region of the picker's screen for redraw.
void cpRedrawAll();
void cpDrawCallbacksRegister();
void cpCallbacksRegister();
