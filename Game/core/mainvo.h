// The video-option switches of the options screens and the language choice,
// bound by name from the main callback table.
//
// Each switch of the effects screen has two atoms, a check box and a bitmap
// button, that share one setting of the options file.  Built with its screen,
// an atom shows the setting; pressed, it stores its checked state into the
// setting, shows the same on its twin and applies the change (filtering,
// stipple).  The check boxes of the effects also set opEffectsCustomised,
// after either call, so that accepting the effects screen makes the effects
// level custom.  Main thread only.
#pragma once
#include <cstdint>

struct FibAtom;

// Per program: the magnification-filter switch (1 at start).  No other module
// reads it; it is kept for its screen only.
extern int32_t mainMagFilter;

// Registers the switches and "VO_Language" with the front end, under their
// names (part of the main callback table).
void mainVideoOptionsRegister();
// The callback of every switch: the row is found by the registered name; a
// name without a row does nothing.
void mainVideoOptionToggle(const char* name, FibAtom* atom);
// "VO_Language", a radio group: built, it checks the member of the current
// language; chosen, it loads that language's texts and fonts, redraws the
// front end and puts the hot keys of every open screen into the language.
void VO_Language(const char* name, FibAtom* atom);
