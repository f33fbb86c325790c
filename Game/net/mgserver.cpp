// The ChooseServer screen: the factory servers that a game with firewalled
// players can be started through, kept in step with the server array,
// pinged one a second and sortable by every column.
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/task.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/uiclist.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>

// Mirrors the shared server array in a list of entries that outlives the screen, so pings already
// measured are still there when it opens again. While the screen is open, two timed calls drive
// it: one asks for the directory and merges the array into the entries, the other pings one server
// per call. Each entry points to its row in the list window and the row points back through its
// user data, so the two must be created and dropped together. Only the array is guarded by
// netglueServerMutex; the entries and the sort state have no lock here.
LinkedList mgServerList{};
// Null while the screen is closed; entries then have no row either.
UicListWindow* mgServerWindow = nullptr;

namespace {

enum ServerColumn : int32_t { NAME, DESCRIPTION, PING, LOAD, RELIABILITY, COLUMNS };
// Offsets from the left of the row text, indexed by ServerColumn. They must keep rising, because
// headingClick searches them from the right.
constexpr int32_t MG_SERVER_COLUMN_AT[COLUMNS] = {0, 185, 370, 420, 470};
constexpr int32_t MG_PING_SERVER = 4;
constexpr float MG_SERVER_PING_INTERVAL = 1.0f;
constexpr int32_t MG_SECONDS_PER_HOUR = 3600;
constexpr ColorRGBA MG_SERVER_COLOR = colorRGBA(180, 180, 180);
constexpr ColorRGBA MG_SERVER_SELECTED_COLOR = colorRGBA(255, 255, 255);

// Per session: the sort, the two timed calls of the open screen, and the
// server pinged next.
MgGameSort serverSort;
TimedCallback* refreshCall;
TimedCallback* pingCall;
// Null means that the next ping starts again at the head of the list.
ListNode* pingNext;

bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

// Stops at whichever comes first: a full output, the end of the source array or a zero. It writes
// the terminator in each case, so capacity must be at least 1.
void narrow(char* out, size_t capacity, const uint16_t* wide)
{
    size_t i = 0;
    for (; i + 1 < capacity && i < NETGLUE_GAME_NAME_CHARS && wide[i] != 0; ++i) {
        out[i] = wide[i] <= 0xFF ? char(wide[i]) : '?';
    }
    out[i] = '\0';
}

int32_t compareNumbers(uint32_t a, uint32_t b)
{
    // Compares instead of subtracting, since the difference of two unsigned values wraps: 3 - 5
    // would come out as a huge number.
    return a < b ? -1 : a > b ? 1 : 0;
}

int32_t serverCompare(const MgServerEntry& a, const MgServerEntry& b, int32_t column)
{
    switch (column) {
    case PING:
        // A server without a measured ping holds 0 and so compares as the lowest.
        return compareNumbers(a.ping, b.ping);
    case LOAD:
        return compareNumbers(a.load, b.load);
    case RELIABILITY:
        return compareNumbers(a.uptime, b.uptime);
    default:
        break;
    }
    char first[NETGLUE_GAME_NAME_CHARS + 1], second[NETGLUE_GAME_NAME_CHARS + 1];
    narrow(first, sizeof first, column == DESCRIPTION ? a.description : a.name);
    narrow(second, sizeof second, column == DESCRIPTION ? b.description : b.name);
    // Name and description are compared without regard to case.
    return strcasecmp(first, second);
}

int itemsCompare(void* a, void* b)
{
    const auto* first = reinterpret_cast<const MgServerEntry*>(static_cast<UicListItem*>(a)->userData);
    const auto* second = reinterpret_cast<const MgServerEntry*>(static_cast<UicListItem*>(b)->userData);
    // Yields 1 or 0, never a negative number. An order of -1 turns the comparison round: if a is
    // less than b, -1 * -1 = 1 is returned. Equal entries give 0 in either order.
    return serverSort.order * serverCompare(*first, *second, serverSort.column) > 0;
}

void headingDraw(PrimRect* rect)
{
    const MgFontSelection font(MG_FONT_GAME_LIST_TITLE);
    const MgHeading headings[COLUMNS] = {
        {NAME, strChannelNameHeading, MG_SERVER_COLUMN_AT[NAME]},
        {DESCRIPTION, strChannelDescHeading, MG_SERVER_COLUMN_AT[DESCRIPTION]},
        {PING, strGamePingHeading, MG_SERVER_COLUMN_AT[PING]},
        {LOAD, strServerLoadHeading, MG_SERVER_COLUMN_AT[LOAD]},
        {RELIABILITY, strServerReliabilityHeading, MG_SERVER_COLUMN_AT[RELIABILITY]},
    };
    mgListHeadingDraw(rect, serverSort, headings, COLUMNS);
}

void headingClick(Region* list, int32_t mouseX)
{
    const int32_t x = mouseX - list->x0 - uicListInset - glfontWidth(" ");
    int32_t column = COLUMNS - 1;
    // Walks left from the last column until the click lies at or beyond a column's start. An x of
    // 400 passes 470 and 420 and stops at 370, the ping column; a click left of all columns ends
    // at the name.
    while (column > 0 && x < MG_SERVER_COLUMN_AT[column]) {
        --column;
    }
    if (mgServerWindow != nullptr) {
        mgServerListSort(mgServerWindow, column);
    }
}

void rowDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_LIST_OF_GAMES);
    const auto* server = reinterpret_cast<const MgServerEntry*>(item->userData);
    const ColorRGBA color = item == mgServerWindow->highlighted ? MG_SERVER_SELECTED_COLOR : MG_SERVER_COLOR;
    const int32_t x = rect->x0 + glfontWidth(" ");
    char text[NETGLUE_GAME_NAME_CHARS + 1];
    narrow(text, sizeof text, server->name);
    glfontPrint(x + MG_SERVER_COLUMN_AT[NAME], rect->y0, color, text);
    narrow(text, sizeof text, server->description);
    glfontPrint(x + MG_SERVER_COLUMN_AT[DESCRIPTION], rect->y0, color, text);
    // New entries start with a ping of 0, shown as "?" until mgServerPingApply stores a value.
    if (server->ping == 0) {
        std::snprintf(text, sizeof text, "?");
    } else {
        std::snprintf(text, sizeof text, "%i", int(server->ping));
    }
    glfontPrint(x + MG_SERVER_COLUMN_AT[PING], rect->y0, color, text);
    std::snprintf(text, sizeof text, "%i", int(server->load));
    glfontPrint(x + MG_SERVER_COLUMN_AT[LOAD], rect->y0, color, text);
    // Whole hours, rounded down: 7199 seconds show as 1.
    std::snprintf(text, sizeof text, "%i", int(server->uptime / MG_SECONDS_PER_HOUR));
    glfontPrint(x + MG_SERVER_COLUMN_AT[RELIABILITY], rect->y0, color, text);
}

MgServerEntry* entryNamed(const uint16_t* name)
{
    for (ListNode* node = mgServerList.head; node != nullptr; node = node->next) {
        auto* server = static_cast<MgServerEntry*>(node->object);
        if (std::memcmp(server->name, name, sizeof server->name) == 0) {
            return server;
        }
    }
    return nullptr;
}

void entryRemove(MgServerEntry* server)
{
    // The ping position must step off the node before it is freed, or the next pingStep would
    // follow a dead pointer.
    if (pingNext == &server->node) {
        pingNext = server->node.next;
    }
    // The row goes before the entry, because its user data points to the entry that rowDraw reads.
    if (mgServerWindow != nullptr && server->item != nullptr) {
        uicListItemRemove(mgServerWindow, server->item);
    }
    listNodeFree(&server->node);
}

void itemInsert(MgServerEntry* server)
{
    // With no window the entry simply has no row; MG_ListOfServers adds one when the screen opens.
    server->item = mgServerWindow != nullptr
                       ? uicListItemInsert(mgServerWindow, reinterpret_cast<uintptr_t>(server), UIC_ITEM_SELECTABLE, 0)
                       : nullptr;
}

int32_t refreshStep(int32_t, int32_t, TimedCallback*)
{
    boreaRequestDirectory(0);
    mgServerListUpdate();
    return 0;
}

int32_t pingStep(int32_t, int32_t, TimedCallback*)
{
    // Wraps round within the same call, so no turn is lost. With servers A, B and C the calls ping
    // A, B, C, A, and each is pinged every third call. An empty list sends nothing.
    if (pingNext == nullptr) {
        pingNext = mgServerList.head;
    }
    if (pingNext != nullptr) {
        boreaSendPing(mgServerAddress(static_cast<const MgServerEntry*>(pingNext->object)->address), MG_PING_SERVER);
        pingNext = pingNext->next;
    }
    return 0;
}

void callsRemove()
{
    for (TimedCallback** call : {&refreshCall, &pingCall}) {
        // Clearing each pointer after removal lets this run repeatedly, as it does when the screen
        // closes and the list is freed later.
        if (*call != nullptr) {
            taskTimedCallRemove(*call);
            *call = nullptr;
        }
    }
}

} // namespace

NetAddress mgServerAddress(const uint8_t address[6])
{
    uint32_t ip;
    std::memcpy(&ip, address + 2, sizeof ip);
    // The first two bytes are the port, high byte first, so 0x1F and 0x90 give 8080. The four
    // after them are the IP address, kept in their stored byte order.
    return netAddressMake(ip, uint16_t(address[0] << 8 | address[1]));
}

// Brings the entries in step in two passes: those no longer in the array are removed, then each
// row updates its entry or creates one. Entries are matched by name, so a server that stays listed
// keeps its ping and its row in the window.
void mgServerListUpdate()
{
    std::lock_guard lock(netglueServerMutex);
    const int32_t count = netglueServers.count < NETGLUE_ARRAY_ROWS ? netglueServers.count : NETGLUE_ARRAY_ROWS;
    for (ListNode* node = mgServerList.head; node != nullptr;) {
        auto* server = static_cast<MgServerEntry*>(node->object);
        // The next node is read first, since entryRemove may free the current one.
        node = node->next;
        bool listed = false;
        for (int32_t i = 0; i < count && !listed; ++i) {
            listed = std::memcmp(netglueServers.rows[i].name, server->name, sizeof server->name) == 0;
        }
        if (!listed) {
            entryRemove(server);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const NetglueServer& row = netglueServers.rows[i];
        MgServerEntry* server = entryNamed(row.name);
        if (server == nullptr) {
            server = static_cast<MgServerEntry*>(memAlloc(sizeof(MgServerEntry), 0));
            *server = {};
            netglueWideCopy(server->name, NETGLUE_GAME_NAME_CHARS, row.name);
            listAppend(&mgServerList, &server->node, server);
            itemInsert(server);
        }
        // Refreshed for old and new entries alike; if two rows share a name, the later one's
        // values remain.
        netglueWideCopy(server->description, NETGLUE_GAME_NAME_CHARS, row.description);
        server->load = row.load;
        server->uptime = row.uptime;
        std::memcpy(server->address, row.address, sizeof server->address);
    }
}

void mgServerListFree()
{
    // The timed calls stop before anything is freed, because both steps walk these entries. The
    // window's rows go next, as they point to the entries too.
    callsRemove();
    pingNext = nullptr;
    if (mgServerWindow != nullptr) {
        uicListRemoveAll(mgServerWindow);
    }
    listFreeAllObjects(&mgServerList);
}

void mgServerListSort(UicListWindow* list, int32_t column)
{
    // Must run before the column is stored, as it compares with the previous one. Clicking the
    // same column again flips 1 to -1, while another column starts at 1.
    serverSort.order = column == serverSort.column ? -serverSort.order : 1;
    serverSort.column = column;
    serverSort.clickedAt = taskGameTime;
    uicListItemsSort(list, itemsCompare);
}

void mgServerPingApply(uint32_t address, uint32_t ping)
{
    for (ListNode* node = mgServerList.head; node != nullptr; node = node->next) {
        auto* server = static_cast<MgServerEntry*>(node->object);
        // Skips the two port bytes, so only the IP address is matched and several servers at one
        // address all receive the ping.
        if (std::memcmp(server->address + 2, &address, sizeof address) == 0) {
            server->ping = ping;
        }
    }
}

void MG_ListOfServers(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        mgServerWindow = mgHeadedListConfigure(atom, MG_FONT_GAME_LIST_TITLE, headingDraw, headingClick,
                                               MG_FONT_LIST_OF_GAMES, rowDraw);
        if (mgServerWindow == nullptr) {
            return;
        }
        serverSort.clickedAt = -1.0f;
        mgServerListUpdate();
        for (ListNode* node = mgServerList.head; node != nullptr; node = node->next) {
            auto* server = static_cast<MgServerEntry*>(node->object);
            // The update gives rows only to entries it creates; those kept from an earlier visit
            // lost theirs when the screen closed and get a new one here.
            if (server->item == nullptr) {
                itemInsert(server);
            }
        }
        // Drops any calls still registered, so that opening the screen cannot leave two sets
        // running.
        callsRemove();
        refreshCall = taskTimedCallAdd(refreshStep, 0, 0, BOREA_PICKER_REFRESH_TIME);
        pingCall = taskTimedCallAdd(pingStep, 0, 0, MG_SERVER_PING_INTERVAL);
    } else if (atom->status & FAS_DELETING) {
        // Stops the calls before the window pointer is cleared. The entries stay in the list, but
        // their row pointers are reset because the rows belong to the closing window.
        callsRemove();
        mgServerWindow = nullptr;
        for (ListNode* node = mgServerList.head; node != nullptr; node = node->next) {
            static_cast<MgServerEntry*>(node->object)->item = nullptr;
        }
    }
}

void MG_GoChooseServer(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    const UicListItem* selected = mgServerWindow != nullptr ? mgServerWindow->highlighted : nullptr;
    if (selected != nullptr) {
        uint8_t address[6];
        // Copied out so that the address passed on does not depend on an entry that a list update
        // could free.
        std::memcpy(address, reinterpret_cast<const MgServerEntry*>(selected->userData)->address, sizeof address);
        mgStartWith(address);
    } else {
        // With no row highlighted, the start goes ahead with a null address.
        mgStartWith(nullptr);
    }
}

void MG_CancelChooseServer(const char*, FibAtom* atom)
{
    if (pressed(atom)) {
        mgShowScreen(mgPreviousScreen, MG_MODE_REPLACE);
    }
}
