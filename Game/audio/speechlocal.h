// The speech module's own helpers, shared by its files (requests and queues,
// the tables, the speakers' streams, the voice treatments); nothing outside
// the module calls them.
#pragma once
#include <cstdint>

#include "audio/soundstream.h"

struct SpeechItem;

// How a line sounds: the radio effect, equaliser and echo handed to the
// stream with each part (any may be none), and whether radio clicks frame it.
struct SpeechTreatment {
    VoiceEffect* effect;
    const SoundStreamEq* eq;
    const SoundStreamEcho* echo;
    bool clicks;
    int32_t actor; // the actor whose recording is spoken
};

// The treatment of a line starting on the speaker, the radio effect of
// pilots' lines shaped by their ship's damage.
SpeechTreatment speechTreatmentFor(const SpeechItem& item, int32_t speaker);
// Every echo record zero; every effect record and working copy neutral.
void speechEffectsReset();
// Reads the equaliser, echo and radio-effect scripts of "SoundFX\Scripts\".
void speechScriptsLoad();

// Queues the recorded parts of a line on the speaker's stream, framed by
// the radio clicks of its treatment, all held until the last is queued.
void speechLinePlay(int32_t speaker, const SpeechItem& item);
