// The speakers' streams: the speech start-up (tables, the seven streams, the
// voice file, the speakers' rings, the music and the voice treatments) and
// shut-down, and a starting line's parts queued on its speaker's stream.
#include <vector>

#include "audio/music.h"
#include "audio/sound.h"
#include "audio/soundevent.h"
#include "audio/speech.h"
#include "audio/speechlocal.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/mem.h"

SoundStreamFile speechVoiceFile;

namespace {

constexpr const char* SPEECH_SENTENCE_FILE = "SoundFX\\speechsentence_comp.lut";
constexpr const char* SPEECH_PHRASE_FILE = "SoundFX\\speechphrase_comp.lut";
constexpr const char* SPEECH_VOICE_FILE = "OV_comp.vce";
// The five speakers' streams and the two of the music.
constexpr int32_t SPEECH_STREAMS = SPEECH_SPEAKERS + 2;
// The interface events of the radio clicks before and after a line.
constexpr uint32_t SPEECH_CLICK_START = 32;
constexpr uint32_t SPEECH_CLICK_END = 33;

// Per program, from start-up to shutdown: the streams' work area, the
// speakers' and the music's rings.
std::vector<uint8_t> speechStreamWork;
std::vector<uint8_t> speechSpeakerRings[SPEECH_SPEAKERS];
std::vector<uint8_t> speechMusicRings[2];

// Loads both tables whole (a missing file ends the program) and checks
// their generations against each other; false when they cannot be used.
bool speechTablesLoad()
{
    void* sentence = nullptr;
    void* phrase = nullptr;
    const int32_t sentenceSize = fileLoadAlloc(SPEECH_SENTENCE_FILE, &sentence, FILE_FROM_TOP);
    const int32_t phraseSize = fileLoadAlloc(SPEECH_PHRASE_FILE, &phrase, FILE_FROM_TOP);
    const bool loaded = speechTablesSet(static_cast<const uint8_t*>(sentence), size_t(std::max(sentenceSize, 0)),
                                        static_cast<const uint8_t*>(phrase), size_t(std::max(phraseSize, 0)));
    memRelease(sentence);
    memRelease(phrase);
    if (!loaded) {
        debugPrint("Sentence and Phrase lookup tables cannot be read.\n");
        return false;
    }
    if (speechSentenceGeneration() != speechPhraseGeneration()) {
        debugPrint("Sentence and Phrase lookup tables do not match.  Not from same generate.\n");
    }
    return true;
}

// Queues a radio click (an interface sample) on the stream.
void speechClickQueue(SoundHandle stream, uint32_t event, int16_t volume, int32_t hold)
{
    const int32_t entry = soundEventSample(&soundEventTables[SOUND_TABLE_UI], 0, event);
    if (entry < 0) {
        return;
    }
    SoundStreamItemSpec click;
    click.flags = SOUND_STREAM_BANK;
    click.bank = &soundEventBanks[SOUND_BANK_UI];
    click.entryIndex = entry;
    click.volume = volume;
    soundstreamenqueue(stream, click, hold);
}

} // namespace

int32_t speechSystemStart()
{
    CALL_TRACE();
    speechSpeakersClear();
    if (!speechTablesLoad()) {
        return -1;
    }
    uint32_t ringBytes = 0, workBytes = 0;
    soundstreamcountset(SPEECH_STREAMS, &ringBytes, &workBytes);
    if (ringBytes == 0) {
        speechTablesRelease();
        return -1;
    }
    speechStreamWork.assign(workBytes, 0);
    if (soundstreamlayout(speechStreamWork.data(), workBytes) != 0) {
        speechStreamWork = {};
        speechTablesRelease();
        return -1;
    }
    if (soundstreamsourceopen(SPEECH_VOICE_FILE, &speechVoiceFile) != int64_t(speechSentenceGeneration())) {
        debugPrint("Voice file does not match lookup tables.  Not from same generate.\n");
    }
    // On a failure below the work area and rings stay (the stream reader runs
    // on them until the sound library stops); the voice file and the tables go.
    bool streams = true;
    for (int32_t speaker = 0; speaker < SPEECH_SPEAKERS && streams; ++speaker) {
        speechSpeakerRings[speaker].assign(ringBytes, 0);
        speechStreams[speaker] =
            soundstreamslotassign(speechSpeakerRings[speaker].data(), ringBytes, speechBlockBits(speaker));
        streams = speechStreams[speaker] >= 0;
    }
    for (std::vector<uint8_t>& ring : speechMusicRings) {
        ring.assign(ringBytes, 0);
    }
    if (!streams || musicSystemStart(speechMusicRings[0].data(), speechMusicRings[1].data()) != 0) {
        soundstreamsourceclose(&speechVoiceFile);
        speechTablesRelease();
        return -1;
    }
    speechEffectsReset();
    speechScriptsLoad();
    speechSpeakersClear();
    return 0;
}

void speechSystemStop()
{
    CALL_TRACE();
    musicSystemStop();
    // The streams point into the rings and the work area freed below.
    soundstreamslotsforget();
    for (std::vector<uint8_t>& ring : speechMusicRings) {
        ring = {};
    }
    speechStreamWork = {};
    for (int32_t speaker = 0; speaker < SPEECH_SPEAKERS; ++speaker) {
        speechSpeakerRings[speaker] = {};
        speechStreams[speaker] = -1;
    }
    soundstreamsourceclose(&speechVoiceFile);
    speechTablesRelease();
}

void speechLinePlay(int32_t speaker, const SpeechItem& item)
{
    const SpeechTreatment treatment = speechTreatmentFor(item, speaker);
    const uint32_t* offsets = nullptr;
    const int32_t parts =
        speechPhraseLookup(treatment.actor, int32_t(item.event & SPEECH_EVENT_NUMBER), item.variation, item.pick,
                           &offsets);
    float volume = 255.0f * soundSettings.speechVolume;
    if (speechExclusiveCount > 0 && int32_t(item.event >> SPEECH_CLASS_SHIFT) != 1) {
        volume *= SPEECH_SINGLEPLAYER_RATIO;
    }
    if (parts < 1 || volume < SPEECH_MIN_PERCEPTABLE_VOL) {
        return;
    }
    const SoundHandle stream = speechStreams[speaker];
    const bool clicks = treatment.clicks && soundEffectsOn != 0;
    if (clicks) {
        speechClickQueue(stream, SPEECH_CLICK_START, int16_t(volume), 1);
    }
    SoundStreamItemSpec part;
    part.flags = SOUND_STREAM_FILE;
    part.file = &speechVoiceFile;
    part.volume = int16_t(volume);
    part.blockBits = speechBlockBits(speaker);
    part.effect = treatment.effect;
    part.eq = treatment.eq;
    part.delay = treatment.echo;
    part.feedVolume = int16_t(volume * SPEECH_AMBIENT_LEVEL);
    part.subtitleActor = item.actor;
    part.subtitleFlags = item.event;
    for (int32_t k = 0; k < parts; ++k) {
        part.offset = offsets[k];
        soundstreamenqueue(stream, part, k + 1 < parts || clicks ? 1 : 0);
    }
    if (clicks) {
        speechClickQueue(stream, SPEECH_CLICK_END, int16_t(volume), 0);
    }
}
