// Shared inside the options screens' files (op*.cpp): the callbacks they
// register, the chosen screen mode and the helpers of the controls.
#pragma once
#include <cstdint>

#include "core/mainoptions.h"
#include "ui/fib.h"
#include "ui/op.h"
#include "ui/uic.h"

struct Region;

// The options font of the channel display and the lists of the key bindings.
constexpr const char* OP_FONT = "ov_eurosecond_11.kff";
// The text colour of the options' own displays.
constexpr uint32_t OP_TEXT_COLOUR = 0xFF00C8FFu;

// The eight bands to the mixer as 1 - band / 100, without a backup.
void opEqualizerSend();
// The equaliser preset of each speaker setting 0-2.
extern const int32_t opSpeakerPresets[3][MAIN_EQUALIZER_BANDS];

// The screen mode the options start from and the one the resolution list
// chose (opvideo.cpp); set by opSettingsCommit from the current mode.
extern int32_t opChosenWidth, opChosenHeight, opChosenDepth;
// True once the device list was built.
bool opDeviceListExists();
// Makes the running device the chosen one (after a rebuild).
void opDeviceChosenIsCurrent();
// Takes the device and the mode highlighted in the two lists as the choice.
void opListsChoiceTake();
// The effect-history slider, when its screen shows it, takes opNumEffects.
void opNumEffectsShow();

// The controls' callbacks (opcontrols.cpp), the video ones (opvideo.cpp) and
// the navigation (op.cpp), as the front end calls them.
void opControlCallbacksRegister();
void opVideoCallbacksRegister();

// The control of an atom's region, of the button family.
inline UicButton* opButtonOf(FibAtom* atom)
{
    return reinterpret_cast<UicButton*>(atom->region);
}
// Switches the 2-D software layer on (unless the in-house software renderer
// runs) and puts the window's topmost setting back; switches it off.
void opGlcRestore();
void opGlcOff();
