// Scenario picker: the scan of the scenarios, the current one and the
// picker screen's callbacks.
#include "ui/cs.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/calllog.h"
#include "core/file.h"
#include "core/mem.h"
#include "ingame/mr.h"
#include "net/mgtype.h"
#include "net/netglue.h"
#include "platform/paths.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/uic.h"
#include "ui/uiclist.h"

// Builds the sorted list of scenarios at start-up and runs the picker screen that changes the
// current one. The scan gathers folder names, and csFolderTake turns a name into a new entry or
// widens the player range of an entry already there. After the sort an entry is known by its
// index: the picker's rows carry it as user data and spCurrentSelected holds it. While the picker
// is open, the highlighted row decides which description csPreviewUpdate loads. CS_Done applies
// that description's game type and takes the row if the players fit, and CS_Back drops both.
ScenarioEntry* scenarioList = nullptr;
int32_t scenarioCount = 0;
int32_t spCurrentSelected = 0;
int32_t csPickerOpen = 0;

namespace {

constexpr int32_t CS_LIST_START = 25;
constexpr int32_t CS_LIST_GROWTH = 10;
constexpr size_t CS_LINE_BYTES = 260;
constexpr int32_t CS_NAME_CHARS = 127;

// Per program: the list's room, the fonts and the picker's list window.
struct CsState {
    int32_t capacity;
    FontHandle font;
    // Borrowed from the picker's atom; null outside the time between the window's create and
    // delete callbacks.
    UicListWindow* list;
};
CsState cs = {};

char* csCopy(const std::string& text)
{
    char* copy = static_cast<char*>(memAlloc(text.size() + 1, 0));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The title of a level file: its first line "[...]" of three characters or
// more; the path when it has none; false when it cannot be opened.
bool csLevelTitleRead(const std::string& path, std::string* title)
{
    if (!fileCheckExists(path.c_str(), 0)) {
        return false;
    }
    FileHandle file = fileOpen(path.c_str(), FILE_TEXT | FILE_QUIET);
    if (file == 0) {
        return false;
    }
    *title = path;
    char line[CS_LINE_BYTES];
    while (fileTextLineGet(file, line, sizeof line) >= 0) {
        const size_t n = std::strlen(line);
        if (n == 0 || line[0] == '\n' || line[0] == ' ' || line[0] == '/' || line[0] == ';') {
            continue;
        }
        // "[Duel]" has n = 6, so the title takes 4 characters from line + 1: "Duel". "[]" has n =
        // 2, fails the test, and the search goes on with the next line.
        if (n >= 3 && line[0] == '[' && line[n - 1] == ']') {
            *title = std::string(line + 1, n - 2);
            break;
        }
    }
    fileHandleClose(file);
    return true;
}

void csEntryAdd(const std::string& display, const std::string& pattern, const std::string& prefix, uint32_t count)
{
    // With 25 places at the start, the 26th entry makes room for 35. The array's address can
    // change here, so no reference to an entry may be held across this call.
    if (scenarioCount == cs.capacity) {
        cs.capacity += CS_LIST_GROWTH;
        scenarioList =
            static_cast<ScenarioEntry*>(memResize(scenarioList, sizeof(ScenarioEntry) * size_t(cs.capacity), 0));
    }
    scenarioList[scenarioCount++] = ScenarioEntry{csCopy(display), csCopy(pattern), csCopy(prefix), count, count};
}

// One folder name: its player count at its last digit, merged into the
// entry of the same pattern or a new entry.
void csFolderTake(const std::string& name)
{
    // Only the last digit counts: "Duel2" gives count 2, prefix "Duel" and pattern "Duel%d", while
    // "Map12" gives count 2 and prefix "Map1". A name with no digit, or whose last digit is 0, is
    // dropped.
    const size_t digit = name.find_last_of("0123456789");
    if (digit == std::string::npos || name[digit] == '0') {
        return;
    }
    const uint32_t count = uint32_t(name[digit] - '0');
    const std::string prefix = name.substr(0, digit);
    const std::string pattern = prefix + "%d" + name.substr(digit + 1);
    std::string title;
    // Read before the search, so a variant whose level file cannot be opened does not widen a
    // range. The title is used just for a new entry; the first variant taken names the scenario.
    if (!csLevelTitleRead("MultiPlayer\\" + name + "\\" + name + ".level", &title)) {
        return;
    }
    for (int32_t i = 0; i < scenarioCount; ++i) {
        ScenarioEntry& entry = scenarioList[i];
        // "Duel2" followed by "Duel4" leaves one entry with the range 2 to 4. A folder named both
        // in the script and on disk meets its own entry here and changes nothing.
        if (strcasecmp(entry.namePattern, pattern.c_str()) == 0) {
            entry.maxPlayers = count > entry.maxPlayers ? count : entry.maxPlayers;
            entry.minPlayers = count < entry.minPlayers ? count : entry.minPlayers;
            return;
        }
    }
    csEntryAdd(title, pattern, prefix, count);
}

void csListRowDraw(PrimRect* rect, UicListItem* item)
{
    const FontHandle previous = glfontSelect(cs.font);
    const uint32_t colour = (item->flags & UIC_ITEM_HIGHLIGHTED) ? feColourListSelected : feColourListStandard;
    glfontPrint(rect->x0, rect->y0, colour, scenarioList[item->userData].displayName);
    glfontSelect(previous);
}

void csPickerClose()
{
    // feCurrentScreenDelete closes whatever is on top of the stack, so the flag keeps a call
    // without an open picker from closing another screen.
    if (csPickerOpen) {
        feCurrentScreenDelete();
    }
    csPickerOpen = 0;
    cs.list = nullptr;
}

void CS_Done(const char*, FibAtom*)
{
    int32_t index = spCurrentSelected;
    if (cs.list != nullptr && cs.list->highlighted != nullptr) {
        index = int32_t(cs.list->highlighted->userData);
    }
    // The row was read first because the list goes away with the screen; the game type is applied
    // before csDescriptionFree releases it.
    if (csDescription.gameType != nullptr) {
        mgGameTypeApply(csDescription.gameType);
        if (feStackTop >= 1 && feScreenStack[feStackTop - 1].screen != nullptr) {
            feCreateCallbacksRun(feScreenStack[feStackTop - 1].screen);
        }
        mgGameTypeMatch();
    }
    csDescriptionFree();
    // The call can also lower the number of computer players. A refused scenario leaves the
    // current one in place, and the picker closes either way.
    if (csPlayerCountFits(index)) {
        spCurrentSelected = index;
    }
    csPickerClose();
}

void CS_Back(const char*, FibAtom*)
{
    csDescriptionFree();
    csPickerClose();
}

void CS_ScenarioWindowInit(const char* name, FibAtom* atom)
{
    // One callback serves three occasions: the status bits tell deletion and creation apart, and a
    // call with neither bit is a list event.
    UicListWindow* list = static_cast<UicListWindow*>(atom->control);
    if (list == nullptr) {
        return;
    }
    if (atom->status & FAS_DELETING) {
        cs.list = nullptr;
        return;
    }
    if (atom->status & FAS_CREATING) {
        cs.list = list;
        const FontHandle previous = glfontSelect(cs.font);
        const int32_t height = glfontHeight();
        glfontSelect(previous);
        uicListConfigure(list, nullptr, nullptr, 0, csListRowDraw, height + height / 2 > 0 ? height + height / 2 : 1,
                         UIC_LIST_SELECTABLE | UIC_LIST_KEYBOARD);
        for (int32_t i = 0; i < scenarioCount; ++i) {
            uicListItemInsert(list, uintptr_t(i),
                              UIC_ITEM_SELECTABLE | (i == spCurrentSelected ? UIC_ITEM_HIGHLIGHTED : 0), 0);
        }
        return;
    }
    if ((list->lastEvent == UIC_LIST_EVENT_ENTER || list->lastEvent == UIC_LIST_EVENT_DOUBLE_CLICK) &&
        list->highlighted != nullptr) {
        // CS_Done closes the screen and the list with it, so nothing here may touch list
        // afterwards.
        CS_Done(name, atom);
    } else if (list->lastEvent == UIC_LIST_EVENT_HIGHLIGHT && list->highlighted != nullptr) {
        csPreviewUpdate(int32_t(list->highlighted->userData));
    }
}

void CS_ScenarioName(FibAtom*, Region* region)
{
    if (spCurrentSelected < 0 || spCurrentSelected >= scenarioCount) {
        return;
    }
    char upper[CS_NAME_CHARS + 1];
    std::snprintf(upper, sizeof upper, "%s", scenarioList[spCurrentSelected].displayName);
    for (char* c = upper; *c != '\0'; ++c) {
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    }
    const FontHandle previous = glfontSelect(cs.font);
    glfontPrint(region->x0, region->y0, feColourListSelected, upper);
    glfontSelect(previous);
}

const FeCallbackRow csCallbacks[] = {
    {CS_Done, "CS_Done"},
    {CS_Back, "CS_Back"},
    {nullptr, nullptr},
};
const FeDrawCallbackRow csDrawCallbacks[] = {
    {CS_ScenarioName, "CS_ScenarioName"},
    {CS_ScenarioBitmap, "CS_ScenarioBitmap"},
    {nullptr, nullptr},
};

} // namespace

void csScenarioScan()
{
    std::vector<std::string> names;
    FileHandle script = fileOpen("multiPlayerMissions.script", FILE_TEXT);
    char line[CS_LINE_BYTES];
    while (fileTextLineGet(script, line, sizeof line) >= 0) {
        if (line[0] == '\0' || line[0] == ';' || (line[0] == '/' && line[1] == '/')) {
            continue;
        }
        names.emplace_back(line);
    }
    fileHandleClose(script);
    char folder[FILE_PATH_CAPACITY];
    std::vector<PlatDirEntry> entries;
    if (fileDiskPathGet("MultiPlayer", FILE_NO_ARCHIVE, folder, sizeof folder) && platDirList(folder, entries)) {
        for (const PlatDirEntry& entry : entries) {
            if (entry.name[0] != '.' && entry.name.find('.') == std::string::npos) {
                names.push_back(entry.name);
            }
        }
    }
    for (const std::string& name : names) {
        csFolderTake(name);
    }
    // A stable insertion sort by display name, ignoring case.
    for (int32_t i = 1; i < scenarioCount; ++i) {
        const ScenarioEntry entry = scenarioList[i];
        int32_t j = i;
        // The strict comparison stops at an equal name, which keeps entries of the same title in
        // scan order.
        while (j > 0 && strcasecmp(scenarioList[j - 1].displayName, entry.displayName) > 0) {
            scenarioList[j] = scenarioList[j - 1];
            --j;
        }
        scenarioList[j] = entry;
    }
    // Index 0 counts as no choice yet, so it gives way to the default scenario.
    if (spCurrentSelected == 0) {
        spCurrentSelected = csScenarioFindDefault("Default");
    }
}

void csInit()
{
    CALL_TRACE();
    if (feStarted) {
        feDrawCallbackTableRegister(csDrawCallbacks);
        feCallbackTableRegister(csCallbacks);
    }
    cs.font = fontRegAcquire("Arial_12.kff");
    cs.capacity = CS_LIST_START;
    scenarioCount = 0;
    scenarioList = static_cast<ScenarioEntry*>(memAlloc(sizeof(ScenarioEntry) * size_t(cs.capacity), 0));
    csScenarioScan();
    // After an empty scan the result is 0 with no entry behind it, so users of the index still
    // compare it with scenarioCount.
    if (spCurrentSelected < 0 || spCurrentSelected >= scenarioCount) {
        spCurrentSelected = csScenarioFindDefault("Default");
    }
}

void csExit()
{
    CALL_TRACE();
    csDescriptionFree();
    for (int32_t i = 0; i < scenarioCount; ++i) {
        memRelease(scenarioList[i].displayName);
        memRelease(scenarioList[i].namePattern);
        memRelease(scenarioList[i].prefix);
    }
    if (scenarioList != nullptr) {
        memRelease(scenarioList);
    }
    scenarioList = nullptr;
    scenarioCount = 0;
    cs.capacity = 0;
}

int32_t csScenarioFindDefault(const char* name)
{
    const size_t n = std::strlen(name);
    for (int32_t i = 0; i < scenarioCount; ++i) {
        if (strncasecmp(scenarioList[i].displayName, name, n) == 0) {
            return i;
        }
    }
    return 0;
}

void csScenarioSelect(const char* name)
{
    for (int32_t i = 0; i < scenarioCount; ++i) {
        if (strcasecmp(scenarioList[i].displayName, name) == 0) {
            spCurrentSelected = i;
            return;
        }
    }
}

int32_t csPlayerCountFits(int32_t index)
{
    if (index < 0 || index >= scenarioCount) {
        return 0;
    }
    const uint32_t humans = gameDescription.numPlayers;
    const uint32_t computers = gameDescription.numComputers;
    const uint32_t places = scenarioList[index].maxPlayers;
    if (places < humans) {
        return 0;
    }
    if (places < humans + computers) {
        // With 4 places, 2 humans and 3 computers, the computers drop to 2; the earlier test keeps
        // the difference from going below zero.
        gameDescription.numComputers = uint8_t(places - humans);
    }
    return 1;
}

void csScreenOpen()
{
    // Opening the screen runs the create callbacks by name, so the name must be registered first;
    // the preview comes after because it takes its wrapping width from the screen's box.
    feCallbackRegister("CS_ScenarioWindowInit", CS_ScenarioWindowInit);
    feScreenOpen(mrGameRegion, "Load_a_scenario");
    csPreviewUpdate(spCurrentSelected);
    csPickerOpen = 1;
}

const char* csScenarioPattern(int32_t index)
{
    // An index outside the list falls back to entry 0, so "" comes back just for an empty list.
    if (index < 0 || index >= scenarioCount) {
        index = 0;
    }
    return index < scenarioCount ? scenarioList[index].namePattern : "";
}

int32_t csScenarioMinPlayers(int32_t index)
{
    if (index < 0 || index >= scenarioCount) {
        index = 0;
    }
    return index < scenarioCount ? int32_t(scenarioList[index].minPlayers) : 0;
}
