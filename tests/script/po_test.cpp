// Mission objectives: states, the hyperspace objective, popups and the
// window's pause, clicks, long names, the text layout and the saved form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "ai/aivar.h"
#include "audio/speech.h"
#include "core/lebytes.h"
#include "core/sgchunk.h"
#include "ingame/sm.h"
#include "objectives_fixture.h"
#include "script/sp.h"
#include "ui/region.h"

namespace {

// Drives mission objectives through their public calls and checks the lists, the popup window and
// the bytes of a saved game. Objectives are added by name and may carry a popup, which is either
// kept with the objective or shown at once in a window that pauses the universe. poCurrentPopup
// and univPausedByScript tell what the window is doing, and closing it resets both. Two plain
// callbacks record how text is broken into lines, and two helpers save and load the state through
// memory so that damaged copies can be tried.
class Objectives : public ObjectivesFixture {
protected:
    void SetUp() override
    {
        ObjectivesFixture::SetUp();
        // This global is set when the hyperspace objective is added, so it is cleared on both
        // sides of a test to keep one test from affecting the next.
        spHyperspaceObjective = 0;
    }
    void TearDown() override
    {
        ObjectivesFixture::TearDown();
        spHyperspaceObjective = 0;
    }
};

TEST_F(Objectives, StatesAndCompletion)
{
    EXPECT_EQ(1, poAllComplete()) << "no objectives";
    ASSERT_NE(nullptr, poObjectiveAdd("Destroy", "Destroy the carrier", nullptr, 0, 1));
    // Names are unique: a second "Destroy" is refused and the first stays as it was.
    EXPECT_EQ(nullptr, poObjectiveAdd("Destroy", "again", nullptr, 0, 1));
    poObjectiveAdd("Escort", "Escort the convoy", nullptr, 0, 0);
    EXPECT_EQ(0, poAllComplete());
    poObjectiveSetState("Destroy", 1);
    EXPECT_EQ(1, poObjectiveState("Destroy"));
    // An unknown name reads as state 0, the same as an objective not yet completed, so the result
    // alone cannot tell the two apart.
    EXPECT_EQ(0, poObjectiveState("destroy")) << "names keep case";
    EXPECT_EQ(nullptr, poObjectiveSetState("Missing", 1));
    poObjectiveSetState("Escort", 2);
    // State 2 does not hold completion back: Destroy is at 1 and Escort at 2.
    EXPECT_EQ(1, poAllComplete());
    poObjectiveRemove("Destroy");
    EXPECT_EQ(1, poObjectiveCount());
    // Removal closes the gap, so Escort moves to index 0 and an index held across a removal may
    // name another objective.
    EXPECT_STREQ("Escort", poObjectiveAt(0)->name);
}

TEST_F(Objectives, TheHyperspaceObjectiveNeverHasAPopupAndEnablesTheSensorsButton)
{
    Region button{};
    button.status = RS_DISABLED;
    smHyperspaceButtonRegion = &button;
    poObjectiveAdd("Scout", "Scout", nullptr, 0, 1);
    EXPECT_NE(0, button.status & RS_DISABLED) << "only the hyperspace objective enables it";
    // The special name is matched without case, unlike ordinary names. Its popup text is dropped
    // even though the show flag is 1.
    const MissionObjective* objective = poObjectiveAdd("HyPeRsPaCe", "Jump", "Jump now", 1, 1);
    // The global points at a local Region, so it is cleared before the first ASSERT that could
    // leave the function and its stack frame.
    smHyperspaceButtonRegion = nullptr;
    ASSERT_NE(nullptr, objective);
    EXPECT_EQ(nullptr, objective->popup);
    EXPECT_EQ(nullptr, poCurrentPopup);
    EXPECT_EQ(0, univPausedByScript) << "no window";
    EXPECT_EQ(1, spHyperspaceObjective);
    EXPECT_EQ(0, button.status & RS_DISABLED);
}

TEST_F(Objectives, AShownPopupPausesTheUniverseUntilTheWindowCloses)
{
    poObjectiveAdd("Scout", "Scout the field", "Scout the field", 0, 1);
    EXPECT_EQ(nullptr, poCurrentPopup);
    EXPECT_NE(nullptr, poObjectiveLookup("Scout")->popup) << "kept for later";
    // A popup shown at once gives no pointer back; it is reached through poCurrentPopup, and the
    // window owns it.
    EXPECT_EQ(nullptr, poShowPopup("Incoming!", 1));
    ASSERT_NE(nullptr, poCurrentPopup);
    EXPECT_STREQ("Incoming!", poCurrentPopup->text);
    EXPECT_EQ(1, univPausedByScript);
    // Closing fades the intelligence's lines out, the fleet's stay.
    speechQueuesReset();
    const uint32_t intel = SPEECH_CATEGORY_INTEL | 5, command = 0x800 | 6;
    ASSERT_GE(speechEventRequest(nullptr, intel, 0, 0, -1, 0, -1.0f, 0), 0);
    ASSERT_GE(speechEventRequest(nullptr, command, 0, 0, -1, 0, -1.0f, 0), 0);
    PO_CloseObjectiveWindow("PO_CloseObjectiveWindow", nullptr);
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_EQ(nullptr, poCurrentPopup);
    ASSERT_GE(speechSpeakers[0].next, 0);
    // The next line to speak must be the fleet's, showing that the close picks lines by category
    // and does not empty the whole queue.
    EXPECT_EQ(command, speechSpeakers[0].items[speechSpeakers[0].next].event);
    EXPECT_EQ(-1, speechSpeakers[0].items[0].handle) << "the intelligence line is gone";
    speechQueuesReset();

    // A popup shown at once belongs to the window, not to its objective:
    // removing the objective leaves the window and its text, and closing
    // the window frees the popup.
    const MissionObjective* hold = poObjectiveAdd("Hold", "Hold the line", "Hold the line", 1, 1);
    ASSERT_NE(nullptr, hold);
    EXPECT_EQ(nullptr, hold->popup);
    ASSERT_NE(nullptr, poCurrentPopup);
    poObjectiveRemove("Hold");
    ASSERT_NE(nullptr, poCurrentPopup);
    EXPECT_STREQ("Hold the line", poCurrentPopup->text);
    EXPECT_EQ(1, univPausedByScript) << "the window stays open";
    PO_CloseObjectiveWindow("PO_CloseObjectiveWindow", nullptr);
    EXPECT_EQ(nullptr, poCurrentPopup);

    // Removing the objective whose kept popup was made current clears the
    // window's text; the window stays open.
    poObjectiveAdd("Patrol", "Patrol", "Patrol the belt", 0, 1);
    // Window and objective now share one popup, unlike the Hold case. Removing the objective frees
    // it, so poCurrentPopup has to be cleared as well or it would point at freed memory.
    poCurrentPopup = poObjectiveLookup("Patrol")->popup;
    poWindowOpen(nullptr);
    poObjectiveRemove("Patrol");
    EXPECT_EQ(nullptr, poCurrentPopup);
    EXPECT_EQ(1, univPausedByScript);
}

TEST_F(Objectives, ClicksMakeTheirVariableOnce)
{
    poObjectiveAdd("Scout", "Scout", nullptr, 0, 1);
    poClickMessage("Scout");
    AIVar* click = aivarLookup("CLICK_Scout");
    ASSERT_NE(nullptr, click);
    EXPECT_EQ(1, aivarRead(click));
    // Writing 0 makes a second click visible: had it set the variable again, the read below would
    // give 1.
    aivarWrite(click, 0);
    poClickMessage("Scout");
    EXPECT_EQ(0, aivarRead(aivarLookup("CLICK_Scout")));
}

TEST_F(Objectives, LongNamesAreCutAndFoundAgain)
{
    const std::string name(40, 'N');
    ASSERT_NE(nullptr, poObjectiveAdd(name.c_str(), "text", nullptr, 0, 1));
    // The name field has 32 bytes, 31 characters and the terminator. Look-up and the duplicate
    // check must cut their argument the same way, or the 40 character name would never match.
    EXPECT_STREQ(std::string(31, 'N').c_str(), poObjectiveAt(0)->name);
    EXPECT_NE(nullptr, poObjectiveLookup(name.c_str()));
    EXPECT_EQ(nullptr, poObjectiveAdd(name.c_str(), "again", nullptr, 0, 1));
}

std::vector<std::string> laidOut;

// At 10 units a character, a width of 70 holds exactly seven characters.
int32_t charWidth(const char*, int32_t n)
{
    return n * 10;
}

void keepLine(const char* text, int32_t n, void*)
{
    // The text is a slice of the whole string and does not end at the line's end, so the length
    // has to be used.
    laidOut.emplace_back(text, size_t(n));
}

TEST_F(Objectives, TextBreaksAtWordsAndLineFeeds)
{
    struct Case {
        const char* text;
        int32_t width;
        std::vector<std::string> lines;
    };
    // A line may fill the width exactly, as "one two" does at 70. Spaces at a break or after a
    // line feed are dropped, a word wider than the line is kept whole, and empty text gives no
    // lines.
    const std::vector<Case> cases = {
        {"one two three", 70, {"one two", "three"}},
        {"one two three", 130, {"one two three"}},
        {"one\n  two", 100, {"one", "two"}},
        {"enormousword x", 30, {"enormousword", "x"}},
        {"a   b", 20, {"a", "b"}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        laidOut.clear();
        EXPECT_EQ(int32_t(c.lines.size()), poTextLines(c.text, c.width, charWidth, keepLine, nullptr)) << c.text;
        EXPECT_EQ(c.lines, laidOut) << c.text;
    }
}

std::string saveBytes()
{
    TempFolder folder;
    const std::string path = folder.path() + "/po.sav";
    EXPECT_TRUE(sgWriteFile(path.c_str(), poSaveState));
    return readWholeFile(path);
}

bool loadBytes(const std::string& bytes)
{
    if (sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != 0) {
        // The reader is closed on the failing path too, so the next load can begin afresh.
        sgReadEnd();
        return false;
    }
    // Bytes left over after the state also count as a failure, so a save with too much data is
    // refused like one with too little.
    const bool loaded = poLoadState() && sgReadAtEnd();
    sgReadEnd();
    return loaded;
}

TEST_F(Objectives, SavingKeepsEachObjectivesPopupByIndex)
{
    // This popup belongs to no objective, so the popup list and the objective list do not match
    // one to one and the saved index matters.
    poShowPopup("First", 0);
    poObjectiveAdd("Scout", "Scout the field", "Scout popup", 0, 1);
    poObjectiveAdd("Escort", "Escort", nullptr, 0, 0);
    poObjectiveSetState("Scout", 1);
    const std::string bytes = saveBytes();
    // The lists are emptied first, so what is found afterwards can only come from the bytes.
    poLevelEnd();
    ASSERT_TRUE(loadBytes(bytes));
    ASSERT_EQ(2, poObjectiveCount());
    ASSERT_NE(nullptr, poObjectiveLookup("Scout")->popup);
    EXPECT_STREQ("Scout popup", poObjectiveLookup("Scout")->popup->text);
    EXPECT_EQ(nullptr, poObjectiveLookup("Escort")->popup);
    EXPECT_EQ(1, poObjectiveState("Scout"));
    EXPECT_EQ(0, poObjectiveLookup("Escort")->primary);
    // Saving the loaded state must give the same bytes, which also covers fields not checked one
    // by one.
    EXPECT_EQ(bytes, saveBytes());

    // Damaged: a popup index beyond the list, a name without its end, a cut.
    std::string badIndex = bytes, badName = bytes;
    // The length of 6 includes the terminator, so the search finds the name field and not "Scout
    // the field" or "Scout popup". The record starts 8 bytes before its name.
    const size_t firstObjective = bytes.find("Scout\0", 0, 6) - 8;
    // The popup index lies 40 bytes after the start of the name, and 7 is past the end of a list
    // of two popups.
    lebytesPutU32(reinterpret_cast<uint8_t*>(badIndex.data()) + firstObjective + 8 + 40, 7);
    badName.replace(firstObjective + 8, 32, 32, 'N');
    for (const std::string& bad : {badIndex, badName, bytes.substr(0, bytes.size() - 3)}) {
        EXPECT_FALSE(loadBytes(bad));
        // The good load above left two objectives, so a count of 0 shows that a failed load clears
        // the old state and keeps nothing half read.
        EXPECT_EQ(0, poObjectiveCount());
    }
}

} // namespace
