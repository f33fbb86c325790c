// The managers' pictures under the test's X server with the sample data: a
// lab's progress bar over the done part only and its icon, the connectors'
// running lights, the link line, the technology picture of the local race
// with the least recently used of six replaced, the description's lines down
// to a line past the picture, the factory pictures of both races, the launch
// list's class heading in Italian word order and a bay bar with more ships
// docked than fit.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/tweakfiles.h"
#include "ingame/cm.h"
#include "ingame/lm.h"
#include "ingame/rm.h"
#include "ingame/rmlocal.h"
#include "render/fontreg.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "tests/support/font_record.h"
#include "tests/support/gl_screen.h"
#include "tests/support/sample_fonts.h"
#include "ui/fe.h"
#include "ui/fer.h"
#include "ui/region.h"
#include "ui/uiclist.h"
#include "universe/univ.h"

namespace {

// Draws the research, construction and launch managers' pictures into a real GL screen and reads
// pixels back. Most tests fill in the research state or rmScreen, run a draw callback by its
// registered name on a region made by regionAt, and compare chosen points with the sample data's
// colours. Text is checked through a recorder of the printed strings, or by comparing blocks of
// pixels. The tests share one screen, so clear() must come between pictures that would overlap.
constexpr int32_t CHASSIS1 = 6, MEDIUM_GUNS = 8;

class ManagerPictures : public ::testing::Test {
protected:
    // The screen is opened first, since the GL calls and texture loading below need its context.
    // The data path must likewise be set before anything is loaded from it.
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(screen.open(library(), 640, 480, &why)) << why;
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        glTestFlat2D();
        glDll.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); // as the render task sets it
        ferInit();
        ASSERT_EQ(0, feInit());
        rmDrawCallbacksRegister();
        rmTexturesLoad();
        universe.curPlayer = player;
        universe.curPlayerIndex = 0;
        player->race = 0;
        rmPlayerInit(player, 1, 0);
        for (int32_t t = 0; t < RM_TECHNOLOGIES; ++t) {
            // Each technology takes 100, so a topic with 50 left is half done.
            table[RM_TIME_AT + t] = 100;
        }
        player->research.depTable = table;
        rmScreen = {};
        // Zero is a real technology, so the cleared structure alone would mean that technology 0
        // is selected.
        rmScreen.selectedTech = -1;
        for (int32_t k = 0; k < RM_LAB_SLOTS; ++k) {
            rmScreen.labs[k] = {uint16_t(k + 1), 0, 0, &player->research.labs[k]};
        }
        clear();
    }
    // Textures are freed while the GL context still exists; the screen is closed last.
    void TearDown() override
    {
        rmPlayerInit(player, 1, 0);
        rmScreen = {};
        rmScreen.selectedTech = -1;
        rmTexturesFree();
        feExit();
        ferExit();
        rndStateReset();
        fileBasePathSet("");
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        universe.curPlayer = nullptr;
        screen.close();
    }
    // The system's library; texts are compared on the in-house one, which
    // draws the fonts' glyphs.
    virtual const char* library() const { return "opengl32.dll"; }
    void clear()
    {
        glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    // Callbacks are run directly with no screen behind them, hence the null first argument. A
    // missing name fails the test but returns only from this helper, so the caller carries on.
    static void draw(const char* name, Region* region)
    {
        FeDrawCallbackFn callback = feDrawCallbackFind(name);
        ASSERT_NE(nullptr, callback) << name;
        callback(nullptr, region);
    }
    // A region of a plain user atom (no fill, no border).
    Region regionAt(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        Region region{};
        // The region points at a member of the fixture, so the returned copy stays valid for the
        // whole test.
        region.atom = &plainAtom;
        region.x0 = x0;
        region.y0 = y0;
        region.x1 = x1;
        region.y1 = y1;
        return region;
    }
    GLTestPixel pixel(int x, int y) const { return screen.pixel(x, y); }
    // The brightest pixel of a 3 x 3 block: smoothed lines spread over two
    // rows or columns.
    GLTestPixel brightest(int x, int y) const
    {
        GLTestPixel best{};
        for (const GLTestPixel& p : screen.block(x - 1, y - 1, 3, 3)) {
            best = p.r + p.g + p.b > best.r + best.g + best.b ? p : best;
        }
        return best;
    }
    GLTestScreen screen;
    SampleFonts fonts;
    FibAtom plainAtom{};
    PlayerRecord* player = &universe.players[0];
    int32_t table[RM_TABLE_ENTRIES] = {};
    int32_t keptWidth = 0, keptHeight = 0;
};

// Whether a pixel is of the progress shading: from (50, 50, 27) to
// (160, 160, 115), red and green equal, blue below them.
bool shaded(const GLTestPixel& p)
{
    return p.r >= 45 && p.r <= 165 && std::abs(int(p.r) - int(p.g)) <= 3 && p.b < p.r;
}

TEST_F(ManagerPictures, ALabBarShadesTheDonePartAndTheIconShowsOverAnIdleOne)
{
    rmLabAdd(player);
    rmLabAssign(player, 0, CHASSIS1);
    Region lab = regionAt(100, 100, 190, 160);
    // The bar: 105-184 wide at rows 145-154, its inside 106-183 at 146-153.
    ASSERT_NE(nullptr, player->research.topics.head);
    auto* topic = static_cast<ResearchTopic*>(player->research.topics.head->object);
    // Half of 100 is done, so the 78 columns of the inside are shaded from 106 to about 144.
    // Columns 110 and 140 lie in the done part and 170 beyond it.
    topic->timeLeft = 50.0f;
    draw("RM_Lab1Draw", &lab);
    EXPECT_TRUE(glTestNear(pixel(105, 150), 255, 0, 0)) << "the bar's frame: " << pixel(105, 150);
    EXPECT_TRUE(shaded(pixel(110, 150))) << pixel(110, 150);
    EXPECT_TRUE(shaded(pixel(140, 150))) << pixel(140, 150);
    EXPECT_TRUE(glTestNear(pixel(170, 150), 0, 0, 0)) << "not done yet: " << pixel(170, 150);
    EXPECT_GT(int(pixel(140, 150).r), int(pixel(110, 150).r)) << "lighter to the right";

    clear();
    // The lab still exists but has no topic, which is when its icon appears and the shading goes.
    rmLabClear(player, 0);
    draw("RM_Lab1Draw", &lab);
    EXPECT_TRUE(glTestNear(pixel(140, 150), 0, 0, 0)) << "an idle lab has no progress";
    // The icon (32 x 32) scaled into 110-179 x 105-141: its dark field at
    // the corner, its lamp near the top middle.
    EXPECT_TRUE(glTestNear(pixel(112, 107), 30, 30, 40, 4)) << pixel(112, 107);
    EXPECT_TRUE(glTestNear(pixel(144, 112), 240, 200, 60, 4)) << pixel(144, 112);

    clear();
    // Now the lab itself is gone. The frame is still drawn, but the icon is not.
    rmLabLose(player);
    draw("RM_Lab1Draw", &lab);
    EXPECT_TRUE(glTestNear(pixel(112, 107), 0, 0, 0)) << "no lab: no icon";
    EXPECT_TRUE(glTestNear(pixel(105, 150), 255, 0, 0));
}

TEST_F(ManagerPictures, TheConnectorLightsRunOnlyForASelectedResearchingLab)
{
    rmLabAdd(player);
    rmLabAssign(player, 0, CHASSIS1);
    Region connector = regionAt(200, 200, 230, 210);
    const int dots[3] = {207, 214, 221};
    struct Row {
        uint16_t selected;
        float phase;
        // One value serves for red and green, since the lights are shades of yellow with no blue.
        uint8_t reds[3];
    };
    // Phase 0: lit, idle, half-lit; phase 1: half-lit, lit, idle.
    const Row rows[] = {
        {1, 0.0f, {255, 100, 175}},
        {1, 1.0f, {175, 255, 100}},
        {0, 0.0f, {100, 100, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "selected " << row.selected << " phase " << row.phase);
        clear();
        rmScreen.labs[0].selected = row.selected;
        rmScreen.phase = row.phase;
        draw("RM_LabConnector1Draw", &connector);
        for (int d = 0; d < 3; ++d) {
            EXPECT_TRUE(glTestNear(pixel(dots[d], 205), row.reds[d], row.reds[d], 0, 3)) << d << ": "
                                                                                        << pixel(dots[d], 205);
        }
        // A smoothed line may fall between two rows, so the block around it is searched instead of
        // a single pixel.
        const GLTestPixel edge = brightest(225, 200);
        EXPECT_TRUE(edge.g > 120 && edge.r < 30 && edge.b < 30) << "the edge line: " << edge;
    }
}

TEST_F(ManagerPictures, TheLinkLineShowsWhileATechnologyIsSelected)
{
    Region link = regionAt(300, 50, 330, 80);
    // No technology is selected yet, so this draw must leave the screen black; that is also why no
    // clear is needed before the second one.
    draw("RM_ConnectorDraw", &link);
    EXPECT_TRUE(glTestNear(pixel(315, 60), 0, 0, 0));
    rmScreen.selectedTech = CHASSIS1;
    draw("RM_ConnectorDraw", &link);
    const GLTestPixel line = brightest(315, 60);
    EXPECT_TRUE(line.r > 120 && line.g < 30 && line.b < 30) << line;
    EXPECT_TRUE(glTestNear(pixel(317, 79), 255, 0, 0)) << "the dot at the bottom";
}

TEST_F(ManagerPictures, TheTechnologyPictureIsTheLocalRacesAndTheOldestOfSixMakesRoom)
{
    Region image = regionAt(330, 74, 620, 244);
    struct Row {
        int32_t race;
        int r, g, b;
    };
    universe.time = 0.0f;
    // Both rows show the same technology, so a cache that ignored the race would give the first
    // race's picture again.
    for (const Row& row : {Row{0, 40, 70, 200}, Row{1, 40, 170, 70}}) {
        SCOPED_TRACE(row.race);
        clear();
        player->race = row.race;
        rmScreen.selectedTech = MEDIUM_GUNS;
        draw("RM_TechImageDraw", &image);
        EXPECT_TRUE(glTestNear(pixel(400, 100), row.r, row.g, row.b, 4)) << pixel(400, 100);
        EXPECT_TRUE(glTestNear(pixel(400, 160), 250, 240, 180, 4)) << "the band: " << pixel(400, 160);
    }
    player->race = 0;
    for (int32_t t = 0; t < 7; ++t) {
        // The times start at 10, later than the two pictures cached above at time 0. Those two are
        // therefore the oldest and go before any of the seven. The last, at 16, then finds
        // technology 0 of time 10 to be the oldest.
        universe.time = 10.0f + float(t);
        rmScreen.selectedTech = t;
        draw("RM_TechImageDraw", &image);
    }
    std::vector<int32_t> cached;
    for (const RmImageEntry& entry : rmImageCache) {
        // A leftover picture of the other race becomes -1 and so breaks the comparison below.
        cached.push_back(entry.race == 0 ? entry.technology : -1);
    }
    // Which slot holds which picture is not part of the check.
    std::sort(cached.begin(), cached.end());
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4, 5, 6}), cached) << "the first of seven went";
    universe.time = 0.0f;
}

TEST_F(ManagerPictures, TheDescriptionRunsToTheFirstLineBelowThePicture)
{
    Region image = regionAt(330, 74, 620, 244);
    const char* kept = langStrings[strR1Chassis1info];
    std::string text;
    // 120 words are far more than the picture can hold, so the text must be stopped by the height
    // and not by its end.
    for (int i = 0; i < 120; ++i) {
        text += "word" + std::to_string(i) + " ";
    }
    langStrings[strR1Chassis1info] = text.c_str();
    rmScreen.selectedTech = CHASSIS1;
    rmScreen.extendedInfo = 1;
    FontPrintRecord record;
    draw("RM_TechImageDraw", &image);
    // Put back straight after the draw, because the table would otherwise keep a pointer into the
    // local string.
    langStrings[strR1Chassis1info] = kept;
    const FontHandle font = fontRegAcquire("Arial_12.kff");
    // Heights and widths below are measured in the selected font, so the description's font has to
    // be current.
    const FontHandle previous = glfontSelect(font);
    const int32_t height = glfontHeight();
    std::vector<PrintedText> lines;
    for (const PrintedText& printed : record.texts) {
        // A line may keep the space at which the text was broken, so both beginnings count. Other
        // printed texts are left out.
        if (printed.text.rfind("word", 0) == 0 || printed.text.rfind(" word", 0) == 0) {
            lines.push_back(printed);
        }
    }
    ASSERT_GE(lines.size(), 3u);
    const int32_t bottom = 244 - 3;
    // The last line lies below 241, but the one before it, a font height higher, does not. The
    // text thus stops after the first line that passes the edge.
    EXPECT_GT(lines.back().y, bottom) << "one line past the bottom";
    EXPECT_LE(lines.back().y - height, bottom);
    for (const PrintedText& line : lines) {
        EXPECT_EQ(330 + 3 + 15, line.x);
        // The room is 620 - 330 = 290, less 3 at both sides and the indent of 15, which leaves
        // 269.
        EXPECT_LE(glfontWidth(line.text.c_str()), 620 - 330 - 6 - 15) << line.text;
    }
    glfontSelect(previous);
    // The veil halves the picture's colour: 40, 70, 200 becomes 20, 35, 100.
    EXPECT_TRUE(glTestNear(pixel(340, 100), 20, 35, 100, 6)) << "the picture under the veil: " << pixel(340, 100);
}

TEST_F(ManagerPictures, FactoryButtonsShowTheLocalRacesMothershipOrCarrier)
{
    CmRacePictures pictures{};
    cmRacePicturesLoad(&pictures);
    const PrimRect rect = {100, 300, 164, 340};
    struct Row {
        int32_t race;
        bool carrier;
        int x, y;
        int r, g, b;
    };
    // The first three rows sample the same point, so they tell the pictures apart by colour alone.
    const Row rows[] = {
        {0, false, 132, 310, 240, 150, 40}, // the first race's mothership tower
        {0, true, 132, 310, 10, 10, 20},    // a carrier has none
        {1, false, 132, 310, 60, 210, 230},
        {1, true, 120, 318, 60, 210, 230},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "race " << row.race << " carrier " << row.carrier);
        clear();
        player->race = row.race;
        // The race is not passed in; the draw takes it from the local player set above.
        cmRacePictureDraw(&pictures, row.carrier, &rect);
        EXPECT_TRUE(glTestNear(pixel(row.x, row.y), row.r, row.g, row.b, 4)) << pixel(row.x, row.y);
    }
    // Discarding leaves the structure usable: the textures are marked -1 and the next draw makes
    // them again. The race is still 1 from the last row, hence the colour expected below.
    cmRacePicturesDiscard(&pictures);
    EXPECT_EQ(-1, pictures.texture[1][1]) << "deleted before a renderer change";
    clear();
    cmRacePictureDraw(&pictures, true, &rect);
    EXPECT_TRUE(glTestNear(pixel(120, 318), 60, 210, 230, 4)) << "made again: " << pixel(120, 318);
    clear();
    player->race = 2;
    cmRacePictureDraw(&pictures, false, &rect);
    EXPECT_TRUE(glTestNear(pixel(132, 310), 0, 0, 0)) << "no pictures for other races";
    cmRacePicturesFree(&pictures);
}

class ManagerTexts : public ManagerPictures {
protected:
    const char* library() const override { return "mrx.dll"; }
};

TEST_F(ManagerTexts, TheLaunchListPutsTheClassWordFirstInItalian)
{
    const char* keptClass = langStrings[strCLASS_Class];
    const char* keptFighter = langStrings[strCLASS_Fighter];
    const int32_t keptLanguage = langLanguage;
    langStrings[strCLASS_Class] = "Classe";
    langStrings[strCLASS_Fighter] = "Caccia";
    lmInit();
    UicListItem heading{};
    heading.userData = uintptr_t(LM_FIGHTER_HEADING);
    const FontHandle font = fontRegAcquire("OV_EuroseCond_11.kff");
    // Without a text it draws the list's real heading; with one it prints a reference in the same
    // font and colour. Each call has its own height on the screen, so the blocks do not overlap
    // and can be compared as they are.
    auto rendered = [&](int y, const char* text) {
        if (text == nullptr) {
            PrimRect rect = {20, y, 300, y + 20};
            lmListItemDraw(&rect, &heading);
        } else {
            const FontHandle previous = glfontSelect(font);
            glfontPrint(20, y, 0xFF00C8FFu, text); // the heading colour
            glfontSelect(previous);
        }
        return screen.block(20, y, 200, 16);
    };
    // Language 4 is the Italian case here. Only the list item depends on it, since the references
    // are printed as given.
    langLanguage = 4;
    const auto italian = rendered(100, nullptr);
    const auto classFirst = rendered(200, "Classe Caccia");
    const auto classLast = rendered(300, "Caccia Classe");
    langLanguage = 0;
    const auto english = rendered(400, nullptr);
    langLanguage = keptLanguage;
    langStrings[strCLASS_Class] = keptClass;
    langStrings[strCLASS_Fighter] = keptFighter;
    lmExit();
    // Guards the two checks below: if no glyphs were drawn, blank blocks would match each other
    // and prove nothing.
    EXPECT_NE(classFirst, classLast) << "the two orders look different";
    EXPECT_TRUE(italian == classFirst) << "Italian: the class word first";
    EXPECT_TRUE(english == classLast) << "other languages: the class word last";
}

TEST_F(ManagerPictures, ABayWithMoreShipsThanRoomShowsAFullBarAndTheRoom)
{
    const uint32_t keptUsed = lmUsedColor, keptAvailable = lmAvailableColor;
    lmUsedColor = 0xFF00C000u;      // green
    lmAvailableColor = 0xFF600000u; // dark blue
    lmInit();
    Region bar = regionAt(160, 344, 358, 360);
    FontPrintRecord record;
    // 30 ships in a bay for 25 would need more than the bar's width. The bar must be full to the
    // right, and the number printed is limited to 25 as well.
    lmCapacityBarDraw(&bar, 30, 25);
    for (int x : {161, 200, 260, 300}) {
        EXPECT_TRUE(glTestNear(pixel(x, 346), 0, 0xC0, 0)) << x << ": " << pixel(x, 346);
    }
    ASSERT_FALSE(record.texts.empty());
    EXPECT_EQ(" 25", record.texts.back().text) << "the room, not the count";
    clear();
    record.clear();
    // 5 of 20 is a quarter of the bar's 198 columns, so green ends near 209. Column 170 is used
    // and 260 is free.
    lmCapacityBarDraw(&bar, 5, 20);
    EXPECT_TRUE(glTestNear(pixel(170, 346), 0, 0xC0, 0));
    EXPECT_TRUE(glTestNear(pixel(260, 346), 0, 0, 0x60)) << "three quarters free: " << pixel(260, 346);
    EXPECT_EQ(" 5", record.texts.back().text);
    lmExit();
    lmUsedColor = keptUsed;
    lmAvailableColor = keptAvailable;
}

} // namespace
