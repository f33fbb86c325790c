// Mission objectives and the objectives window.
#include "script/po.h"

#include <strings.h>

#include <cstring>

#include "ai/aivar.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/lebytes.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "ingame/sm.h"
#include "ingame/tb.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "script/nis.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/region.h"
#include "universe/univtick.h"

// Keeps the level's objectives in a growing pointer table and their popups in a linked list, and
// shows one popup at a time in a modal window. Adding an objective copies its strings, may open
// the window through poShowPopup, and hands the objective to the task bar. poCurrentPopup joins
// the two halves: poShowPopup sets it, the draw callback lays out its text, and closing the window
// clears it. The list owns the popups and objectives merely point into it. Saving writes popups
// before objectives, because objectives refer to them by position.
PoPopup* poCurrentPopup = nullptr;
Region* poWindow = nullptr;

namespace {

constexpr const char* PO_SCREEN = "Single_Player_Objective";
constexpr uint32_t PO_TEXT_COLOUR = 0xffc8c800u;
constexpr int32_t PO_POPUP_BLOCK = 24;
constexpr int32_t PO_OBJECTIVE_BLOCK = 52;
// Seconds over which closing the window fades the intelligence line out.
constexpr float PO_SPEECH_FADE = 1.0f;

MissionObjective** poTable = nullptr;
int32_t poCount = 0;
int32_t poCapacity = 0;
LinkedList poPopups = {};

const FeCallbackRow poCallbacks[] = {{PO_CloseObjectiveWindow, "PO_CloseObjectiveWindow"}, {nullptr, nullptr}};
const FeDrawCallbackRow poDrawCallbacks[] = {{PO_TextDraw, "PO_TextDraw"}, {nullptr, nullptr}};

// A null text gives an owned empty string, so whoever holds the copy can read and release it
// without a null test.
char* poTextCopy(const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    auto* copy = static_cast<char*>(memAlloc(length + 1, 0));
    if (length != 0) {
        std::memcpy(copy, text, length);
    }
    copy[length] = '\0';
    return copy;
}

// Comparison stops after PO_NAME_KEPT characters, the length poObjectiveAdd stores, so a longer
// name still finds its objective. Two names that share their first 31 characters therefore count
// as one. A null name skips the loop and gives -1.
int32_t poIndexOf(const char* name)
{
    for (int32_t i = 0; name != nullptr && i < poCount; ++i) {
        if (std::strncmp(poTable[i]->name, name, PO_NAME_KEPT) == 0) {
            return i;
        }
    }
    return -1;
}

// The first append takes the capacity from 0 to 8, the ninth to 16. Growth may move the array, so
// do not keep the address of a slot.
void poTableAppend(MissionObjective* objective)
{
    if (poCount == poCapacity) {
        poCapacity += PO_TABLE_GROWTH;
        poTable = static_cast<MissionObjective**>(memResize(poTable, sizeof(void*) * size_t(poCapacity), 0));
    }
    poTable[poCount++] = objective;
}

// Takes ownership of text, which poPopupFree releases later. The node lives inside the popup and
// carries a pointer back to it, which list walks use.
PoPopup* poPopupAppend(char* text, uint8_t show)
{
    auto* popup = static_cast<PoPopup*>(memAlloc(sizeof(PoPopup), 0));
    popup->show = show;
    popup->one = 1;
    popup->text = text;
    listAppend(&poPopups, &popup->node, popup);
    return popup;
}

void poObjectiveFree(MissionObjective* objective)
{
    memRelease(objective->text);
    memRelease(objective);
}

// Counts from the head, which is the order poSaveState writes. A null popup matches no node and
// gives -1, the saved value for none.
int32_t poPopupIndex(const PoPopup* popup)
{
    int32_t index = 0;
    for (const ListNode* node = poPopups.head; node != nullptr; node = node->next, ++index) {
        if (node->object == popup) {
            return index;
        }
    }
    return -1;
}

PoPopup* poPopupAt(int32_t index)
{
    int32_t at = 0;
    for (ListNode* node = poPopups.head; node != nullptr; node = node->next, ++at) {
        if (at == index) {
            return static_cast<PoPopup*>(node->object);
        }
    }
    return nullptr;
}

bool poIsHyperspace(const char* name)
{
    return strcasecmp(name, "hyperspace") == 0;
}

// The task bar's list emptied and filled again with every objective but
// the hyperspace one, in table order.
void poTaskBarRefill()
{
    tbObjectivesRefresh();
    for (int32_t i = 0; i < poCount; ++i) {
        if (!poIsHyperspace(poTable[i]->name)) {
            tbObjectiveAdd(poTable[i]);
        }
    }
}

// The draw's line printer: one line at the region's left edge, moving down.
struct PoDrawPlace {
    int32_t x;
    int32_t y;
    int32_t bottom;
    int32_t height;
};

void poDrawLine(const char* text, int32_t n, void* context)
{
    auto* place = static_cast<PoDrawPlace*>(context);
    // A line may start up to one line height below the bottom: with bottom 100 and height 12, y
    // 112 still prints and 113 does not.
    if (place->y > place->bottom + place->height) {
        return;
    }
    char line[GLFONT_PRINTF_CAPACITY];
    const int32_t kept = n < int32_t(sizeof line) - 1 ? n : int32_t(sizeof line) - 1;
    std::memcpy(line, text, size_t(kept));
    line[kept] = '\0';
    glfontPrintF(place->x, place->y, PO_TEXT_COLOUR, "%s", line);
    place->y += place->height;
}

} // namespace

void poLevelInit()
{
    // The table of the last level was freed by its end; only forgotten here.
    poTable = nullptr;
    poCount = 0;
    poCapacity = 0;
    feCallbackTableRegister(poCallbacks);
    listSetEmpty(&poPopups);
}

void poLevelEnd()
{
    poRemoveAll();
}

// A null or already used name changes nothing and gives null. With show set, the popup goes
// straight to the window and poShowPopup returns null, so objective->popup stays empty. That popup
// is freed when the window closes, and a pointer kept here would dangle.
MissionObjective* poObjectiveAdd(const char* name, const char* text, const char* popupText, int32_t show,
                                 int32_t primary)
{
    if (name == nullptr || poIndexOf(name) >= 0) {
        return nullptr;
    }
    auto* objective = static_cast<MissionObjective*>(memAlloc(sizeof(MissionObjective), 0));
    // Zeroing first supplies the terminator, since at most 31 of the 32 bytes are copied over it.
    std::memset(objective->name, 0, sizeof objective->name);
    std::memcpy(objective->name, name, strnlen(name, PO_NAME_KEPT));
    objective->text = poTextCopy(text);
    objective->state = 0;
    objective->primary = primary;
    objective->popup = nullptr;
    if (poIsHyperspace(name)) {
        spHyperspaceObjective = 1;
        smHyperspaceButtonEnable(1);
    } else if (popupText != nullptr) {
        objective->popup = poShowPopup(popupText, show);
    }
    poTableAppend(objective);
    if (poIsHyperspace(name)) {
        poTaskBarRefill();
    } else {
        tbObjectiveAdd(objective);
    }
    return objective;
}

PoPopup* poShowPopup(const char* text, int32_t show)
{
    PoPopup* popup = poPopupAppend(poTextCopy(text), show != 0 ? 1 : 0);
    if (show == 0) {
        return popup;
    }
    poCurrentPopup = popup;
    poWindowOpen(nullptr);
    return nullptr;
}

MissionObjective* poObjectiveSetState(const char* name, int32_t state)
{
    MissionObjective* objective = poObjectiveLookup(name);
    if (objective != nullptr) {
        objective->state = state;
    }
    return objective;
}

int32_t poObjectiveState(const char* name)
{
    const MissionObjective* objective = poObjectiveLookup(name);
    return objective != nullptr ? objective->state : 0;
}

// Secondary objectives and the hyperspace one count too, since neither primary nor the name is
// looked at.
int32_t poAllComplete()
{
    for (int32_t i = 0; i < poCount; ++i) {
        if (poTable[i]->state == 0) {
            return 0;
        }
    }
    return 1;
}

void poObjectiveRemove(const char* name)
{
    const int32_t index = poIndexOf(name);
    if (index < 0) {
        return;
    }
    MissionObjective* objective = poTable[index];
    tbObjectiveRemove(objective);
    if (objective->popup != nullptr) {
        // The draw callback dereferences poCurrentPopup, so it has to be cleared before its popup
        // is freed.
        if (poCurrentPopup == objective->popup) {
            poCurrentPopup = nullptr;
        }
        poPopupFree(objective->popup);
    }
    poObjectiveFree(objective);
    // Closes the gap and keeps the order: removing index 1 of 5 moves the 3 pointers behind it
    // down one slot.
    std::memmove(poTable + index, poTable + index + 1, sizeof(void*) * size_t(poCount - index - 1));
    --poCount;
}

// Popups are freed in one sweep of the list and not through their objectives, which would release
// them twice. What remains is the empty table and list that poStateRead builds on.
void poRemoveAll()
{
    tbObjectivesClear();
    poPopupsFree();
    poCurrentPopup = nullptr;
    for (int32_t i = 0; i < poCount; ++i) {
        poObjectiveFree(poTable[i]);
    }
    memRelease(poTable);
    poTable = nullptr;
    poCount = 0;
    poCapacity = 0;
}

MissionObjective* poObjectiveLookup(const char* name)
{
    const int32_t index = poIndexOf(name);
    return index >= 0 ? poTable[index] : nullptr;
}

int32_t poObjectiveCount()
{
    return poCount;
}

MissionObjective* poObjectiveAt(int32_t index)
{
    return index >= 0 && index < poCount ? poTable[index] : nullptr;
}

void poClickMessage(const char* name)
{
    char variable[AIVAR_NAME_BYTES];
    std::snprintf(variable, sizeof variable, "CLICK_%s", name);
    AIVar* made = aivarNew(variable);
    if (made != nullptr) {
        aivarWrite(made, 1);
    }
    subtitleRegion1Idle = 0;
}

// --- the window ------------------------------------------------------------

void poWindowOpen(Region* parent)
{
    spCloseGameScreens();
    // These three holds are released in PO_CloseObjectiveWindow; one added here needs its
    // counterpart there.
    mrKeyInputSuspend();
    univPausedByScript = 1;
    tbLockSet(TB_LOCK_OBJECTIVES);
    feDrawCallbackTableRegister(poDrawCallbacks);
    // Without the front end's screen (a game without its screens loaded)
    // the universe still pauses until the window is closed.
    if (poWindow == nullptr && feScreenLookup(PO_SCREEN) != nullptr) {
        poWindow = feScreenOpen(parent, PO_SCREEN);
    }
}

void PO_CloseObjectiveWindow(const char*, FibAtom*)
{
    if (poWindow != nullptr) {
        feScreenDelete(poWindow, FE_DELETE_IF_SCREEN);
        poWindow = nullptr;
    }
    mrKeyInputResume();
    univPausedByScript = 0;
    tbLockClear(TB_LOCK_OBJECTIVES);
    // A popup shown at once is not referred to by its objective, so it ends here. One with show 0
    // may still be and stays in the list.
    if (poCurrentPopup != nullptr && poCurrentPopup->show != 0) {
        poPopupFree(poCurrentPopup);
    }
    poCurrentPopup = nullptr;
    speechCancelByMask(SPEECH_CATEGORY_INTEL, PO_SPEECH_FADE);
}

void PO_TextDraw(FibAtom*, Region* region)
{
    poPopupTextDraw(region);
}

// Greedy wrapping: each outer pass extends end word by word until the next word would exceed
// width, or a newline or the text's end is reached. With one unit per character and width 5, "aa
// bb cc" gives "aa bb", which measures 5 and fits, then "cc", so 2 is returned. An empty text
// gives 0.
int32_t poTextLines(const char* text, int32_t width, int32_t (*measure)(const char* text, int32_t n),
                    void (*line)(const char* text, int32_t n, void* context), void* context)
{
    int32_t lines = 0;
    const char* at = text;
    while (*at != '\0') {
        const char* start = at;
        const char* end = at; // end of the words taken
        bool brokeAtNewline = false;
        for (;;) {
            const char* word = end;
            while (*word == ' ') {
                ++word;
            }
            const char* wordEnd = word;
            while (*wordEnd != '\0' && *wordEnd != ' ' && *wordEnd != '\n') {
                ++wordEnd;
            }
            // An empty word means a newline or the end of the text. Two newlines in a row yield an
            // empty line, while one at the very end adds none.
            if (wordEnd == word) {
                brokeAtNewline = *word == '\n';
                end = end == start ? word : end;
                at = brokeAtNewline ? word + 1 : word;
                break;
            }
            // The first word of a line is taken unmeasured. One wider than width thus gets a line
            // to itself; refusing it would loop forever without progress.
            if (end != start && measure(start, int32_t(wordEnd - start)) > width) {
                at = end;
                break;
            }
            end = wordEnd;
        }
        line(start, int32_t(end - start), context);
        ++lines;
        while (*at == ' ') {
            ++at;
        }
    }
    return lines;
}

void poPopupTextDraw(const Region* region)
{
    if (!mainGameRunning || nisIsPlaying != 0 || tutorialGame != 0 || poCurrentPopup == nullptr) {
        return;
    }
    fontRegAcquire(poHeadingFontName);
    // The font is selected before glfontHeight is asked and stays selected through poTextLines, so
    // that spacing, measuring and printing agree. The earlier font is put back at the end.
    const FontHandle previous = glfontSelect(fontRegAcquire(poTextFontName));
    PoDrawPlace place = {region->x0, region->y0, region->y1, glfontHeight()};
    poTextLines(poCurrentPopup->text, region->x1 - region->x0, glfontWidthN, poDrawLine, &place);
    glfontSelect(previous);
}

// The node is part of the popup's memory, so it is unlinked before the popup is released.
// poCurrentPopup is left to the caller.
void poPopupFree(PoPopup* popup)
{
    memRelease(popup->text);
    listNodeUnlink(&popup->node);
    memRelease(popup);
}

void poPopupsFree()
{
    while (poPopups.head != nullptr) {
        poPopupFree(static_cast<PoPopup*>(poPopups.head->object));
    }
}

// --- saved games ------------------------------------------------------------

namespace {

// A popup's 24-byte block (only the show flag and the byte after it mean
// anything on loading), then its text.
void poPopupSave(const PoPopup* popup)
{
    uint8_t block[PO_POPUP_BLOCK] = {};
    block[12] = popup->show;
    block[13] = popup->one;
    sgBlockWrite(block, PO_POPUP_BLOCK);
    sgStringWrite(popup->text);
}

bool poPopupLoad()
{
    uint8_t block[PO_POPUP_BLOCK];
    if (!sgBlockReadInto(block, PO_POPUP_BLOCK) || block[12] > 1) {
        return false;
    }
    char* text = sgStringReadAlloc();
    if (text == nullptr) {
        return false;
    }
    poPopupAppend(text, block[12])->one = block[13];
    return true;
}

// An objective's 52-byte chunk (its popup as an index in the popup list, -1
// for none), then its text.
void poObjectiveSave(const MissionObjective* objective)
{
    // The name takes bytes 0 to 31, bytes 32 to 39 stay zero, and the numbers follow at 40, 44 and
    // 48. A popup index of -1 is stored as 0xffffffff and reads back as -1.
    uint8_t block[PO_OBJECTIVE_BLOCK] = {};
    std::memcpy(block, objective->name, PO_NAME_BYTES);
    lebytesPutU32(block + 40, uint32_t(poPopupIndex(objective->popup)));
    lebytesPutU32(block + 44, uint32_t(objective->state));
    lebytesPutU32(block + 48, uint32_t(objective->primary));
    sgChunkWrite(SG_BLOCK, block, PO_OBJECTIVE_BLOCK);
    sgStringWrite(objective->text);
}

// Runs after poStateRead has loaded the popups and sized the table: the index is looked up in the
// finished list, and the slot is taken without a growth check.
bool poObjectiveLoad()
{
    uint8_t block[PO_OBJECTIVE_BLOCK];
    if (!sgBlockReadInto(block, PO_OBJECTIVE_BLOCK) || std::memchr(block, '\0', PO_NAME_BYTES) == nullptr) {
        return false;
    }
    const int32_t popupIndex = int32_t(lebytesU32(block + 40));
    PoPopup* popup = popupIndex == -1 ? nullptr : poPopupAt(popupIndex);
    if (popupIndex != -1 && popup == nullptr) {
        return false;
    }
    char* text = sgStringReadAlloc();
    if (text == nullptr) {
        return false;
    }
    auto* objective = static_cast<MissionObjective*>(memAlloc(sizeof(MissionObjective), 0));
    std::memcpy(objective->name, block, PO_NAME_BYTES);
    objective->text = text;
    objective->popup = popup;
    objective->state = int32_t(lebytesU32(block + 44));
    objective->primary = int32_t(lebytesU32(block + 48));
    poTable[poCount++] = objective;
    if (poIsHyperspace(objective->name)) {
        spHyperspaceObjective = 1;
    }
    return true;
}

bool poStateRead()
{
    const int32_t popups = sgIntRead();
    if (sgReadFailed() || popups < 0 || popups > PO_SAVED_MAX) {
        return false;
    }
    for (int32_t i = 0; i < popups; ++i) {
        if (!poPopupLoad()) {
            return false;
        }
    }
    const int32_t count = sgIntRead();
    const int32_t capacity = sgIntRead();
    // count must fit capacity because poObjectiveLoad stores objectives without growing the table.
    if (sgReadFailed() || capacity < 0 || capacity > PO_SAVED_MAX || count < 0 || count > capacity) {
        return false;
    }
    poCapacity = capacity;
    poTable = capacity > 0 ? static_cast<MissionObjective**>(memAlloc(sizeof(void*) * size_t(capacity), 0)) : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        if (!poObjectiveLoad()) {
            return false;
        }
    }
    return true;
}

} // namespace

void poSaveState()
{
    // Order and sizes must match poStateRead. The capacity is saved beside the count, so the table
    // is rebuilt with the same spare room.
    sgIntWrite(int32_t(poPopups.count));
    for (const ListNode* node = poPopups.head; node != nullptr; node = node->next) {
        poPopupSave(static_cast<const PoPopup*>(node->object));
    }
    sgIntWrite(poCount);
    sgIntWrite(poCapacity);
    for (int32_t i = 0; i < poCount; ++i) {
        poObjectiveSave(poTable[i]);
    }
}

bool poLoadState()
{
    poRemoveAll();
    if (poStateRead() && !sgReadFailed()) {
        if (feStarted) {
            feDrawCallbackTableRegister(poDrawCallbacks);
        }
        // poRemoveAll cleared the bar and poObjectiveLoad adds nothing to it, so it is filled from
        // the finished table.
        poTaskBarRefill();
        return true;
    }
    poRemoveAll();
    sgReadRefuse();
    return false;
}
