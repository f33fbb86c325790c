// Options screens: the setting controls.  A slider built with its screen
// takes its maximum and value from its setting and reports every movement to
// its setter; toggles, check boxes and radios show their setting and store
// their new state; the autodock entries read their digits back on Return or
// when they lose the keyboard focus.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/chatter.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio/soundevent.h"
#include "core/debug.h"
#include "effects/etg.h"
#include "ingame/io.h"
#include "net/netglue.h"
#include "render/camera.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/shade.h"
#include "ui/fe.h"
#include "ui/oplocal.h"
#include "ui/region.h"

namespace {

// One call fills both ends of the mixer's channel range and the flag picks one. The channel slider
// counts from the low end: with limits 16 and 32 it has 17 positions, 0 to 16, and position 4
// stands for 20 channels.
int32_t opChannelLimit(bool maximum)
{
    int32_t low = 0;
    int32_t high = 0;
    soundchannellimits(&low, &high);
    return maximum ? high : low;
}

// The search covers the top screen; when the named region is not there nothing happens, so a
// setter can run without its display.
void opRegionRedraw(const char* atomName)
{
    if (Region* region = feTopScreenRegionFind(atomName)) {
        regionTreeDirty(region);
    }
}

// ---- sliders ------------------------------------------------------------------

struct OpSliderRow {
    // Ties the row to the front end: the callback is registered under this name and each later
    // change finds its row by comparing it with the atom's name.
    const char* name;
    int32_t (*maximum)(); // the slider's top value plus one
    int32_t (*get)();
    void (*set)(int32_t value);
    // When true, building the slider also runs the setter, which writes the clamped value back to
    // the setting. The equaliser rows must keep false: their setter scales what it stores, so
    // every opening of the screen would raise the bands.
    bool applyAtCreate;
    const char* firstCall; // written to the debug output when built, or null
};

// The setting's address is a template argument, so each setting gets a plain function that fits
// the table's pointer type.
template <int32_t* Setting>
int32_t opGet()
{
    return *Setting;
}
// Yields the count of positions, not the highest one: opTop<100> returns 101 for a slider running
// 0 to 100.
template <int32_t Top>
int32_t opTop()
{
    return Top + 1;
}

// The stored band can differ from the slider: 39 stays 39, 40 becomes 41 and 50 becomes 51. The
// slider's own position is not rewritten.
template <int Band>
void opBandSet(int32_t value)
{
    // The slider's value x 1.025, truncated, in whole numbers.
    Equalizer[Band] = value * 1025 / 1000;
    opEqualizerEdited = 1;
    // Sends the bands without backing them up, so the equaliser's Cancel can still return to the
    // earlier ones.
    opEqualizerSend();
}

const OpSliderRow opSliders[] = {
    {"OP_Music_Volume", opTop<100>, opGet<&MusicVolume>,
     [](int32_t v) {
         MusicVolume = v;
         soundEventMusicVolumeSetMark(opVolumeFromPercent(v));
     },
     true, "\nopMusicVolume() first call"},
    {"OP_SFX_Volume", opTop<100>, opGet<&SFXVolume>,
     [](int32_t v) {
         SFXVolume = v;
         soundEventSFXVolumeSet(opVolumeFromPercent(v));
     },
     true, "\nopSFXVolume() first call"},
    {"OP_Speech_Volume", opTop<100>, opGet<&SpeechVolume>,
     [](int32_t v) {
         SpeechVolume = v;
         soundEventSpeechVolumeSet(opVolumeFromPercent(v));
     },
     true, "\nopSpeechVolume() first call"},
    {"OP_Num_Channels", [] { return opChannelLimit(true) - opChannelLimit(false) + 1; },
     [] { return soundChannelCount - opChannelLimit(false); },
     [](int32_t v) {
         // Turns the position back into a channel count by adding the low limit that the getter
         // took off; the automatic-channels setting is passed along as it stands.
         soundchannelconfigset(opChannelLimit(false) + v, soundAutoChannels);
         // The count is drawn by a separate region, which would keep showing the old number until
         // marked for redraw.
         opRegionRedraw("OP_NumChannels");
     },
     true, nullptr},
    {"OP_Equalizer1", opTop<100>, [] { return Equalizer[0]; }, opBandSet<0>, false, nullptr},
    {"OP_Equalizer2", opTop<100>, [] { return Equalizer[1]; }, opBandSet<1>, false, nullptr},
    {"OP_Equalizer3", opTop<100>, [] { return Equalizer[2]; }, opBandSet<2>, false, nullptr},
    {"OP_Equalizer4", opTop<100>, [] { return Equalizer[3]; }, opBandSet<3>, false, nullptr},
    {"OP_Equalizer5", opTop<100>, [] { return Equalizer[4]; }, opBandSet<4>, false, nullptr},
    {"OP_Equalizer6", opTop<100>, [] { return Equalizer[5]; }, opBandSet<5>, false, nullptr},
    {"OP_Equalizer7", opTop<100>, [] { return Equalizer[6]; }, opBandSet<6>, false, nullptr},
    {"OP_Equalizer8", opTop<100>, [] { return Equalizer[7]; }, opBandSet<7>, false, nullptr},
    {"OP_BattleChatter", opTop<100>, opGet<&opBattleChatter>,
     [](int32_t v) {
         opBattleChatter = v;
         chatterRateFromSlider(v);
     },
     true, nullptr},
    {"OP_Mouse_Sensitivity", opTop<100>, opGet<&opMouseSens>,
     [](int32_t v) {
         opMouseSens = v;
         camMouseSensitivitySet(v);
     },
     false, nullptr},
    {"OP_CPU_Difficulty", opTop<100>, [] { return int32_t(gameDescription.aiplayerDifficultyLevel); },
     [](int32_t v) { gameDescription.aiplayerDifficultyLevel = uint8_t(v); }, false, nullptr},
    {"OP_CPU_Attacks", opTop<100>, [] { return int32_t(gameDescription.aiplayerBigotry); },
     [](int32_t v) { gameDescription.aiplayerBigotry = uint8_t(v); }, false, nullptr},
    {"OP_Detail_Threshold", opTop<51>, [] { return detailThreshold - 50; },
     [](int32_t v) {
         // Inverse of the getter's minus 50: positions 0 to 51 stand for thresholds 50 to 101.
         detailThreshold = v + 50;
         // The budget is derived from the threshold, so it has to be worked out again after each
         // change.
         opDetailBudgetApply();
     },
     false, "\nopDetailThreshold() first call"},
    {"OP_Brightness", opTop<70>, opGet<&brightnessVal>,
     [](int32_t v) {
         brightnessVal = v;
         shadeBrightnessSet(v);
     },
     false, "\nopBrightness() first call"},
    {"OP_NumEffects", opTop<OP_EFFECT_HISTORY_MAX - OP_EFFECT_HISTORY_MIN>, opGet<&opNumEffects>,
     [](int32_t v) {
         opNumEffects = v;
         // opNumEffects holds the offset and etgHistoryScalar the full history: slider 0 gives 64
         // and the top position, 192, gives 256.
         etgHistoryScalar = OP_EFFECT_HISTORY_MIN + v;
         etgEffectDensitySet(etgHistoryScalar);
     },
     true, nullptr},
};

// Returns null for a null name or one outside the table; both callers test for that.
const OpSliderRow* opSliderFind(const char* name)
{
    for (const OpSliderRow& row : opSliders) {
        if (name != nullptr && std::strcmp(row.name, name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// The slider's change callback: stores and applies the slider's value.
uint32_t opSliderChanged(Region* control, FibAtom* atom, uint32_t, uint32_t)
{
    const OpSliderRow* row = opSliderFind(atom->name);
    if (row != nullptr) {
        // The slider's position is in word2. The cast relies on the Region being the first part of
        // the UicButton.
        row->set(reinterpret_cast<UicButton*>(control)->word2);
    }
    return 0;
}

// Acts when the atom is being created and its region exists; later movements arrive through
// opSliderChanged, which is hooked up here.
void opSlider(const char* name, FibAtom* atom)
{
    const OpSliderRow* row = opSliderFind(name);
    if (row == nullptr || !(atom->status & FAS_CREATING) || atom->region == nullptr) {
        return;
    }
    if (row->firstCall != nullptr) {
        debugPrint(row->firstCall);
    }
    UicButton* slider = opButtonOf(atom);
    const int32_t maximum = row->maximum();
    slider->word3 = maximum;
    // The highest position is one below the maximum, so a stored band of 102 shows as 100. The
    // inner max keeps the upper bound from going below 0, which std::clamp does not allow.
    slider->word2 = std::clamp(row->get(), 0, std::max(maximum - 1, 0));
    // Adds the held-button event to those the control already takes, so the value is reported
    // during a drag as well.
    regionFilterSet(&slider->region, slider->region.filter | RPE_LEFT_HELD);
    slider->callback = opSliderChanged;
    // The first band's slider stands for the opening of the equaliser screen and clears the edited
    // mark. The mark stays clear while the other bands are built because their rows are not
    // applied at creation.
    if (std::strcmp(name, "OP_Equalizer1") == 0) {
        opEqualizerEdited = 0;
    }
    // Covers a screen opened with noLOD already on; opNoLODApply handles the toggle being changed
    // while the slider is showing.
    if (std::strcmp(name, "OP_Detail_Threshold") == 0 && noLOD) {
        slider->region.status |= RS_DISABLED;
    }
    // Comes last because it passes on the clamped word2, not the raw setting.
    if (row->applyAtCreate) {
        row->set(slider->word2);
    }
}

// ---- toggles, check boxes and radios -------------------------------------------

void opVoiceOptionsApply()
{
    // The three options travel in one call, so changing one toggle resends the other two
    // unchanged.
    soundEventVoiceOptionsSet(VoiceCommands, VoiceStatus, VoiceChatter);
}

// Greys the detail slider or frees it again while it is on the top screen, and redraws it because
// a changed status bit alone does not mark it dirty.
void opNoLODApply()
{
    if (Region* slider = feTopScreenRegionFind("OP_Detail_Threshold")) {
        if (noLOD) {
            slider->status |= RS_DISABLED;
        } else {
            slider->status &= ~RS_DISABLED;
        }
        regionTreeDirty(slider);
    }
}

struct OpSwitchRow {
    const char* name;
    // Read to show the state when the atom is built and written when the player changes it, so the
    // variable must live as long as the program.
    int32_t* setting;
    void (*apply)(); // null: stored only
    // Chooses where the new state comes from: a radio stores its atom's value, the others store 1
    // or 0 from the checked flag.
    bool radio;
    bool redrawAtCreate;
};

const OpSwitchRow opSwitches[] = {
    {"OP_AutoChannels", &soundAutoChannels, nullptr, false, false},
    {"OP_Voice0", &Voice[0], nullptr, false, false},
    {"OP_Voice1", &Voice[1], nullptr, false, false},
    {"OP_Voice2", &Voice[2], nullptr, false, false},
    {"OP_Voice_Commands", &VoiceCommands, opVoiceOptionsApply, false, false},
    {"OP_Voice_Status", &VoiceStatus, opVoiceOptionsApply, false, false},
    {"OP_Voice_Chatter", &VoiceChatter, opVoiceOptionsApply, false, false},
    {"OP_Info_Overlay", &InfoOverlay,
     [] {
         if (InfoOverlay) {
             ioShow();
         } else {
             ioHide();
         }
     },
     false, false},
    {"OP_NoLOD", &noLOD, opNoLODApply, false, false},
    {"OP_Autodock_Health", &opAutodockHealth, nullptr, false, false},
    {"OP_Autodock_Fuel", &opAutodockFuel, nullptr, false, false},
    {"OP_DCTQuality", &mixerQuality, [] { mixerqualityset(mixerQuality); }, true, false},
    {"OP_Speaker", &speakerSetting, opSpeakerApply, true, false},
    {"OP_Effects", &effectsLevel, opEffectsLevelApply, true, true},
    {"OP_Lighting", &opLighting, nullptr, true, true},
};

void opSwitch(const char* name, FibAtom* atom)
{
    const OpSwitchRow* row = nullptr;
    for (const OpSwitchRow& candidate : opSwitches) {
        if (std::strcmp(candidate.name, name) == 0) {
            row = &candidate;
        }
    }
    if (row == nullptr) {
        return;
    }
    // Building goes from setting to screen. It must return before the store below, or the atom's
    // initial state would overwrite the setting.
    if (atom->status & FAS_CREATING) {
        if (row->radio) {
            feRadioStateSet(name, *row->setting);
        } else {
            feAtomCheckedSet(atom, *row->setting);
        }
        if (row->redrawAtCreate && atom->region != nullptr) {
            regionTreeDirty(atom->region);
        }
        return;
    }
    // An atom being torn down also reaches this callback; its state is not a choice by the player
    // and must not be stored.
    if (atom->status & FAS_DELETING) {
        return;
    }
    *row->setting = row->radio ? atom->value : ((atom->status & FAS_CHECKED) != 0 ? 1 : 0);
    if (row->apply != nullptr) {
        row->apply();
    }
}

// The pilot voice: the chosen one on, the two others off.
void OP_Voice(const char* name, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        feRadioStateSet(name, opVoiceChoice);
        return;
    }
    if (atom->status & FAS_DELETING) {
        return;
    }
    // Guards the loop below: a value outside 0 to 2 would match no voice or an unintended one, so
    // the old choice stays.
    if (atom->value < 0 || atom->value > 2) {
        debugPrint("\nSomething's not right...");
        return;
    }
    opVoiceChoice = atom->value;
    // Voices count from 1 but the choice from 0: choice 2 switches voice 3 on and voices 1 and 2
    // off.
    for (int32_t voice = 1; voice <= MAIN_VOICES; ++voice) {
        soundEventVoiceChoose(voice, voice == opVoiceChoice + 1 ? 1 : 0);
    }
}

// Inside this template Voice is the number of the voice to play and hides the settings array of
// the same name.
template <int Voice>
void opHearVoice(const char*, FibAtom* atom)
{
    if (atom->status & (FAS_CREATING | FAS_DELETING)) {
        return;
    }
    soundEventVoiceTest(Voice);
    debugPrintf("\nNow playing voice %d", Voice);
}

// ---- the autodock entries --------------------------------------------------------

template <int32_t* Value, const char* Toggle, int32_t* ToggleSetting>
void opAutodockValue(const char*, FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        // Sixteen bytes hold any 32-bit number, whose longest form has 11 characters with the
        // sign.
        char text[16];
        std::snprintf(text, sizeof text, "%d", *Value);
        uicEditCapacitySet(entry, 10);
        uicEditFlagsAdd(entry, UIC_EDIT_DIGITS);
        uicEditTextSet(entry, text, int32_t(std::strlen(text)));
        return;
    }
    // Other edit events are ignored, so a half-typed number does not reach the setting.
    if (entry->lastEvent != UIC_EDIT_EVENT_RETURN && entry->lastEvent != UIC_EDIT_EVENT_FOCUS_LOST) {
        return;
    }
    int32_t value = 0;
    // An empty field yields no number and the previous value stays.
    if (std::sscanf(entry->text, "%d", &value) == 1) {
        *Value = value;
    }
    // Return also switches the matching autodock option on and updates its toggle on screen;
    // losing the focus stores the number alone.
    if (entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        *ToggleSetting = 1;
        feToggleStateSet(Toggle, 1);
    }
}

// Named arrays are needed because a string literal cannot be a template argument.
constexpr char OP_AUTODOCK_HEALTH[] = "OP_Autodock_Health";
constexpr char OP_AUTODOCK_FUEL[] = "OP_Autodock_Fuel";

// ---- the channel display ------------------------------------------------------------

void OP_NumChannels(FibAtom*, Region* region)
{
    const PrimRect rect{region->x0, region->y0, region->x1, region->y1};
    // Clears the previous number first, or the new digits would be drawn over the old ones.
    primRectFill2D(&rect, 0xFF000000u);
    const int32_t previous = glfontSelect(fontRegAcquire(OP_FONT));
    glfontPrintF(region->x0, region->y0, OP_TEXT_COLOUR, "%u", unsigned(soundChannelCount));
    glfontSelect(previous);
}

} // namespace

// Writes the slider's position directly without running its setter, for when the history was
// changed elsewhere, such as by the effects level.
void opNumEffectsShow()
{
    if (Region* region = feTopScreenRegionFind("OP_NumEffects")) {
        reinterpret_cast<UicButton*>(region)->word2 = opNumEffects;
        regionTreeDirty(region);
    }
}

void opControlCallbacksRegister()
{
    // Registration follows the tables, so a new row needs no further line here.
    for (const OpSliderRow& row : opSliders) {
        feCallbackRegister(row.name, opSlider);
    }
    for (const OpSwitchRow& row : opSwitches) {
        feCallbackRegister(row.name, opSwitch);
    }
    feCallbackRegister("OP_Voice", OP_Voice);
    feCallbackRegister("OP_Hear_Voice_1", opHearVoice<1>);
    feCallbackRegister("OP_Hear_Voice_2", opHearVoice<2>);
    feCallbackRegister("OP_Hear_Voice_3", opHearVoice<3>);
    feCallbackRegister("OP_Autodock_Health_Value",
                       opAutodockValue<&opAutodockHealthValue, OP_AUTODOCK_HEALTH, &opAutodockHealth>);
    feCallbackRegister("OP_Autodock_Fuel_Value",
                       opAutodockValue<&opAutodockFuelValue, OP_AUTODOCK_FUEL, &opAutodockFuel>);
    feDrawCallbackRegister("OP_NumChannels", OP_NumChannels);
}
