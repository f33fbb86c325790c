/*
 * Runs the sound system against SDL's audio drivers, chosen through environment variables: one
 * that does not exist, a dummy one and one that writes to disk. The cases cover a start that
 * fails, a mixer thread working beside a busy main thread, and the samples that reach the device.
 * Each picks its driver before soundsysstart and releases its bank after soundsysstop, when no
 * mixing can touch the bank any more.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "audio/mixer.h"
#include "audio/sound.h"
#include "audio_fixture.h"
#include "platform/audio_out.h"
#include "tests/support/temp_folder.h"

namespace {

std::vector<uint8_t> outputBankBytes()
{
    // Sound 1 repeats blocks 1 to 60 and so lasts until it is stopped, while sound 0 ends by
    // itself. The 9 below is the number that soundbankregister hands back.
    DspencBankEntry loop = toneEntry(binCentreHz(11), 6000.0, 1.0);
    loop.looping = true;
    loop.loopStartBlock = 1;
    loop.loopEndBlock = 60;
    return bankBytes(9, {toneEntry(binCentreHz(20), 6000.0, 0.3), loop});
}

TEST(SoundOutput, WithoutADeviceSoundIsOffAndTheGameGoesOn)
{
    // SDL reads the variable when audio is initialised, so it is set first; the final 1 replaces a
    // value left by another test.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(-1, soundsysstart());
    EXPECT_EQ(0, soundStarted.load());
    std::vector<uint8_t> bytes = outputBankBytes();
    SoundBank bank;
    ASSERT_EQ(9, soundbankregister(&bank, bytes.data(), bytes.size()));
    EXPECT_EQ(-1, soundbankplay(&bank, 0, nullptr, nullptr, -1.0f, 0, 50, -1, 0, 0, 0));
    // Nothing is open here. Pausing, closing and stopping must still return.
    soundmixerpause(1);
    soundoutputclose();
    soundsysstop();
    soundbankrelease(&bank);
}

// The output thread mixes while the main thread starts, changes and stops
// sounds; the sanitizer builds watch the shared records.
TEST(SoundOutput, MixerThreadRunsBesideTheMainThread)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(0, soundsysstart()) << platAudioError();
    EXPECT_STREQ("dummy", platAudioDriver());
    std::vector<uint8_t> bytes = outputBankBytes();
    SoundBank bank;
    ASSERT_EQ(9, soundbankregister(&bank, bytes.data(), bytes.size()));
    soundchannelconfigset(32, 1);
    mixerqualityset(1);
    int32_t startBlock = mixerBlockCount.load();
    SoundHandle loops[4] = {-1, -1, -1, -1};
    for (int round = 0; round < 300; ++round) {
        // The arguments sweep pitch 1.0 to 1.4, pan -90 to 89, priority 20 to 109 and volume 50 to
        // 249.
        SoundHandle h = soundbankplay(&bank, round % 2, nullptr, nullptr, 1.0f + 0.1f * float(round % 5),
                                      int16_t(round % 180 - 90), 20 + round % 90, 50 + round % 200, 0, round % 3, 0);
        // Odd rounds start the looping sound, so its handle is kept and stopped when the same slot
        // comes up four rounds later, at once in each third round and with a fade otherwise.
        if (round % 2) {
            if (loops[round % 4] >= 0) {
                soundchannelstop(loops[round % 4], round % 3 ? 0.5f : 0.0f);
            }
            loops[round % 4] = h;
        }
        soundchannelvolume(h, int16_t(round % 256), 0.2f);
        soundchannelpan(h, int16_t(90 - round % 180), 0.3f);
        soundchannelpitch(h, 0.5f + 0.01f * float(round % 100));
        soundhandleidle(h);
        soundchannelload();
        soundframeupdate(round, 1);
        if (round % 50 == 0) {
            soundchannelconfigset(8 + round % 24, 1);
            mixerqualityset(round % 3);
            soundinactiveset(0);
        }
        if (round % 97 == 0) {
            soundchannelsstopall(0.1f, 1);
        }
        // 300 rounds of at least 2 ms give the output thread 600 ms or more to mix in.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(mixerBlockCount.load(), startBlock) << "the thread mixed";
    soundmixerpause(1);
    EXPECT_EQ(MIXER_STOPPED, mixerState.load());
    soundmixerpause(0);
    soundoutputclose();
    EXPECT_EQ(0, soundoutputreopen());
    EXPECT_EQ(MIXER_RUNNING, mixerState.load());
    soundsysstop();
    EXPECT_EQ(MIXER_NONE, mixerState.load());
    EXPECT_EQ(-1, soundbankplay(&bank, 0, nullptr, nullptr, -1.0f, 0, 50, -1, 0, 0, 0));
    soundbankrelease(&bank);
}

// Through SDL's disk driver the device's own output can be read back.
TEST(SoundOutput, TheDeviceReceivesTheMixedTone)
{
    TempFolder folder;
    std::string file = folder.path() + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_EQ(0, soundsysstart()) << platAudioError();
    std::vector<uint8_t> bytes = outputBankBytes();
    SoundBank bank;
    ASSERT_EQ(9, soundbankregister(&bank, bytes.data(), bytes.size()));
    ASSERT_GE(soundbankplay(&bank, 1, nullptr, nullptr, -1.0f, -90, 50, -1, 0, 0, 0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // Stopping first closes the device, so the file is complete when it is read.
    soundsysstop();
    soundbankrelease(&bank);
    std::string raw = readWholeFile(file);
    std::vector<int16_t> pcm(raw.size() / 2);
    std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
    ASSERT_GT(pcm.size(), 2u * 4096) << "the device played";
    // Once the pan has swung out, the tone sits on the left side only.
    double bestLeft = 0.0, bestRight = 0.0;
    // Windows of 2048 frames, 512 apart. The step is an even number of samples, so index at stays
    // on the left side.
    for (size_t at = 0; at + 2 * 2048 <= pcm.size(); at += 2 * 512) {
        double left = toneLevel(pcm, at, 2, 2048, binCentreHz(11));
        double right = toneLevel(pcm, at + 1, 2, 2048, binCentreHz(11));
        // Keeps the window where left exceeds right the most, which passes over silence at the
        // start and the swing of the pan.
        if (left - right > bestLeft - bestRight) {
            bestLeft = left;
            bestRight = right;
        }
    }
    EXPECT_NEAR(6000.0, bestLeft, 900.0);
    EXPECT_LT(bestRight, 60.0);
}

} // namespace
