// The options screens of the sample front end, driven by injected clicks:
// each screen opened from the main menu, its controls changing the settings
// at once, Accept keeping and saving them, Cancel and the sub-screens'
// Cancel putting the backups back; the conversions of the sliders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../support/ui_input.h"
#include "audio/sound.h"
#include "audio/soundevent.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mainvo.h"
#include "effects/etg.h"
#include "fib_fixture.h"
#include "net/netglue.h"
#include "render/detail.h"
#include "render/glcap.h"
#include "render/shade.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "ui/kb.h"
#include "ui/kblist.h"
#include "ui/op.h"
#include "ui/uic.h"

namespace {

// The sample front end with the options' callbacks, a fresh set of options
// and the options file in a folder of the test's own.
class OptionsScreens : public FeScreensFixture {
protected:
    // The options are reset before the screens are opened and opInit runs, so the controls start
    // from the default values the tests name, such as a music volume of 75.
    void SetUp() override
    {
        mainOptionsReset();
        langLanguage = 0;
        // Not the first voice, so that the radio test sees a change when it chooses voice 0.
        opVoiceChoice = 2;
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Front_End.fib.txt"), "Front_End.fib");
        opCallbacksRegister();
        feCallbackRegister("OP_KeyBindingsList", OP_KeyBindingsList);
        feCallbackRegister("OP_KeyBindingsPoolList", OP_KeyBindingsPoolList);
        feCallbackRegister("OP_KeyResetToDefault", OP_KeyResetToDefault);
        mainVideoOptionsRegister();
        opKeyBindingsInit();
        opInit();
        UiInput::moveAndPass(620, 470);
        // The base of the screen stack. The options open above it at level 1, and closing them
        // brings this name back to the top.
        feScreenOpen(mrGameRegion, "Main_game_screen");
    }
    static std::string topName() { return feScreenStack[feStackTop].screen->name; }
    // The cast relies on the region being the first member of the control. A name that is not
    // found stays null, so callers that may miss check for it.
    static UicButton* control(const char* name) { return reinterpret_cast<UicButton*>(feTopScreenRegionFind(name)); }
    // A click on the control of that name, at its middle or at a point inside.
    static void press(const char* name)
    {
        Region* r = feTopScreenRegionFind(name);
        // A failed ASSERT leaves only this helper; the test that called it goes on and reports its
        // own failures as well.
        ASSERT_NE(nullptr, r) << name;
        UiInput::click((r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2);
    }
    // A horizontal slider clicked where it gives the value.
    static void slide(const char* name, int32_t value)
    {
        UicButton* s = control(name);
        ASSERT_NE(nullptr, s) << name;
        const int32_t width = s->region.x1 - s->region.x0;
        // word3 is the top of the slider's range and word2 its value. The offset is rounded up so
        // that it still gives the value when converted back by truncation. For 29 of 100 on a
        // width of 150 it is 44, and 44 * 100 / 150 is 29; rounded down, 43 would give 28.
        const int32_t x = s->region.x0 + (value * width + s->word3 - 1) / s->word3;
        UiInput::click(x, (s->region.y0 + s->region.y1) / 2);
        ASSERT_EQ(value, s->word2) << name;
    }
    static float musicLevel()
    {
        float effects = 0, speech = 0, music = 0;
        // The call hands out all three levels at once; only the music level is wanted.
        soundEventVolumesGet(&effects, &speech, &music);
        return music;
    }
    static std::string optionsFile(const TempFolder& folder)
    {
        // A file that is missing or cannot be opened gives an empty string, so the searches in the
        // tests fail and do not crash.
        std::ifstream in(folder.path() + "/ostravine/" + MAIN_OPTIONS_FILE_NAME);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Declared before statePath, whose initialiser needs the folder's path. Members are destroyed
    // in reverse, so the folder also outlasts the environment setting that points to it.
    TempFolder state;
    ScopedEnv statePath{"XDG_STATE_HOME", state.path()};
    UiInput input;
};

TEST(OptionsConversions, VolumesAndLevels)
{
    // The percentage is multiplied by 1.025 and divided by 100, then kept within 0 and 1. 50 gives
    // 0.5125, 100 would give 1.025 and is capped, and -5 becomes 0.
    const struct {
        int32_t percent;
        float volume;
    } volumes[] = {{0, 0.0f}, {50, 0.5125f}, {100, 1.0f}, {-5, 0.0f}};
    for (const auto& c : volumes) {
        EXPECT_FLOAT_EQ(c.volume, opVolumeFromPercent(c.percent)) << c.percent;
    }
    // Pairs of percentage and level, on both sides of each step: 33 is still level 0 and 34 is
    // level 1, 66 is level 1 and 67 is level 2.
    const int32_t levels[][2] = {{0, 0}, {33, 0}, {34, 1}, {66, 1}, {67, 2}, {100, 2}};
    for (const auto& c : levels) {
        EXPECT_EQ(c[1], opLevelFromPercent(c[0])) << c[0];
    }
}

TEST_F(OptionsScreens, EachScreenOpensFromTheMenuAndItsTabs)
{
    press("OP_Options_Start");
    EXPECT_EQ("Audio_Options", topName());
    press("Video");
    EXPECT_EQ("Video_Options", topName());
    press("Keys");
    EXPECT_EQ("Key_Options", topName());
    press("Sound");
    EXPECT_EQ("Audio_Options", topName());
    press("OP_Equalizer_Button");
    EXPECT_EQ("Equalizer", topName());
    press("OP_Equalizer_To_Audio_Cancel");
    EXPECT_EQ("Audio_Options", topName());
    press("Video");
    press("OP_Custom_Effects");
    EXPECT_EQ("Effects", topName());
    press("OP_Effects_To_Video_Accept");
    EXPECT_EQ("Video_Options", topName());
    // After all these tabs and sub-screens the stack is only one level high: a tab replaces the
    // screen beside it, and a sub-screen is taken off when it closes.
    EXPECT_EQ(1, feStackTop);
    press("OP_Options_Accept");
    EXPECT_EQ("Main_game_screen", topName());
    EXPECT_EQ(0, opCountdownActive) << "the running renderer and mode: nothing to confirm";
}

TEST_F(OptionsScreens, SlidersApplyAtOnceAndCancelRestores)
{
    // Kept to compare after Cancel, as the test assumes no fixed channel count.
    const int32_t channels = soundChannelCount;
    press("OP_Options_Start");
    EXPECT_EQ(75, control("OP_Music_Volume")->word2);
    slide("OP_Music_Volume", 40);
    EXPECT_EQ(40, MusicVolume);
    EXPECT_FLOAT_EQ(opVolumeFromPercent(40), musicLevel());
    slide("OP_BattleChatter", 10);
    EXPECT_EQ(10, opBattleChatter);
    // The slider holds the channels above a minimum and not the count itself. The minimum is
    // worked out from the current state, so position 3 has to give the minimum plus 3.
    const int32_t minimum = soundChannelCount - control("OP_Num_Channels")->word2;
    slide("OP_Num_Channels", 3);
    EXPECT_EQ(minimum + 3, soundChannelCount);
    // Music and channels were changed at once by their sliders, so Cancel has to put back both the
    // option values and the level in the sound module.
    press("OP_Options_Cancel");
    EXPECT_EQ("Main_game_screen", topName());
    EXPECT_EQ(75, MusicVolume);
    EXPECT_FLOAT_EQ(opVolumeFromPercent(75), musicLevel());
    EXPECT_EQ(channels, soundChannelCount);
    // The voice group is the advanced screen's to restore, not the options'.
    EXPECT_EQ(10, opBattleChatter);
}

TEST_F(OptionsScreens, AcceptKeepsAndSavesTheSettings)
{
    press("OP_Options_Start");
    slide("OP_SFX_Volume", 20);
    press("Video");
    // The threshold is the slider's value plus 50, so 0 gives 50 and 51 gives 101. The polygon
    // budget is 22 times the threshold: 1100 and 2222.
    slide("OP_Detail_Threshold", 0);
    EXPECT_EQ(50, detailThreshold);
    uint32_t budget = 0, tolerance = 0;
    detailBudgetGet(&budget, &tolerance);
    EXPECT_EQ(1100u, budget);
    slide("OP_Detail_Threshold", 51);
    detailBudgetGet(&budget, &tolerance);
    EXPECT_EQ(101, detailThreshold);
    EXPECT_EQ(2222u, budget);
    slide("OP_Brightness", 29);
    press("OP_Options_Accept");
    EXPECT_EQ(20, SFXVolume);
    EXPECT_EQ(101, detailThreshold);
    EXPECT_EQ(29, brightnessVal) << "read back from the shading module as it was set";
    // Read only after Accept, which writes the file.
    const std::string saved = optionsFile(state);
    // The line end is part of the search, so a value such as 200 would not be taken for 20.
    EXPECT_NE(std::string::npos, saved.find("SFXVolume    20\n")) << saved;
    EXPECT_NE(std::string::npos, saved.find("detailThreshold    101\n")) << saved;
    EXPECT_NE(std::string::npos, saved.find("brightnessVal    29\n")) << saved;
    // Reopened and cancelled: the accepted values are the backup.
    press("OP_Options_Start");
    slide("OP_SFX_Volume", 90);
    // The volume goes back to the accepted 20 and not to the default, since Accept made the new
    // values the ones that Cancel restores.
    press("OP_Options_Cancel");
    EXPECT_EQ(20, SFXVolume);
}

TEST_F(OptionsScreens, TheEqualiserBandsAndTheSpeakerPresets)
{
    speakerSetting = 0;
    press("OP_Options_Start");
    // Nothing has set the bands in this test, so the 100 comes from the preset applied for setting
    // 0.
    EXPECT_EQ(100, Equalizer[0]) << "the preset of speaker setting 0";
    press("OP_Equalizer_Button");
    UicButton* band = control("OP_Equalizer2");
    // The band sliders are vertical and grow downwards: a click just above the bottom edge gives
    // 100, one just below the top gives 0.
    UiInput::click((band->region.x0 + band->region.x1) / 2, band->region.y1 - 1);
    ASSERT_EQ(100, band->word2);
    // 100 * 1.025 is 102.5, cut to 102. The sound module receives 1 - 102 / 100, so the level ends
    // slightly below zero.
    EXPECT_EQ(102, Equalizer[1]) << "the slider's value x 1.025";
    EXPECT_NEAR(-0.02f, soundSettings.equalizer[1], 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, soundSettings.equalizer[8]);
    press("OP_Equalizer_To_Audio_Accept");
    EXPECT_EQ(3, speakerSetting) << "an edited band makes the setting custom";

    // Cancelled, the equaliser's backup comes back.
    press("OP_Equalizer_Button");
    band = control("OP_Equalizer2");
    UiInput::click((band->region.x0 + band->region.x1) / 2, band->region.y0 + 1);
    EXPECT_EQ(0, Equalizer[1]);
    press("OP_Equalizer_To_Audio_Cancel");
    EXPECT_EQ(102, Equalizer[1]);
    EXPECT_EQ(3, speakerSetting);
    EXPECT_NEAR(-0.02f, soundSettings.equalizer[1], 1e-6f);
}

TEST_F(OptionsScreens, SpeakerSettingsOutsideThePresetsAreCustom)
{
    const int32_t bands[MAIN_EQUALIZER_BANDS] = {5, 6, 7, 8, 9, 10, 11, 12};
    for (int32_t setting : {3, 7, -1}) {
        // The bands are filled again for each setting, so an earlier pass cannot hide a preset
        // that overwrites them. The last band still being 12 shows that they were left alone.
        std::copy(std::begin(bands), std::end(bands), Equalizer);
        speakerSetting = setting;
        opSpeakerApply();
        EXPECT_EQ(3, speakerSetting) << setting;
        EXPECT_EQ(12, Equalizer[7]) << setting;
    }
    speakerSetting = 2;
    opSpeakerApply();
    // A real preset does overwrite the bands: setting 2 puts 50 in this one, which reaches the
    // sound module as 1 - 50 / 100.
    EXPECT_EQ(50, Equalizer[3]);
    EXPECT_FLOAT_EQ(0.5f, soundSettings.equalizer[3]);
}

TEST_F(OptionsScreens, EffectsLevelsSetTheSwitchesAndTheHistory)
{
    const struct {
        int32_t level, kept, history, filtering, backgrounds, stipple, blobs, instant;
    } cases[] = {
        {1, 1, 64, 0, 0, 1, 0, 1},
        {0, 0, 256, 1, 1, 0, 1, 0},
        {9, 2, 256, 1, 1, 0, 1, 0}, // custom: as the high level left them
    };
    // The order of the rows matters. Level 1 turns the switches one way and level 0 turns each of
    // them back, then 9 is taken as custom and must change nothing but the level, which becomes 2.
    for (const auto& c : cases) {
        effectsLevel = c.level;
        opEffectsLevelApply();
        EXPECT_EQ(c.kept, effectsLevel) << c.level;
        EXPECT_EQ(c.history, etgHistoryScalar) << c.level;
        EXPECT_EQ(c.filtering, texLinearFiltering) << c.level;
        EXPECT_EQ(c.backgrounds, showBackgrounds) << c.level;
        EXPECT_EQ(c.stipple, enableStipple) << c.level;
        EXPECT_EQ(c.blobs, fuzzyBlobs) << c.level;
        EXPECT_EQ(c.instant, InstantTransition) << c.level;
    }
}

TEST_F(OptionsScreens, TheEffectsScreenMakesTheLevelCustomAndItsCancelRestores)
{
    press("OP_Options_Start");
    press("Video");
    press("OP_Custom_Effects");
    EXPECT_EQ(1, texLinearFiltering);
    // Each press toggles the switch at once, before the effects screen is accepted or cancelled.
    press("VO_Filter");
    EXPECT_EQ(0, texLinearFiltering);
    press("OP_Effects_To_Video_Cancel");
    EXPECT_EQ(1, texLinearFiltering);
    // Cancel leaves the level at 0 as well: the edit makes it custom only once it is accepted.
    EXPECT_EQ(0, effectsLevel);
    press("OP_Custom_Effects");
    press("VO_Trails");
    press("OP_Effects_To_Video_Accept");
    EXPECT_EQ(2, effectsLevel);
    EXPECT_EQ(0, enableTrails);
    // The effects screen's Accept moved the effects' backup forward: the
    // options' Cancel keeps them.
    slide("OP_Brightness", 50);
    press("OP_Options_Cancel");
    // Brightness belongs to the options' own backup and returns to its default of 30, unlike the
    // effects below it.
    EXPECT_EQ(30, brightnessVal);
    EXPECT_EQ(2, effectsLevel);
    EXPECT_EQ(0, enableTrails);
}

TEST_F(OptionsScreens, NoLevelOfDetailDisablesTheDetailSlider)
{
    press("OP_Options_Start");
    press("Video");
    press("OP_NoLOD");
    EXPECT_EQ(1, noLOD);
    // Without levels of detail the threshold has no use, so the slider is disabled as soon as the
    // switch is pressed. The second press has to enable it again.
    EXPECT_NE(0, control("OP_Detail_Threshold")->region.status & RS_DISABLED);
    press("OP_NoLOD");
    EXPECT_EQ(0, noLOD);
    EXPECT_EQ(0, control("OP_Detail_Threshold")->region.status & RS_DISABLED);
}

TEST_F(OptionsScreens, TheVoiceRadioChoosesOnePilotVoice)
{
    press("OP_Options_Start");
    // The middle of the first button is worked out from the atom found by this name, which is the
    // first of the voices.
    FibAtom* first = feAtomFind(feScreenStack[feStackTop].screen, "OP_Voice");
    UiInput::click((first->region->x0 + first->region->x1) / 2, (first->region->y0 + first->region->y1) / 2);
    EXPECT_EQ(0, opVoiceChoice);
    // The sound module's entries are one higher than the choice: voice 0 switches on entry 1, and
    // the other two have to be off.
    EXPECT_EQ(1, soundSettings.voiceChoice[1]);
    EXPECT_EQ(0, soundSettings.voiceChoice[2]);
    EXPECT_EQ(0, soundSettings.voiceChoice[3]);
    // The status switch is on by default, so one press turns it off, both in the option and in the
    // sound settings.
    press("OP_Voice_Status");
    EXPECT_EQ(0, VoiceStatus);
    EXPECT_EQ(0, soundSettings.statusSpeech);
}

TEST_F(OptionsScreens, TheAutodockEntriesTakeDigitsOnReturn)
{
    // Switched off first, so that Return can be seen to switch it on and Cancel to bring back 0.
    opAutodockHealth = 0;
    press("OP_Options_Start");
    press("Video");
    auto* entry =
        static_cast<UicEdit*>(feAtomFind(feScreenStack[feStackTop].screen, "OP_Autodock_Health_Value")->control);
    EXPECT_STREQ("20", entry->text);
    EXPECT_NE(0u, entry->editFlags & UIC_EDIT_DIGITS);
    EXPECT_EQ(10, entry->capacity);
    press("OP_Autodock_Health_Value");
    uicEditTextSet(entry, "35", 2);
    // Setting the text alone changes no option; Return passes it on. The click before it gives the
    // entry the keyboard.
    UiInput::key(13);
    EXPECT_EQ(35, opAutodockHealthValue);
    EXPECT_EQ(1, opAutodockHealth) << "Return switches the autodock on";
    // An emptied entry keeps the value.
    auto* fuel = static_cast<UicEdit*>(feAtomFind(feScreenStack[feStackTop].screen, "OP_Autodock_Fuel_Value")->control);
    press("OP_Autodock_Fuel_Value");
    uicEditTextSet(fuel, "", 0);
    // An empty text is not read as zero: the fuel value stays at its default of 5.
    UiInput::key(13);
    EXPECT_EQ(5, opAutodockFuelValue);
    press("OP_Options_Cancel");
    // Cancel undoes both effects of Return, the number and the switch it turned on.
    EXPECT_EQ(20, opAutodockHealthValue);
    EXPECT_EQ(0, opAutodockHealth);
}

TEST_F(OptionsScreens, TheComputerPlayerSlidersWriteTheGameDescription)
{
    press("OP_Options_Start");
    press("Video");
    // The sliders write straight into the game description as percentages. The level is worked out
    // later from the number: 80 is above 66 and so gives 2.
    slide("OP_CPU_Difficulty", 80);
    slide("OP_CPU_Attacks", 20);
    EXPECT_EQ(80, gameDescription.aiplayerDifficultyLevel);
    EXPECT_EQ(20, gameDescription.aiplayerBigotry);
    EXPECT_EQ(2, opLevelFromPercent(gameDescription.aiplayerDifficultyLevel));
}

TEST_F(OptionsScreens, TheTexturePoolArrowsStepWithinTheirLimits)
{
    press("OP_Options_Start");
    press("Video");
    // The arrows act only when the renderer has no paletted textures, so the flag is set for the
    // table and cleared after it.
    glCapRenderer.noPalette = 1;
    const struct {
        int32_t from;
        const char* arrow;
        int32_t to;
    } cases[] = {{32, "NP_Increase", 48}, {128, "NP_Increase", 128}, {16, "NP_Decrease", 16}, {48, "NP_Decrease", 32}};
    for (const auto& c : cases) {
        // Each row sets its own start. A step is 16 and the range runs from 16 to 128: 32 goes to
        // 48, while 128 and 16 stay where they are at the ends.
        noPalMB = c.from;
        press(c.arrow);
        EXPECT_EQ(c.to, noPalMB) << c.arrow << " from " << c.from;
    }
    glCapRenderer.noPalette = 0;
    // The last row left the pool at 32, so an arrow that still worked would show 48 here.
    press("NP_Increase");
    EXPECT_EQ(32, noPalMB) << "with paletted textures the pool is not used";
}

// The key bindings on the options' key screen: a key captured for MOVE is
// bound, Escape is not, Accept stores the map in the options file and a new
// start reads it back; Cancel puts the bindings of the opening back.
TEST_F(OptionsScreens, AKeyCapturedIsBoundAndTheMapTravelsThroughTheOptionsFile)
{
    // Rows of kbBindingTable, used both for the bindings and for the position of a line in the
    // list.
    constexpr uint32_t MOVE = 9, DOCK = 4;
    // The list's rows run from the last action down, one and a half lines
    // of its font each, below a title line as high.
    const auto lineOf = [](uint32_t action) { return 50 + 18 + 6 + int(18 - action) * 18 + 9; };
    press("OP_Options_Start");
    press("Keys");
    ASSERT_EQ("Key_Options", topName());
    // For MOVE the line lies at 50 + 18 + 6 + 9 * 18 + 9 = 245. The click picks the row, and
    // Return then puts it in the waiting state that a captured key needs.
    UiInput::click(200, lineOf(MOVE));
    UiInput::key(13);
    ASSERT_EQ(KB_WAITING, kbBindingTable[MOVE].state);
    opKeyCaptured(27);
    EXPECT_EQ('M', int(kbBindingTable[MOVE].boundKey)) << "Escape binds nothing";
    opKeyCaptured('D');
    EXPECT_EQ('D', int(kbBindingTable[MOVE].boundKey));
    EXPECT_EQ(0u, kbBindingTable[DOCK].boundKey) << "D was taken from DOCK";
    // A pressed key is translated to the action's own key, so D now stands for M. M itself no
    // longer belongs to an action and gives 0.
    EXPECT_EQ('M', kbKeyTranslate('D'));
    EXPECT_EQ(0, kbKeyTranslate('M'));
    press("OP_Options_Accept");
    const std::string saved = optionsFile(state);
    // The file stores the character code: 68 is D. An action that has lost its key is written as
    // 0.
    EXPECT_NE(std::string::npos, saved.find("MOVE    68\n")) << saved;
    EXPECT_NE(std::string::npos, saved.find("DOCK    0\n")) << saved;

    // A new start: the options file, then the bindings settled from it.
    mainOptionsReset();
    // The defaults are put back before loading, so D can only come from the file and not from the
    // bindings still in memory.
    kbBindingsDefault();
    mainOptionsLoad();
    // Runs after the options are read, because it settles the binding table from the values they
    // hold.
    kbBindingsLoad();
    EXPECT_EQ('D', int(kbBindingTable[MOVE].boundKey));
    EXPECT_EQ(0u, kbBindingTable[DOCK].boundKey);
    EXPECT_EQ(KB_UNBOUND, kbBindingTable[DOCK].state);

    // Changed and cancelled: the map of the opening.
    press("OP_Options_Start");
    press("Keys");
    ASSERT_EQ("Key_Options", topName());
    press("OP_KeyResetToDefault");
    // The reset acts at once on the table, which gives Cancel a change to undo.
    EXPECT_EQ('M', int(kbBindingTable[MOVE].boundKey));
    press("OP_Options_Cancel");
    EXPECT_EQ('D', int(kbBindingTable[MOVE].boundKey));
}

// A hand-edited map: a key held twice stays with the later action, a key that
// cannot be bound or lies outside the codes falls back to the action key.
TEST_F(OptionsScreens, AStoredKeyMapIsSettledWhenRead)
{
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before it is read below.
    std::ofstream(state.path() + "/ostravine/" + MAIN_OPTIONS_FILE_NAME)
        << "DOCK    87\nMOVE    87\nHARVEST    71\nSCUTTLE    999\nFOCUS    -70\n";
    mainOptionsReset();
    mainOptionsLoad();
    kbBindingsLoad();
    // 87 is W, given to both DOCK and MOVE: MOVE comes later and keeps it, so DOCK is left
    // unbound. The 71 of HARVEST cannot be bound, and 999 and -70 lie outside the codes, so these
    // three get H, S and F.
    const struct {
        uint32_t action, key, state;
    } rows[] = {{4, 0, KB_UNBOUND},  {9, 'W', KB_BOUND}, {8, 'H', KB_BOUND},
                {12, 'S', KB_BOUND}, {6, 'F', KB_BOUND}, {1, 0, KB_UNBOUND}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.key, kbBindingTable[r.action].boundKey) << r.action;
        EXPECT_EQ(r.state, kbBindingTable[r.action].state) << r.action;
    }
    EXPECT_EQ('M', kbKeyTranslate('W'));
    // D was DOCK's key. DOCK lost its binding to the double entry and did not fall back to D, so
    // the key translates to nothing.
    EXPECT_EQ(0, kbKeyTranslate('D'));
    // The binding table is global, so the hand-made map is cleared for the tests that follow.
    kbBindingsDefault();
}

} // namespace
