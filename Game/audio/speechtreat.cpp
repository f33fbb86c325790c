// The voice treatments: equalisers, echoes and radio effects read from the
// scripts of "SoundFX\Scripts\", and the treatment of a starting line by its
// category, the pilots' radio roughened by their ship's damage.
#include <iterator>
#include <mutex>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "audio/speechlocal.h"
#include "core/tweak.h"
#include "script/nis.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

constexpr const char* SPEECH_SCRIPT_FOLDER = "SoundFX\\Scripts\\";
// Equalisers by actor, echoes and radio effects by kind.
enum : int32_t { SPEECH_EQ_FLEET, SPEECH_EQ_INTEL = 4, SPEECH_EQS };
// These kinds index the echo scripts, the effect scripts, the loaded records and the working
// copies alike, so a new or moved kind must change place in both script tables too.
enum : int32_t { SPEECH_FX_FLEET, SPEECH_FX_STRIKECRAFT, SPEECH_FX_CAPSHIPS, SPEECH_FX_CONSTRUCTION, SPEECH_FX_INTEL,
                 SPEECH_FX_KINDS };
// Indexed by the line's actor number, 0 to 4, so the order of the names decides which voice gets
// which equaliser.
constexpr const char* SPEECH_EQ_SCRIPTS[SPEECH_EQS] = {"eq_fleet.script", "eq_pilot1.script", "eq_pilot2.script",
                                                       "eq_pilot3.script", "eq_intel.script"};
constexpr const char* SPEECH_ECHO_SCRIPTS[SPEECH_FX_KINDS] = {
    "delay_fleet.script", "delay_strikecraft.script", "delay_capships.script", "delay_construction.script",
    "delay_intel.script"};
// The construction slot of the radio effects has no script.
constexpr const char* SPEECH_EFFECT_SCRIPTS[SPEECH_FX_KINDS] = {
    "effect_fleet.script", "effect_strikecraft.script", "effect_capships.script", nullptr, "effect_intel.script"};
constexpr const char* SPEECH_DAMAGE_SCRIPT = "effect_damage.script";
// Categories with a treatment of their own.
constexpr uint32_t SPEECH_CATEGORY_PILOT = 0x400;
constexpr uint32_t SPEECH_CATEGORY_FLEET = 0x800;
constexpr uint32_t SPEECH_CATEGORY_RADIO = 0x8000;
constexpr uint32_t SPEECH_CATEGORY_RADIO_STRONG = 0x10000;
// This and the stronger scale below replace the loaded ScaleLevel outright; they are not factors
// applied to it.
constexpr float SPEECH_RADIO_SCALE = 1.3f;
constexpr float SPEECH_RADIO_STRONG_SCALE = 2.5f;
// The mission whose pilots' radio also garbles its coded data.
constexpr int32_t SPEECH_NOISY_MISSION = 10;

// Per program, from the speech start-up: the records as loaded, and the
// working copies of the radio effects that lines are played with.  The
// mixer reads the working copies (and counts their clocks) under the
// stream lock, so every change to them holds it.
SoundStreamEq speechEqs[SPEECH_EQS];
SoundStreamEcho speechEchoes[SPEECH_FX_KINDS];
VoiceEffect speechEffects[SPEECH_FX_KINDS];
// The far end of the damage blend: its values are mixed or copied into a working copy, and the
// record itself is not handed to a stream.
VoiceEffect speechDamageEffect;
VoiceEffect speechEffectWork[SPEECH_FX_KINDS];

const SoundStreamEq eqTemplate = {};
// The table is loaded into a different record on each call, so its entries describe places in the
// struct and the template's own values do not matter. The null entry ends the table.
const TweakStructEntry speechEqKeys[] = {
    TWEAK_FIELD(eqTemplate, flags, tweakReadInt),
    TWEAK_FIELD_AS("eq0", eqTemplate, bands[0], tweakReadReal),
    TWEAK_FIELD_AS("eq1", eqTemplate, bands[1], tweakReadReal),
    TWEAK_FIELD_AS("eq2", eqTemplate, bands[2], tweakReadReal),
    TWEAK_FIELD_AS("eq3", eqTemplate, bands[3], tweakReadReal),
    TWEAK_FIELD_AS("eq4", eqTemplate, bands[4], tweakReadReal),
    TWEAK_FIELD_AS("eq5", eqTemplate, bands[5], tweakReadReal),
    TWEAK_FIELD_AS("eq6", eqTemplate, bands[6], tweakReadReal),
    TWEAK_FIELD_AS("eq7", eqTemplate, bands[7], tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

const SoundStreamEcho echoTemplate = {};
// The script's word for the length is "duration", while the field is durationMs; the bands go by
// eq0 to eq7 as in the equaliser scripts.
const TweakStructEntry speechEchoKeys[] = {
    TWEAK_FIELD(echoTemplate, flags, tweakReadUint),
    TWEAK_FIELD(echoTemplate, level, tweakReadReal),
    TWEAK_FIELD_AS("duration", echoTemplate, durationMs, tweakReadUint),
    TWEAK_FIELD_AS("eq0", echoTemplate, bands[0], tweakReadReal),
    TWEAK_FIELD_AS("eq1", echoTemplate, bands[1], tweakReadReal),
    TWEAK_FIELD_AS("eq2", echoTemplate, bands[2], tweakReadReal),
    TWEAK_FIELD_AS("eq3", echoTemplate, bands[3], tweakReadReal),
    TWEAK_FIELD_AS("eq4", echoTemplate, bands[4], tweakReadReal),
    TWEAK_FIELD_AS("eq5", echoTemplate, bands[5], tweakReadReal),
    TWEAK_FIELD_AS("eq6", echoTemplate, bands[6], tweakReadReal),
    TWEAK_FIELD_AS("eq7", echoTemplate, bands[7], tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

const VoiceEffect effectTemplate = {};
// One table reads both the radio effects of the kinds and the damage record, so a key added here
// becomes available to all of those scripts.
const TweakStructEntry speechEffectKeys[] = {
    TWEAK_FIELD(effectTemplate, ClockCount, tweakReadUint),
    TWEAK_FIELD(effectTemplate, FilterMinFreq, tweakReadUint),
    TWEAK_FIELD(effectTemplate, FilterMaxFreq, tweakReadUint),
    TWEAK_FIELD(effectTemplate, ToneMinFreq, tweakReadUint),
    TWEAK_FIELD(effectTemplate, ToneMaxFreq, tweakReadUint),
    TWEAK_FIELD(effectTemplate, ToneDuration, tweakReadUint),
    TWEAK_FIELD(effectTemplate, ToneMute, tweakReadUint),
    TWEAK_FIELD(effectTemplate, ToneCount, tweakReadUint),
    TWEAK_FIELD(effectTemplate, BreakMaxRate, tweakReadUint),
    TWEAK_FIELD(effectTemplate, BreakMaxDur, tweakReadUint),
    TWEAK_FIELD(effectTemplate, QNoiseMaxRate, tweakReadUint),
    TWEAK_FIELD(effectTemplate, QNoiseMaxDur, tweakReadUint),
    TWEAK_FIELD(effectTemplate, ScaleLevel, tweakReadReal),
    TWEAK_FIELD(effectTemplate, NoiseLevel, tweakReadReal),
    TWEAK_FIELD(effectTemplate, ToneLevel, tweakReadReal),
    TWEAK_FIELD(effectTemplate, LimitLevel, tweakReadReal),
    TWEAK_FIELD(effectTemplate, PitchShift, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

// The pilot's radio effect shaped by the ship's damage d (0 whole, 1 gone):
// more noise and dropouts, and on capital ships a warning tone.
VoiceEffect* speechDamageShape(const Ship* ship, uint32_t event)
{
    // Without a ship the damage stays 0, so the blend below gives the loaded noise level
    // unchanged.
    float damage = 0.0f;
    int32_t shipClass = 0;
    if (ship != nullptr) {
        const ShipStatics* statics = univShipStaticsOf(ship);
        // Health times its inverse maximum is the share left: health 250 with an inverse of 0.001
        // leaves 0.25, so damage is 0.75.
        damage = 1.0f - ship->health * statics->inverseHealth;
        shipClass = statics->shipclass;
    }
    const bool strikecraft = shipClass == CLASS_Fighter || shipClass == CLASS_Corvette;
    const int32_t kind = strikecraft ? SPEECH_FX_STRIKECRAFT : SPEECH_FX_CAPSHIPS;
    const float weight = strikecraft ? SPEECH_STIKEDAMAGE_MULT : SPEECH_CAPDAMAGE_MULT;
    const float m = damage * weight;
    const VoiceEffect& loaded = speechEffects[kind];
    const VoiceEffect& hurt = speechDamageEffect;
    const bool noisyMission = singlePlayerGame != 0 && singlePlayerMission == SPEECH_NOISY_MISSION;
    VoiceEffect& work = speechEffectWork[kind];
    // Held until the return, so the mixer cannot read a half-written effect. There is one working
    // copy for each kind, so shaping it for a new line also changes a line of the same kind that
    // is still playing.
    std::lock_guard<std::mutex> lock(soundStreamLock);
    work.ScaleLevel = loaded.ScaleLevel;
    // A linear blend from the loaded level to the damaged one: with 0.2 loaded, 0.6 damaged and m
    // at 0.5 the level is 0.4.
    work.NoiseLevel = loaded.NoiseLevel + (hurt.NoiseLevel - loaded.NoiseLevel) * m;
    work.BreakMaxRate = hurt.BreakMaxRate;
    work.BreakMaxDur = uint32_t(float(hurt.BreakMaxDur) * (1.0f - m));
    // Scaled by the class weight alone, not by damage, so even a whole ship is garbled in that
    // mission. Elsewhere both values are written as 0, which clears what an earlier line in that
    // mission left in the working copy.
    work.QNoiseMaxRate = noisyMission ? uint32_t(float(hurt.QNoiseMaxRate) * weight) : 0;
    work.QNoiseMaxDur = noisyMission ? uint32_t(float(hurt.QNoiseMaxDur) * weight) : 0;
    // The tone grows with damage through its level alone; at m = 0 the level is 0. The strikecraft
    // copy's tone fields are not written here.
    if (!strikecraft) {
        work.ToneMinFreq = hurt.ToneMinFreq;
        work.ToneMaxFreq = hurt.ToneMaxFreq;
        work.ToneDuration = hurt.ToneDuration;
        work.ToneMute = hurt.ToneMute;
        work.ToneCount = hurt.ToneCount;
        work.ToneLevel = hurt.ToneLevel * m;
    }
    // Status is tested first, so a word with both bits takes the status ratio, and a command line
    // keeps the loaded scale. The product does not build up from line to line because ScaleLevel
    // was set afresh from the loaded record above.
    if ((event & SPEECH_STATUS) != 0) {
        work.ScaleLevel *= SPEECH_STATUS_RATIO;
    } else if ((event & SPEECH_CHATTER) != 0) {
        work.ScaleLevel *= SPEECH_CHATTER_RATIO;
    }
    return &work;
}

// A pilot voice through the strikecraft radio at a stronger scale.
SpeechTreatment speechStrongRadio(float scale, int32_t actor)
{
    {
        std::lock_guard<std::mutex> lock(soundStreamLock);
        // The scale stays in the shared copy after this line; the next pilot line that uses the
        // strikecraft radio sets it back from the loaded record.
        speechEffectWork[SPEECH_FX_STRIKECRAFT].ScaleLevel = scale;
    }
    return {&speechEffectWork[SPEECH_FX_STRIKECRAFT], nullptr, &speechEchoes[SPEECH_FX_STRIKECRAFT], true, actor};
}

} // namespace

// The first matching category wins, pilots before fleet, intelligence and the two radio ones. The
// pointers returned lead to this module's own records, which last as long as the program, so the
// caller must not free them.
SpeechTreatment speechTreatmentFor(const SpeechItem& item, int32_t speaker)
{
    // Masks off the number, status, command and class bits: 0x02000468 leaves 0x400, a pilot line,
    // and 0x02000893 leaves 0x800, a fleet line.
    const uint32_t category = item.event & SPEECH_CATEGORIES;
    if ((category & SPEECH_CATEGORY_PILOT) != 0) {
        // During a cinematic the pilot's ship is ignored: the strikecraft effect is used as
        // loaded, without damage or equaliser, and speaker 0 gets no clicks.
        if (nisIsPlaying != 0) {
            return {&speechEffects[SPEECH_FX_STRIKECRAFT], nullptr, &speechEchoes[SPEECH_FX_STRIKECRAFT], speaker >= 1,
                    item.actor};
        }
        VoiceEffect* effect = speechDamageShape(item.ship, item.event);
        // The kind is recovered from which working copy came back, so the echo always matches the
        // effect chosen by ship class.
        const int32_t kind = effect == &speechEffectWork[SPEECH_FX_STRIKECRAFT] ? SPEECH_FX_STRIKECRAFT
                                                                                : SPEECH_FX_CAPSHIPS;
        // Also keeps an actor outside the table, such as -1, from indexing past it; that line
        // plays without an equaliser.
        const SoundStreamEq* eq = item.actor >= 0 && item.actor < SPEECH_EQS ? &speechEqs[item.actor] : nullptr;
        return {effect, eq, &speechEchoes[kind], true, item.actor};
    }
    if ((category & SPEECH_CATEGORY_FLEET) != 0) {
        return {&speechEffectWork[SPEECH_FX_FLEET], &speechEqs[SPEECH_EQ_FLEET], &speechEchoes[SPEECH_FX_FLEET], false,
                item.actor};
    }
    if ((category & SPEECH_CATEGORY_INTEL) != 0) {
        return {&speechEffectWork[SPEECH_FX_INTEL], &speechEqs[SPEECH_EQ_INTEL], &speechEchoes[SPEECH_FX_INTEL], false,
                item.actor};
    }
    if ((category & SPEECH_CATEGORY_RADIO) != 0) {
        return speechStrongRadio(SPEECH_RADIO_SCALE, item.actor);
    }
    if ((category & SPEECH_CATEGORY_RADIO_STRONG) != 0) {
        // Spoken with actor 0's recording whatever voice the item carries.
        return speechStrongRadio(SPEECH_RADIO_STRONG_SCALE, 0);
    }
    return {nullptr, nullptr, nullptr, false, item.actor};
}

// Clears the equalisers as well. It wipes the loaded records, so it has to run before
// speechScriptsLoad, not after it.
void speechEffectsReset()
{
    std::lock_guard<std::mutex> lock(soundStreamLock);
    for (SoundStreamEcho& echo : speechEchoes) {
        echo = {};
    }
    for (SoundStreamEq& eq : speechEqs) {
        eq = {};
    }
    for (int32_t kind = 0; kind < SPEECH_FX_KINDS; ++kind) {
        dspEffectInit(&speechEffects[kind]);
        dspEffectInit(&speechEffectWork[kind]);
    }
    dspEffectInit(&speechDamageEffect);
}

// Fills the loaded records first, then carries the basic settings over to the working copies that
// lines are played with.
void speechScriptsLoad()
{
    for (int32_t k = 0; k < SPEECH_EQS; ++k) {
        tweakFileLoadStruct(SPEECH_SCRIPT_FOLDER, SPEECH_EQ_SCRIPTS[k], speechEqKeys, &speechEqs[k]);
        // Written after the load, so a script cannot change the last band; the echoes are treated
        // the same way.
        speechEqs[k].bands[DSP_BANDS - 1] = 1.0f;
    }
    for (int32_t k = 0; k < SPEECH_FX_KINDS; ++k) {
        tweakFileLoadStruct(SPEECH_SCRIPT_FOLDER, SPEECH_ECHO_SCRIPTS[k], speechEchoKeys, &speechEchoes[k]);
        speechEchoes[k].bands[DSP_BANDS - 1] = 1.0f;
        // A kind without a script keeps the record it already has, and that is what the copy below
        // passes on.
        if (SPEECH_EFFECT_SCRIPTS[k] != nullptr) {
            tweakFileLoadStruct(SPEECH_SCRIPT_FOLDER, SPEECH_EFFECT_SCRIPTS[k], speechEffectKeys, &speechEffects[k]);
        }
    }
    tweakFileLoadStruct(SPEECH_SCRIPT_FOLDER, SPEECH_DAMAGE_SCRIPT, speechEffectKeys, &speechDamageEffect);
    // Taken only after the scripts are read, so the mixer does not wait on the disk.
    std::lock_guard<std::mutex> lock(soundStreamLock);
    for (int32_t k = 0; k < SPEECH_FX_KINDS; ++k) {
        // speechDamageShape does not write the filter range, so pilots' working copies get it from
        // here. Fields not copied, such as tones and dropouts, keep their earlier working values
        // until a pilot line shapes them.
        speechEffectWork[k].FilterMinFreq = speechEffects[k].FilterMinFreq;
        speechEffectWork[k].FilterMaxFreq = speechEffects[k].FilterMaxFreq;
        speechEffectWork[k].ScaleLevel = speechEffects[k].ScaleLevel;
        speechEffectWork[k].NoiseLevel = speechEffects[k].NoiseLevel;
    }
}
