// The research manager screen's drawing: the six labs with their progress
// bars and scan lines, the connectors' running lights, the link line, the
// brief, the technology picture (six cached pictures, the least recently used
// replaced) with its description and the list's items; the technology texts
// and the word-by-word line breaking the trader shares; the lab icons and
// fonts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/calllog.h"
#include "core/lang.h"
#include "core/mem.h"
#include "ingame/rm.h"
#include "ingame/rmlocal.h"
#include "render/glfont.h"
#include "render/lif.h"
#include "render/tr.h"
#include "ui/fe.h"
#include "ui/ferdeco.h"
#include "ui/region.h"
#include "ui/uic.h"
#include "ui/uiclist.h"
#include "universe/type.h"
#include "universe/univ.h"

// Static zeroing leaves every texture at 0, which counts as a live handle here, so rmTexturesLoad
// has to set the entries to -1 before the first bind or free.
RmImageEntry rmImageCache[RM_IMAGE_CACHE] = {};

namespace {

constexpr uint32_t rmRGB(uint32_t r, uint32_t g, uint32_t b)
{
    // Red sits in the lowest byte and the alpha byte is full: rmRGB(255, 200, 0) gives 0xFF00C8FF.
    return 0xFF000000u | b << 16 | g << 8 | r;
}
constexpr uint32_t RM_RED = rmRGB(255, 0, 0);
constexpr uint32_t RM_GREEN = rmRGB(0, 255, 0);
constexpr uint32_t RM_DOT_IDLE = rmRGB(100, 100, 0);
constexpr uint32_t RM_DOT_LIT = rmRGB(255, 255, 0);
constexpr uint32_t RM_DOT_HALF = rmRGB(175, 175, 0);
constexpr uint32_t RM_SHADE_FROM = rmRGB(50, 50, 27);
constexpr uint32_t RM_SHADE_TO = rmRGB(160, 160, 115);
constexpr uint32_t RM_LIST_BAR = rmRGB(180, 180, 80);
constexpr uint32_t RM_GOLD = rmRGB(255, 200, 0);
constexpr uint32_t RM_GREY = rmRGB(100, 100, 100);
constexpr uint32_t RM_SCAN = rmRGB(200, 200, 200);
constexpr uint32_t RM_BLACK = rmRGB(0, 0, 0);
// Black with alpha 128 of 255, so about half of the picture still shows behind the description.
constexpr uint32_t RM_VEIL = 0x80000000u;
// Added once per draw, not per unit of time: 65536 / 2048 makes 32 draws for one pass along the
// bar.
constexpr int32_t RM_SCAN_STEP = 2048;
constexpr size_t RM_TEXT_CAPACITY = 652;
constexpr size_t RM_LINE_CAPACITY = 100;
constexpr int32_t RM_DOT_SEGMENTS = 8;
// Start value for the search of the smallest lastUse; it must stay above every universe time that
// can occur.
constexpr float RM_NEVER_USED = 1e22f;
constexpr const char* RM_RACE_DIRECTORY[2] = {"ResearchGUI\\Race1\\", "ResearchGUI\\Race2\\"};
// Indexed by the value of a heading row, so the order must match heading values 0 to 3.
constexpr int32_t RM_HEADING_KEYS[4] = {strWeaponHeading, strConstuctionHeading, strInterdictionHeading,
                                        strSupportHeading};

// Per program: the fonts (list and brief; description) and each race's lab
// icon with its texture.
FontHandle rmFonts[2] = {};
LifHeader* rmLabIcons[2] = {};
// Each texture belongs to the icon at the same index; -1 means it has not been made yet.
int32_t rmLabIconTextures[2] = {-1, -1};

// The result indexes the two-element race arrays, so a missing player or a race other than 1 falls
// back to 0.
int32_t rmLocalRace()
{
    return universe.curPlayer != nullptr && universe.curPlayer->race == 1 ? 1 : 0;
}

// Returns "" instead of null for an index past the table or an unset string, so callers can print
// the result unchecked.
const char* rmString(const char* key)
{
    const int index = langKeyIndex(key);
    return index < LANG_STRING_COUNT && langStrings[index] != nullptr ? langStrings[index] : "";
}

// The identifier in the text keys: technologies 3 and 17 by race.
const char* rmTextIdentifier(int32_t technology, int32_t race)
{
    // Technologies 3 and 17 lead to different ships for each race and so have two texts each. Only
    // the text keys use these words; the picture files are still named by rmTechName.
    if (technology == 3) {
        return race == 1 ? "DefenseFighterTech" : "CloakFighter";
    }
    if (technology == 17) {
        return race == 1 ? "DFGFTech" : "DDDFTech";
    }
    return rmTechName(technology);
}

PrimRect rmRect(const Region* region)
{
    return {region->x0, region->y0, region->x1, region->y1};
}

PrimRect rmInset(PrimRect rect, int32_t n)
{
    return {rect.x0 + n, rect.y0 + n, rect.x1 - n, rect.y1 - n};
}

// The progress shading over the done part of a bar.
void rmShade(const PrimRect& bar, float done)
{
    // The fraction is clamped because rmDone does not limit its result. A bar from 10 to 110 with
    // 0.25 done is shaded from 10 to 35; when less than one pixel is done, nothing is drawn.
    const int32_t right = bar.x0 + int32_t(float(bar.x1 - bar.x0) * std::clamp(done, 0.0f, 1.0f));
    if (right <= bar.x0) {
        return;
    }
    const PrimRect part = {bar.x0, bar.y0, right, bar.y1};
    const uint32_t colours[4] = {RM_SHADE_FROM, RM_SHADE_FROM, RM_SHADE_TO, RM_SHADE_TO};
    primRectGouraud2D(&part, colours);
}

// The done fraction of a topic of the local player.
float rmDone(const ResearchTopic* topic)
{
    // timeLeft counts down from the table's research time, so 25 left of 100 gives 0.75. Without a
    // table or with a time of zero the topic counts as complete, which also avoids dividing by
    // zero.
    const int32_t* table = universe.curPlayer != nullptr ? universe.curPlayer->research.depTable : nullptr;
    const float time = table != nullptr ? float(table[RM_TIME_AT + topic->technology]) : 0.0f;
    return time > 0.0f ? 1.0f - topic->timeLeft / time : 1.0f;
}

void rmIconDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    // One race value picks both the icon and its texture handle; mixing them would bind one race's
    // texture for the other's picture.
    const int32_t race = rmLocalRace();
    const PrimRect rect = {x0, y0, x1, y1};
    rmPictureDraw(rmLabIcons[race], &rmLabIconTextures[race], &rect);
}

// Remembers a callback's region; a lab's region takes the left press the
// first time it is drawn.
void rmRegionTake(int32_t which, Region* region)
{
    // Runs on every draw, so the usual case returns at once and the press handler is installed
    // only when a different region turns up in this place.
    if (rmScreen.regions[which] == region) {
        return;
    }
    rmScreen.regions[which] = region;
    // The lab places come first in the region list, so this test is true for the six labs and
    // false for the connectors, brief, picture and link.
    if (which < RM_REGION_CONNECTOR) {
        // The handler captures nothing, so it finds its lab by comparing the region with the
        // remembered ones. The event test is in the loop condition: events other than the left
        // press skip the search.
        regionProcessFnSet(region, [](Region* r, uintptr_t, uint32_t event, uint32_t) -> uint32_t {
            for (int32_t k = 0; k < RM_LAB_SLOTS && event == RPE_LEFT_DOWN; ++k) {
                if (rmScreen.regions[RM_REGION_LAB + k] == r) {
                    rmLabClick(k);
                }
            }
            return 0;
        });
        regionFilterSet(region, RPF_ALWAYS_REDRAW | RPE_LEFT_DOWN);
    }
}

void rmLabDraw(Region* region, int32_t k)
{
    rmRegionTake(RM_REGION_LAB + k, region);
    // Lab 0 alone counts down, so the counter falls once per pass over the labs and not six times.
    if (k == 0 && rmScreen.countdown > 0) {
        feFullRedrawRequest = 1;
        --rmScreen.countdown;
    }
    RmLabSlot& slot = rmScreen.labs[k];
    const PrimRect r = rmRect(region);
    ferInfoBoxDraw(&r, slot.selected != 0 ? 1 : 0);
    const PrimRect a = rmInset(r, 5);
    PrimRect bar = {a.x0, r.y1 - 15, a.x1, r.y1 - 5};
    const int32_t state = slot.lab != nullptr ? slot.lab->state : LAB_NONE;
    // The inside is blacked out except while researching. A researching lab keeps what was drawn
    // before, and so the scan line below has to be erased by hand.
    if (state != LAB_RESEARCHING) {
        primRectFill2D(&a, RM_BLACK);
    }
    primRectFrame2D(&bar, 1, RM_RED);
    if (state == LAB_NONE) {
        return;
    }
    rmIconDraw(a.x0 + 5, a.y0, a.x1 - 5, bar.y0 - 3);
    if (state != LAB_RESEARCHING || slot.lab->topic == nullptr) {
        return;
    }
    // Shrinks the bar to the inside of its red frame so that shading and scan line start within
    // it.
    bar = rmInset(bar, 1);
    const int32_t width = bar.x1 - bar.x0;
    if (slot.selected != 0) {
        // The product is taken in 64 bits since width times 65536 overflows 32 bits from a width
        // of 32768 on. With width 200 and scan 32768 the line stands 100 pixels into the bar.
        const int32_t old = bar.x0 + int32_t(int64_t(width) * slot.scan / 65536);
        primLine2D(old, bar.y0, old, bar.y1 - 1, RM_BLACK);
        slot.scan += RM_SCAN_STEP;
        // The scan may reach exactly 65536, the right end, and starts again at 0 on the following
        // draw.
        slot.scan = slot.scan > 65536 ? 0 : slot.scan;
        const int32_t x = bar.x0 + int32_t(int64_t(width) * slot.scan / 65536);
        primLine2D(x, bar.y0, x, bar.y1 - 1, RM_SCAN);
    }
    // Drawn after the scan line with opaque colours, so the line stays visible only in the part
    // still to be done.
    rmShade(bar, rmDone(slot.lab->topic));
}

// A draw callback receives no lab number, so each lab gets its own instance with the number as
// template argument.
template <int K> void RM_LabDraw(FibAtom*, Region* region)
{
    rmLabDraw(region, K);
}

void rmConnectorDraw(Region* region, int32_t k)
{
    rmRegionTake(RM_REGION_CONNECTOR + k, region);
    primLine2D(region->x0, region->y0, region->x1 - 1, region->y0, RM_GREEN);
    primLine2D(region->x0, region->y1 - 1, region->x1 - 1, region->y1 - 1, RM_GREEN);
    const RmLabSlot& slot = rmScreen.labs[k];
    const bool running = slot.selected != 0 && slot.lab != nullptr && slot.lab->state == LAB_RESEARCHING;
    // The rounded phase 0, 1 or 2 chooses where the light stands. Traced over the three dots, 0
    // gives lit, idle, half; 1 gives half, lit, idle; 2 gives idle, half, lit. The light thus runs
    // to the right with a half-lit dot behind it, wrapping from the last dot to the first. An idle
    // or unselected lab shows three idle dots.
    int32_t n = int32_t(std::lround(rmScreen.phase));
    const int32_t y = (region->y0 + region->y1) / 2;
    for (int32_t dot = 1; dot <= 3; ++dot) {
        uint32_t colour = RM_DOT_IDLE;
        if (running && n == 0) {
            colour = RM_DOT_LIT;
            n = 2;
        } else if (running && n == 1) {
            colour = RM_DOT_HALF;
            n = 0;
        } else {
            n -= 1;
        }
        primCircleFill2D(region->x0 + 7 * dot, y, 3, RM_DOT_SEGMENTS, colour);
    }
}

// Numbered from 0 like the lab callbacks, and the same number selects the lab whose state drives
// the lights.
template <int K> void RM_LabConnectorDraw(FibAtom*, Region* region)
{
    rmConnectorDraw(region, K);
}

void RM_ConnectorDraw(FibAtom*, Region* region)
{
    rmRegionTake(RM_REGION_LINK, region);
    if (rmScreen.selectedTech < 0) {
        return;
    }
    // Region edges x1 and y1 lie just outside the region, hence the - 1 on the line's end and the
    // dot.
    const int32_t x = (region->x0 + region->x1) / 2;
    primLine2D(x, region->y0, x, region->y1 - 1, RM_RED);
    primCircleFill2D(x, region->y1 - 1, 3, RM_DOT_SEGMENTS, RM_RED);
}

void RM_TechBriefDraw(FibAtom* atom, Region* region)
{
    rmRegionTake(RM_REGION_BRIEF, region);
    feAtomFrameDraw(region);
    const PrimRect inside = rmInset(rmRect(region), 2);
    primRectFill2D(&inside, atom != nullptr ? atom->colorB : RM_BLACK);
    if (rmScreen.selectedTech < 0) {
        return;
    }
    // glfontSelect hands back the font selected before; it is put back at the end so that later
    // drawing keeps its font.
    const FontHandle kept = glfontSelect(rmFonts[0]);
    glfontPrint(region->x0 + 15, region->y0 + 5, feColourListStandard, rmTechBaseDisplayName(rmScreen.selectedTech));
    glfontSelect(kept);
}

} // namespace

// The technology must be 0 to 29, because rmTechName gives null outside that range and the name
// goes into the path. A hit needs technology, race and a loaded image to match, and refreshes
// lastUse. On a miss the entry with the smallest lastUse is replaced: with times 40, 12 and 30 the
// one at 12 goes. Among equal times the first wins, so entries fresh from rmTexturesLoad, all at
// 0, fill in order.
void rmTechImageBind(int32_t technology)
{
    const int32_t race = rmLocalRace();
    RmImageEntry* oldest = nullptr;
    float best = RM_NEVER_USED;
    for (RmImageEntry& entry : rmImageCache) {
        if (entry.technology == technology && entry.race == race && entry.image != nullptr) {
            trLifPictureBind(entry.image, &entry.texture);
            entry.lastUse = universe.time;
            return;
        }
        if (entry.lastUse < best) {
            best = entry.lastUse;
            oldest = &entry;
        }
    }
    // Covers the case that no lastUse compared below the start value.
    oldest = oldest != nullptr ? oldest : &rmImageCache[0];
    // Must come before the load: it releases the old image and sets the texture to -1, so that the
    // bind below makes a texture for the new picture instead of using the old one.
    rmPictureFree(&oldest->image, &oldest->texture);
    char path[96];
    std::snprintf(path, sizeof path, "%s%s.lif", RM_RACE_DIRECTORY[race], rmTechName(technology));
    oldest->image = trLifLoad(path, 0);
    trLifPictureBind(oldest->image, &oldest->texture);
    oldest->technology = technology;
    oldest->race = race;
    oldest->lastUse = universe.time;
}

namespace {

// Prints the text from y on in lines no wider than width, one line height
// apart, until the line after one that ends more than a line below bottom.
void rmTextLinesDraw(const char* text, int32_t x, int32_t y, int32_t width, int32_t bottom, uint32_t colour)
{
    const int32_t height = glfontHeight();
    const char* at = text;
    while (*at != '\0') {
        // Blanks at the start of a line are dropped so wrapped lines begin flush. Line feeds are
        // not skipped, so two in a row print one empty line.
        while (*at == ' ') {
            ++at;
        }
        char line[RM_LINE_CAPACITY] = "";
        while (*at != '\0') {
            if (*at == '\n') {
                ++at;
                break;
            }
            char trial[RM_LINE_CAPACITY];
            // The word is tried on a copy, because a line that becomes too wide must be printed
            // without it.
            std::memcpy(trial, line, sizeof line);
            const char* next = rmNextWordCopy(trial, sizeof trial, at);
            // The first word of a line is accepted whatever its width. Otherwise a word wider than
            // the region would never be consumed and the outer loop would not end.
            if (line[0] != '\0' && glfontWidth(trial) > width) {
                break;
            }
            std::memcpy(line, trial, sizeof line);
            at = next;
        }
        glfontPrint(x, y, colour, line);
        y += height;
        if (y > bottom + height) {
            return;
        }
    }
}

void rmDescriptionDraw(const PrimRect& rect)
{
    // Selected before the height is read, since glfontHeight and glfontWidth measure the current
    // font.
    const FontHandle kept = glfontSelect(rmFonts[1]);
    const int32_t height = glfontHeight();
    const int32_t race = rmLocalRace();
    glfontPrint(rect.x0 + 15, rect.y0 + 5, feColourListStandard, rmTechDisplayName(rmScreen.selectedTech, race));
    char text[RM_TEXT_CAPACITY];
    rmDescriptionCompose(text, sizeof text, universe.curPlayer, rmScreen.selectedTech);
    // The text starts one and a half line heights below the title: with a height of 14 that is 21
    // pixels under it.
    rmTextLinesDraw(text, rect.x0 + 15, rect.y0 + 5 + height + height / 2, rect.x1 - rect.x0 - 15, rect.y1, RM_GREEN);
    glfontSelect(kept);
}

void RM_TechImageDraw(FibAtom*, Region* region)
{
    rmRegionTake(RM_REGION_IMAGE, region);
    feAtomFrameDraw(region);
    const int32_t technology = rmScreen.selectedTech;
    // Keeps both "none selected" (-1) and numbers past the table away from rmTechImageBind, which
    // needs a valid technology.
    if (technology < 0 || technology >= RM_TECHNOLOGIES) {
        return;
    }
    // The textured rectangle below is drawn with whatever texture is bound, so the bind has to
    // come first; the veil and the text then go on top.
    rmTechImageBind(technology);
    const PrimRect inside = rmInset(rmRect(region), 3);
    primRectTextured2D(&inside);
    if (rmScreen.extendedInfo != 0) {
        primRectFillTranslucent2D(&inside, RM_VEIL);
        rmDescriptionDraw(inside);
    }
}

} // namespace

// The texture is passed by pointer because the bind stores a newly made handle there, which the
// owner must keep for later draws and for deletion.
void rmPictureDraw(const LifHeader* image, int32_t* texture, const PrimRect* rect)
{
    if (image != nullptr) {
        trLifPictureBind(image, texture);
        primRectTextured2D(rect);
    }
}

void rmPictureTextureDrop(int32_t* texture)
{
    // Handle 0 is valid and only negative values mean none. Setting -1 afterwards makes a second
    // call do nothing.
    if (*texture >= 0) {
        trRGBTextureDelete(*texture);
    }
    *texture = -1;
}

// Takes over the caller's image and clears the caller's pointer, so a repeated call frees nothing
// twice.
void rmPictureFree(LifHeader** image, int32_t* texture)
{
    rmPictureTextureDrop(texture);
    if (*image != nullptr) {
        memRelease(*image);
    }
    *image = nullptr;
}

// Holds a usable font only after rmTexturesLoad.
FontHandle rmListFont()
{
    return rmFonts[0];
}

void rmListItemDraw(PrimRect* rect, UicListItem* item)
{
    // The item carries a pointer to its row, not a copy, so the row must outlive the item and its
    // current state is read at each draw.
    const auto* row = reinterpret_cast<const ResearchListRow*>(item->userData);
    const FontHandle kept = glfontSelect(rmFonts[0]);
    if (row->kind == RM_ROW_HEADING) {
        // The mask keeps the index within the four heading keys.
        glfontPrint(rect->x0, rect->y0, RM_GOLD, langStrings[RM_HEADING_KEYS[row->value & 3]]);
    } else {
        // Technologies are indented by four blanks to stand under their heading.
        const int32_t x = rect->x0 + 4 * glfontWidth(" ");
        const int32_t y = rect->y0;
        uint32_t colour = feColourListStandard;
        switch (row->state) {
        case RM_TECH_UNAVAILABLE: colour = RM_GREY; break;
        case RM_TECH_RESEARCHING: {
            const PrimRect bar = {x - 2, y, rect->x1 - 2, y + glfontHeight() + 2};
            primRectFill2D(&bar, RM_LIST_BAR);
            // Without a matching topic the plain bar is drawn with no progress on it.
            if (const ResearchTopic* topic = rmTopicFind(universe.curPlayer, row->value); topic != nullptr) {
                rmShade(bar, rmDone(topic));
            }
            colour = RM_GOLD;
            // Marks the list for another draw while something is being researched, so the progress
            // bar keeps moving.
            if (rmScreen.list != nullptr) {
                rmScreen.list->region.status |= RS_DIRTY;
            }
            break;
        }
        case RM_TECH_RESEARCHED:
            primCircleFill2D(x - 7, y + 5, 3, RM_DOT_SEGMENTS, RM_GOLD);
            colour = feColourListInactive;
            break;
        default: break;
        }
        // The highlight colour replaces the colour of the other states; a row being researched
        // keeps gold on its bar.
        if ((item->flags & UIC_ITEM_HIGHLIGHTED) != 0 && row->state != RM_TECH_RESEARCHING) {
            colour = feColourListSelected;
        }
        glfontPrint(x, y, colour, rmTechDisplayName(row->value, rmLocalRace()));
    }
    glfontSelect(kept);
    // The connectors' phase is advanced here, by the time since the last step, so several items
    // drawn at the same universe time add nothing extra. At 3 units per second a cycle of 2 takes
    // two thirds of a second; 1.9 plus 0.1 seconds gives 2.2, which wraps to 0.2.
    rmScreen.phase += 3.0f * (universe.time - rmScreen.phaseTime);
    rmScreen.phaseTime = universe.time;
    if (rmScreen.phase > 2.0f) {
        rmScreen.phase -= 2.0f;
    }
}

void rmDrawCallbacksRegister()
{
    // The lab number in a name is the template argument plus one. The null row ends the table.
    static const FeDrawCallbackRow draws[] = {
        {RM_LabDraw<0>, "RM_Lab1Draw"},
        {RM_LabDraw<1>, "RM_Lab2Draw"},
        {RM_LabDraw<2>, "RM_Lab3Draw"},
        {RM_LabDraw<3>, "RM_Lab4Draw"},
        {RM_LabDraw<4>, "RM_Lab5Draw"},
        {RM_LabDraw<5>, "RM_Lab6Draw"},
        {RM_LabConnectorDraw<0>, "RM_LabConnector1Draw"},
        {RM_LabConnectorDraw<1>, "RM_LabConnector2Draw"},
        {RM_LabConnectorDraw<2>, "RM_LabConnector3Draw"},
        {RM_LabConnectorDraw<3>, "RM_LabConnector4Draw"},
        {RM_LabConnectorDraw<4>, "RM_LabConnector5Draw"},
        {RM_LabConnectorDraw<5>, "RM_LabConnector6Draw"},
        {RM_ConnectorDraw, "RM_ConnectorDraw"},
        {RM_TechBriefDraw, "RM_TechBriefDraw"},
        {RM_TechImageDraw, "RM_TechImageDraw"},
        {nullptr, nullptr},
    };
    feDrawCallbackTableRegister(draws);
}

const char* rmTechDisplayName(int32_t technology, int32_t race)
{
    if (technology < 0 || technology >= RM_TECHNOLOGIES) {
        return "";
    }
    char key[64];
    // Technology 0 gives "strNewAlloys"; technology 17 gives "strDDDFTech" for race 0 and
    // "strDFGFTech" for race 1.
    std::snprintf(key, sizeof key, "str%s", rmTextIdentifier(technology, race));
    return rmString(key);
}

const char* rmTechBaseDisplayName(int32_t technology)
{
    // Differs from the name for race 1 only at technologies 3 and 17, the two with separate texts.
    return rmTechDisplayName(technology, 0);
}

const char* rmTechDescription(int32_t technology, int32_t race)
{
    if (technology < 0 || technology >= RM_TECHNOLOGIES) {
        return "";
    }
    char key[64];
    // The key counts races from 1: technology 0 gives "strR1NewAlloysinfo" for race 0 and
    // "strR2NewAlloysinfo" for race 1.
    std::snprintf(key, sizeof key, "strR%d%sinfo", race == 1 ? 2 : 1, rmTextIdentifier(technology, race));
    return rmString(key);
}

// The destination must already be terminated, as its length is measured first. With "long" there
// and "-range gun" at source it becomes "long-range" and the result points at " gun"; a hyphen
// therefore goes with the word after it. At a line feed or the end without blanks before it the
// source does not move, so the caller has to step over line feeds itself.
const char* rmNextWordCopy(char* destination, size_t capacity, const char* source)
{
    size_t length = std::strlen(destination);
    auto put = [&](char c) {
        // One byte is kept for the terminator, which is rewritten after each character.
        if (length + 1 < capacity) {
            destination[length++] = c;
            destination[length] = '\0';
        }
    };
    while (*source == ' ' || *source == '-') {
        put(*source++);
    }
    while (*source != '\0' && *source != ' ' && *source != '-' && *source != '\n') {
        put(*source++);
    }
    return source;
}

void rmDescriptionCompose(char* out, size_t capacity, const PlayerRecord* player, int32_t technology)
{
    if (capacity == 0) {
        return;
    }
    const int32_t race = player != nullptr && player->race == 1 ? 1 : 0;
    size_t used = 0;
    auto append = [&](const char* text) {
        // snprintf returns the length the text would have had, so the sum is limited to capacity -
        // 1. With capacity 652, 640 used and 20 more characters, 11 are written and used becomes
        // 651; later calls then add nothing.
        const int written = std::snprintf(out + used, capacity - used, "%s", text);
        used = std::min(capacity - 1, used + size_t(std::max(0, written)));
    };
    out[0] = '\0';
    append(rmTechDescription(technology, race));
    const int32_t* table = player != nullptr ? player->research.depTable : nullptr;
    if (table == nullptr || technology < 0 || technology >= RM_TECHNOLOGIES) {
        return;
    }
    const uint32_t researched = player->research.researched;
    const uint32_t with = researched | 1u << technology;
    bool first = true;
    for (int32_t type = 0; type < RM_SHIP_ENTRIES; ++type) {
        // Leaves out the two ship types that belong to the other race, since the table has entries
        // for both races' types.
        const bool otherRace = race == 0 ? type == DefenseFighter || type == DFGFrigate
                                         : type == CloakedFighter || type == DDDFrigate;
        const uint32_t entry = uint32_t(table[type]);
        // A type is listed when this technology is the last one it lacks. With entry 0x11,
        // researched 0x01 and technology 4, nothing is missing from 0x11 afterwards but 0x10 is
        // missing now, so it is listed. A type needing nothing, already available or lacking a
        // further technology is passed over, and the forbidden bit 31 counts as one that stays
        // missing.
        if (otherRace || (entry & ~with) != 0 || (entry & ~researched) == 0) {
            continue;
        }
        append(first ? "\n\n" : ", ");
        if (first) {
            append(langStrings[strCanBuild]);
            append("\n");
        }
        first = false;
        append(" ");
        append(typeShipTypeNiceName(type));
    }
}

void rmTexturesLoad()
{
    CALL_TRACE();
    // Overwrites the entries without freeing them, so pictures from an earlier load must have gone
    // through rmTexturesFree first.
    for (RmImageEntry& entry : rmImageCache) {
        entry = {nullptr, -1, -1, -1, 0.0f};
    }
    for (int32_t race = 0; race < 2; ++race) {
        char path[64];
        std::snprintf(path, sizeof path, "%sResearch_icon.lif", RM_RACE_DIRECTORY[race]);
        rmLabIcons[race] = trLifLoad(path, 0);
        rmLabIconTextures[race] = -1;
    }
    rmFonts[0] = fontRegAcquire("OV_EuroseCond_11.kff");
    rmFonts[1] = fontRegAcquire("Arial_12.kff");
}

void rmTexturesFree()
{
    CALL_TRACE();
    rmScreenFileUnload();
    for (RmImageEntry& entry : rmImageCache) {
        rmPictureFree(&entry.image, &entry.texture);
        // Clears the identity along with the picture, so the empty entry names no technology or
        // race.
        entry.technology = entry.race = -1;
    }
    for (int32_t race = 0; race < 2; ++race) {
        rmPictureFree(&rmLabIcons[race], &rmLabIconTextures[race]);
    }
}

// Only the handles are dropped. Each image stays in memory, and the -1 left behind makes the next
// bind create a texture again without reading the file.
void rmTexturesDiscard()
{
    for (RmImageEntry& entry : rmImageCache) {
        rmPictureTextureDrop(&entry.texture);
    }
    for (int32_t& texture : rmLabIconTextures) {
        rmPictureTextureDrop(&texture);
    }
}
