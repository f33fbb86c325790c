// Colour picker: the two team colours of the fleet, a base and a stripe
// colour, picked on the screen "Select_colour" in red, green and blue or in
// hue, saturation and value (each 0 to 255), with five recent pairs, the
// default pair, the race, and a preview ship of the race in the colours.
// The picker edits two colour variables its caller designates (the options'
// "PlayerBaseColor" and "PlayerStripeColor"); closing the screen stores
// them, and sets "ColorsPicked" when they are not the defaults.
//
// The module also owns the colour-scalar curves of "colPick.script", which
// the texture loader uses to team-colour a race's textures.
// The script gives per race a base and a stripe curve of points (hue,
// brightness scalar), in file order:
//   baseScalar    RACE,HUE,SCALAR     (a point of the race's base curve)
//   stripeScalar  RACE,HUE,SCALAR
//   cpValueArrowWidth, cpValueArrowHeight  the value marker's size (16, 16)
//   cpValueArrowColor  "r,g,b" of the value marker (white)
// RACE is a name of the race table (R1, R2, P1, P2, P3, Traders).  Once read,
// each curve starts at hue 0 and ends at hue 1 (its first and last scalars
// extended), so a curve without points is 1 everywhere.
#pragma once
#include <cstdint>

constexpr int CP_RACES = 6;

struct ScalarCurve {
    int32_t count;
    float* hue;    // count points, in file order
    float* scalar;
};
// Per program from cpInit to cpExit: the curves by race.
extern ScalarCurve cpBaseCurves[CP_RACES];
extern ScalarCurve cpStripeCurves[CP_RACES];
extern int32_t cpValueArrowWidth, cpValueArrowHeight;
extern uint32_t cpValueArrowColor;

// Start-up: the picked colours from the two values, the screen's callbacks,
// "colPick.script" read and its curves completed; shutdown frees the
// pictures and the curves.
void cpInit(uint32_t* baseColour, uint32_t* stripeColour);
void cpExit();
// The curve at the hue (outside 0..1 counts as 0): the line between the
// first pair of neighbouring points that enclose it.
float cpScalarCurveEval(const ScalarCurve& curve, float hue);
// Forgets the screen's regions (a game starts).
void cpReset();
// Opens "Select_colour" to edit a base and a stripe colour.
void cpScreenOpen(uint32_t* baseColour, uint32_t* stripeColour);
// For screens that embed the picker: the edited variables, their values
// loaded; and the picked colours written into them.
void cpColoursAttach(uint32_t* baseColour, uint32_t* stripeColour);
void cpColoursStore();
// Frees the preview's picture and texture; also the two pickers' pictures.
void cpPreviewFree();
void cpTexturesFree();
// The team-colouring factors of a race (0 to 5) for a colour pair: its base
// curve at the base colour's hue, its stripe curve at the stripe colour's.
void cpColourizeScalars(float* baseFactor, float* stripeFactor, uint32_t base, uint32_t stripe, int32_t race);

// The pair becomes the most recent of the five recent colour pairs (the
// options' "PrevColorN.base" and "PrevColorN.detail"): a pair already among
// them swaps places with the first, any other moves the rest down by one and
// the last one is dropped.
void cpPreviousRemember(uint32_t base, uint32_t stripe);

