// The tutorial overlay's arithmetic and bookkeeping without drawing: the
// text box's placement, the pointer slots and their screen points, the line
// clipping, the pulse, the next press, and the tutorial's saved chunks.
#include <gtest/gtest.h>

#include <string>

#include "../support/temp_folder.h"
#include "core/sgchunk.h"
#include "qiv_fixture.h"
#include "script/qivtut.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "script/tutpointer.h"
#include "script/tutquery.h"
#include "ui/region.h"
#include "ui/uic.h"

namespace {

// Fixture for the parts that need no screen. The overlay keeps its state in globals, so SetUp puts
// the pointers, the pulse and the screen size to known values, and TearDown clears what a test may
// have left.
class TutorialOverlay : public QivFixture {
protected:
    Region keptRoot = {};
    void SetUp() override
    {
        QivFixture::SetUp();
        keptRoot = regionRoot;
        screenSize(1024, 768);
        tutRemoveAllPointers();
        // Removing a pointer frees its slot; clearing the slot as well keeps old names and
        // coordinates from reaching the next test.
        for (TutorialPointer& pointer : tutPointers) {
            pointer = {};
        }
        tutPulse = 100;
        tutPulseStep = 8;
    }
    void TearDown() override
    {
        tutRemoveAllPointers();
        // The pointed ship is a global of its own beside the slots, and it must not outlast the
        // ships of the fixture.
        tutPointedShipForget();
        regionRoot = keptRoot;
        tutCommandsEnableAll();
        QivFixture::TearDown();
    }
    // Stands in for a real display: the overlay's placement reads its size from the root region.
    static void screenSize(int32_t w, int32_t h)
    {
        regionRoot.x0 = regionRoot.y0 = 0;
        regionRoot.x1 = w;
        regionRoot.y1 = h;
    }
    // Gives the slot in use under this name, or -1. The kind is tested before the name, so
    // whatever name a free slot holds does not count. Callers that index tutPointers with the
    // result need the pointer to exist.
    static int32_t slotOf(const char* name)
    {
        for (int32_t i = 0; i < TUT_POINTERS; i++) {
            if (tutPointers[i].kind != TUT_POINTER_FREE && std::string(tutPointers[i].name) == name) {
                return i;
            }
        }
        return -1;
    }
};

TEST_F(TutorialOverlay, TheBoxMapsItsPositionButNotItsSize)
{
    screenSize(1280, 960);
    qivTutTextBoxScaled(100, 100, 200, 80);
    // 1280 by 960 is twice 640 by 480, so the corner (100, 100) moves to (200, 200). The size
    // stays 200 by 80, which puts the far corner at (400, 280) and not at (600, 360).
    EXPECT_EQ((std::vector<int32_t>{200, 200, 400, 280}), std::vector<int32_t>(tutTextBox.frame, tutTextBox.frame + 4));
    // The text keeps 5 pixels from each side: 200 + 5 for its start, 200 - 10 for the wrap width
    // and 80 - 10 for the least height.
    EXPECT_EQ(205, tutTextBox.textX);
    EXPECT_EQ(190, tutTextBox.wrapWidth);
    EXPECT_EQ(70, tutTextBox.minHeight);

    screenSize(1024, 768);
    qivTutTextBoxCentred(0, 0, 300, 50);
    // Centring shifts by half of what the screen has beyond 640 by 480: (1024 - 640) / 2 = 192 and
    // (768 - 480) / 2 = 144.
    EXPECT_EQ(192, tutTextBox.frame[0]);
    EXPECT_EQ(144, tutTextBox.frame[1]);
}

TEST_F(TutorialOverlay, ScreenPointsAreAnchoredAsTheScriptSays)
{
    struct Row {
        void (*point)(const char*, int32_t, int32_t);
        int32_t x, y;
    };
    // An anchor at the right or bottom adds the whole of the extra size: 600 + 384 = 984 and 400 +
    // 288 = 688. The plain form leaves the point as given.
    const Row rows[] = {
        {qivTutPointScreen, 600, 400},
        {qivTutPointScreenRight, 984, 400},
        {qivTutPointScreenBottomRight, 984, 688},
    };
    for (const Row& row : rows) {
        // The name is the same for each row, so the pointer is replaced in its slot and the row
        // before leaves nothing behind.
        row.point("P", 600, 400);
        const TutorialPointer& pointer = tutPointers[slotOf("P")];
        EXPECT_EQ(TUT_POINTER_SCREEN, pointer.kind);
        EXPECT_EQ(row.x, pointer.x);
        EXPECT_EQ(row.y, pointer.y);
    }
}

TEST_F(TutorialOverlay, PointersTakeTheirNamesSlotElseTheHighestFreeOne)
{
    // There are 16 slots, numbered 0 to 15, and they fill from the top down.
    qivTutPointScreen("A", 1, 1);
    qivTutPointScreen("B", 2, 2);
    EXPECT_EQ(15, slotOf("A"));
    EXPECT_EQ(14, slotOf("B"));
    qivTutPointScreen("A", 3, 3);
    EXPECT_EQ(15, slotOf("A")) << "a pointer named like another replaces it in its slot";
    EXPECT_EQ(3, tutPointers[15].x);

    qivTutRemovePointer("A");
    EXPECT_EQ(-1, slotOf("A"));
    qivTutPointScreen("C", 4, 4);
    EXPECT_EQ(15, slotOf("C")) << "the freed slot is the highest free one again";
    qivTutPointScreen("A", 5, 5);
    // C now holds 15 and B holds 14, so 13 is the highest one left for A.
    EXPECT_EQ(13, slotOf("A")) << "the old slot now carries another name";

    // A, B and C hold three slots, so 13 of these 16 new names find a place. The last three find
    // none and must leave the others alone.
    for (int32_t i = 0; i < TUT_POINTERS; i++) {
        qivTutPointScreen(("N" + std::to_string(i)).c_str(), i, i);
    }
    int32_t used = 0;
    for (const TutorialPointer& pointer : tutPointers) {
        used += pointer.kind != TUT_POINTER_FREE ? 1 : 0;
    }
    EXPECT_EQ(TUT_POINTERS, used);
    EXPECT_EQ(nullptr, tutPointScreen("Extra", 0, 0)) << "a seventeenth name gets no pointer";
}

TEST_F(TutorialOverlay, ShipPointersNeedShipsAndGoWithTheirShip)
{
    // All three calls use the name S, so a single lookup shows whether any of them took a slot.
    qivSelectionByName("Nobody");
    qivTutPointShip("S", "Nobody");
    qivTutPointShips("S", qivSelectionLookup("Nobody"));
    qivTutPointHealthBar("S", "NoSuchSelection");
    EXPECT_EQ(-1, slotOf("S")) << "an empty or unknown selection points at nothing";

    named("Two", {0, 1});
    qivTutPointShip("S", "Two");
    ASSERT_NE(-1, slotOf("S"));
    EXPECT_EQ(ship(0), tutPointers[slotOf("S")].ship) << "the selection's first ship";
    qivTutPointHealthBar("H", "Two");
    EXPECT_EQ(ship(0), tutPointedShip);
    // The health bar's rectangle is not copied: the global points into the pointer's own slot. It
    // has to be cleared when the slot is freed, or it would go on pointing at a slot that another
    // pointer may take.
    EXPECT_EQ(&tutPointers[slotOf("H")].x0, tutHealthBarRect);

    // S and H both point at this ship, so one call has to free two slots.
    tutForgetShip(ship(0));
    EXPECT_EQ(-1, slotOf("S"));
    EXPECT_EQ(-1, slotOf("H"));
    EXPECT_EQ(nullptr, tutPointedShip) << "the pointed ship goes with its pointer";
    EXPECT_EQ(nullptr, tutHealthBarRect);
}

TEST_F(TutorialOverlay, EachLanguageNamesItsOwnPictures)
{
    struct Row {
        int32_t language, index;
        const char* name;
    };
    // The same index can name different keys, such as 11, which is W for language 2 and M for
    // language 7. Pictures without a language part in their name, such as Tut_Key_Ctrl, serve more
    // than one language.
    const Row rows[] = {
        {0, 0, "Tut_Next_On"},    {1, 0, "Tut_fr_Next_On"},    {2, 11, "Tut_Key_W"},     {3, 13, "Tut_Key_Ctrl"},
        {4, 12, "Tut_Key_Shift"}, {4, 15, "Tut_it_Key_Space"}, {2, 9, "Tut_Rightclick"}, {7, 11, "Tut_Key_M"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(row.name, tutImageName(row.language, row.index)) << row.language << " " << row.index;
    }
    EXPECT_EQ(10, tutImageIndex("Tut_Key_F"));
    EXPECT_EQ(0, tutImageIndex("Tut_fr_Next_On")) << "scripts name pictures by the first language's names";
}

TEST_F(TutorialOverlay, LinesStartWhereTheyLeaveTheBox)
{
    // The box spans 100 to 300 across and 100 to 200 down, so the rows' start (200, 150) is its
    // middle.
    tutTextBox.frame[0] = 100;
    tutTextBox.frame[1] = 100;
    tutTextBox.frame[2] = 300;
    tutTextBox.frame[3] = 200;
    struct Row {
        int32_t sx, sy, ex, ey, outX, outY;
    };
    const Row rows[] = {
        {200, 150, 200, 400, 200, 200}, // through the bottom edge
        {200, 150, 200, 0, 200, 100},   // through the top edge
        {200, 150, 500, 150, 300, 150}, // through the right edge
        {200, 150, 0, 150, 100, 150},   // through the left edge
        {200, 150, 400, 250, 300, 200}, // through the corner: bottom first, then t = 0 on the right
        {200, 150, 250, 170, 200, 150}, // ends inside: nothing moves
    };
    for (const Row& row : rows) {
        int32_t x = row.sx, y = row.sy;
        // The start is changed in place, so each row works on its own copy of it.
        tutPointerLineClip(&x, &y, row.ex, row.ey);
        EXPECT_EQ(row.outX, x) << row.ex << "," << row.ey;
        EXPECT_EQ(row.outY, y) << row.ex << "," << row.ey;
    }
}

TEST_F(TutorialOverlay, ThePulseSwingsBetween108And252)
{
    // The limits begin the wrong way round so that the first value seen replaces both of them.
    int32_t low = 255, high = 0;
    // SetUp's 100 lies below the range, so one step is taken before measuring. From 108 to 252 is
    // 18 steps of 8, and 200 steps cover the swing several times in both directions.
    tutPulseAdvance();
    for (int32_t i = 0; i < 200; i++) {
        low = std::min(low, tutPulse);
        high = std::max(high, tutPulse);
        tutPulseAdvance();
    }
    EXPECT_EQ(108, low);
    EXPECT_EQ(252, high);
}

TEST_F(TutorialOverlay, NextIsReportedOncePerPress)
{
    tutNextPressed = 0;
    // Asking for the press also clears it, which is why the second of two questions after one
    // activation gets 0.
    EXPECT_EQ(0, qivTutNextPressed());
    tutNextButtonCallback(nullptr, nullptr, UIC_ACTIVATE, 0);
    EXPECT_EQ(1, qivTutNextPressed());
    EXPECT_EQ(0, qivTutNextPressed());
    tutNextButtonCallback(nullptr, nullptr, RPE_ENTER, 0);
    EXPECT_EQ(0, qivTutNextPressed()) << "only activation presses it";
}

TEST_F(TutorialOverlay, TheSavedChunksComeBackAndTheSessionStateIsForgotten)
{
    std::snprintf(tutLessonFile, sizeof tutLessonFile, "SavedGames\\Training\\B");
    std::snprintf(tutPreviousLessonFile, sizeof tutPreviousLessonFile, "SavedGames\\Training\\A");
    // Two commands on and the rest off is a pattern that neither a full nor an empty set could
    // pass for. Number 40 is there to show that the upper half of the 64 bits is saved.
    tutCommandsDisableAll();
    tutCommandSet(40, 1);
    tutCommandSet(9, 1);
    tutBuildArrowsSet("Carrier", 1);
    qivTutTextBoxScaled(20, 20, 300, 50);
    tutGameFrozen = 1;
    TempFolder folder;
    const std::string path = folder.path() + "/tut.sav";
    ASSERT_TRUE(sgWriteFile(path.c_str(), tutSaveState));
    const std::string bytes = readWholeFile(path);

    const uint64_t bits = tutCommandBits;
    const TutTextBox box = tutTextBox;
    // The commands, build arrows, lesson names and text box are overwritten, so the values found
    // after loading must come from the file. The pointer, message and context menu type are set to
    // show that loading drops them.
    tutCommandsEnableAll();
    tutBuildArrowsAllOff();
    tutLessonFile[0] = tutPreviousLessonFile[0] = '\0';
    qivTutTextBoxScaled(0, 0, 10, 10);
    qivTutPointScreen("P", 1, 1);
    tutorialGame = 1;
    tutGameMessage("KB_Build");
    tutorialGame = 0;
    tutContextMenuShipType = Carrier;

    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_TRUE(tutLoadState());
    // Loading must use up exactly what saving wrote. Bytes left over would mean that the two
    // disagree about the layout.
    EXPECT_TRUE(sgReadAtEnd());
    sgReadEnd();
    EXPECT_STREQ("SavedGames\\Training\\B", tutLessonFile);
    EXPECT_STREQ("SavedGames\\Training\\A", tutPreviousLessonFile);
    EXPECT_EQ(bits, tutCommandBits) << "bits above 32 as well";
    EXPECT_EQ(1, tutBuildArrowIsOn(Carrier));
    EXPECT_EQ(box.textX, tutTextBox.textX);
    EXPECT_EQ(box.minHeight, tutTextBox.minHeight);
    EXPECT_EQ(box.frame[2], tutTextBox.frame[2]);
    EXPECT_EQ(1, tutGameFrozen);
    EXPECT_EQ(-1, slotOf("P")) << "pointers are not saved";
    EXPECT_EQ(0, tutMessageCount);
    EXPECT_EQ(-1, tutContextMenuShipType);

    // A section cut short is refused and changes nothing.
    const std::string cut = bytes.substr(0, bytes.size() - 12);
    // With all commands on, a load that had stored the saved bits before finding the end missing
    // would show in the comparison below.
    tutCommandsEnableAll();
    ASSERT_EQ(0, sgReadBegin(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()));
    EXPECT_FALSE(tutLoadState());
    sgReadEnd();
    EXPECT_EQ(TUT_COMMANDS_ALL, tutCommandBits);
    // The build arrow for the Carrier is still on from the first load, and TearDown does not reset
    // the arrows.
    tutBuildArrowsAllOff();
}

} // namespace
