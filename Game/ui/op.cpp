// Options screens: the settings' backups, what applies them, Accept and
// Cancel, and the navigation between the screens.
#include "ui/op.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "audio/chatter.h"
#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/maindebug.h"
#include "core/maingame.h"
#include "effects/etg.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "render/camera.h"
#include "render/detail.h"
#include "render/fontreg.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/nopal.h"
#include "render/shade.h"
#include "render/tr.h"
#include "ui/kb.h"
#include "ui/oplocal.h"
#include "ui/region.h"

// Per program: the settings without a file key.
int32_t opVoiceChoice = 2;
// Neither the autodock values below nor this one is range-checked in this file; the autodock four
// are copied into opBackup on commit and copied back on cancel.
int32_t opLighting = 1;
int32_t opAutodockHealth = 1;
int32_t opAutodockFuel = 0;
int32_t opAutodockHealthValue = 20;
int32_t opAutodockFuelValue = 5;
// An offset above OP_EFFECT_HISTORY_MIN, not the history length itself: 0 stands for the minimum
// and this starting value for the maximum.
int32_t opNumEffects = OP_EFFECT_HISTORY_MAX - OP_EFFECT_HISTORY_MIN;
// Nonzero makes opEqualizerAccept turn the speaker setting into 3, the custom one.
// opEffectsCustomised does the same for effects level 2.
int32_t opEqualizerEdited = 0;
int32_t opEffectsCustomised = 0;
const char* opSupportPage = "https://ostravine.invalid/support";

// One row per speaker setting 0 to 2, in slider percent where a larger number means a lower gain.
// Row 0 reaches the mixer as 0, 0.34, 0.67 and then 1 for the remaining bands; row 1 leaves every
// band at 1. Setting 3 has no row because it keeps the bands as they stand.
const int32_t opSpeakerPresets[3][MAIN_EQUALIZER_BANDS] = {
    {100, 66, 33, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 17, 33, 50, 50, 33, 17, 0},
};

namespace {

// Per program: the backups of the last commit, each group's own.
struct {
    // Raw setting values as the globals hold them, so a restore is a plain copy followed by the
    // calls that pass them on. Voice, equaliser and effect switches live in the three structs
    // below, because their own screens accept and cancel them separately.
    int32_t music, sfx, speech, channels, autoChannels, quality;
    int32_t noPalMB, detailThreshold, brightness, noLOD, numEffects;
    int32_t mouseSens, infoOverlay;
    int32_t autodockHealth, autodockFuel, autodockHealthValue, autodockFuelValue;
} opBackup;

struct {
    int32_t choice, commands, status, chatter, voices[MAIN_VOICES], battleChatter;
} opVoiceBackup;

struct {
    int32_t speaker, bands[MAIN_EQUALIZER_BANDS];
} opEqualizerBackup;

// The effect switches with the effects level.
int32_t* const opEffectSwitches[] = {
    &texLinearFiltering,
    &showBackgrounds,
    &enableSmoothing,
    &enableStipple,
    &enableTrails,
    &fuzzyBlobs,
    &InstantTransition,
    &etgHitEffectsEnabled,
    &etgDamageEffectsEnabled,
    &etgFireEffectsEnabled,
    &etgBulletEffectsEnabled,
};
constexpr size_t OP_EFFECT_SWITCHES = sizeof opEffectSwitches / sizeof opEffectSwitches[0];
// Entry i belongs to opEffectSwitches[i]. The array is sized from that list, so a switch added
// there is backed up and restored without further changes.
struct {
    int32_t switches[OP_EFFECT_SWITCHES];
    int32_t level;
} opVideoBackup;

} // namespace

// The equaliser bands as the mixer takes them: 1 - band / 100, and 1 for the
// ninth value, which no slider moves.
void opEqualizerSend()
{
    float bands[DSP_BANDS];
    std::fill(std::begin(bands), std::end(bands), 1.0f);
    for (int32_t i = 0; i < MAIN_EQUALIZER_BANDS; ++i) {
        // A slider at 0 gives 1.0, at 33 gives 0.67 and at 100 gives 0.0.
        bands[i] = 1.0f - float(Equalizer[i]) / 100.0f;
    }
    soundEventEqualizerSet(bands);
}

namespace {

// Polygon stipple follows the switch under the in-house renderer.
void opStippleApply()
{
    // Under any other renderer, or while the glEnable pointer is not set, the switch changes only
    // its variable and no GL state.
    if (!glCapMrx.inHouse || glDll.glEnable == nullptr) {
        return;
    }
    if (enableStipple) {
        glDll.glEnable(GL_POLYGON_STIPPLE);
    } else {
        glDll.glDisable(GL_POLYGON_STIPPLE);
    }
}

// Turns the offset into the scalar and hands it to the effects. opKeyBindingsInit does the reverse
// when it derives opNumEffects from etgHistoryScalar.
void opEffectHistoryApply()
{
    etgHistoryScalar = OP_EFFECT_HISTORY_MIN + opNumEffects;
    etgEffectDensitySet(etgHistoryScalar);
}

// Pushes the current setting values into the renderer. It has to run before the first
// opSettingsCommit, which reads the brightness and the detail budget back from there.
void opStartupApply()
{
    opEffectsLevelApply();
    opDetailBudgetApply();
    shadeBrightnessSet(brightnessVal);
    trNoPalResizePool(noPalMB);
}

// Closes the current screen and opens the named one under the game region.
void opScreenSwitch(const char* screenName)
{
    SCREEN_Disappear(nullptr, nullptr);
    feScreenOpen(mrGameRegion, screenName);
}

// Opens the named screen over the current one.
void opScreenOver(const char* screenName)
{
    // The new screen shares the base region of the screen on top of the stack, which stays open
    // beneath it.
    feScreenOpen(feScreenStack[feStackTop].base, screenName);
}

// The key bindings are not part of opSettingsRestore and are put back on their own.
void opCancel(const char* screenName)
{
    opSettingsRestore();
    opScreenSwitch(screenName);
    kbBindingsRestore();
}

// The setting becomes 3 before the commit. With a preset number left in place, the next
// opSpeakerApply would copy that preset over the edited bands. Since the commit replaces the
// backup, a later Cancel on the parent options screen returns to the bands accepted here.
void opEqualizerAccept(const char* screenName)
{
    if (opEqualizerEdited) {
        speakerSetting = 3;
    }
    opEqualizerCommit();
    opScreenSwitch(screenName);
}

void opEqualizerCancel(const char* screenName)
{
    opEqualizerRestore();
    opScreenSwitch(screenName);
}

// The backup call also sets the chatter rate from its slider, so accepting puts that rate into
// effect.
void opAdvancedAccept(const char* screenName)
{
    speechQueuesReset();
    opVoiceSettingsBackup();
    opScreenSwitch(screenName);
}

void opAdvancedCancel(const char* screenName)
{
    speechQueuesReset();
    opVoiceSettingsRestore();
    opScreenSwitch(screenName);
}

// Level 2 is the custom level, which opEffectsLevelApply leaves alone; under level 0 or 1 it would
// overwrite the edited switches the next time it runs.
void opEffectsAccept(const char* screenName)
{
    if (opEffectsCustomised) {
        effectsLevel = 2;
    }
    opVideoSettingsBackup();
    opScreenSwitch(screenName);
}

void opEffectsCancel(const char* screenName)
{
    opEffectsRestore();
    opScreenSwitch(screenName);
}

// Committing on entry makes the values in force at this moment the ones that Cancel returns to.
void OP_Options_Start(const char*, FibAtom*)
{
    opSettingsCommit();
    opScreenSwitch("Audio_Options");
}
void OP_InGameOptions_Start(const char*, FibAtom*)
{
    opSettingsCommit();
    opScreenSwitch("Game_options");
}
void OP_Options_Accept(const char*, FibAtom*)
{
    opOptionsAccept("Main_game_screen");
}
void OP_InGameOptions_Accept(const char*, FibAtom*)
{
    opOptionsAccept("Game_options");
}
void OP_Options_Cancel(const char*, FibAtom*)
{
    opCancel("Main_game_screen");
}
void OP_InGameOptions_Cancel(const char*, FibAtom*)
{
    opCancel("Game_options");
}
void OP_Equalizer_To_Audio_Accept(const char*, FibAtom*)
{
    opEqualizerAccept("Audio_Options");
}
void OP_Equalizer_To_Audio_Cancel(const char*, FibAtom*)
{
    opEqualizerCancel("Audio_Options");
}
void OP_Equalizer_To_InGameAudio_Accept(const char*, FibAtom*)
{
    opEqualizerAccept("Audio");
}
void OP_Equalizer_To_InGameAudio_Cancel(const char*, FibAtom*)
{
    opEqualizerCancel("Audio");
}
void OP_Advanced_To_Audio_Accept(const char*, FibAtom*)
{
    opAdvancedAccept("Audio_Options");
}
void OP_Advanced_To_Audio_Cancel(const char*, FibAtom*)
{
    opAdvancedCancel("Audio_Options");
}
void OP_Advanced_To_InGameAudio_Accept(const char*, FibAtom*)
{
    opAdvancedAccept("Audio");
}
void OP_Advanced_To_InGameAudio_Cancel(const char*, FibAtom*)
{
    opAdvancedCancel("Audio");
}
void OP_Effects_To_Video_Accept(const char*, FibAtom*)
{
    opEffectsAccept("Video_Options");
}
void OP_Effects_To_Video_Cancel(const char*, FibAtom*)
{
    opEffectsCancel("Video_Options");
}
void OP_Effects_To_InGameVideo_Accept(const char*, FibAtom*)
{
    opEffectsAccept("Video");
}
void OP_Effects_To_InGameVideo_Cancel(const char*, FibAtom*)
{
    opEffectsCancel("Video");
}
void OP_Equalizer_Button(const char*, FibAtom*)
{
    opScreenOver("Equalizer");
}
void OP_Custom_Effects(const char*, FibAtom*)
{
    opScreenOver("Effects");
}
// Gives callback names that need no action here a handler to point at.
void OP_Nothing(const char*, FibAtom*)
{
}
void OP_Key_Cancel(const char*, FibAtom*)
{
    // Key capture ends together with the screen that was waiting for a key.
    kbdCaptureMode = 0;
    SCREEN_Disappear(nullptr, nullptr);
}
void OP_TroubleShoot(const char*, FibAtom*)
{
    mainWebPageOpen(opSupportPage);
}

// Binds callback names to handlers. The Accept and Cancel pairs come twice, differing only in the
// screen they return to: one for the front end and one for the running game. The null row ends the
// table, so new rows go above it.
const FeCallbackRow opNavigationCallbacks[] = {
    {OP_Options_Start, "OP_Options_Start"},
    {OP_InGameOptions_Start, "OP_InGameOptions_Start"},
    {OP_Options_Accept, "OP_Options_Accept"},
    {OP_InGameOptions_Accept, "OP_InGameOptions_Accept"},
    {OP_Options_Cancel, "OP_Options_Cancel"},
    {OP_InGameOptions_Cancel, "OP_InGameOptions_Cancel"},
    {OP_Equalizer_To_Audio_Accept, "OP_Equalizer_To_Audio_Accept"},
    {OP_Equalizer_To_Audio_Cancel, "OP_Equalizer_To_Audio_Cancel"},
    {OP_Equalizer_To_InGameAudio_Accept, "OP_Equalizer_To_InGameAudio_Accept"},
    {OP_Equalizer_To_InGameAudio_Cancel, "OP_Equalizer_To_InGameAudio_Cancel"},
    {OP_Advanced_To_Audio_Accept, "OP_Advanced_To_Audio_Accept"},
    {OP_Advanced_To_Audio_Cancel, "OP_Advanced_To_Audio_Cancel"},
    {OP_Advanced_To_InGameAudio_Accept, "OP_Advanced_To_InGameAudio_Accept"},
    {OP_Advanced_To_InGameAudio_Cancel, "OP_Advanced_To_InGameAudio_Cancel"},
    {OP_Effects_To_Video_Accept, "OP_Effects_To_Video_Accept"},
    {OP_Effects_To_Video_Cancel, "OP_Effects_To_Video_Cancel"},
    {OP_Effects_To_InGameVideo_Accept, "OP_Effects_To_InGameVideo_Accept"},
    {OP_Effects_To_InGameVideo_Cancel, "OP_Effects_To_InGameVideo_Cancel"},
    {OP_Equalizer_Button, "OP_Equalizer_Button"},
    {OP_Custom_Effects, "OP_Custom_Effects"},
    {OP_Nothing, "OP_Advanced_Button"},
    {OP_Nothing, "OP_Taskbar_Up"},
    {OP_Nothing, "OP_Increase_Chatting"},
    {OP_Nothing, "OP_Dencrease_Chatting"},
    {OP_Nothing, "OP_Number_Chatlines"},
    {OP_Key_Cancel, "OP_Key_Cancel"},
    {OP_TroubleShoot, "OP_TroubleShoot"},
    {nullptr, nullptr},
};

} // namespace

// Splits a percentage into three levels: 33 gives 0, 34 and 66 give 1, and 67 gives 2.
int32_t opLevelFromPercent(int32_t percent)
{
    return percent < 34 ? 0 : (percent > 66 ? 2 : 1);
}

// The factor 1.025 lets a slider reach full volume slightly before its end: 50 gives 0.5125, while
// 98 gives 1.0045 and is clamped to 1. Negative input gives 0.
float opVolumeFromPercent(int32_t percent)
{
    return std::clamp(float(percent) * 1.025f / 100.0f, 0.0f, 1.0f);
}

void opInit()
{
    CALL_TRACE();
    kbdCaptureHandlerSet(KBD_CAPTURE_BINDING, [](int key, int) {
        opKeyCaptured(key);
        return 1;
    });
    // Apply comes before commit. The commit overwrites brightnessVal and detailThreshold with what
    // the renderer reports, so in the other order the stored settings would be lost before they
    // were used.
    opStartupApply();
    opSettingsCommit();
}

void opKeyBindingsInit()
{
    fontRegAcquire(OP_FONT);
    // The clamp keeps the offset within its range when etgHistoryScalar lies outside the two
    // limits.
    opNumEffects =
        std::clamp(etgHistoryScalar - OP_EFFECT_HISTORY_MIN, 0, OP_EFFECT_HISTORY_MAX - OP_EFFECT_HISTORY_MIN);
    kbBindingsSetup();
}

void opCallbacksRegister()
{
    feCallbackTableRegister(opNavigationCallbacks);
    opControlCallbacksRegister();
    opVideoCallbacksRegister();
}

// A threshold below 1 counts as 1, which also keeps a negative value from wrapping to a huge
// unsigned budget. opSettingsCommit divides by the same step to get the threshold back.
void opDetailBudgetApply()
{
    detailBudgetSet(uint32_t(std::max(detailThreshold, 1)) * OP_DETAIL_BUDGET_STEP, 0);
}

// Despite its name this also applies something: the chatter rate is set from the slider value just
// saved.
void opVoiceSettingsBackup()
{
    opVoiceBackup.choice = opVoiceChoice;
    opVoiceBackup.commands = VoiceCommands;
    opVoiceBackup.status = VoiceStatus;
    opVoiceBackup.chatter = VoiceChatter;
    std::copy(std::begin(Voice), std::end(Voice), opVoiceBackup.voices);
    opVoiceBackup.battleChatter = opBattleChatter;
    chatterRateFromSlider(opBattleChatter);
}

void opVoiceSettingsRestore()
{
    opVoiceChoice = opVoiceBackup.choice;
    VoiceCommands = opVoiceBackup.commands;
    VoiceStatus = opVoiceBackup.status;
    VoiceChatter = opVoiceBackup.chatter;
    std::copy(std::begin(opVoiceBackup.voices), std::end(opVoiceBackup.voices), Voice);
    opBattleChatter = opVoiceBackup.battleChatter;
    // Voices are numbered from 1 here but opVoiceChoice from 0, so choice 2 switches voice 3 on
    // and the others off.
    for (int32_t voice = 1; voice <= MAIN_VOICES; ++voice) {
        soundEventVoiceChoose(voice, voice == opVoiceChoice + 1 ? 1 : 0);
    }
    soundEventVoiceOptionsSet(VoiceCommands, VoiceStatus, VoiceChatter);
    chatterRateFromSlider(opBattleChatter);
}

// Saves the speaker setting with its bands, since restoring one without the other would let a
// preset and its sliders disagree, then sends the bands to the mixer.
void opEqualizerCommit()
{
    opEqualizerBackup.speaker = speakerSetting;
    std::copy(std::begin(Equalizer), std::end(Equalizer), opEqualizerBackup.bands);
    opEqualizerSend();
}

void opEqualizerRestore()
{
    speakerSetting = opEqualizerBackup.speaker;
    std::copy(std::begin(opEqualizerBackup.bands), std::end(opEqualizerBackup.bands), Equalizer);
    opEqualizerSend();
}

// Settings 0 to 2 load their preset into Equalizer; anything else becomes 3 and keeps the current
// bands. Either way the result is committed, so the equaliser backup is overwritten by this call.
void opSpeakerApply()
{
    if (speakerSetting < 0 || speakerSetting > 2) {
        speakerSetting = 3;
    } else {
        std::copy(std::begin(opSpeakerPresets[speakerSetting]), std::end(opSpeakerPresets[speakerSetting]), Equalizer);
    }
    opEqualizerCommit();
}

void opSoundSettingsApply()
{
    // Comes first because it may replace the bands in Equalizer that are sent below.
    opSpeakerApply();
    soundEventVoiceOptionsSet(VoiceCommands, VoiceStatus, VoiceChatter);
    opEqualizerSend();
    soundEventMusicVolumeSet(opVolumeFromPercent(MusicVolume));
    soundEventSFXVolumeSet(opVolumeFromPercent(SFXVolume));
    soundEventSpeechVolumeSet(opVolumeFromPercent(SpeechVolume));
    soundchannelconfigset(soundChannelCount, soundAutoChannels);
    mixerqualityset(mixerQuality);
}

void opVideoSettingsBackup()
{
    for (size_t i = 0; i < OP_EFFECT_SWITCHES; ++i) {
        opVideoBackup.switches[i] = *opEffectSwitches[i];
    }
    opVideoBackup.level = effectsLevel;
}

// Copies the switches back directly instead of deriving them from the level, so a custom mix
// survives. Texture filtering and stipple also need a call to take effect. The number of effects
// is not included; opSettingsRestore handles it.
void opEffectsRestore()
{
    for (size_t i = 0; i < OP_EFFECT_SWITCHES; ++i) {
        *opEffectSwitches[i] = opVideoBackup.switches[i];
    }
    effectsLevel = opVideoBackup.level;
    trFilterSet(texLinearFiltering != 0);
    opStippleApply();
}

// Level 0 is high, 1 is low and 2 is custom; a value out of range becomes 2. High and low
// overwrite seven switches and the effect history, while the four etg switches keep their values.
// Custom changes no switch and only passes filtering and stipple on.
void opEffectsLevelApply()
{
    if (effectsLevel < 0 || effectsLevel > 2) {
        effectsLevel = 2;
    }
    if (effectsLevel != 2) {
        const bool high = effectsLevel == 0;
        texLinearFiltering = high ? 1 : 0;
        showBackgrounds = high ? 1 : 0;
        enableSmoothing = 1;
        enableStipple = high ? 0 : 1;
        enableTrails = 1;
        fuzzyBlobs = high ? 1 : 0;
        InstantTransition = high ? 0 : 1;
        opNumEffects = high ? OP_EFFECT_HISTORY_MAX - OP_EFFECT_HISTORY_MIN : 0;
        opEffectHistoryApply();
        opNumEffectsShow();
    }
    trFilterSet(texLinearFiltering != 0);
    opStippleApply();
}

// Makes the current settings the new backup, applies the sound group and saves the options. Some
// values are read back from their modules first, so a changed brightnessVal or detailThreshold
// must have been applied before this call.
void opSettingsCommit()
{
    opBackup.music = MusicVolume;
    opBackup.sfx = SFXVolume;
    opBackup.speech = SpeechVolume;
    opBackup.channels = soundChannelCount;
    opBackup.autoChannels = soundAutoChannels;
    opBackup.quality = mixerQuality;
    opVoiceSettingsBackup();
    opEqualizerCommit();
    opSoundSettingsApply();

    opBackup.noPalMB = noPalMB;
    uint32_t budget = 0;
    uint32_t tolerance = 0;
    detailBudgetGet(&budget, &tolerance);
    // Integer division drops any part of a step: a budget of two and a half steps gives 2.
    detailThreshold = int32_t(budget / OP_DETAIL_BUDGET_STEP);
    opBackup.detailThreshold = detailThreshold;
    brightnessVal = shadeBrightnessGet();
    opBackup.brightness = brightnessVal;
    opBackup.noLOD = noLOD;
    opBackup.numEffects = opNumEffects;
    // The video choice starts again from the mode now running, so a choice not yet applied is
    // discarded here.
    opChosenWidth = mainScreenWidth;
    opChosenHeight = mainScreenHeight;
    opChosenDepth = mainScreenDepth;
    opDeviceListBuild();
    opDeviceChosenIsCurrent();

    opBackup.mouseSens = opMouseSens;
    opBackup.infoOverlay = InfoOverlay;
    opBackup.autodockHealth = opAutodockHealth;
    opBackup.autodockFuel = opAutodockFuel;
    opBackup.autodockHealthValue = opAutodockHealthValue;
    opBackup.autodockFuelValue = opAutodockFuelValue;
    opVideoSettingsBackup();

    kbBindingsCommit();
    mainOptionsSave();
    mainDebugWindowLayoutSave();
}

// Copies the last commit back and passes each value on where its module needs telling. It does not
// save the options or touch the key bindings.
void opSettingsRestore()
{
    MusicVolume = opBackup.music;
    SFXVolume = opBackup.sfx;
    SpeechVolume = opBackup.speech;
    soundChannelCount = opBackup.channels;
    soundAutoChannels = opBackup.autoChannels;
    mixerQuality = opBackup.quality;
    // Must precede opSoundSettingsApply, which commits whatever speaker setting and bands are
    // current. In the other order the cancelled bands would replace the backup they are to be
    // restored from.
    opEqualizerRestore();
    opSoundSettingsApply();
    noPalMB = opBackup.noPalMB;
    trNoPalResizePool(noPalMB);
    detailThreshold = opBackup.detailThreshold;
    opDetailBudgetApply();
    brightnessVal = opBackup.brightness;
    shadeBrightnessSet(brightnessVal);
    opNumEffects = opBackup.numEffects;
    opEffectHistoryApply();
    noLOD = opBackup.noLOD;
    opEffectsRestore();
    opMouseSens = opBackup.mouseSens;
    camMouseSensitivitySet(opMouseSens);
    InfoOverlay = opBackup.infoOverlay;
    if (InfoOverlay) {
        ioShow();
    } else {
        ioHide();
    }
    opAutodockHealth = opBackup.autodockHealth;
    opAutodockFuel = opBackup.autodockFuel;
    opAutodockHealthValue = opBackup.autodockHealthValue;
    opAutodockFuelValue = opBackup.autodockFuelValue;
}

void opOptionsAccept(const char* screenName)
{
    opListsChoiceTake();
    opScreenSwitch(screenName);
    // During a running game the accept ends here: the video mode stays as it is and no new backup
    // is taken. The next OP_InGameOptions_Start commits the values then in force.
    if (mainGameRunning) {
        return;
    }
    // The mode is applied before the commit below, which sets the chosen width, height and depth
    // back to those of the running screen.
    if (opDeviceListExists()) {
        opVideoModeApply();
    }
    uint32_t budget = 0;
    uint32_t tolerance = 0;
    detailBudgetGet(&budget, &tolerance);
    detailThreshold = int32_t(budget / OP_DETAIL_BUDGET_STEP);
    opSettingsCommit();
}
