// The room list of Available_Channels: kept in step with the room array
// that the glue fills from directory replies, shown in its list window, and
// the room chosen from it joined.
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/task.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/uiclist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

// Mirrors the directory's rows in a list of LobbyRoom objects and shows them in a window whose
// items hold pointers to those objects. mgRoomListUpdate carries the rows over under
// netglueChannelMutex. The list outlives the window, so opening the screen refills the window from
// it and starts a timer that repeats the directory request. A double click or the join button
// hands the highlighted room to mgRoomChoose, which joins it or has its password asked first. An
// item must leave the window before its room is freed.
LinkedList mgRoomList{};
// Null while the list control does not exist; roomInsert, roomRemove and mgRoomListFree then skip
// the window and the list alone changes.
UicListWindow* mgRoomWindow = nullptr;

namespace {

constexpr int32_t MG_ROOM_COLUMN = 185;
constexpr int32_t MG_ROOM_MARK_GAP = 25;
constexpr int32_t MG_ROOM_NARROWER = 15; // Spanish and Italian
constexpr ColorRGBA MG_ROOM_COLOR = colorRGBA(180, 180, 180);
constexpr ColorRGBA MG_ROOM_SELECTED_COLOR = colorRGBA(255, 255, 255);

bool sameName(const uint16_t* a, const uint16_t* b)
{
    // The whole fixed field is compared, so characters after the terminator count too: both arrays
    // must be full length and padded alike to match.
    return std::memcmp(a, b, NETGLUE_GAME_NAME_CHARS * sizeof(uint16_t)) == 0;
}

LobbyRoom* roomFind(const uint16_t* name)
{
    for (ListNode* node = mgRoomList.head; node != nullptr; node = node->next) {
        auto* room = static_cast<LobbyRoom*>(node->object);
        if (sameName(room->name, name)) {
            return room;
        }
    }
    return nullptr;
}

void roomRemove(LobbyRoom* room)
{
    // roomDraw reads the room through the address kept in the item, so the item goes first.
    if (mgRoomWindow != nullptr) {
        if (UicListItem* item = uicListItemFind(mgRoomWindow, reinterpret_cast<uintptr_t>(room))) {
            uicListItemRemove(mgRoomWindow, item);
        }
    }
    listNodeFree(&room->node);
}

void narrow(char* out, size_t capacity, const uint16_t* wide)
{
    size_t i = 0;
    // One byte stays free for the terminator, so capacity must be at least 1. Characters above
    // 0xFF do not fit a char: 0x0416 becomes '?', while 0x00E9 keeps its value.
    for (; i + 1 < capacity && i < NETGLUE_GAME_NAME_CHARS && wide[i] != 0; ++i) {
        out[i] = wide[i] <= 0xFF ? char(wide[i]) : '?';
    }
    out[i] = '\0';
}

int32_t countColumn()
{
    // Languages 3 and 4 get 185 - 15 = 170, the others 185.
    return MG_ROOM_COLUMN - (langLanguage == 3 || langLanguage == 4 ? MG_ROOM_NARROWER : 0);
}

void roomHeadingDraw(PrimRect* rect)
{
    const MgFontSelection font(MG_FONT_CHANNEL_LIST_TITLE);
    glfontPrint(rect->x0, rect->y0, MG_ROOM_SELECTED_COLOR, langStrings[strChannelNameHeading]);
    glfontPrint(rect->x0 + MG_ROOM_COLUMN, rect->y0, MG_ROOM_SELECTED_COLOR, langStrings[strChannelDescHeading]);
    glfontPrint(rect->x0 + MG_ROOM_COLUMN + countColumn(), rect->y0, MG_ROOM_SELECTED_COLOR,
                langStrings[strChannelNumberHeading]);
}

void roomDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_CHANNEL_LIST);
    const auto* room = reinterpret_cast<const LobbyRoom*>(item->userData);
    const ColorRGBA color = item == mgRoomWindow->highlighted ? MG_ROOM_SELECTED_COLOR : MG_ROOM_COLOR;
    const int32_t column = countColumn();
    const int32_t narrower = MG_ROOM_COLUMN - column;
    char text[NETGLUE_GAME_NAME_CHARS + 1];
    narrow(text, sizeof text, room->name);
    glfontPrint(rect->x0, rect->y0, color, text);
    narrow(text, sizeof text, room->description);
    glfontPrint(rect->x0 + MG_ROOM_COLUMN, rect->y0, color, text);
    int32_t x = rect->x0 + MG_ROOM_COLUMN + column;
    // A negative count prints nothing and leaves x alone, so the password mark then starts from
    // the count's place.
    if (room->clientCount >= 0) {
        std::snprintf(text, sizeof text, "%d", room->clientCount);
        glfontPrint(x, rect->y0, color, text);
        x += glfontWidth(text);
    }
    if (room->flags & MG_ROOM_PROTECTED) {
        // The gap shrinks along with the column: in language 3 the count starts at x0 + 185 + 170
        // = x0 + 355, and a count 12 wide puts the mark at x0 + 355 + 12 + 25 - 15 = x0 + 377.
        glfontPrint(x + MG_ROOM_MARK_GAP - narrower, rect->y0, color, langStrings[strPasswordProtected]);
    }
}

// The directory is asked again every BOREA_PICKER_REFRESH_TIME seconds while
// a screen that shows its rooms or servers is on top.
TimedCallback* mgRoomRefresh = nullptr;

int32_t roomRefreshDue(int32_t, int32_t, TimedCallback*)
{
    if (mgCurrentScreen == MG_AVAILABLE_CHANNELS || mgCurrentScreen == MG_CHOOSE_SERVER) {
        boreaRequestDirectory(0);
    }
    return 0;
}

void roomInsert(LobbyRoom* room)
{
    if (mgRoomWindow != nullptr) {
        uicListItemInsert(mgRoomWindow, reinterpret_cast<uintptr_t>(room), UIC_ITEM_SELECTABLE, 0);
    }
}

} // namespace

void mgRoomListUpdate()
{
    // Held over both passes, so rooms are removed and added against the same set of rows.
    std::lock_guard lock(netglueChannelMutex);
    const int32_t count = std::min(netglueRooms.count, NETGLUE_ARRAY_ROWS);
    for (ListNode* node = mgRoomList.head; node != nullptr;) {
        auto* room = static_cast<LobbyRoom*>(node->object);
        // Read before roomRemove, because the node is part of the room that is about to go.
        node = node->next;
        bool listed = false;
        for (int32_t i = 0; i < count && !listed; ++i) {
            listed = sameName(netglueRooms.rows[i].name, room->name);
        }
        if (!listed) {
            roomRemove(room);
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        const NetglueRoom& row = netglueRooms.rows[i];
        // A known room keeps its object, so the pointer in its window item stays valid while count
        // and flags change in place. Two rows with the same name also end up here, as the first
        // has already been appended.
        if (LobbyRoom* room = roomFind(row.name)) {
            room->clientCount = int32_t(row.clientCount);
            room->flags = row.flags;
            continue;
        }
        auto* room = static_cast<LobbyRoom*>(memAlloc(sizeof(LobbyRoom), 0));
        room->node = {};
        std::memcpy(room->name, row.name, sizeof room->name);
        std::memcpy(room->description, row.description, sizeof room->description);
        room->name[NETGLUE_GAME_NAME_CHARS - 1] = 0;
        room->description[NETGLUE_GAME_NAME_CHARS - 1] = 0;
        room->flags = row.flags;
        room->clientCount = int32_t(row.clientCount);
        listAppend(&mgRoomList, &room->node, room);
        roomInsert(room);
    }
}

void mgRoomListFree()
{
    if (mgRoomWindow != nullptr) {
        // The items go first, since they point at the rooms freed below.
        uicListRemoveAll(mgRoomWindow);
    }
    listFreeAllObjects(&mgRoomList);
}

void mgRoomRefreshStop()
{
    if (mgRoomRefresh != nullptr) {
        taskTimedCallRemove(mgRoomRefresh);
        mgRoomRefresh = nullptr;
    }
}

void mgRoomChoose(const LobbyRoom* room)
{
    if (room->flags & MG_ROOM_PROTECTED) {
        mgRoomPasswordAsk(room->name, room->description);
        return;
    }
    const uint16_t none[1] = {0};
    // The password state is set on this path too, with flag 0, before the join;
    // mgRoomPasswordGiven does the same with the typed password and flag 1.
    chatRoomPasswordSet(none, 0);
    mgJoinRoom(room->name, room->description);
}

void MG_ListOfChannels(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        mgRoomWindow = mgHeadedListConfigure(atom, MG_FONT_CHANNEL_LIST_TITLE, roomHeadingDraw, nullptr,
                                             MG_FONT_CHANNEL_LIST, roomDraw);
        if (mgRoomWindow == nullptr) {
            return;
        }
        // Rooms kept from earlier replies show at once, before the new request is answered.
        for (ListNode* node = mgRoomList.head; node != nullptr; node = node->next) {
            roomInsert(static_cast<LobbyRoom*>(node->object));
        }
        boreaRequestDirectory(0);
        // Only one handle is kept, so a callback still registered has to be removed before the
        // next line overwrites it.
        mgRoomRefreshStop();
        mgRoomRefresh = taskTimedCallAdd(roomRefreshDue, 0, 0, BOREA_PICKER_REFRESH_TIME);
    } else if (atom->status & FAS_DELETING) {
        // The rooms stay in mgRoomList for the next opening; only the window and its timer are
        // dropped.
        mgRoomWindow = nullptr;
        mgRoomRefreshStop();
    } else if (mgRoomWindow != nullptr && mgRoomWindow->lastEvent == UIC_LIST_EVENT_DOUBLE_CLICK &&
               mgRoomWindow->highlighted != nullptr) {
        mgRoomChoose(reinterpret_cast<const LobbyRoom*>(mgRoomWindow->highlighted->userData));
    }
}

void MG_JoinChannel(const char*, FibAtom* atom)
{
    if ((atom->status & (FAS_CREATING | FAS_DELETING)) == 0 && mgRoomWindow != nullptr &&
        mgRoomWindow->highlighted != nullptr) {
        mgRoomChoose(reinterpret_cast<const LobbyRoom*>(mgRoomWindow->highlighted->userData));
    }
}
