// The sample sound data of the build and the audio start-up on it: tables,
// banks and curves of one generation, the id checks with their debug lines,
// and a sound library that opens no output.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/bigfile.h"
#include "core/file.h"
#include "core/tweak.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

// The data folder that the build made, read in place by the data tests and copied by the start-up
// tests.
const std::string builtSound = std::string(OV_BINARY_DIR) + "/data/SoundFX";

// Listed in the order of the SOUND_TABLE indices, since tableBank is read with the same index;
// moving one entry would check its samples against the wrong bank.
const char* const tableFiles[SOUND_TABLE_COUNT] = {"GunEvents.lut",     "ShipCmnEvents.lut", "ShipEvents.lut",
                                                   "DerelictEvents.lut", "SpecExpEvents.lut", "SpecHitEvents.lut",
                                                   "UIEvents.lut"};
// In the order of the SOUND_BANK indices, which tableBank holds as its values.
const char* const bankFiles[SOUND_BANK_COUNT] = {"Guns.bnk", "Ships.bnk", "SpecialEffects.bnk", "UI.bnk"};
// The bank each table indexes.
const int tableBank[SOUND_TABLE_COUNT] = {SOUND_BANK_GUNS,    SOUND_BANK_SHIPS,   SOUND_BANK_SHIPS,
                                          SOUND_BANK_SHIPS,   SOUND_BANK_SPECIAL, SOUND_BANK_SPECIAL,
                                          SOUND_BANK_UI};

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// The built tables and banks are of one generation, and every sample a
// table names is an entry of its bank.
TEST(SampleSoundData, TablesAndBanksOfOneGeneration)
{
    // The file contents stay in this array for the whole test, because the cell check below reads
    // its words straight from them.
    std::string bytes[SOUND_TABLE_COUNT];
    SoundEventTable tables[SOUND_TABLE_COUNT];
    for (int t = 0; t < SOUND_TABLE_COUNT; ++t) {
        bytes[t] = readWholeFile(builtSound + "/" + tableFiles[t]);
        ASSERT_TRUE(soundEventTableParse(reinterpret_cast<uint8_t*>(bytes[t].data()), int32_t(bytes[t].size()),
                                         &tables[t]))
            << tableFiles[t];
    }
    const uint32_t generation = tables[0].id;
    std::string bankBytes[SOUND_BANK_COUNT];
    SoundBank banks[SOUND_BANK_COUNT];
    for (int b = 0; b < SOUND_BANK_COUNT; ++b) {
        bankBytes[b] = readWholeFile(builtSound + "/" + bankFiles[b]);
        // Registering returns the bank's id as a signed 64-bit value. The expected id is widened
        // the same way, so that one above 0x7FFFFFFF does not compare as negative.
        ASSERT_EQ(int64_t(generation), soundbankregister(&banks[b], bankBytes[b].data(), bankBytes[b].size()))
            << bankFiles[b];
    }
    for (int t = 0; t < SOUND_TABLE_COUNT; ++t) {
        EXPECT_EQ(generation, tables[t].id) << tableFiles[t];
        const SoundEventTable& table = tables[t];
        // The highest object is itself valid, hence <=, while events is a count, hence <.
        for (int object = 0; object <= table.highest; ++object) {
            for (int event = 0; event < table.events; ++event) {
                // Seven header words come first, then cells of variations + 1 words, all events of
                // object 0 before those of object 1. With 3 variations and 3 events, event 2 of
                // object 1 starts at 7 + 4 * 5 = 27.
                const size_t cell = 7 + size_t(table.variations + 1) * size_t(event + object * table.events);
                // Copies the two bytes out, as the text buffer is not an array of int16_t and must
                // not be read as one.
                const auto word = [&](size_t index) {
                    int16_t value;
                    std::memcpy(&value, bytes[t].data() + 2 * index, 2);
                    return value;
                };
                // A count of 0 still has its first sample checked, because the lookup plays that
                // sample for such a cell.
                for (int i = 0; i < std::max<int>(word(cell), 1); ++i) {
                    // The cast turns a negative sample into a very large number, so this one
                    // comparison refuses both ends.
                    ASSERT_LT(uint32_t(word(cell + 1 + size_t(i))), banks[tableBank[t]].count)
                        << tableFiles[t] << " object " << object << " event " << event;
                }
            }
        }
    }
    // The radio clicks at UI entries 32 and 33, an entry at 11025 Hz, an engine with a tail.
    EXPECT_GE(banks[SOUND_BANK_UI].count, 34u);
    // One such entry in any of the four banks is enough.
    bool halfRate = false;
    for (const SoundBank& bank : banks) {
        for (uint32_t i = 0; i < bank.count; ++i) {
            halfRate = halfRate || bank.entries[i].sampleRate == 11025;
        }
    }
    EXPECT_TRUE(halfRate);
    // The tail is what lies between the end of the loop and the end of the sample, so end must be
    // beyond loopEnd.
    const SoundBankEntry& engine = banks[SOUND_BANK_SHIPS].entries[0];
    EXPECT_EQ(1, engine.looping);
    EXPECT_GT(engine.end, engine.loopEnd);
    for (SoundBank& bank : banks) {
        soundbankrelease(&bank);
    }

    const std::string volume = readWholeFile(builtSound + "/Volume.lut");
    const std::string range = readWholeFile(builtSound + "/Range.lut");
    const std::string gains = readWholeFile(builtSound + "/Frequency.lut");
    SoundCurves curves;
    ASSERT_TRUE(soundEventCurvesParse(reinterpret_cast<const uint8_t*>(volume.data()), int32_t(volume.size()),
                                      reinterpret_cast<const uint8_t*>(range.data()), int32_t(range.size()),
                                      reinterpret_cast<const uint8_t*>(gains.data()), int32_t(gains.size()), &curves));
    // Valid rows are therefore 0 to 72.
    EXPECT_EQ(73, curves.rows);
    EXPECT_EQ(DSP_BANDS, curves.bands);
    soundEventCurvesRelease(&curves);
}

// "Soundevent.script" of the sample data gives working values.
TEST(SampleSoundData, SoundeventScriptValues)
{
    ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    // The script is read from the archive opened just before. Its values land in the variables
    // that the table points to, so the archive can be closed before they are checked.
    tweakFileLoad(nullptr, "Soundevent.script", soundEventTweakTable);
    bigFileArchivesClose();
    fileBasePathSet("");
    EXPECT_GT(SFX_FLOAT_VELOCITY, 0.0f);
    EXPECT_GT(SFX_CARDIOD_FACTOR, 0.0f);
    EXPECT_GT(SFX_CARDIOD_MIN, 0.0f);
    EXPECT_EQ(1, SFX_DAMAGERATIO_ENABLE);
    // The ratios must fall from light through medium to heavy damage, and equal neighbours fail
    // too.
    EXPECT_GT(SFX_DAMAGERATIO_LIGHT, SFX_DAMAGERATIO_MEDIUM);
    EXPECT_GT(SFX_DAMAGERATIO_MEDIUM, SFX_DAMAGERATIO_HEAVY);
    EXPECT_GT(MUSIC_DISTANCE_MAX, MUSIC_DISTANCE_SILENT);
    EXPECT_EQ(7, FIGHTER_DOPPLER_HIGH);
    EXPECT_EQ(600, RANDOM_AMBIENCE_ADDRANDOM);
    // Back to the defaults of a script without these keys.
    for (const TweakEntry* row = soundEventTweakTable; row->key; ++row) {
        std::memset(row->variable, 0, row->size);
    }
}

// Gives each test its own copy of the built data in a temporary folder and points the file base
// path there, so a test can damage files without touching the build's. The effects and speech
// switches are globals that a start without output turns off, so they are set on both before and
// after each test.
class AudioStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(builtSound, data.path() + "/SoundFX", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(builtSound + "/../OV_Music.wxd", data.path() + "/OV_Music.wxd");
        std::filesystem::copy_file(builtSound + "/../OV_comp.vce", data.path() + "/OV_comp.vce");
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
        soundEffectsOn = 1;
        soundSpeechOn = 1;
    }
    void TearDown() override
    {
        fileBasePathSet("");
        soundEffectsOn = 1;
        soundSpeechOn = 1;
    }
    // Writes an id into a copied file.
    void patchId(const char* file, uint32_t id)
    {
        // The id is the four bytes at offset 4, in tables and banks alike. The file is read whole,
        // changed and written back, so everything but the id stays valid and only the generation
        // check can object.
        const std::string path = data.path() + "/SoundFX/" + file;
        std::string bytes = readWholeFile(path);
        std::memcpy(bytes.data() + 4, &id, 4);
        data.write(std::string("SoundFX/") + file, bytes);
    }
    TempFolder data;
};

// Without any output the game runs silent: no sound plays, no table is
// loaded, but the curves are and the start-up completes.
TEST_F(AudioStartUp, ALibraryWithoutOutputLeavesSilentPlay)
{
    // SDL reads the driver name when audio is opened, so the variable must be set before the
    // start-up. No driver has this name, so opening fails.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    soundEventSystemStart();
    EXPECT_EQ(1, soundEventStarted);
    EXPECT_EQ(0, soundEffectsOn);
    EXPECT_EQ(0, soundSpeechOn);
    EXPECT_EQ(3, soundCurves.points);
    // Null tables are the normal state of a silent game.
    EXPECT_EQ(nullptr, soundEventTables[SOUND_TABLE_UI].bytes);
    // The answer is 0, for effects switched off, and not the -1 of a refused sound.
    EXPECT_EQ(0, soundEventPlaySound(nullptr, 0x106, nullptr));
    // The world tick must also run through with no tables or banks loaded.
    soundEventWorldTick();
    soundEventSystemStop();
    EXPECT_EQ(0, soundEventStarted);
    EXPECT_EQ(0, soundCurves.points);
}

// On the sample data under SDL's dummy driver everything loads silently
// and an interface sound plays.
TEST_F(AudioStartUp, SampleDataStartsUnderTheDummyDriver)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ::testing::internal::CaptureStderr();
    soundEventSystemStart();
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The words "not match" occur in each of the mismatch lines, whether they say "do" or "does",
    // so one search covers tables, banks and speech.
    EXPECT_EQ(std::string::npos, said.find("not match")) << said;
    ASSERT_EQ(1, soundEffectsOn);
    EXPECT_EQ(1, soundSpeechOn);
    for (const SoundEventTable& table : soundEventTables) {
        EXPECT_NE(nullptr, table.bytes);
    }
    for (const SoundBank& bank : soundEventBanks) {
        EXPECT_GT(bank.count, 0u);
    }
    EXPECT_GT(soundEventPlaySound(nullptr, 0x106, nullptr), 0);
    ASSERT_TRUE(speechTablesLoaded());
    // A negative stream would mean that this speaker has none to play on.
    for (int32_t speaker = 0; speaker < SPEECH_SPEAKERS; ++speaker) {
        EXPECT_GE(speechStreams[speaker], 0) << speaker;
    }
    soundEventSystemStop();
    // Stopping must let go of everything the start loaded.
    for (const SoundEventTable& table : soundEventTables) {
        EXPECT_EQ(nullptr, table.bytes);
    }
    EXPECT_FALSE(speechTablesLoaded());
}

// Speech files of another generation each give their debug line, and
// speech stays on.
TEST_F(AudioStartUp, SpeechFilesOfAnotherGenerationAreReported)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    // The counts show which ids are compared. A changed phrase table disagrees only with the
    // sentence table, while a changed sentence table also disagrees with the voice file, so the
    // voice file is checked against the sentence table.
    const struct {
        const char* file;
        size_t tables;
        size_t voice;
    } cases[] = {
        {"SoundFX/speechphrase_comp.lut", 1, 0},
        {"SoundFX/speechsentence_comp.lut", 1, 1},
        {"OV_comp.vce", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Fresh copies undo the change of the previous round, so that one file at most is of
        // another generation.
        std::filesystem::remove_all(data.path() + "/SoundFX");
        std::filesystem::copy(builtSound, data.path() + "/SoundFX", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(builtSound + "/../OV_comp.vce", data.path() + "/OV_comp.vce",
                                   std::filesystem::copy_options::overwrite_existing);
        std::string bytes = readWholeFile(data.path() + "/" + c.file);
        // Offset 4 is the first byte of the id. An exclusive or with a nonzero value always
        // changes it, whatever id the build gave.
        bytes[4] = char(bytes[4] ^ 0x5A);
        data.write(c.file, bytes);
        // Set on again each round, so the check after the start speaks for this case alone.
        soundSpeechOn = 1;
        ::testing::internal::CaptureStderr();
        soundEventSystemStart();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.tables,
                  occurrences(said, "Sentence and Phrase lookup tables do not match.  Not from same generate.\n"))
            << said;
        EXPECT_EQ(c.voice, occurrences(said, "Voice file does not match lookup tables.  Not from same generate.\n"))
            << said;
        EXPECT_EQ(1, soundSpeechOn);
        soundEventSystemStop();
    }
}

// A file of another generation gives exactly its debug lines, and its
// sounds stay in use.
TEST_F(AudioStartUp, IdMismatchesEachGiveTheirDebugLine)
{
    // A file that takes part in several checks gives several lines. The ship bank is compared with
    // ShipCmnEvents.lut: changing either gives the bank line, but changing ShipEvents.lut does
    // not.
    const struct {
        const char* file;
        size_t tables;
        size_t shipBank;
    } cases[] = {
        {nullptr, 0, 0},
        {"ShipEvents.lut", 1, 0},
        {"DerelictEvents.lut", 1, 0},
        {"SpecHitEvents.lut", 1, 0},
        {"UIEvents.lut", 1, 0},
        {"GunEvents.lut", 1, 0},
        {"Guns.bnk", 1, 0},
        {"Ships.bnk", 0, 1},
        {"SpecialEffects.bnk", 1, 0},
        {"UI.bnk", 1, 0},
        {"ShipCmnEvents.lut", 2, 1},
        {"SpecExpEvents.lut", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "all of one generation");
        std::filesystem::remove_all(data.path() + "/SoundFX");
        std::filesystem::copy(builtSound, data.path() + "/SoundFX");
        // The first case names no file and changes nothing; it shows that matching data gives no
        // line at all.
        if (c.file) {
            patchId(c.file, 0x0BADCAFE);
        }
        ::testing::internal::CaptureStderr();
        // Only the tables and banks are loaded here, not the whole sound system, so no speech line
        // can mix into the captured text.
        soundEventTablesLoad();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.tables, occurrences(said, "Lookup tables do not match.  Not from same generate.\n")) << said;
        EXPECT_EQ(c.shipBank, occurrences(said, "Ship bank file does not match Lookup tables.  Not from same generate.\n"))
            << said;
        // A mismatch is reported but does not unload anything: bank and table are still there,
        // even in the rounds that changed them.
        EXPECT_GT(soundEventBanks[SOUND_BANK_SHIPS].count, 0u);
        EXPECT_NE(nullptr, soundEventTables[SOUND_TABLE_SHIP].bytes);
        // Released each round, so the next case loads from its own files and leaves nothing of
        // this one.
        soundEventTablesRelease();
    }
}

} // namespace
