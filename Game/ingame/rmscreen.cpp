// The research manager screen: "Research_Manager" of "Research_Manager.fib",
// opened over the game view.  Opening and closing, the technology rows and
// their states, the list window, the lab clicks and the buttons.  It changes
// research only through the research operations, in a network game only
// through research commands (the asking machine shows such a lab as
// start-requested until the command runs).
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "audio/soundevent.h"
#include "audio/speech.h"
#include "core/calllog.h"
#include "core/maingame.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/rm.h"
#include "ingame/rmlocal.h"
#include "ingame/tb.h"
#include "ingame/tm.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/rnd.h"
#include "script/sp.h"
#include "script/tut.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "ui/uiclist.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Runs a modal screen on top of one shared record, rmScreen, which holds the rows in use, the list
// window, the regions and six lab slots pointing into the player's research record. Opening binds
// rows and labs first, then computes row states, then opens the interface screen, whose callbacks
// fill in the list. User input arrives through the RM_ callbacks and rmLabClick; these change
// selections, start or stop labs, and mark regions dirty for redrawing. rmScreenRefresh recomputes
// states from the research record, and closing drops the region and list pointers, which the
// helpers here accept as null.
static_assert(RM_LAB_SLOTS == RESEARCH_LABS);

// One list per ship table, each closed by an RM_ROW_END row that the loops below rely on to stop.
// List items carry the address of their row as user data, so rows must stay in place while a list
// window shows them.
ResearchListRow rmTechLists[RM_TABLES][RM_ROW_ROOM] = {};
RmScreenState rmScreen = {nullptr, nullptr, nullptr, -1, 0, 0, 0, 0.0f, 0.0f, 0, {}, {}};
int32_t rmScreenActive = 0;

namespace {

constexpr const char* RM_SCREEN_FILE = "FEMan\\Research_Manager.fib";
constexpr const char* RM_SCREEN_NAME = "Research_Manager";
constexpr uint32_t RM_SOUND_OPEN_A = 282, RM_SOUND_OPEN_B = 259, RM_SOUND_CLOSE_A = 283, RM_SOUND_CLOSE_B = 256;
constexpr uint32_t RM_SPEECH_START_R1 = 0x040008AAu; // variation: the technology
constexpr uint32_t RM_SPEECH_START_R2 = 0x040008ABu;
constexpr uint32_t RM_SPEECH_STOPPED = 0x040008ACu;
// Research command kinds.
constexpr int32_t RM_COMMAND_START = 0, RM_COMMAND_STOP = 1;

// The order of every list.
struct RmTemplateRow {
    int16_t kind;
    int32_t value;
};
// Four headings, the technologies 0 to 28 once each, and the end row: 34 rows. A technology
// belongs to the nearest heading above it, so moving a row past a heading changes which heading it
// keeps visible.
constexpr RmTemplateRow RM_TEMPLATE[] = {
    {RM_ROW_HEADING, 0}, {RM_ROW_TECH, 1},  {RM_ROW_TECH, 6},  {RM_ROW_TECH, 13}, {RM_ROW_TECH, 2},
    {RM_ROW_TECH, 5},    {RM_ROW_TECH, 11}, {RM_ROW_TECH, 20}, {RM_ROW_TECH, 3},  {RM_ROW_HEADING, 1},
    {RM_ROW_TECH, 7},    {RM_ROW_TECH, 10}, {RM_ROW_TECH, 8},  {RM_ROW_TECH, 4},  {RM_ROW_TECH, 9},
    {RM_ROW_TECH, 0},    {RM_ROW_HEADING, 2}, {RM_ROW_TECH, 12}, {RM_ROW_TECH, 18}, {RM_ROW_TECH, 16},
    {RM_ROW_TECH, 21},   {RM_ROW_TECH, 17}, {RM_ROW_TECH, 19}, {RM_ROW_TECH, 28}, {RM_ROW_TECH, 23},
    {RM_ROW_HEADING, 3}, {RM_ROW_TECH, 24}, {RM_ROW_TECH, 14}, {RM_ROW_TECH, 15}, {RM_ROW_TECH, 22},
    {RM_ROW_TECH, 25},   {RM_ROW_TECH, 26}, {RM_ROW_TECH, 27}, {RM_ROW_END, 0},
};
// The end row is counted too, so even a list that leaves out no technology keeps its terminator
// inside the array.
static_assert(std::size(RM_TEMPLATE) <= size_t(RM_ROW_ROOM));

// Per program: the screen file (loaded on first use) and its tables.
FibFile* rmScreenFile = nullptr;

PlayerRecord* rmLocal()
{
    return universe.curPlayer;
}

bool rmNetworkGame()
{
    return netMultiplayerGame != 0;
}

// Outside the tutorial nothing is forbidden. Callers ask before they change anything the command
// covers, so a refusal leaves that part as it was.
bool rmTutorialForbids(const char* command)
{
    return tutorialGame != 0 && tutCommandEnabled(command) == 0;
}

// The one test for whether a row gets a list item. Both the comparison and the rebuild in
// rmListItemsSync use it, so they cannot disagree about which rows belong.
bool rmListed(const ResearchListRow& row)
{
    return row.state != RM_TECH_UNAVAILABLE && row.state != RM_HEADING_HIDDEN;
}

// A slot not yet bound to a lab reads as LAB_NONE, so callers can test the state without checking
// the pointer first.
int32_t rmLabState(const RmLabSlot& slot)
{
    return slot.lab != nullptr ? slot.lab->state : LAB_NONE;
}

// The state test comes first because it also proves slot.lab is not null, which the topic tests
// then rely on. A start-requested lab has no topic yet and does not match.
bool rmLabOn(const RmLabSlot& slot, int32_t technology)
{
    return rmLabState(slot) == LAB_RESEARCHING && slot.lab->topic != nullptr &&
           slot.lab->topic->technology == technology;
}

// Regions are null while the screen is closed, in which case this does nothing. That lets the
// refresh run before the screen has been opened.
void rmDirty(int32_t which)
{
    if (Region* region = rmScreen.regions[which]; region != nullptr) {
        region->status |= RS_DIRTY;
    }
}

void rmListDirty()
{
    if (rmScreen.list != nullptr) {
        rmScreen.list->region.status |= RS_DIRTY;
    }
}

void rmLabsDirty()
{
    for (int32_t k = 0; k < RM_LAB_SLOTS; ++k) {
        rmDirty(RM_REGION_LAB + k);
    }
}

void rmInfoDirty()
{
    rmDirty(RM_REGION_BRIEF);
    rmDirty(RM_REGION_IMAGE);
    rmDirty(RM_REGION_LINK);
}

// The list's item of the technology's row, null when it is not listed.
UicListItem* rmItemOf(int32_t technology)
{
    if (rmScreen.list == nullptr || rmScreen.rows == nullptr) {
        return nullptr;
    }
    // The row may exist while its technology is hidden; the lookup by row address then decides
    // whether there is an item for it.
    for (ResearchListRow* row = rmScreen.rows; row->kind != RM_ROW_END; ++row) {
        if (row->kind == RM_ROW_TECH && row->value == technology) {
            return uicListItemFind(rmScreen.list, uintptr_t(row));
        }
    }
    return nullptr;
}

// The list's items again when they are not the listed rows in order.
void rmListItemsSync()
{
    UicListWindow* list = rmScreen.list;
    if (list == nullptr || rmScreen.rows == nullptr) {
        return;
    }
    // Walks the items and the listed rows side by side. A missing, different or reordered item
    // clears the flag, and the loop then stops early.
    bool same = true;
    const ListNode* node = list->items.head;
    for (const ResearchListRow* row = rmScreen.rows; row->kind != RM_ROW_END && same; ++row) {
        if (rmListed(*row)) {
            same = node != nullptr && static_cast<const UicListItem*>(node->object)->userData == uintptr_t(row);
            node = node != nullptr ? node->next : nullptr;
        }
    }
    // A node left over means the window has more items than there are listed rows, for example
    // after a technology became unavailable, so that case is rebuilt as well.
    if (same && node == nullptr) {
        return;
    }
    // Clearing discards the items and the highlight with them. This is why the rebuild is skipped
    // when nothing changed, and why the selected technology is highlighted again afterwards.
    uicListClear(list);
    for (ResearchListRow* row = rmScreen.rows; row->kind != RM_ROW_END; ++row) {
        if (rmListed(*row)) {
            // Headings are inserted without the selectable flag, so they serve as captions between
            // the technologies.
            uicListItemInsert(list, uintptr_t(row), row->kind == RM_ROW_TECH ? UIC_ITEM_SELECTABLE : 0, 0);
        }
    }
    if (UicListItem* item = rmItemOf(rmScreen.selectedTech); item != nullptr) {
        uicListItemSelect(list, item);
    }
    rmLabsDirty();
}

void rmSpeech(uint32_t event, int32_t variation, float delay)
{
    speechEventRequest(nullptr, event, variation, -1, universe.curPlayerIndex, 0, delay, 0);
}

// Starts the technology on lab slot k (idle).
void rmLabStart(int32_t k, int32_t technology)
{
    PlayerRecord* local = rmLocal();
    RmLabSlot& slot = rmScreen.labs[k];
    if (rmNetworkGame()) {
        // Start-requested until the command runs (which may be at once).
        *slot.lab = {LAB_START_REQUESTED, nullptr};
        // The mark is written before the command goes out. If the command ran at once and the mark
        // came second, it would overwrite the state the command had just set.
        netcmdResearchCommand(RM_COMMAND_START, universe.curPlayerIndex, k, technology);
    } else {
        // Without a network game there is no command to wait for, so the lab is assigned directly
        // and the start-requested state is not used.
        rmLabAssign(local, k, technology);
    }
    slot.selected = 0;
    slot.scan = 0;
    rmSpeech(local->race == 0 ? RM_SPEECH_START_R1 : RM_SPEECH_START_R2, technology, 0.0f);
}

void rmLabStop(int32_t k)
{
    if (rmNetworkGame()) {
        netcmdResearchCommand(RM_COMMAND_STOP, universe.curPlayerIndex, k, 0);
    } else {
        rmLabClear(rmLocal(), k);
    }
}

// Starts the highlighted technology on the selected idle labs, or on one idle lab if none is
// selected. It is also called directly on a double click, so it must not depend on its arguments.
void RM_ResearchItem(const char*, FibAtom*)
{
    UicListWindow* list = rmScreen.list;
    if (list == nullptr || list->highlighted == nullptr || rmTutorialForbids("ResearchResearch")) {
        return;
    }
    const auto* row = reinterpret_cast<const ResearchListRow*>(list->highlighted->userData);
    // A technology already being researched passes this test, so further labs can join the same
    // topic.
    if (row->kind != RM_ROW_TECH || row->state == RM_TECH_RESEARCHED) {
        return;
    }
    const int32_t technology = row->value;
    bool started = false;
    // With idle labs 1 and 4 selected, both start the same technology. Labs that are busy or
    // start-requested are passed over even if selected.
    for (int32_t k = 0; k < RM_LAB_SLOTS; ++k) {
        if (rmScreen.labs[k].selected != 0 && rmLabState(rmScreen.labs[k]) == LAB_IDLE) {
            rmLabStart(k, technology);
            started = true;
        }
    }
    if (!started) {
        // A negative result means no idle lab was found; the request then ends without starting
        // anything.
        if (const int32_t k = rmIdleLabFind(rmLocal()); k >= 0) {
            rmLabStart(k, technology);
        }
    }
    rmListDirty();
}

// Stops the selected labs that are researching. The tutorial is asked only once such a lab is
// found, so pressing the button with nothing to stop does not query it.
void RM_ClearLab(const char*, FibAtom*)
{
    bool stopped = false;
    for (int32_t k = 0; k < RM_LAB_SLOTS; ++k) {
        if (rmScreen.labs[k].selected == 0 || rmLabState(rmScreen.labs[k]) != LAB_RESEARCHING) {
            continue;
        }
        if (rmTutorialForbids("ResearchClearLab")) {
            return;
        }
        rmLabStop(k);
        stopped = true;
    }
    // Spoken once for the whole press, however many labs were stopped, and with a delay value of
    // 5.
    if (stopped) {
        rmSpeech(RM_SPEECH_STOPPED, 0, 5.0f);
    }
}

void RM_ClearAllLabs(const char*, FibAtom*)
{
    for (int32_t k = 0; k < RM_LAB_SLOTS; ++k) {
        if (rmLabState(rmScreen.labs[k]) == LAB_RESEARCHING) {
            rmLabStop(k);
        }
        // Idle and start-requested slots are deselected too, so no selection survives this button.
        rmScreen.labs[k].selected = 0;
    }
    rmLabsDirty();
}

void RM_SelectAll(const char*, FibAtom*)
{
    for (RmLabSlot& slot : rmScreen.labs) {
        // Taking idle labs only keeps the selection usable for RM_ResearchItem. Selections that
        // labs in other states already have are left alone.
        if (rmLabState(slot) == LAB_IDLE) {
            slot.selected = 1;
        }
    }
    rmLabsDirty();
}

void RM_ExtendedInfo(const char*, FibAtom*)
{
    rmScreen.extendedInfo = rmScreen.extendedInfo != 0 ? 0 : 1;
    rmInfoDirty();
}

// Undoes what rmScreenOpen set up: the overlay, the scene, the input lock and the task bar lock. A
// new step in one of the two needs its counterpart in the other.
void RM_ExitMenu(const char*, FibAtom*)
{
    rmScreen.countdown = 0;
    // When the tutorial refuses, the function leaves before anything is torn down, so the screen
    // stays open and rmScreenActive stays set.
    if (rmTutorialForbids("ResearchClose")) {
        return;
    }
    if (rmScreen.base != nullptr) {
        feScreenDelete(rmScreen.base, 0);
    }
    rmScreen.base = nullptr;
    // The overlay returns only if ioHide reported it as shown at opening, so one the player had
    // already hidden stays hidden.
    if (rmScreen.overlayWasShown != 0) {
        ioShow();
    }
    rndManagerScreenOn = 0;
    mrSceneShown = 1;
    soundEventPlaySound(nullptr, RM_SOUND_CLOSE_A, nullptr);
    soundEventPlaySound(nullptr, RM_SOUND_CLOSE_B, nullptr);
    spGameInputUnlock();
    tbLockClear(TB_LOCK_RESEARCH);
    // These pointers belong to the screen that was just deleted. Clearing them turns later dirty
    // marks into no-ops instead of writes to freed regions.
    std::fill(std::begin(rmScreen.regions), std::end(rmScreen.regions), nullptr);
    rmScreen.list = nullptr;
    rmScreenActive = 0;
    rmScreen.selectedTech = -1;
}

// The list's highlight moved to a row.
void rmTechSelect(const ResearchListRow* row)
{
    if (row->kind != RM_ROW_TECH || rmTutorialForbids("ResearchSelectTech")) {
        return;
    }
    rmScreen.selectedTech = row->value;
    rmInfoDirty();
    // A technology in progress selects exactly the labs working on it. severalLabs records whether
    // there are two or more, which decides what the next lab click does.
    if (row->state == RM_TECH_RESEARCHING) {
        int32_t selected = 0;
        for (RmLabSlot& slot : rmScreen.labs) {
            slot.selected = rmLabOn(slot, row->value) ? 1 : 0;
            selected += slot.selected;
        }
        rmScreen.severalLabs = selected >= 2 ? 1 : 0;
    } else {
        // For a technology not in progress, researching labs are deselected but idle ones keep
        // their selection, so the player can pick labs first and the technology second.
        for (RmLabSlot& slot : rmScreen.labs) {
            slot.selected = rmLabState(slot) == LAB_RESEARCHING ? 0 : slot.selected;
        }
    }
    rmLabsDirty();
    if (tutorialGame != 0) {
        char message[64];
        std::snprintf(message, sizeof message, "RM_TechSelect_%s", rmTechName(row->value));
        tutGameMessage(message);
    }
}

// One callback serves creation, deletion and list events. The two status flags are tested before
// the events, because the list pointer has to be taken or dropped at those moments.
void RM_TechListWindow(const char*, FibAtom* atom)
{
    if (atom == nullptr) {
        return;
    }
    auto* list = static_cast<UicListWindow*>(atom->control);
    if ((atom->status & FAS_DELETING) != 0) {
        rmScreen.list = nullptr;
        return;
    }
    if ((atom->status & FAS_CREATING) != 0) {
        // The font is selected just long enough to measure it, and the previous one is restored so
        // that other drawing is not affected.
        const FontHandle kept = glfontSelect(rmListFont());
        const int32_t height = std::max(1, glfontHeight());
        glfontSelect(kept);
        rmScreen.list = list;
        // Rows are one and a half font heights tall: a height of 12 gives 18. The lower bound of 1
        // above keeps the row height from becoming zero.
        uicListConfigure(list, nullptr, nullptr, 0, rmListItemDraw, height + height / 2, UIC_LIST_SELECTABLE);
        // The states were computed before the window existed, so the items can be filled in here
        // without another refresh.
        rmListItemsSync();
        return;
    }
    if (list == nullptr) {
        return;
    }
    if (list->lastEvent == UIC_LIST_EVENT_HIGHLIGHT && list->highlighted != nullptr) {
        rmTechSelect(reinterpret_cast<const ResearchListRow*>(list->highlighted->userData));
    } else if (list->lastEvent == UIC_LIST_EVENT_DOUBLE_CLICK) {
        if (tutorialGame != 0) {
            tutGameMessage("RM_DoubleClick");
        }
        RM_ResearchItem("RM_ResearchItem", nullptr);
    }
}

void rmTablesRegister()
{
    static const FeCallbackRow callbacks[] = {
        {RM_SelectAll, "RM_SelectAll"},       {RM_ClearAllLabs, "RM_ClearAllLabs"},
        {RM_ClearLab, "RM_ClearLab"},         {RM_ResearchItem, "RM_ResearchItem"},
        {RM_ExitMenu, "RM_ExitMenu"},         {RM_TechListWindow, "RM_TechListWindow"},
        {RM_ExtendedInfo, "RM_ExtendedInfo"}, {nullptr, nullptr},
    };
    feCallbackTableRegister(callbacks);
    rmDrawCallbacksRegister();
}

// Heading states from the technologies below them: shown over at least one
// listed technology.
void rmHeadingsUpdate(ResearchListRow* rows)
{
    int32_t end = 0;
    while (rows[end].kind != RM_ROW_END) {
        ++end;
    }
    uint16_t pending = RM_HEADING_HIDDEN;
    for (int32_t i = end - 1; i >= 0; --i) {
        if (rows[i].kind != RM_ROW_TECH) {
            // The flag is used up here and reset for the heading above. With heading 0, an
            // unavailable row, heading 1 and a startable row, heading 1 is shown and heading 0
            // stays hidden.
            rows[i].state = pending;
            pending = RM_HEADING_HIDDEN;
        } else if (rows[i].state != RM_TECH_UNAVAILABLE) {
            pending = RM_HEADING_SHOWN;
        }
    }
}

// The order of the tests matters: researched wins over researching, and both win over the rules
// for starting, so finished or running work stays listed whatever those rules say.
uint16_t rmTechState(PlayerRecord* local, int32_t technology)
{
    const uint32_t researched = local->research.researched;
    if ((researched & (1u << technology)) != 0) {
        return RM_TECH_RESEARCHED;
    }
    if (rmTopicFind(local, technology) != nullptr) {
        return RM_TECH_RESEARCHING;
    }
    // The campaign decides by the level's allowed table alone; the prerequisite masks below are
    // not consulted.
    if (singlePlayerGame != 0) {
        return tmTechAllowed[technology] != 0 ? RM_TECH_STARTABLE : RM_TECH_UNAVAILABLE;
    }
    const int32_t* table = local->research.depTable;
    // Without a dependency table the mask is 0, which means no prerequisites, and the technology
    // can be started.
    const uint32_t needs = table != nullptr ? uint32_t(table[RM_PREREQ_AT + technology]) : 0;
    // The second test keeps the prerequisites still missing. Needs 0b110 with researched 0b010
    // leaves 0b100, so the technology is unavailable until bit 2 is set.
    return (needs & RM_FORBIDDEN) == 0 && (needs & ~researched) == 0 ? RM_TECH_STARTABLE : RM_TECH_UNAVAILABLE;
}

} // namespace

// The first RM_SHIP_ENTRIES words of the table are technology masks, one per entry; technology 3
// is looked for as bit value 8. The table must not be null.
bool rmTechUsedByShips(int32_t technology, const int32_t* table)
{
    for (int32_t type = 0; type < RM_SHIP_ENTRIES; ++type) {
        if ((uint32_t(table[type]) & (1u << technology)) != 0) {
            return true;
        }
    }
    return false;
}

void rmTechListBuild(int32_t number, const int32_t* table)
{
    // Numbers count from 1, so table 1 fills rmTechLists[0]. A number out of range is ignored.
    if (number < 1 || number > RM_TABLES) {
        return;
    }
    ResearchListRow* out = rmTechLists[number - 1];
    for (const RmTemplateRow& row : RM_TEMPLATE) {
        // Headings and the end row pass regardless of the table, which is how the shortened list
        // still gets its terminator. States start as hidden or unavailable until rmScreenRefresh
        // computes them.
        if (row.kind != RM_ROW_TECH || rmTechUsedByShips(row.value, table)) {
            *out++ = {row.kind, row.kind == RM_ROW_HEADING ? RM_HEADING_HIDDEN : RM_TECH_UNAVAILABLE, row.value};
        }
    }
}

// The order is fixed: technology states, then the headings derived from them, then the items
// derived from both. It does nothing until the rows have been bound by an opening.
void rmScreenRefresh()
{
    PlayerRecord* local = rmLocal();
    ResearchListRow* rows = rmScreen.rows;
    if (local == nullptr || rows == nullptr) {
        return;
    }
    for (ResearchListRow* row = rows; row->kind != RM_ROW_END; ++row) {
        if (row->kind == RM_ROW_TECH) {
            row->state = rmTechState(local, row->value);
        }
    }
    rmHeadingsUpdate(rows);
    rmListItemsSync();
    rmListDirty();
    for (int32_t k = 0; k < RM_LAB_SLOTS; ++k) {
        rmDirty(RM_REGION_LAB + k);
        rmDirty(RM_REGION_CONNECTOR + k);
    }
}

int32_t rmScreenOpen(Region* parent)
{
    CALL_TRACE();
    PlayerRecord* local = rmLocal();
    // A null player gives false here, so the refusal below also guards the later uses of local.
    const bool anyLab = local != nullptr && std::any_of(std::begin(local->research.labs), std::end(local->research.labs),
                                                        [](const ResearchLab& lab) { return lab.state != LAB_NONE; });
    if (netPlayback != 0 || univPaused != 0 || !anyLab || rmTutorialForbids("ResearchManager") || rmScreenActive != 0) {
        return 0;
    }
    mrSceneShown = 0;
    rmScreen.countdown = tutorialGame != 0 ? 4 : 0;
    rndClearAllBuffers();
    tbLockSet(TB_LOCK_RESEARCH);
    spGameInputLock(SP_LOCK_INTERFACE);
    // The callbacks are registered before the file is loaded, and both happen once until
    // rmScreenFileUnload clears the pointer. Later openings reuse the loaded file.
    if (rmScreenFile == nullptr) {
        rmTablesRegister();
        rmScreenFile = feFibLoad(RM_SCREEN_FILE);
    }
    rmScreen.rows = rmTechLists[rmGameTable(local->race)];
    for (int32_t k = 0; k < RM_LAB_SLOTS; ++k) {
        // The slots point at the player's own lab records, so a change made by a command shows up
        // here without copying. The first field counts from 1: slot 0 gets 1 and slot 5 gets 6.
        rmScreen.labs[k] = {uint16_t(k + 1), 0, 0, &local->research.labs[k]};
    }
    rmScreen.severalLabs = 0;
    rmScreen.selectedTech = -1;
    soundEventSilenceWorld(0.5f);
    soundEventPlaySound(nullptr, RM_SOUND_OPEN_A, nullptr);
    soundEventPlaySound(nullptr, RM_SOUND_OPEN_B, nullptr);
    // Must follow the binding of rows and labs and precede feScreenOpen, so the list window finds
    // finished states when it fills itself.
    rmScreenRefresh();
    rmScreen.overlayWasShown = ioHide();
    rmScreen.base = feScreenOpen(parent, RM_SCREEN_NAME);
    rmScreenActive = 1;
    rndManagerScreenOn = 1;
    tutGameMessage("Start_ResearchManager");
    mouseCursorOn();
    return 1;
}

void rmScreenFileUnload()
{
    if (rmScreenFile != nullptr) {
        feFibUnload(rmScreenFile);
        rmScreenFile = nullptr;
    }
}

// Goes through the normal close, so the tutorial check in RM_ExitMenu applies here as well.
void rmCloseIfOpen()
{
    if (rmScreenActive != 0) {
        RM_ExitMenu("RM_ExitMenu", nullptr);
    }
}

void rmLabSelectClear(int32_t lab)
{
    if (lab >= 0 && lab < RM_LAB_SLOTS) {
        rmScreen.labs[lab].selected = 0;
        rmDirty(RM_REGION_LAB + lab);
    }
}

// A left press on lab slot k.
void rmLabClick(int32_t k)
{
    rmDirty(RM_REGION_LAB + k);
    rmInfoDirty();
    RmLabSlot& slot = rmScreen.labs[k];
    if (rmLabState(slot) == LAB_NONE || rmTutorialForbids("ResearchSelectLab")) {
        return;
    }
    if (tutorialGame != 0) {
        char message[32];
        std::snprintf(message, sizeof message, "RM_LabSelect %d", int(k));
        tutGameMessage(message);
    }
    if (rmLabState(slot) == LAB_RESEARCHING) {
        const int32_t technology = slot.lab->topic->technology;
        // Clicks alternate between group and single lab. If labs 0 and 2 share a technology, the
        // first click on either selects both; a second click, on lab 2, keeps lab 2 alone.
        if (rmScreen.severalLabs == 0) {
            int32_t selected = 0;
            for (RmLabSlot& other : rmScreen.labs) {
                if (rmLabOn(other, technology)) {
                    other.selected = 1;
                    ++selected;
                }
            }
            rmScreen.severalLabs = selected >= 2 ? 1 : 0;
        } else {
            for (RmLabSlot& other : rmScreen.labs) {
                other.selected = &other == &slot ? 1 : 0;
            }
            rmScreen.severalLabs = 0;
        }
        rmScreen.selectedTech = technology;
        if (rmScreen.list != nullptr) {
            uicListItemSelect(rmScreen.list, rmItemOf(technology));
        }
    } else {
        slot.selected = slot.selected != 0 ? 0 : 1;
        // Picking a lab that is not researching drops the researching ones from the selection, so
        // one selection does not mix labs to start with labs to stop.
        for (RmLabSlot& other : rmScreen.labs) {
            other.selected = rmLabState(other) == LAB_RESEARCHING ? 0 : other.selected;
        }
        // No technology is tied to this selection, so the list highlight is removed along with the
        // number.
        rmScreen.selectedTech = -1;
        if (rmScreen.list != nullptr) {
            uicListItemSelect(rmScreen.list, nullptr);
        }
        rmScreen.severalLabs = 0;
    }
    rmLabsDirty();
    rmListDirty();
}
