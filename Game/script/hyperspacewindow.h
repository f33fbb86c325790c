// The hyperspace window of a ship: a glowing rectangle the size of the ship
// that opens at its bow, sweeps along it and closes.  A leaving ship is cut
// away where the window has passed and an arriving one is revealed behind
// it, by the renderer's first user clip plane; ships attached to a host are
// cut by the host's window.  The window's state lives in the ship's
// hyperspace record; the campaign's transit starts windows and advances them
// once a hyperspace step.  Main thread only.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Ship;

// Window states (the record's windowState).
enum : int32_t {
    HS_WINDOW_NONE = 0,         // no window; also: arrived
    HS_WINDOW_OPEN_LEAVE = 1,   // opening in front of a leaving ship
    HS_WINDOW_OPEN_ARRIVE = 2,  // opening in front of an arriving ship
    HS_WINDOW_CROSS_LEAVE = 3,  // crossing a leaving ship
    HS_WINDOW_CROSS_ARRIVE = 4, // crossing an arriving ship
    HS_WINDOW_CLOSE_LEAVE = 5,  // closing behind a leaving ship
    HS_WINDOW_CLOSE_ARRIVE = 6, // closing behind an arriving ship
    HS_WINDOW_GONE = 7,         // the ship has left
};
// windowFlags: the window holds at the end of each phase.
constexpr int32_t HS_WINDOW_HOLD = 0x1;
// The colour of a window whose ship's statics set none (red in the low byte).
constexpr uint32_t HS_WINDOW_COLOUR_UNSET = 0xff000000u;
constexpr uint32_t HS_WINDOW_COLOUR_DEFAULT = 0xffff5a46u;

// "SinglePlayer.script": the crossing speed factors, by the progress.
extern float HS_CLIPT_NEG_THRESH; // -0.4
extern float HS_CLIPT_NEG_SCALAR; // 0.33
extern float HS_CLIPT_NEG_FINISH; // 0.9
extern float HS_CLIPT_POS_THRESH; // 0.5
extern float HS_CLIPT_POS_SCALAR; // 0.5
extern float HS_CLIPT_POS_START;  // 1.0

// Starts the ship's window at the rate (progress a step), to leave or to
// arrive; with the effect flag and fast blending the window's particle
// effect starts with it.  The ship's damage effects stop.
void hyperspaceWindowStart(Ship* ship, float rate, int32_t leaving, int32_t effect);
// One step of the window: opening and closing at 2.5 times the rate, the
// crossing at the rate by the factors; at the end of a phase the window
// holds (hold flag; a leaving ship in a gravity well's field in a
// multiplayer game; an arriving one while the campaign holds arrivals) or
// moves on; the closing ends with hyperspaceWindowFinish.
void hyperspaceWindowAdvance(Ship* ship);
// Ends the window (state 7 after a leaving ship's closing, else 0) and frees
// its effect.
void hyperspaceWindowFinish(Ship* ship);
// Sizes the effect's particles to the window.
void hyperspaceWindowEffectSize(Ship* ship);
// 1 when the ship is attached to no host.
int32_t hyperspaceShipUnattached(const Ship* ship);

// Before the ship is drawn (in its frame): places the effect and sets the
// clip plane of the window; an attached ship (own 0) is cut by its host's
// window in the host's frame.  A state outside 0..7 is fatal.
void hyperspaceEffectUpdate(Ship* ship, int32_t own);
// The clip equation (a, b, c, d) of the host's window: points with
// a x + b y + c z + d >= 0 of the host's frame stay.
void hyperspaceHostClipEquation(const Ship* host, double out[4]);
// After the ship is drawn: the clip off, and the window's rectangle and its
// bright line drawn in the ship's frame (own ships only, while windows are
// drawn).
void hyperspaceWindowDraw(Ship* ship, int32_t own);
// A filled rectangle of half-extents 0.54 w by 0.54 h about the centre in
// the colour (red in the low byte) with the alpha, with a brighter outline.
void hyperspaceWindowQuadDraw(const Vector3* centre, float h, float w, uint8_t alpha, int32_t outline, uint32_t colour);
// The bright line across the window: 1.6 h long, the line width given, the
// colour with its saturation at 0.7.
void hyperspaceWindowLineDraw(const Vector3* centre, float h, float lineWidth, uint8_t alpha, uint32_t colour);
// The colour with its saturation multiplied by the factor: red, green and
// blue 0..255.
void hyperspaceColourDesaturate(uint32_t colour, float factor, uint8_t* red, uint8_t* green, uint8_t* blue);
// Windows are drawn while the flag is 0 (a ship through a gate shows none).
void hyperspaceGatesShow(int32_t flag);
