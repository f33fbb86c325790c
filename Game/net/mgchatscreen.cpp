// The Channel_Chat screen: its chat history and user windows, the entry
// line and the current room's name.
#include "core/lang.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "render/glfont.h"
#include "render/prim.h"
#include "ui/fe.h"
#include "ui/uicedit.h"
#include "ui/uiclist.h"

#include <cstdio>
#include <cstring>

namespace {

// Connects the chat screen's controls to lists that live longer than the screen does. When a
// window is created it is attached to the room's chat lines or filled from the user list, and when
// it is deleted the shared pointer is cleared so that later changes touch the data alone. Draw
// callbacks turn an item's user data back into the line or user it points to. The text entry
// passes its events on to command completion, sending and history paging.
constexpr int32_t MG_CHAT_ENTRY_CAPACITY = 256;
constexpr int32_t MG_CHAT_WRAP_MARGIN = 20;
constexpr ColorRGBA MG_USER_COLOR = colorRGBA(180, 180, 180);
constexpr ColorRGBA MG_WHISPER_MARK_COLOR = colorRGBA(255, 0, 255);
constexpr ColorRGBA MG_CURRENT_ROOM_COLOR = colorRGBA(20, 200, 20);

void roomLineDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_CHAT_WINDOW);
    const auto* line = reinterpret_cast<const LobbyChatLine*>(item->userData);
    // Lines with a sender or notice prefix are indented by one space; the default case goes back
    // to the left edge.
    int32_t x = rect->x0 + glfontWidth(" ");
    // The 4 extra bytes hold '<', '>' and two spaces; the terminator is already counted in
    // CHAT_LINE_SENDER_BYTES.
    char part[CHAT_LINE_SENDER_BYTES + 4];
    switch (line->kind) {
    case CHAT_LINE_PUBLIC:
        std::snprintf(part, sizeof part, "<%s>  ", line->senderName);
        break;
    case CHAT_LINE_WHISPER:
        std::snprintf(part, sizeof part, "<%s>", line->senderName);
        glfontPrint(x, rect->y0, line->color, part);
        x += glfontWidth(part);
        // The whisper case has printed its prefix itself because the mark has another colour.
        // Emptying part makes the shared print below add nothing and take no width.
        part[0] = '\0';
        glfontPrint(x, rect->y0, MG_WHISPER_MARK_COLOR, langStrings[strWhisperedMessage]);
        // Measured with two spaces that were not printed, which leaves the gap before the text.
        x += glfontWidthF("%s  ", langStrings[strWhisperedMessage]);
        break;
    case CHAT_LINE_NOTICE:
        std::snprintf(part, sizeof part, "%s", line->senderName);
        break;
    default:
        x = rect->x0;
        part[0] = '\0';
        break;
    }
    glfontPrint(x, rect->y0, line->color, part);
    glfontPrint(x + glfontWidth(part), rect->y0, line->color, line->text);
}

void userDraw(PrimRect* rect, UicListItem* item)
{
    const MgFontSelection font(MG_FONT_USER_NAME);
    // The item holds the LobbyUser's address, so mgRoomUserRemove takes the item out before it
    // frees the user.
    glfontPrint(rect->x0 + glfontWidth(" "), rect->y0, MG_USER_COLOR,
                reinterpret_cast<const LobbyUser*>(item->userData)->name);
}

} // namespace

void chatRoomLineDraw(PrimRect* rect, UicListItem* item)
{
    roomLineDraw(rect, item);
}

void MG_ChatHistoryWindow(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        chatLinesWindowSet(&mgRoomChat, mgListWindowConfigure(atom, MG_FONT_CHAT_WINDOW, roomLineDraw),
                           MG_CHAT_WRAP_MARGIN, mgRoomChatWidth);
    } else if (atom->status & FAS_DELETING) {
        // Detaches the window from mgRoomChat, whose lines are kept for the next time the screen
        // opens.
        chatLinesWindowSet(&mgRoomChat, nullptr, 0, mgRoomChatWidth);
    }
}

void MG_UserNameWindow(const char*, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        mgUserWindow = mgListWindowConfigure(atom, MG_FONT_USER_NAME, userDraw);
        // Users who joined while no window existed are in the list only, so a new window is filled
        // from it. The window is tested in the loop condition because configuring it can give
        // null.
        for (ListNode* node = mgRoomUsers.head; mgUserWindow != nullptr && node != nullptr; node = node->next) {
            uicListItemInsert(mgUserWindow, reinterpret_cast<uintptr_t>(node->object), 0, 0);
        }
    } else if (atom->status & FAS_DELETING) {
        mgUserWindow = nullptr;
    }
}

void MG_ChatTextEntry(const char*, FibAtom* atom)
{
    auto* entry = static_cast<UicEdit*>(atom->control);
    if (entry == nullptr || (atom->status & FAS_DELETING)) {
        return;
    }
    if (atom->status & FAS_CREATING) {
        uicEditCapacitySet(entry, MG_CHAT_ENTRY_CAPACITY);
        // Asks for the key and page events that the branches below depend on.
        uicEditFlagsAdd(entry, UIC_EDIT_EVERY_KEY | UIC_EDIT_PAGE_KEYS);
        return;
    }
    if (entry->lastEvent == UIC_EDIT_EVENT_KEY) {
        // Completion writes into the entry's own buffer, limited by its capacity; on success the
        // edit is set again from that buffer with the new length.
        if (chatCommandComplete(entry->text, size_t(MG_CHAT_ENTRY_CAPACITY), CHAT_IN_ROOM)) {
            uicEditTextSet(entry, entry->text, int32_t(std::strlen(entry->text)));
        }
    } else if (entry->lastEvent == UIC_EDIT_EVENT_RETURN) {
        // The line must be handed over before the entry is cleared, since both use the same
        // buffer.
        mgRoomChatEnter(entry->text);
        uicEditTextSet(entry, "", 0);
    } else if (entry->lastEvent == UIC_EDIT_EVENT_PAGE) {
        chatLinesPage(&mgRoomChat, entry); // the page keys page the history while the entry types
    }
}

void MG_CurrentChannel(FibAtom*, Region* region)
{
    uint16_t wide[NETGLUE_GAME_NAME_CHARS];
    chatRoomName(wide);
    char name[NETGLUE_GAME_NAME_CHARS];
    size_t i = 0;
    // Stops one short of the array to leave room for the terminator; characters above 0xFF show as
    // '?'.
    for (; i + 1 < sizeof name && wide[i] != 0; ++i) {
        name[i] = wide[i] <= 0xFF ? char(wide[i]) : '?';
    }
    name[i] = '\0';
    const MgFontSelection font(MG_FONT_CURRENT_CHANNEL);
    // An empty name means there is no room to show, so a fixed text takes its place.
    glfontPrint(region->x0, region->y0, MG_CURRENT_ROOM_COLOR, name[0] != '\0' ? name : langStrings[strNoRoom]);
}

void MG_ViewChannels(const char*, FibAtom* atom)
{
    if (!(atom->status & (FAS_CREATING | FAS_DELETING))) {
        mgShowScreen(MG_AVAILABLE_CHANNELS, MG_MODE_REPLACE);
    }
}

void MG_ViewGames(const char*, FibAtom* atom)
{
    if (!(atom->status & (FAS_CREATING | FAS_DELETING))) {
        mgShowScreen(MG_AVAILABLE_GAMES, MG_MODE_REPLACE);
    }
}
